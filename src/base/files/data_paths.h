// Data-file paths and the out-of-memory end of the program.
#pragma once

/// The root folder (`FileManager::getCurrentDir`), a "\" and the file name, joined in one static text that
/// the next call overwrites. The separator is left out when the folder is empty or already ends with "\";
/// an empty result becomes "./". Main thread only.
const char* MakeDataFilePath(const char* fileName);

/// The install-media folder (the "InstCDPath" setting), a "\" and the file name, in a static text that the
/// next call overwrites; null when no such folder is set, so the caller skips that place. Main thread only.
const char* MakeInstCDFilePath(const char* fileName);

/// Leaves full screen first where the program asks it (`BaseBoundary::outOfMemory`), shows the "Out of
/// memory" message box and ends the process with exit code 1 (no clean-ups run).
[[noreturn]] void ReportOutOfMemory();
