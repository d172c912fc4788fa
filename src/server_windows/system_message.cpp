// System lines and the journal's prefix of the next overhead text.
#include "server_windows/system_message.h"

#include <cstring>

#include "base/call_report.h"
#include "server_windows/journal.h"
#include "server_windows/server_window_boundary.h"
#include "server_windows/shard_chat_roster.h"

// Keeps a one-shot journal prefix: one call stores mode and name, and taking them resets both, so
// a second take yields mode 1 and an empty name. System lines go through the window boundary
// instead. Set-up and clearing are handed to the journal and roster.
uint8_t JournalPrefixMode = 1;
char JournalSpeakerName[kJournalSpeakerNameLength + 1] = {};

void SetJournalPrefix(uint8_t mode, const char* name) {
    JournalPrefixMode = mode;
    JournalSpeakerName[0] = 0;
    // Appends at the terminator just written and adds its own, so 30 characters fill all 31 bytes.
    if (name != nullptr) std::strncat(JournalSpeakerName, name, kJournalSpeakerNameLength);
}

uint8_t TakeJournalPrefix(char name[kJournalSpeakerNameLength + 1]) {
    const uint8_t mode = JournalPrefixMode;
    // The parameter is only a pointer, so the global gives the size: the caller's buffer must hold
    // 31 bytes, however short the name.
    std::memcpy(name, JournalSpeakerName, sizeof JournalSpeakerName);
    name[kJournalSpeakerNameLength] = 0;
    JournalPrefixMode = 1;
    JournalSpeakerName[0] = 0;
    return mode;
}

void InitMessageState() { InitJournal(); }

void ClearMessageMap() { ResetShardChatRoster(); }

void ClearSystemMessages() { InitJournal(); }

CGump* ShowSystemMessage(uint16_t hue, uint16_t font, const char* text) {
    return GetServerWindowBoundary().showSystemLabel(hue, font, text != nullptr ? text : "");
}

CGump* ReportSystemMessage(uint16_t hue, uint16_t font, const char* text) {
    ReportCall("ShowSystemMessage", {hue, font}, text != nullptr ? text : "");
    return nullptr;
}
