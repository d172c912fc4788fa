// The desktop layout: the file that remembers where the standard windows stood, its writer and reader, the
// table of places that waits for windows the server opens later, the queue of containers to reopen and the
// remembered placements of windows that open on demand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CGump;

// The file is little-endian: u32 player serial, then records of a u8 type and its fields until the end.
// Main thread only; the state lives as long as the program (the reader fills it at world entry, the windows
// consume it as the server opens them, the writer refreshes it at each save).

inline constexpr const char* kDesktopFileName = "desktop.kzs";
inline constexpr const char* kGenericDesktopFileName = "desktop.nwb";
inline constexpr int kMaxPendingDesktopEntries = 49;
inline constexpr int32_t kDefaultBuffBarX = 10;
inline constexpr int32_t kDefaultBuffBarY = 450;
/// Where the target health bar opens until one is moved (or a layout says otherwise).
inline constexpr int32_t kDefaultTargetHealthBarX = 0;
inline constexpr int32_t kDefaultTargetHealthBarY = 30;
/// Files above this size are read only this far (a layout is a few hundred bytes).
inline constexpr size_t kMaxDesktopFileBytes = 1 << 20;

/// A place the reader keeps for a window the server opens later (paperdoll 0, containers 3 and 17, skills 4,
/// spellbook 5).
struct PendingDesktopEntry {
    uint8_t type = 0;
    uint32_t serial = 0;
    int32_t minimized = 0;
    uint8_t state = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    int32_t x = 0;
    int32_t y = 0;
};

/// A remembered placement of a window that opens on demand (chat, GM chat, messenger page, mail, help,
/// target health bar, buff bar, new item property gump).
struct DesktopPlacement {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t state = 0;
    int32_t minimized = 0;
    int32_t open = 0;
    bool known = false;
};

struct DesktopState {
    PendingDesktopEntry pending[kMaxPendingDesktopEntries];
    int32_t pendingCount = 0;
    bool restoring = false;
    /// Set while a generic desktop is read: container serials become the player's backpack.
    bool genericMode = false;
    bool placementRestored = false;

    DesktopPlacement chat;
    DesktopPlacement gmChat;
    DesktopPlacement messengerPage;
    DesktopPlacement mail;
    DesktopPlacement help;
    DesktopPlacement targetHealthBar{kDefaultTargetHealthBarX, kDefaultTargetHealthBarY};
    DesktopPlacement buffBar{kDefaultBuffBarX, kDefaultBuffBarY};
    DesktopPlacement newItemProp;

    /// The containers and spellbooks to reopen, oldest first; the clock of the last check; the "done" and
    /// "restrict" flags.
    std::vector<uint32_t> reopenQueue;
    uint32_t reopenClock = 0;
    bool reopenDone = true;
    bool reopenRestrict = false;
};
DesktopState& GetDesktopState();
/// Everything back to the start (tests).
void ResetDesktopState();

// ---- The file ----

/// The writer's steps 3 to 7 into bytes: the serial, the top-level windows, the main window, containers
/// by depth, and the remembered positions.
std::vector<uint8_t> BuildDesktopLayout();
/// `CGumpManager::LoadDesktop` over a file's bytes: every record applied in turn, stopping at the end, at
/// a truncated record or at a type outside the table. The number of records applied. When reading stopped
/// before the end (or the file is too short for its header), `problem`, if given, says where and why.
int LoadDesktop(const uint8_t* bytes, size_t size, std::string* problem = nullptr);

/// `SaveDesktopLayout`: while in the game, the character's files and the desktop file of this character
/// (or the common one with server-kept settings; the slot's fallback file without a shard or character),
/// the desktop between the global options and the character's copy of them. An unwritable place is logged
/// and the layout not saved.
void SaveDesktopLayout();
/// The desktop file alone, while in the game. The options save writes it between the global options and
/// the character's copy, for the desktop's save and after a switch between full screen and window.
void SaveDesktopFile();
/// `OpenDesktopFile`: at world entry, reads this character's desktop or the generic one.
void OpenDesktopFile();
/// The file this character's desktop is read from (a client-folder path): the common one with server-kept
/// settings, else the newer of the copies in the character's folder and in its desktop folder; empty
/// without an account, shard or character, or when neither copy exists.
std::string DesktopReadPath();

// ---- The windows the server opens later ----

/// The first pending entry of a type, taken out of the table; false when there is none.
bool TakePendingDesktopEntry(uint8_t type, PendingDesktopEntry& out);

// ---- Reopen queue ----

void QueueContainerReopen(uint32_t serial);
/// Every world tick: every 3 s the first queued serial is asked for or dropped.
void ReopenQueuedContainers();
void ClearReopenQueue();
bool IsContainerReopenQueueDone();
/// A container or spellbook window opened for a serial: when the serial was queued, the window takes the
/// place (and minimised flag, and a spellbook its state byte) the desktop remembered. True when queued.
bool TakeReopenPlacement(CGump* gump, uint32_t serial);
