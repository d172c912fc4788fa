// Settings kept on the server: while a shard keeps them, the client keeps its settings files in
// "Desktop/common/", sends each file that changed (0xD0, one zlib-compressed file per packet) and writes,
// then reloads, each file the server sends back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// `Adler32OfBuffer`: adler32 of the bytes from adler32's initial value (no bytes: 1).
uint32_t Adler32OfBuffer(const uint8_t* bytes, size_t length);

namespace CServerSettingsSync {

/// Slots 0-12 name the settings files; 2, 4, 6, 8 and 10 are reserved and never checked, sent or stored.
inline constexpr int kSlotCount = 13;
/// A check is due once this long has passed since the last one.
inline constexpr uint32_t kCheckIntervalMs = 300000;
/// The most compressed bytes one upload carries; a file that needs more is not sent (the shard may rely on
/// the limit).
inline constexpr size_t kMostCompressedBytes = 4096;
/// The largest settings file read, sent or written: a received file that inflates past it is refused.
inline constexpr size_t kMostFileBytes = 1u << 20;

/// The synchroniser's state (one for the run). The character flag is the login flow's
/// `characterSettingsFlag`, which the create and play requests carry.
struct State {
    /// Set by a logout or quit while it waits for the server's logout answer.
    bool savePending = false;
    bool checkDue = false;
    /// The millisecond clock at the last check or receipt.
    uint32_t lastCheck = 0;
    /// The quit that the logout answer resumes; null when the answer leads to the main menu.
    void* pendingQuit = nullptr;
    bool useServerFiles = false;
    /// The adler32 of each slot's file as last sent or received; 0 at start.
    uint32_t sums[kSlotCount] = {};
};
// Serves tests: lets a test read and set the synchroniser's state.
State& GetState();

bool UsesServerFiles();
/// `SetUseServerFiles`: sets the mode; with the debug messages on, first says "Client WILL use server
/// config files!" or "Client WILL NOT use server config files!" (hue 33, font 3).
void SetUseServerFiles(bool on);
uint8_t GetCharacterFlag();
void SetCharacterFlag(uint8_t flag);

bool IsReservedSlot(int slot);
// The client never calls IsOddSlot: it names the slots between the reserved ones, which nothing asks.
bool IsOddSlot(int slot);
/// `GetSlotFileName`: "%s" for slots 0, 1 and 12 (found through the search paths), "Desktop/common/%s"
/// for the others; empty for a reserved slot or one outside 0-12.
std::string GetSlotFileName(int slot);
/// adler32 of the slot file's whole contents; 0 when it is missing or empty.
uint32_t FileChecksum(int slot);
// The client never calls it: the periodic check compares the sums itself.
/// Recomputes the slot's sum; true (and the sum stored) when it differs from the stored one.
bool HasChanged(int slot);
/// Sends the slot's file in 0xD0: compressed in one call, or an empty payload for a missing or empty file.
/// A file that compresses past 4096 bytes (or is larger than 1 MiB) is not sent; a log line says so.
void UploadSlot(int slot);
/// Runs the slot's reload action (the word lists, the configuration with all keys, the character setup,
/// the skill groups or the macros); nothing for slot 9 and the reserved slots.
void ReloadSlot(int slot);
/// Writes a file the server sent and reloads it; with the character flag set, sends it straight back. A
/// payload that does not inflate (or inflates past 1 MiB) keeps the old file and sum, with a log line.
void StoreReceivedSlot(uint8_t slot, const uint8_t* data, uint32_t length);
/// The periodic check: with the game connection up, marks a check due five minutes after the last one
/// and runs it on the next call; a forced call checks at once and reloads nothing. A check clears the
/// character flag and sends (and, unforced, reloads) every slot whose file changed.
void Update(bool forced);

/// The server's logout answer: check due, last check and the character flag cleared.
void ClearForLogoutAnswer();
void* PendingQuitToken();
void SetPendingQuitToken(void* token);
bool SavePending();
void SetSavePending(bool pending);

/// What the synchroniser reaches outside itself; an empty member takes the program's own.
struct Hooks {
    std::function<uint32_t()> clock;
    std::function<bool()> gameConnectionUp;
    std::function<void(int slot)> reload;
};
// Serves tests: lets a test give the clock, the connection and the reload.
void SetHooksForTesting(Hooks hooks);
// Serves tests.
/// Back to the start values and the program's own hooks.
void ResetForTesting();

}  // namespace CServerSettingsSync
