// The start-up step of the client's per-run state: defaults, the user folders, the configuration and the
// files read once.
#pragma once

#include "net/user_folders.h"

/// Once per process (a second call does nothing): the out-of-memory handler, the client state's defaults
/// and the frame interval, the user folders (key 5 created, all seven added to the file manager's search
/// paths), "kz.cfg" and the login server list, "-gointernal", the per-character setup file, the speech
/// keywords, the map-file mask and the spam clock.
void InitClientState();
/// The user folders' names from the localised texts of the current language (English where it lacks one),
/// each made one safe folder name; a text the tables lack, or that gives no folder name, keeps its
/// English default. Needs the localisation started.
UserFolderNames LocalisedUserFolderNames();
/// Frees what the set-up built: login server entries, the speech keywords and the speech queue, and forgets
/// this login's shard and character. The set-up may run again afterwards.
void ShutdownClientState();
/// The start-up table's name for `ShutdownClientState`.
inline void FreeClientState() { ShutdownClientState(); }
