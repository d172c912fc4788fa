// Options of the item, book and server-driven windows that the configuration file (kz.cfg) sets: the
// tips, the journal and the bank window.
#pragma once

#include <cstdint>
#include <string>

// Program lifetime, main thread only.
extern bool ShowTips;
extern int32_t LastTip;
extern int32_t CurrentVer;
extern std::string JournalSaveFile;
extern bool JournalSaveEnabled;  ///< switched on by a `JournalSaveFile` value
extern bool JournalSaveUnicode;
extern bool ReadableJournal;
extern bool LargeBankVaultGumps;
