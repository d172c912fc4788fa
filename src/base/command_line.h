// The program's argument vector, kept for the parts of start-up that read switches.
#pragma once

#include <string>
#include <vector>

/// Stores the arguments (argv[0] included) given to the program.
void SetCommandLineArgs(int argc, const char* const* argv);
void SetCommandLineArgs(std::vector<std::string> args);

/// The stored arguments; argv[0] is the program path.
const std::vector<std::string>& GetCommandLineArgs();

/// True when one argument after the program path equals the switch exactly ("-gointernal").
bool HasCommandLineSwitch(const char* name);

/// The argument that follows the switch, or null when the switch is absent or last.
const std::string* GetCommandLineSwitchValue(const char* name);
