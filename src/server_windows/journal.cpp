// The journal's rings, its append operations and its log file.
#include "server_windows/journal.h"

#include <cstring>

#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "server_windows/server_window_boundary.h"
#include "server_windows/server_window_options.h"
#include "server_windows/shard_chat_roster.h"
#include "server_windows/system_message.h"
#include "server_windows/text_gump.h"

bool JournalMuted = false;

namespace {

// Program lifetime: the rings are static storage, never allocated.
JournalRing g_journal;
JournalRing g_conversations[kConversationRingCount];

std::FILE* g_logFile = nullptr;
/// Whether the open log writes UTF-16 (the mode it was opened in).
bool g_logWide = false;

void EmptyRing(JournalRing& ring) {
    for (JournalEntry& entry : ring.slots) {
        entry.text.narrow[0] = 0;
        entry.hue = 0;
        entry.wide = 0;
        entry.next = entry.previous = nullptr;
    }
    ring.count = 0;
    ring.start = 0;
    ring.head = ring.tail = nullptr;
}

/// Before the oldest entry goes: every window that shows this ring from it starts at the next one.
void MoveWindowsOffOldest(JournalRing& ring) {
    JournalEntry* const oldest = ring.head;
    if (&ring == &g_journal) {
        for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
            if (!IsValidObject(gump)) break;
            if (!gump->IsTextGump()) continue;
            auto* window = static_cast<CTextGump*>(gump);
            if (window->firstVisible == oldest) window->firstVisible = oldest->next;
        }
        const ServerWindowBoundary& boundary = GetServerWindowBoundary();
        if (boundary.mahjongGameOpen()) boundary.mahjongTextDropping(oldest);
        return;
    }
    // A conversation: the one shard chat window, when it shows this ring.
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        if (!gump->IsShardChatGump()) continue;
        auto* window = dynamic_cast<CTextGump*>(gump);
        if (window != nullptr && window->ring == &ring && window->firstVisible == oldest)
            window->firstVisible = oldest->next;
        break;
    }
}

// ---- The log ----

void OpenLog() {
    if (!JournalSaveEnabled || JournalSaveFile.empty()) return;
    g_logWide = JournalSaveUnicode;
    g_logFile = std::fopen(JournalSaveFile.c_str(), g_logWide ? "a+b" : "a+");
    if (g_logFile == nullptr || !g_logWide) return;
    // Right after an append open the position may read 0 on a file that holds text: the end decides.
    if (std::fseek(g_logFile, 0, SEEK_END) == 0 && std::ftell(g_logFile) == 0) {
        const unsigned char mark[2] = {0xFF, 0xFE};
        std::fwrite(mark, 1, sizeof mark, g_logFile);
    }
}

void PutUnit(std::FILE* file, uint16_t unit) {
    const unsigned char bytes[2] = {static_cast<unsigned char>(unit & 0xFF), static_cast<unsigned char>(unit >> 8)};
    std::fwrite(bytes, 1, sizeof bytes, file);
}

void LogLine(const void* text, bool wide) {
    if (g_logFile == nullptr) OpenLog();
    if (g_logFile == nullptr) return;  // tried again at the next line
    if (wide) {
        const auto* units = static_cast<const char16_t*>(text);
        if (g_logWide) {
            for (; *units != 0; ++units) PutUnit(g_logFile, *units);
            PutUnit(g_logFile, 13);
            PutUnit(g_logFile, 10);
        } else {
            std::string narrow;
            for (; *units != 0; ++units)
                if (*units <= 127) narrow.push_back(static_cast<char>(*units));
            std::fprintf(g_logFile, "%s\n", narrow.c_str());
        }
    } else {
        const auto* bytes = static_cast<const unsigned char*>(text);
        if (g_logWide) {
            for (; *bytes != 0; ++bytes) PutUnit(g_logFile, *bytes);
            PutUnit(g_logFile, 13);
            PutUnit(g_logFile, 10);
        } else {
            std::fprintf(g_logFile, "%s\n", reinterpret_cast<const char*>(bytes));
        }
    }
    std::fflush(g_logFile);
}

/// The windows follow a new line: the journal windows, then the mahjong table's.
void FollowNewLine() {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        if (!gump->IsTextGump()) continue;
        static_cast<CTextGump*>(gump)->FollowNewLine();
    }
    const ServerWindowBoundary& boundary = GetServerWindowBoundary();
    if (boundary.mahjongGameOpen()) boundary.mahjongTextFollow();
}

void AddLine(const void* text, bool wide, int32_t hue) {
    if (JournalMuted) return;
    AppendToJournalRing(g_journal, text, wide, hue);
    LogLine(text, wide);
    FollowNewLine();
}

}  // namespace

JournalRing& GetJournal() { return g_journal; }

JournalRing* GetConversationRing(int slot) {
    if (slot < 0 || slot >= kConversationRingCount) return nullptr;
    return &g_conversations[slot];
}

void EmptyConversationRing(int slot) {
    if (JournalRing* ring = GetConversationRing(slot)) EmptyRing(*ring);
}

void LogJournalLine(const void* text, bool wide) {
    if (text != nullptr) LogLine(text, wide);
}

void InitJournal() {
    EmptyRing(g_journal);
    for (JournalRing& ring : g_conversations) EmptyRing(ring);
    ResetShardChatRoster();
    SetJournalPrefix(1, nullptr);
}

JournalEntry* AppendToJournalRing(JournalRing& ring, const void* text, bool wide, int32_t hue) {
    // 1. The global ring's readable hues follow the ring position, so they go on across the wrap.
    if (&ring == &g_journal && ReadableJournal) hue = kReadableJournalHues[(ring.start + ring.count) % 2];
    // 2. A full ring drops its oldest line first.
    if (ring.count >= kJournalRingSlots) {
        MoveWindowsOffOldest(ring);
        ring.head = ring.head->next;
        if (ring.head != nullptr) ring.head->previous = nullptr;
        --ring.count;
        ring.start = (ring.start + 1) % kJournalRingSlots;
    }
    // 3. The new entry, its text cut to the field and terminated.
    JournalEntry& entry = ring.slots[(ring.start + ring.count) % kJournalRingSlots];
    if (wide) {
        const auto* units = static_cast<const char16_t*>(text);
        int n = 0;
        for (; units != nullptr && n < kJournalWideMax && units[n] != 0; ++n) entry.text.wide[n] = units[n];
        entry.text.wide[n] = 0;
    } else {
        const char* bytes = static_cast<const char*>(text);
        const size_t n = bytes != nullptr ? strnlen(bytes, kJournalNarrowMax) : 0;
        if (n > 0) std::memcpy(entry.text.narrow, bytes, n);
        entry.text.narrow[n] = 0;
    }
    entry.wide = wide ? 1 : 0;
    entry.hue = hue;
    entry.next = nullptr;
    entry.previous = ring.tail;
    // 4. Linked in as the newest.
    if (ring.count == 0 || ring.tail == nullptr) {
        ring.head = &entry;
    } else {
        ring.tail->next = &entry;
    }
    ++ring.count;
    ring.tail = &entry;
    return &entry;
}

void AddJournalTextA(const char* text, int32_t hue) { AddLine(text != nullptr ? text : "", false, hue); }

void AddJournalText(const char16_t* text, int32_t hue) { AddLine(text != nullptr ? text : u"", true, hue); }

void AddJournalTextNarrow(const char* text, int32_t hue) { AddJournalTextA(text, hue); }

void CloseJournalSaveFile() {
    if (g_logFile != nullptr) std::fclose(g_logFile);
    g_logFile = nullptr;
}

bool IsJournalSaveFileOpen() { return g_logFile != nullptr; }

std::string BareJournalFileName(const char* value) {
    std::string name = value != nullptr ? value : "";
    const size_t cut = name.find_last_of("/\\");
    if (cut != std::string::npos) name.erase(0, cut + 1);
    if (name == "." || name == "..") name.clear();
    return name;
}
