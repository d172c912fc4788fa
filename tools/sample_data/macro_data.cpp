// The sample install's key names and macros.
#include "macro_data.h"

#include <string>

#include "platform/key_names.h"
#include "support/index_file_writer.h"

namespace SampleData {

namespace {

// A step line as the macro file stores it: "+", the UTF-16 little-endian units, CR LF.
std::string StepLine(const std::string& text) {
    std::string line = "+";
    for (char c : text) {
        line += c;
        line += '\0';
    }
    return line + "\r\n";
}

/// A macro: the key with its Ctrl, Alt and Shift flags, one step.
std::string Block(const char* key, const char* step, const char* flags = "0 0 0") {
    return std::string(key) + " " + flags + "\r\n" + StepLine(step) + "########\r\n";
}

}  // namespace

bool WriteMacroData(const std::filesystem::path& folder) {
    std::string names;
    for (uint32_t code = 0; code < Platform::kNamedScanCodeCount; ++code) {
        names += Platform::KeyNameOfScanCode(code);
        names += "\r\n";
    }
    const std::string macros = Block("F2", "Say Hello from a macro") + Block("F3", "Open Skills") +
                               Block("F4", "CastSpell Clumsy") + Block("F5", "LastSkill ") +
                               Block("F6", "Open Configuration") + Block("M", "Open Mail", "0 1 0");
    if (!TestSupport::WriteBytesToFile(folder / "keynames.txt", names)) return false;
    // Macros the player saved there stay.
    std::error_code ec;
    if (std::filesystem::exists(folder / "macros2d.txt", ec)) return true;
    return TestSupport::WriteBytesToFile(folder / "macros2d.txt", macros);
}

}  // namespace SampleData
