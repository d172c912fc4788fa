// The sample install's macros: the key-name file and a macro file in the working folder.
#pragma once

#include <filesystem>

namespace SampleData {

/// "keynames.txt" (the client's own names of scan codes 0-88, one a line) and "macros2d.txt", which every
/// character without a macro file of its own reads: F2 says "Hello from a macro", F3 opens the skills
/// window, F4 casts Clumsy, F5 uses the last skill again, F6 opens the options window and Alt+M the mailbox. A macro file
/// already there (the player's own) is kept.
bool WriteMacroData(const std::filesystem::path& folder);

}  // namespace SampleData
