// System lines and the journal's prefix of the next overhead text: `ShowSystemMessage`,
// `JournalPrefixMode` and `JournalSpeakerName`.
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

/// A line of system text at the bottom left of the game area, also written to the journal: null when the
/// font is not loaded, else the label (prefix mode 1, no speaker), which the game windows make
/// (`ServerWindowBoundary::showSystemLabel`). While no label maker is claimed the call is reported as a
/// pending call and answers null.
CGump* ShowSystemMessage(uint16_t hue, uint16_t font, const char* text);
