// The options file: kept configuration lines, the separator and the option lines of the store's tables.
#include "frame/options_file.h"

#include <cinttypes>
#include <cstring>

#include "base/files/file_manager.h"
#include "base/text_line.h"
#include "frame/client_config.h"
#include "frame/config_internal.h"
#include "frame/option_store.h"
#include "gumps/desktop_layout.h"
#include "assets/legacy/localisation.h"

namespace {

using ConfigInternal::EqualsNoCase;

// Options files are a few kilobytes; a larger file is not one this client wrote and is left alone.
constexpr size_t kMaxOptionsFileBytes = 4 * 1024 * 1024;
constexpr const char* kLineEnd = "\r\n";
constexpr const char* kTokenSeparators = " \t\n\r\f=";
constexpr const char* kPasswordKeys[] = {"AcctPassword", "RememberAcctPW", "NumPassTries"};

/// The line's first token, as the configuration reader sees the line: a C text, cut at a 0 byte.
std::string_view FirstToken(std::string_view line) {
    line = line.substr(0, line.find('\0'));
    const size_t start = line.find_first_not_of(kTokenSeparators);
    if (start == std::string_view::npos) return {};
    const size_t end = line.find_first_of(kTokenSeparators, start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

/// A password line: it begins with one of the three keys, or its key is one of them in any case (the
/// configuration reader takes keys without regard to case, so such a line would still be a stored secret).
bool IsPasswordLine(std::string_view line) {
    const std::string_view token = FirstToken(line);
    for (const char* key : kPasswordKeys) {
        if (line.substr(0, std::strlen(key)) == key || EqualsNoCase(token, key)) return true;
    }
    return false;
}

bool IsPasswordRowKey(const char* rowKey) {
    for (const char* key : kPasswordKeys) {
        if (std::strncmp(rowKey, key, std::strlen(key)) == 0) return true;
    }
    return false;
}

/// True when the key names (without regard to case) a key the option rows store: the configuration
/// reader would apply such a line before the option lines, and an option at its default writes no line of
/// its own to undo it.
bool NamesStoredKeyIgnoringCase(std::string_view token) {
    const auto inTable = [token](const auto* row) {
        for (; row->key != nullptr; ++row) {
            if (EqualsNoCase(token, row->key)) return true;
        }
        return false;
    };
    return inTable(GetSwitchOptionTable()) || inTable(GetDeferredSwitchTable()) || inTable(GetColorOptionTable()) ||
           inTable(GetNumberOptionTable()) || inTable(GetFontOptionBlock(GetLanguageIndex())) ||
           inTable(GetIntOptionTable()) || inTable(GetTextOptionTable());
}

void AddLine(std::string& text, std::string_view key, std::string_view value) {
    text.append(key);
    text += '=';
    // A value ends at its first line break, so that no value can add lines.
    text.append(value.substr(0, value.find_first_of("\r\n")));
    text += kLineEnd;
}

void AddNumber(std::string& text, const char* key, int32_t value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%" PRId32, value);
    AddLine(text, key, digits);
}

/// "#rrggbb" of a 15-bit colour: each 5-bit channel shifted left by 3.
std::string ColorText(int32_t value) {
    char hex[8];
    const unsigned red = static_cast<unsigned>(value >> 7) & 0xF8;
    const unsigned green = static_cast<unsigned>(value >> 2) & 0xF8;
    const unsigned blue = (static_cast<unsigned>(value) & 0x1F) * 8;
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", red, green, blue);
    return hex;
}

void AddOptionLines(std::string& text, bool leavePasswords) {
    for (const SwitchOptionRow* row = GetSwitchOptionTable(); row->key != nullptr; ++row) {
        if (leavePasswords && IsPasswordRowKey(row->key)) continue;
        AddLine(text, row->key, *row->target ? "on" : "off");
    }
    for (const DeferredSwitchRow* row = GetDeferredSwitchTable(); row->key != nullptr; ++row) {
        const bool value = row->pendingSet ? row->pendingValue : *row->target;
        if (value != row->defaultValue) AddLine(text, row->key, value ? "on" : "off");
    }
    for (const ColorOptionRow* row = GetColorOptionTable(); row->key != nullptr; ++row) {
        if (*row->target == row->defaultValue) continue;
        if (row->numeric) {
            AddNumber(text, row->key, *row->target);
        } else {
            AddLine(text, row->key, ColorText(*row->target));
        }
    }
    for (const NumberOptionRow* row = GetNumberOptionTable(); row->key != nullptr; ++row) {
        if (*row->target != row->defaultValue) AddNumber(text, row->key, *row->target);
    }
    for (const NumberOptionRow* row = GetFontOptionBlock(GetLanguageIndex()); row->key != nullptr; ++row) {
        if (*row->target != row->defaultValue) AddNumber(text, row->key, *row->target);
    }
    for (const NumberOptionRow* row = GetIntOptionTable(); row->key != nullptr; ++row) {
        AddNumber(text, row->key, *row->target);
    }
    for (const TextOptionRow* row = GetTextOptionTable(); row->key != nullptr; ++row) {
        if (*row->target != row->defaultValue) AddLine(text, row->key, *row->target);
    }
}

/// Rewrites an options file that opens under a client path; a missing file is not created.
void RewriteOptionsFile(const std::string& clientPath, OptionsFileCopy copy) {
    std::FILE* stream = FileManager::open(clientPath.c_str(), "rb");
    if (stream == nullptr) return;
    const char* path = FileManager::getPathOfStream(stream);
    const std::string nativePath = path != nullptr ? path : "";
    std::vector<std::string> lines;
    const bool whole = ReadOptionsFileLines(stream, lines);
    FileManager::close(stream);
    if (nativePath.empty()) return;
    // Failures are said as the configuration writers say them, once per file: the options and a key
    // written to the same file name it once, by its path on this system.
    if (!whole) {
        ConfigInternal::ReportFileOnce(nativePath, "is too large for an options file and was left as it is");
        return;
    }
    const std::string text = BuildOptionsFileText(lines, copy);
    // A temporary file renamed over the old one: a failed write leaves the old file whole.
    ConfigInternal::SaveConfigText(nativePath, text);
}

}  // namespace

bool IsOptionLine(std::string_view line) {
    if (line == kOptionsSeparator) return true;
    const std::string_view token = FirstToken(line);
    if (token.empty()) return false;
    return MatchesAnyOptionRow(token) || NamesStoredKeyIgnoringCase(token);
}

bool ReadOptionsFileLines(std::FILE* file, std::vector<std::string>& lines) {
    size_t total = 0;
    std::string line;
    while (ReadTextLine(file, line, kMaxOptionsFileBytes + 1)) {
        total += line.size() + 1;
        if (total > kMaxOptionsFileBytes) return false;
        lines.push_back(line);
    }
    return true;
}

std::string BuildOptionsFileText(const std::vector<std::string>& oldLines, OptionsFileCopy copy) {
    const bool leavePasswords = copy == OptionsFileCopy::Character || ForgetPasswordFlag;
    // 1. The lines that stay, without the empty ones at the end.
    std::vector<const std::string*> kept;
    for (const std::string& line : oldLines) {
        if (!IsOptionLine(line)) kept.push_back(&line);
    }
    while (!kept.empty() && kept.back()->empty()) kept.pop_back();
    std::string text;
    for (const std::string* line : kept) {
        if (leavePasswords && IsPasswordLine(*line)) continue;
        text += *line;
        text += kLineEnd;
    }
    // 2. The separator, then the option lines.
    text += kOptionsSeparator;
    text += kLineEnd;
    AddOptionLines(text, leavePasswords);
    return text;
}

void SaveOptionsFile() { RewriteOptionsFile(kConfigFileName, OptionsFileCopy::Global); }

namespace {

/// The character's copy of the options file, while a shard and a character are chosen: the file that the
/// character's read takes at the next world entry, so the common one while the settings live on the
/// server (the character's own folder is not read then, and must not be overwritten with the common
/// values).
void SaveCharacterOptionsFile() {
    const std::string path = ConfigInternal::CharacterConfigPath();
    if (path.empty()) return;
    RewriteOptionsFile(path, OptionsFileCopy::Character);
}

}  // namespace

void SaveOptions() {
    SaveOptionsFile();
    SaveDesktopFile();
    SaveCharacterOptionsFile();
}
