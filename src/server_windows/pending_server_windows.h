// Pending: calls into the item, book and server-driven windows that are not built yet (empty bodies).
#pragma once

void InitMessageState();
void ClearMessageMap();
void CloseJournalSaveFile();

#include <cstdint>
/// A line of system text (a CBarkGump without speaker); 0 when the font is not loaded.
int ShowSystemMessage(uint16_t hue, uint16_t font, const char* text);

// Options set by the configuration file (kz.cfg): the tips, the journal and the bank window.
#include <cstdint>
#include <string>
extern bool ShowTips;
extern int32_t LastTip;
extern int32_t CurrentVer;
extern std::string JournalSaveFile;
extern bool JournalSaveEnabled;  ///< switched on by a `JournalSaveFile` value
extern bool JournalSaveUnicode;
extern bool ReadableJournal;
extern bool LargeBankVaultGumps;
