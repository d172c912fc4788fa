// Options of the item, book and server-driven windows that the configuration file (kz.cfg) sets, with
// their defaults.
#include "server_windows/server_window_options.h"

bool ShowTips = true;
int32_t LastTip = -1;
int32_t CurrentVer = -1;
std::string JournalSaveFile;
bool JournalSaveEnabled = false;
bool JournalSaveUnicode = false;
bool ReadableJournal = false;
bool LargeBankVaultGumps = false;
