// The macro list, the key names and the macro file.
#include "frontend/macro_model.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/files/file_damage.h"
#include "base/files/file_manager.h"
#include "base/files/path_resolver.h"
#include "base/log.h"
#include "base/log_limit.h"
#include "base/text_functions.h"
#include "frontend/frontend_boundary.h"
#include "frontend/macro_runner.h"
#include "net/client_state.h"
#include "net/login_flow.h"
#include "net/user_folders.h"
#include "platform/file_replace.h"
#include "platform/key_names.h"
#include "render/mount_tables.h"
#include "world/skill_names.h"

namespace {

// Program lifetime: the list from the first load to shut-down, and the key names of the last load
// (nothing for a name when "keynames.txt" was missing).
std::vector<MacroRecord> g_macroList;
std::array<std::optional<std::string>, kMacroKeyNameCount> g_keyNames;
// Whether the last load found every one of the 89 key names. While it did not, a key name that matches
// none is the table's fault, named in the table's own warning, not the macro file's.
bool g_keyNamesWhole = false;

// A block of the loaded macro file that the reader could not take (a key name that matches no key, a key
// line that is none): its bytes as the file held them, line ends included, and how many macros were read
// before it. The save writes it back in its place, so that a key name table cut short, or a block this
// reader does not understand, never costs the player a macro once the file is saved again.
struct UnreadBlock {
    size_t before = 0;
    std::string bytes;  // without its "########" line, which the save writes
};
// From a load to the next: the blocks of the file it read that stay unread.
std::vector<UnreadBlock> g_unreadBlocks;

constexpr const char* kKeyNamesFile = "keynames.txt";
constexpr const char* kOldMacroFile = "macros.txt";
constexpr const char* kMacroFile = kMacroFileName;
// While this file exists the old macro file is not copied to the new name (the server-stored settings
// are being replaced).
constexpr const char* kNoCopyMarker = "tempNewBuffWithFile";
// A macro file is a few kilobytes; more than this is not a macro file and is not read past it.
constexpr size_t kMacroFileCap = 4 * 1024 * 1024;
// Bytes a line keeps; the rest of a longer line is read and dropped.
constexpr size_t kLineKept = 510;

// ---- Lines ----

// A whole small file in memory, read line by line. A line ends at LF, CR, CR LF or LF CR; `ended` tells
// whether it had an end or ran into the end of the file.
class LineSource {
public:
    explicit LineSource(std::string bytes) : bytes_(std::move(bytes)) {}

    bool Next(std::string& line, bool& ended) {
        line.clear();
        ended = false;
        start_ = at_;
        if (at_ >= bytes_.size()) return false;
        while (at_ < bytes_.size()) {
            const char c = bytes_[at_++];
            if (c == '\n' || c == '\r') {
                ended = true;
                if (at_ < bytes_.size()) {
                    const char after = bytes_[at_];
                    if ((after == '\n' || after == '\r') && after != c) ++at_;
                }
                break;
            }
            if (line.size() < kLineKept) line += c;
        }
        return true;
    }

    /// The last line's bytes as the file holds them: whole, however long, with its line end.
    std::string_view Raw() const { return std::string_view(bytes_).substr(start_, at_ - start_); }

private:
    std::string bytes_;
    size_t at_ = 0;
    size_t start_ = 0;
};

std::string ClientPath(const std::string& path) { return std::string(FileManager::getCurrentDir()) + path; }

bool FileExists(const std::string& path) { return PathResolver::Exists(ClientPath(path)); }

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::FILE* file = PathResolver::OpenFile(ClientPath(path), "rb");
    if (file == nullptr) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    size_t got = 0;
    while (bytes.size() < kMacroFileCap && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, std::min(got, kMacroFileCap - bytes.size()));
    }
    std::fclose(file);
    return bytes;
}

// Copies `from` to `to` when `to` does not exist yet; an existing file is never overwritten.
void CopyIfMissing(const std::string& from, const std::string& to) {
    if (FileExists(to) || !FileExists(from)) return;
    std::error_code ec;
    std::filesystem::copy_file(PathResolver::Resolve(ClientPath(from)), PathResolver::Resolve(ClientPath(to)),
                               std::filesystem::copy_options::skip_existing, ec);
    if (ec) LogWarning("macros: could not copy %s to %s: %s\n", from.c_str(), to.c_str(), ec.message().c_str());
}

// ---- Where the macro file lives ----

struct MacroPlace {
    std::string oldPath;  // "macros.txt" beside it, copied to the new name once
    std::string path;
    bool honourMarker;    // the copy waits while "tempNewBuffWithFile" exists
};

// The places to try in order: the server-stored settings' common folder, or the character's folder and
// then its folder below "Desktop"; the working folder last. Every name part is made safe first, so no
// name from the server or the login can lead outside the client's folders.
std::vector<MacroPlace> MacroPlaces() {
    std::vector<MacroPlace> places;
    const std::string& shard = g_loginChoices.shardName;
    const std::string& character = g_loginChoices.characterName;
    if (!shard.empty() && !character.empty()) {
        if (GetFrontEndBoundary().usesServerFiles()) {
            places.push_back({std::string("Desktop/common/") + kOldMacroFile, std::string("Desktop/common/") + kMacroFile, true});
        } else {
            if (const std::string folder = CurrentCharacterFolder(); !folder.empty())
                places.push_back({folder + "/" + kOldMacroFile, folder + "/" + kMacroFile, false});
            const std::string account = MakeSafeFileName(g_loginSettings.acctId);
            const std::string safeShard = MakeSafeFileName(shard);
            const std::string safeCharacter = MakeSafeFileName(character);
            if (!account.empty() && !safeShard.empty() && !safeCharacter.empty()) {
                const std::string desktop = "Desktop/" + account + "/" + safeShard + "/" + safeCharacter + "/";
                places.push_back({desktop + kOldMacroFile, desktop + kMacroFile, true});
            }
        }
    }
    places.push_back({kOldMacroFile, kMacroFile, false});
    return places;
}

void MakeNewFromOld(const MacroPlace& place) {
    if (place.honourMarker && FileExists(kNoCopyMarker)) return;
    CopyIfMissing(place.oldPath, place.path);
}

// ---- Reading ----

/// Reads the key names. What is wrong with the table, as its warning says it; empty for a whole table.
std::string ReadKeyNames() {
    std::optional<std::string> bytes = ReadWholeFile(kKeyNamesFile);
    if (!bytes) return FileExists(kKeyNamesFile) ? "cannot be read" : "is missing";
    LineSource lines(std::move(*bytes));
    std::string line;
    bool ended = false;
    int32_t read = 0;
    for (auto& name : g_keyNames) {
        const bool got = lines.Next(line, ended);
        if (got) ++read;
        name = got ? line : std::string();
    }
    if (read == kMacroKeyNameCount) return {};
    return "is damaged: it holds " + std::to_string(read) + " of its " + std::to_string(kMacroKeyNameCount) +
           " lines, so the keys of scan codes " + std::to_string(read) + " to " +
           std::to_string(kMacroKeyNameCount - 1) + " have no name";
}

void LoadKeyNames() {
    g_keyNames.fill(std::nullopt);
    const std::string problem = ReadKeyNames();
    g_keyNamesWhole = problem.empty();
    // Every load reads the table again (start-up, world entry, the desktop): a fault is named once, with
    // what it costs. The macro files keep the macros it cannot bind (see `UnreadBlock`).
    static RepeatedDamage repeated;
    if (repeated.IsNew(problem)) {
        LogWarning("The key name table %s %s; macros on keys it does not name are not bound, and stay in the "
                   "macro file\n",
                   FullPathOf(ClientPath(kKeyNamesFile)).c_str(), problem.c_str());
    }
}

// The flags' text after a key name: its first three blank-separated pieces as decimal numbers, 1 when
// not 0.
std::array<int32_t, 3> ReadFlags(std::string_view text) {
    std::array<int32_t, 3> flags{};
    size_t at = 0;
    for (int32_t& flag : flags) {
        while (at < text.size() && text[at] == ' ') ++at;
        const size_t start = at;
        while (at < text.size() && text[at] != ' ') ++at;
        const std::string piece(text.substr(start, at - start));
        flag = std::strtol(piece.c_str(), nullptr, 10) != 0 ? 1 : 0;
    }
    return flags;
}

enum class KeyLine {
    Read,
    NotAKeyLine,  // fewer than three flags
    UnknownKey,   // a name the key name table does not hold
};

// A key line: the key name, a blank and the Ctrl, Alt and Shift flags. The flags are the last three "0"
// or "1" bytes of the line, so a name may itself hold digits ("Num 1 1 0 1").
KeyLine ReadKeyLine(std::string_view line, MacroRecord& record) {
    int found = 0;
    size_t leftmost = line.size();
    for (size_t i = line.size(); i-- > 0 && found < 3;) {
        if (line[i] == '0' || line[i] == '1') {
            ++found;
            leftmost = i;
        }
    }
    if (found < 3 || leftmost == 0) return KeyLine::NotAKeyLine;
    const std::string name(line.substr(0, leftmost - 1));
    for (int32_t code = 0; code < kMacroKeyNameCount; ++code) {
        if (!g_keyNames[code] || MatchKeyName(g_keyNames[code]->c_str(), name.c_str()) != 0) continue;
        record.virtualKey = static_cast<int32_t>(Platform::VirtualKeyOfScanCode(static_cast<uint32_t>(code)));
        record.keyParam = code << 16;
        const std::array<int32_t, 3> flags = ReadFlags(line.substr(leftmost));
        record.ctrl = flags[0];
        record.alt = flags[1];
        record.shift = flags[2];
        return KeyLine::Read;
    }
    return KeyLine::UnknownKey;
}

bool IsEndLine(std::string_view line) { return line.substr(0, kMacroEndLine.size()) == kMacroEndLine; }

// A step line: "+" and UTF-16 little-endian units, or 8-bit text widened byte by byte. A unit or byte of
// 0 ends the text.
std::u16string StepLineText(std::string line) {
    std::u16string text;
    if (!line.empty() && line[0] == '+') {
        // A line whose first unit's high byte is a blank came from a writer that put 8-bit text into the
        // units' low bytes only: the high bytes are cleared.
        if (line.size() > 2 && line[2] == ' ') {
            for (size_t i = 2; i <= 254 && i < line.size(); i += 2) line[i] = 0;
        }
        for (size_t i = 1; i + 1 < line.size() && text.size() < kMacroLineLimit; i += 2) {
            const auto unit = static_cast<char16_t>(static_cast<uint8_t>(line[i]) | (static_cast<uint8_t>(line[i + 1]) << 8));
            if (unit == 0) break;
            text += unit;
        }
    } else {
        for (size_t i = 0; i < line.size() && text.size() < kMacroLineLimit && line[i] != 0; ++i)
            text += static_cast<char16_t>(static_cast<uint8_t>(line[i]));
    }
    return text;
}

/// Reads the rest of a block up to and including its "########" line (or the end of the file), counting
/// the lines in `lineNumber`. The lines before the end line go into `kept` as the file held them, but for
/// blank lines and a line that the end of the file cuts short: that one is not whole, and written back
/// whole it could read as another step. Returns whether the end line came.
bool KeepRestOfBlock(LineSource& lines, int& lineNumber, std::string& kept) {
    std::string line;
    bool ended = false;
    while (lines.Next(line, ended)) {
        ++lineNumber;
        if (IsEndLine(line)) return true;
        if (!line.empty() && ended) kept += lines.Raw();
    }
    return false;
}

/// The macros of a file's bytes, and in `unread` the blocks that gave none. `problem` gets what could not
/// be read: the first line at fault and how many more were; empty for a whole file.
std::vector<MacroRecord> ReadMacroBlocks(std::string bytes, std::vector<UnreadBlock>& unread, std::string& problem) {
    FileDamage damage;
    const auto note = [&damage](int lineNumber, const std::string& what) { damage.NoteLine(lineNumber, what); };
    std::vector<MacroRecord> list;
    LineSource lines(std::move(bytes));
    std::string line;
    bool ended = false;
    int lineNumber = 0;
    while (lines.Next(line, ended)) {
        ++lineNumber;
        if (line.empty()) continue;
        MacroRecord record;
        if (const KeyLine key = ReadKeyLine(line, record); key != KeyLine::Read) {
            // A name a short key name table lacks is the table's fault; its warning says so.
            if (key == KeyLine::NotAKeyLine || g_keyNamesWhole)
                note(lineNumber, "is not a key line with a known key name; its macro is not loaded but kept");
            UnreadBlock block{list.size(), std::string(lines.Raw())};
            KeepRestOfBlock(lines, lineNumber, block.bytes);
            unread.push_back(std::move(block));
            continue;
        }
        const int keyLine = lineNumber;
        bool closed = false;
        while (lines.Next(line, ended)) {
            ++lineNumber;
            if (IsEndLine(line)) {
                closed = true;
                break;
            }
            if (line.empty()) continue;
            // A line the end of the file cut short is not a whole step.
            if (!ended) continue;
            // Steps past the tenth have no place in a macro; they stay with it, unread.
            if (record.stepCount >= kMacroStepLimit) {
                note(lineNumber, "is a step past the tenth of its macro and is kept unread");
                record.unreadLines += lines.Raw();
                continue;
            }
            if (!ParseMacroStep(StepLineText(line), record.steps[record.stepCount])) {
                record.steps[record.stepCount] = {};
                note(lineNumber, "is not a step; it and the rest of its macro are kept unread");
                record.unreadLines += lines.Raw();
                closed = KeepRestOfBlock(lines, lineNumber, record.unreadLines);
                break;
            }
            ++record.stepCount;
        }
        if (!closed) note(keyLine, "starts a macro that the end of the file cuts short");
        list.push_back(std::move(record));
    }
    problem = damage.Text("faults");
    return list;
}

// ---- Writing ----

// The file is written as text files were: every LF byte, one inside a UTF-16 unit too, follows a CR.
void AppendTextBytes(std::string& out, std::string_view bytes) {
    for (char c : bytes) {
        if (c == '\n') out += '\r';
        out += c;
    }
}

/// Bytes the file held, as they were; a last line without its end gets one, so that nothing runs on
/// into the next block.
void AppendKeptBytes(std::string& out, std::string_view bytes) {
    out += bytes;
    if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') out += "\r\n";
}

void AppendEndLine(std::string& out) { AppendTextBytes(out, std::string(kMacroEndLine) + "\n"); }

/// The file: each unread block before the macro it stood before, then each macro.
std::string FormatMacroFile(const std::vector<MacroRecord>& list, const std::vector<UnreadBlock>& unread) {
    std::string out;
    auto block = unread.begin();
    const auto blocksBefore = [&](size_t position) {
        for (; block != unread.end() && block->before <= position; ++block) {
            AppendKeptBytes(out, block->bytes);
            AppendEndLine(out);
        }
    };
    for (size_t position = 0; position < list.size(); ++position) {
        blocksBefore(position);
        const MacroRecord& record = list[position];
        std::string keyLine = MacroKeyName(record.keyParam);
        AppendFormat(keyLine, " %d %d %d\n", record.ctrl, record.alt, record.shift);
        AppendTextBytes(out, keyLine);
        const int32_t count = std::clamp(record.stepCount, 0, kMacroStepLimit);
        for (int32_t i = 0; i < count; ++i) {
            std::string stepLine = "+";
            for (char16_t unit : FormatMacroStep(record.steps[i])) {
                stepLine += static_cast<char>(unit & 0xFF);
                stepLine += static_cast<char>(unit >> 8);
            }
            stepLine += '\n';
            AppendTextBytes(out, stepLine);
        }
        AppendKeptBytes(out, record.unreadLines);
        AppendEndLine(out);
    }
    blocksBefore(SIZE_MAX);
    return out;
}

bool WriteMacroFile(const std::string& path, const std::string& bytes) {
    const std::string native = PathResolver::Resolve(ClientPath(path));
    return Platform::ReplaceFileContents(native, bytes.data(), bytes.size()) == Platform::ReplaceResult::Written;
}

}  // namespace

const std::vector<MacroRecord>& GetMacroList() { return g_macroList; }

void ReplaceMacroList(std::vector<MacroRecord> list) {
    StopMacro();
    g_macroList = std::move(list);
}

std::string MacroKeyName(int32_t keyParam) {
    std::string name = Platform::KeyNameOfScanCode((static_cast<uint32_t>(keyParam) >> 16) & 0xFF);
    if (name.size() > 19) name.resize(19);
    return name;
}

void LoadMacros() {
    ReplaceMacroList({});
    g_unreadBlocks.clear();
    // Step arguments name skills, so the names are fresh before steps are read.
    if (SkillNameTable.count > 0) LoadSkillNames();
    LoadKeyNames();
    if (g_loginChoices.shardName.empty() || g_loginChoices.characterName.empty()) return;
    for (const MacroPlace& place : MacroPlaces()) {
        MakeNewFromOld(place);
        if (std::optional<std::string> bytes = ReadWholeFile(place.path)) {
            std::string problem;
            ReplaceMacroList(ReadMacroBlocks(std::move(*bytes), g_unreadBlocks, problem));
            // The world entry loads the macros twice (its own step and the character's files with the desktop):
            // a damage already named for this file is not named again until the file reads otherwise; a
            // server that sends it with ever other damages (settings slot 11) writes a few lines a second.
            static RepeatedDamage repeated;
            static LogLineLimit damaged("damaged macro files");
            const std::string damage = problem.empty() ? std::string() : place.path + '\n' + problem;
            if (repeated.IsNew(damage) && damaged.Allow()) {
                LogDamagedFile("macro file", PathResolver::Resolve(ClientPath(place.path)), problem);
            }
            return;
        }
    }
}

bool SaveMacros() {
    const std::string bytes = FormatMacroFile(g_macroList, g_unreadBlocks);
    const std::vector<MacroPlace> places = MacroPlaces();
    // The first place that holds a character's file, then the working folder.
    for (const MacroPlace* place : {&places.front(), &places.back()}) {
        MakeNewFromOld(*place);
        if (WriteMacroFile(place->path, bytes)) return true;
    }
    LogError("Cannot open file 'macros.txt' for writing.\n");
    return false;
}

void FreeMacros() {
    ReplaceMacroList({});
    g_unreadBlocks.clear();
    g_keyNames.fill(std::nullopt);
}
