// The journal: the ring of the last 100 lines shown as text, its append operations, the mute switch, the
// log file, and the 50 conversation rings of the shard chat contacts that share its records.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class CGump;

// Every ring is static storage emptied at start-up (`InitJournal`); appending never allocates and
// dropping the oldest line is constant time. The log file opens on the first logged line and stays open
// until `CloseJournalSaveFile`. Main thread only.

inline constexpr int kJournalRingSlots = 100;
inline constexpr int kJournalTextBytes = 2048;
/// The longest texts an entry keeps: 2047 bytes or 1023 UTF-16 units, then the terminator.
inline constexpr int kJournalNarrowMax = kJournalTextBytes - 1;
inline constexpr int kJournalWideMax = kJournalTextBytes / 2 - 1;
inline constexpr int kConversationRingCount = 50;
/// The two hues that alternate with "ReadableJournal" on.
inline constexpr int32_t kReadableJournalHues[2] = {0, 92};

/// One recorded line.
struct JournalEntry {
    union {
        char narrow[kJournalTextBytes];
        char16_t wide[kJournalTextBytes / 2];
    } text;
    int32_t hue = 0;
    /// 0 an 8-bit text, 1 UTF-16.
    int32_t wide = 0;
    /// The next newer entry (null for the newest) and the next older (null for the oldest).
    JournalEntry* next = nullptr;
    JournalEntry* previous = nullptr;
};

/// 100 slots used as a ring: slot (start + i) % 100 holds the i-th oldest; the entries in use are linked
/// from `head` (oldest) to `tail` (newest).
struct JournalRing {
    JournalEntry slots[kJournalRingSlots];
    int32_t count = 0;
    int32_t start = 0;
    JournalEntry* head = nullptr;
    JournalEntry* tail = nullptr;
};

/// The global ring and the conversation rings (slot 0-49; null outside).
JournalRing& GetJournal();
JournalRing* GetConversationRing(int slot);
/// Empties conversation ring `slot` (0-49; nothing outside).
void EmptyConversationRing(int slot);

/// While set, `AddJournalText` and `AddJournalTextA` record nothing.
extern bool JournalMuted;

/// Empties every ring, resets the shard chat roster, and sets the journal prefix to mode 1 without name.
void InitJournal();

/// Appends to a ring (see journal.cpp): the global ring's hue alternates with "ReadableJournal"; a full
/// ring first drops its oldest line, moving the windows that showed it to the next one. `wide` texts
/// are UTF-16, others 8-bit; both are cut to the entry's size. The new entry.
JournalEntry* AppendToJournalRing(JournalRing& ring, const void* text, bool wide, int32_t hue);

/// `AddJournalTextA` / `AddJournalText`: unless muted, the line joins the journal, goes to the log and
/// the journal windows follow it (unless their scroll lock is on). A null text is empty.
void AddJournalTextA(const char* text, int32_t hue);
void AddJournalText(const char16_t* text, int32_t hue);
/// The overhead text's name for `AddJournalTextA`.
void AddJournalTextNarrow(const char* text, int32_t hue);

// ---- The log file ----

/// Writes one line to the log file (opening it when logging is on), as the journal's own lines are written.
void LogJournalLine(const void* text, bool wide);
/// Closes the log file (the program's end); the next logged line opens it again.
void CloseJournalSaveFile();
/// Whether the log file is open now. Serves tests.
bool IsJournalSaveFileOpen();
/// A "JournalSaveFile" value that came from a settings file the server sent: only a bare file name in
/// the client folder is taken (the part after the last '/' or '\'); empty when nothing usable is left
/// ("", "." or "..").
std::string BareJournalFileName(const char* value);

// What the journal asks of the floors above (the mahjong game's text window, the front end's resize frame)
// goes through server_windows/server_window_boundary.h.
