// The pop-up menu of the open shard connections, through which a staff member switches to a shard or closes
// its connection.
#pragma once

#include <vector>

#include "net/net_boundary.h"

/// Shows the connection menu at the pointer, in place of any open pop-up menu: one entry per given entry,
/// its text widened byte for byte (an "&" in a shard's name is drawn, not taken as a key mark), disabled
/// entries grey. The pick runs `chosen` with the entry's command; no pick runs nothing. An empty list shows
/// nothing. Main thread only.
void ShowConnectionMenu(const std::vector<ConnectionMenuEntry>& entries, ConnectionMenuChosen chosen);
