// System lines and the journal's prefix of the next overhead text: `ShowSystemMessage`,
// `JournalPrefixMode` and `JournalSpeakerName`; the message state's set-up and its clearing.
#pragma once

#include <cstdint>

class CGump;

// Main thread only, program lifetime.

/// How the next overhead text is prefixed in the journal: 1 none, 2 the speaker's name and ": ", 3 "You
/// see: ". The label that reads it sets it back to 1.
extern uint8_t JournalPrefixMode;
/// The speaker's name for mode 2: at most 30 characters and a terminator; emptied with the mode.
inline constexpr int kJournalSpeakerNameLength = 30;
extern char JournalSpeakerName[kJournalSpeakerNameLength + 1];
/// Sets the prefix for the next overhead text (the name is cut to 30 characters; null is empty).
void SetJournalPrefix(uint8_t mode, const char* name);
/// Reads the prefix into `name` and sets it back to mode 1 and an empty name.
uint8_t TakeJournalPrefix(char name[kJournalSpeakerNameLength + 1]);

/// The message state at start-up: the journal's rings emptied (`InitJournal`).
void InitMessageState();
/// `ClearMessageMap`, the message state's clean-up at exit: the shard chat roster and its address lookup
/// reset, with the contacts' conversations.
void ClearMessageMap();
/// `ClearSystemMessages`, at logout: the journal's lines (the system-message slots), the shard chat roster
/// with its address lookup and conversations (the speech lookup), and the plain journal prefix, as at
/// start-up. The windows that show them are closed before (they close with the world session).
void ClearSystemMessages();

/// A line of system text at the bottom left of the game area, also written to the journal: null when the
/// font is not loaded, else the label (prefix mode 1, no speaker), which the game windows make
/// (`ServerWindowBoundary::showSystemLabel`). While no label maker is claimed the call is recorded
/// (`ReportSystemMessage`) and answers null.
CGump* ShowSystemMessage(uint16_t hue, uint16_t font, const char* text);
