// The client configuration file: its places, its line reader, the loader and the writers.
#include "frame/client_config.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/files/file_manager.h"
#include "base/files/path_resolver.h"
#include "base/log.h"
#include "frame/config_internal.h"
#include "frame/server_settings_sync.h"
#include "net/client_state.h"
#include "net/login_flow.h"
#include "net/user_folders.h"
#include "platform/file_replace.h"

namespace fs = std::filesystem;

namespace {

// A line keeps at most 510 characters; the rest of a longer line is read and dropped.
constexpr size_t kMaxLineLength = 510;
// Configuration files are a few kilobytes; anything beyond this is not a file this client wrote.
constexpr size_t kMaxConfigFileBytes = 4 * 1024 * 1024;
// Client paths of the character's files are built in 260-character buffers.
constexpr size_t kMaxPlacePath = 259;
// The character name is taken from a 30-byte copy.
constexpr size_t kMaxCharacterName = 29;
constexpr const char* kLineEnd = "\r\n";
constexpr const char* kKeySeparators = " \t\n\r\f=";
constexpr const char* kValueSeparators = "\t\n\r\f";
constexpr const char* kValueSeparatorsWithBlank = " \t\n\r\f";

// The first-load rule runs once per process.
bool g_firstLoadDone = false;
// Files whose failed write was reported: a file that cannot be written is said so once per run, not at
// every key written to it.
std::set<std::string> g_reportedFiles;
// Files found damaged when read: said once per run, however often the file is read again.
std::set<std::string> g_damagedFiles;

}  // namespace

void ConfigInternal::ReportFileOnce(const std::string& nativePath, const char* why) {
    if (!g_reportedFiles.insert(nativePath).second) return;
    LogError("\"%s\" %s.\n", nativePath.c_str(), why);
}

namespace {

using ConfigInternal::ReportFileOnce;

// --- Lines ---------------------------------------------------------------------------------------

/// One line of a file's bytes: its offsets (the end is after its line end) and its first 510 characters.
struct TextLine {
    size_t start = 0;
    size_t end = 0;
    bool hasLineEnd = false;
    std::string text;
};

/// CR, LF, CR LF and LF CR each end a line; a second equal character starts the next line.
class LineReader {
public:
    explicit LineReader(const std::string& content) : content_(content) {}

    bool Next(TextLine& line) {
        if (pos_ >= content_.size()) return false;
        line.start = pos_;
        line.hasLineEnd = false;
        line.text.clear();
        while (pos_ < content_.size()) {
            const char c = content_[pos_++];
            if (c == '\r' || c == '\n') {
                const char other = (c == '\r') ? '\n' : '\r';
                if (pos_ < content_.size() && content_[pos_] == other) ++pos_;
                line.hasLineEnd = true;
                break;
            }
            if (line.text.size() < kMaxLineLength) line.text.push_back(c);
        }
        line.end = pos_;
        // The line is a C text: a 0 byte ends it.
        line.text.resize(std::strlen(line.text.c_str()));
        return true;
    }

private:
    const std::string& content_;
    size_t pos_ = 0;
};

/// A line's key and value. The key is the first token cut at blanks, tabs, line ends, form feeds and
/// "="; exactly one separator after it is consumed; the value is the next token of the rest cut at the
/// value separators (so "Sound = on" has the value "= on").
struct KeyLine {
    std::string key;
    std::string value;
    bool hasKey = false;
    bool hasValue = false;
};

KeyLine SplitKeyLine(std::string_view line, const char* valueSeparators) {
    KeyLine result;
    const auto isIn = [](char c, const char* set) { return std::strchr(set, c) != nullptr; };
    size_t i = 0;
    while (i < line.size() && isIn(line[i], kKeySeparators)) ++i;
    if (i == line.size()) return result;
    const size_t keyStart = i;
    while (i < line.size() && !isIn(line[i], kKeySeparators)) ++i;
    result.key = line.substr(keyStart, i - keyStart);
    result.hasKey = true;
    if (i < line.size()) ++i;
    while (i < line.size() && isIn(line[i], valueSeparators)) ++i;
    if (i == line.size()) return result;
    const size_t valueStart = i;
    while (i < line.size() && !isIn(line[i], valueSeparators)) ++i;
    result.value = line.substr(valueStart, i - valueStart);
    result.hasValue = true;
    return result;
}

int32_t KeyOfLine(const std::string& text) {
    const KeyLine parsed = SplitKeyLine(text, kValueSeparators);
    return parsed.hasKey ? LookupConfigKey(parsed.key.c_str()) : ConfigKey::None;
}

bool IsPasswordKey(int32_t key) {
    return key == ConfigKey::RememberAcctPW || key == ConfigKey::AcctPassword || key == ConfigKey::NumPassTries;
}

// --- Files ---------------------------------------------------------------------------------------

/// A configuration file as one of the readers or writers sees it.
struct ConfigFile {
    bool exists = false;
    /// Something is there but could not be read (no permission, not a regular file): neither an empty
    /// file nor a missing one, so no writer may replace it.
    bool unreadable = false;
    bool tooLarge = false;
    std::string nativePath;  ///< where it is, or where a new one is created
    std::string content;
};

/// Whether a name is the beginning of a key's name without being one (compared without case).
bool IsBeginningOfKeyName(std::string_view name) {
    if (name.empty()) return false;
    for (const ConfigKeyRow* row = ConfigKeyTable; row->name != nullptr; ++row) {
        const std::string_view key = row->name;
        if (name.size() >= key.size()) continue;
        if (std::equal(name.begin(), name.end(), key.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return true;
    }
    return false;
}

/// Whether the file's last line was cut short: every writer ends its lines, so a last line without a line
/// end that no longer sets anything - a key's name cut short, or a key without its value - is what is left
/// of a setting. A cut line that still reads as a setting cannot be told from a short one.
bool IsLastLineCut(const std::string& content) {
    if (content.empty() || content.back() == '\r' || content.back() == '\n') return false;
    const size_t lineEnd = content.find_last_of("\r\n");
    const std::string_view last =
        std::string_view(content).substr(lineEnd == std::string::npos ? 0 : lineEnd + 1, kMaxLineLength);
    const KeyLine parsed = SplitKeyLine(last, kValueSeparators);
    if (!parsed.hasKey) return false;
    const int32_t key = LookupConfigKey(parsed.key.c_str());
    if (key == ConfigKey::None) return IsBeginningOfKeyName(parsed.key);
    return (!parsed.hasValue || parsed.value.empty()) && key != ConfigKey::CurrentChatChannel;
}

/// The first line of the content that a text file of ours never holds: one with a 0 byte or another
/// control character than a tab or a form feed, one longer than the reader keeps, or a last line cut
/// short. 0 when there is none; `what` says what is wrong with it.
size_t FirstDamagedLine(const std::string& content, const char** what) {
    size_t number = 1;
    size_t length = 0;
    for (size_t i = 0; i < content.size(); ++i) {
        const auto c = static_cast<unsigned char>(content[i]);
        if (c == '\r' || c == '\n') {
            // Line ends as the reader takes them: CR LF and LF CR are one.
            const char other = c == '\r' ? '\n' : '\r';
            if (i + 1 < content.size() && content[i + 1] == other) ++i;
            ++number;
            length = 0;
            continue;
        }
        if (c < 0x20 && c != '\t' && c != '\f') {
            *what = "bytes that are not text";
            return number;
        }
        if (++length > kMaxLineLength) {
            *what = "a line too long to be read whole";
            return number;
        }
    }
    if (IsLastLineCut(content)) {
        *what = "a setting cut short at the end of the file";
        return number;
    }
    return 0;
}

/// Says once per file that it was read damaged: what the reader took from it still applies.
void ReportDamageOnce(const ConfigFile& file) {
    // A file too large is also one no writer replaces: one line says both.
    if (file.tooLarge) {
        ReportFileOnce(file.nativePath, "is too large for a configuration file: only its beginning was read, and "
                                        "it was left as it is");
        return;
    }
    const char* what = "";
    const size_t line = FirstDamagedLine(file.content, &what);
    if (line == 0 || !g_damagedFiles.insert(file.nativePath).second) return;
    LogWarning("\"%s\" is damaged: line %zu holds %s; the rest of the file was read.", file.nativePath.c_str(),
               line, what);
}

/// Reads a file through the file manager, at most `kMaxConfigFileBytes` of it.
ConfigFile LoadConfigText(const std::string& clientPath) {
    ConfigFile file;
    std::FILE* stream = FileManager::open(clientPath.c_str(), "rb");
    if (stream == nullptr) {
        file.nativePath = PathResolver::Resolve(std::string(FileManager::getCurrentDir()) + clientPath);
        // A name that does not open is missing only when nothing is there (a link to nothing counts as
        // missing: a writer creates its target).
        std::error_code ec;
        file.unreadable = fs::exists(fs::path(file.nativePath), ec) || ec;
        if (file.unreadable && g_reportedFiles.insert(file.nativePath).second) {
            if (fs::is_directory(fs::path(file.nativePath), ec)) {
                LogError("\"%s\" is not a file and was left as it is.\n", file.nativePath.c_str());
            } else {
                LogError("\"%s\" could not be read.\n", file.nativePath.c_str());
            }
        }
        return file;
    }
    file.exists = true;
    if (const char* path = FileManager::getPathOfStream(stream)) file.nativePath = path;
    char chunk[16384];
    size_t got = 0;
    while ((got = FileManager::read(chunk, 1, sizeof chunk, stream)) > 0) {
        if (file.content.size() + got > kMaxConfigFileBytes) {
            file.content.append(chunk, kMaxConfigFileBytes - file.content.size());
            file.tooLarge = true;
            break;
        }
        file.content.append(chunk, got);
    }
    FileManager::close(stream);
    ReportDamageOnce(file);
    return file;
}

/// Whether a writer may replace the file as it was read; a file that was there but could not be read in
/// whole is left as it is (its reader said so already, or this says it, once).
bool MayReplace(const ConfigFile& file) {
    if (file.tooLarge) ReportFileOnce(file.nativePath, "is too large for a configuration file and was left as it is");
    return !file.tooLarge && !file.unreadable;
}

}  // namespace

bool ConfigInternal::SaveConfigText(const std::string& nativePath, const std::string& content) {
    if (nativePath.empty()) return false;
    errno = 0;
    switch (Platform::ReplaceFileContents(nativePath, content.data(), content.size())) {
        case Platform::ReplaceResult::Written:
            return true;
        case Platform::ReplaceResult::ReadOnly:
            ReportFileOnce(nativePath, "is read-only and was left as it is");
            return false;
        case Platform::ReplaceResult::NotAFile:
            ReportFileOnce(nativePath, "is not a file and was left as it is");
            return false;
        case Platform::ReplaceResult::Failed:
            break;
    }
    const int error = errno;
    const std::string why = std::string("could not be written: ") +
                            (error != 0 ? std::strerror(error) : "the system gave no reason");
    ReportFileOnce(nativePath, why.c_str());
    return false;
}

namespace {

using ConfigInternal::SaveConfigText;

/// A character's folder is made when its first file is written. False, said once, when it cannot be.
bool MakeFolderOf(const std::string& nativePath) {
    const fs::path folder = fs::path(nativePath).parent_path();
    std::error_code ec;
    if (folder.empty() || fs::is_directory(folder, ec)) return true;
    fs::create_directories(folder, ec);
    if (!ec && fs::is_directory(folder, ec)) return true;
    const std::string why = "could not be written: its folder could not be made (" +
                            (ec ? ec.message() : std::string("not a folder")) + ")";
    ReportFileOnce(nativePath, why.c_str());
    return false;
}

// --- Places --------------------------------------------------------------------------------------

bool CharacterChosen() {
    return !g_loginChoices.shardName.empty() && !g_loginChoices.characterName.empty();
}

/// The character's files. Account, shard and character are each made a safe folder name
/// (`MakeSafeFileName`), so that no name (the shard's comes from the server) can lead outside the
/// character folders.
struct CharacterPaths {
    bool valid = false;
    std::string first;   ///< "account\shard\character/kz.cfg"
    std::string second;  ///< "Desktop/account/shard/character/kz.cfg"
};

CharacterPaths GetCharacterPaths() {
    CharacterPaths paths;
    const std::string account = MakeSafeFileName(g_loginSettings.acctId);
    const std::string shard = MakeSafeFileName(g_loginChoices.shardName);
    const std::string character =
        MakeSafeFileName(std::string_view(g_loginChoices.characterName).substr(0, kMaxCharacterName));
    if (account.empty() || shard.empty() || character.empty()) return paths;
    paths.first = account + "\\" + shard + "\\" + character + "/" + kConfigFileName;
    paths.second = "Desktop/" + account + "/" + shard + "/" + character + "/" + kConfigFileName;
    paths.valid = paths.first.size() <= kMaxPlacePath && paths.second.size() <= kMaxPlacePath;
    return paths;
}

std::string CommonPath() { return std::string("Desktop/common/") + kConfigFileName; }

/// The files a character's read tries, in order.
std::vector<std::string> CharacterReadPaths() {
    if (CServerSettingsSync::UsesServerFiles()) return {CommonPath()};
    const CharacterPaths paths = GetCharacterPaths();
    if (!paths.valid) return {};
    return {paths.first, paths.second};
}

}  // namespace

std::string ConfigInternal::CharacterConfigPath() {
    if (!CharacterChosen()) return {};
    if (CServerSettingsSync::UsesServerFiles()) return CommonPath();
    const CharacterPaths paths = GetCharacterPaths();
    return paths.valid ? paths.first : std::string();
}

namespace {

/// The file a writer sets a key in, and whether it is a character's file.
struct WritePlace {
    std::string path = kConfigFileName;
    bool isCharacter = false;
};

WritePlace CurrentWritePlace() {
    const std::string path = ConfigInternal::CharacterConfigPath();
    if (path.empty()) return {};
    return {path, true};
}

// --- Reading -------------------------------------------------------------------------------------

/// Keys that name this machine's folders and servers: a file the server keeps may not set them (a shard
/// could otherwise point the client at another login server or add folders it reads from).
bool IsThisMachinesConfigKey(int32_t key) {
    return key == ConfigKey::CdRomDataPath || key == ConfigKey::EditServer || key == ConfigKey::UserCentral ||
           key == ConfigKey::LoginServerFile || key == ConfigKey::FileManagerAddSearchPath;
}

void ApplyConfigText(const std::string& content, bool perCharacter, int32_t onlyKey, bool characterRead) {
    LineReader reader(content);
    TextLine line;
    while (reader.Next(line)) {
        const KeyLine parsed = SplitKeyLine(line.text, kValueSeparators);
        if (!parsed.hasKey) continue;
        const int32_t key = LookupConfigKey(parsed.key.c_str());
        if (key == ConfigKey::None) continue;
        if (onlyKey != ConfigKey::All && key != onlyKey) continue;
        if ((!parsed.hasValue || parsed.value.empty()) && key != ConfigKey::CurrentChatChannel) continue;
        if (characterRead && IsGlobalOnlyConfigKey(key)) continue;
        if (ConfigInternal::ApplyingServerSettingsFile && IsThisMachinesConfigKey(key)) continue;
        ApplyConfigKey(key, parsed.value.c_str(), perCharacter);
    }
}

/// The value of the last line of the key in the content, cut at its first blank.
bool FindLastValue(const std::string& content, int32_t key, std::string& value) {
    bool found = false;
    LineReader reader(content);
    TextLine line;
    while (reader.Next(line)) {
        const KeyLine parsed = SplitKeyLine(line.text, kValueSeparatorsWithBlank);
        if (!parsed.hasKey || !parsed.hasValue || LookupConfigKey(parsed.key.c_str()) != key) continue;
        value = parsed.value;
        found = true;
    }
    return found;
}

/// After the first load of the process: a client that has logged in at most once starts with the
/// obscenity filter off, and says so in the working directory's file.
void ApplyFirstLoadRule() {
    if (g_firstLoadDone) return;
    g_firstLoadDone = true;
    if (g_loginSettings.clientLogin == 0 || g_loginSettings.clientLogin == 1) {
        ObscenityFilter = false;
        WriteConfigKey(ConfigKey::ObscenityFilter, "off", false);
    }
}

// --- Writing -------------------------------------------------------------------------------------

/// The first complete line of the key; a last line without a line end is never taken.
bool FindFirstKeyLine(const std::string& content, int32_t key, TextLine& found) {
    LineReader reader(content);
    while (reader.Next(found)) {
        if (KeyOfLine(found.text) == key) return found.hasLineEnd;
    }
    return false;
}

/// The content without any line of the three password keys.
std::string WithoutPasswordLines(const std::string& content) {
    std::string kept;
    kept.reserve(content.size());
    LineReader reader(content);
    TextLine line;
    while (reader.Next(line)) {
        if (!IsPasswordKey(KeyOfLine(line.text))) kept.append(content, line.start, line.end - line.start);
    }
    return kept;
}

/// The content with the key's line set: the first complete line of the key replaced (or dropped when
/// `line` is empty), else `line` appended, after a line end when asked for or when the last line has none.
/// Nothing to append gives false.
bool EditConfigText(const std::string& content, int32_t key, const std::string& line, bool newlineFirst,
                    std::string& edited) {
    TextLine found;
    if (FindFirstKeyLine(content, key, found)) {
        edited = content.substr(0, found.start) + line + content.substr(found.end);
        return true;
    }
    if (line.empty()) return false;
    edited = content;
    const bool lastLineOpen = !content.empty() && content.back() != '\n' && content.back() != '\r';
    if (newlineFirst || lastLineOpen) edited += kLineEnd;
    edited += line;
    return true;
}

/// Sets the key in the working directory's file on its own content. `line` is empty when the key may not
/// be written.
bool SetKeyInWorkingFile(int32_t key, const std::string& line, bool newlineFirst) {
    const ConfigFile file = LoadConfigText(kConfigFileName);
    if (!MayReplace(file)) return false;
    std::string edited;
    if (!EditConfigText(file.content, key, line, newlineFirst, edited)) return true;
    return SaveConfigText(file.nativePath, edited);
}

/// "Key=value" and the line end; the value ends at its first line break, so that no value can add lines.
std::string MakeKeyLine(int32_t key, const char* value) {
    std::string text = value != nullptr ? value : "";
    text.resize(std::min(text.find_first_of("\r\n"), text.size()));
    return std::string(GetConfigKeyName(key)) + "=" + text + kLineEnd;
}

bool BlocksPasswordKey(int32_t key, bool isCharacter) {
    return IsPasswordKey(key) && (isCharacter || ForgetPasswordFlag);
}

/// A character's file: when it does not exist yet, a found key line makes it start as a copy of the
/// working directory's file with that line replaced; the password keys never go into it.
bool SetKeyInCharacterFile(const std::string& clientPath, int32_t key, const std::string& line,
                           bool newlineFirst) {
    ConfigFile place = LoadConfigText(clientPath);
    if (!MayReplace(place)) return false;
    const std::string& placeLine = BlocksPasswordKey(key, true) ? std::string() : line;
    TextLine found;
    std::string edited;
    if (!place.exists) {
        if (!MakeFolderOf(place.nativePath)) return false;
        const ConfigFile working = LoadConfigText(kConfigFileName);
        if (!working.tooLarge && !working.unreadable && FindFirstKeyLine(working.content, key, found)) {
            edited = working.content.substr(0, found.start) + placeLine + working.content.substr(found.end);
            return SaveConfigText(place.nativePath, WithoutPasswordLines(edited));
        }
    }
    if (!EditConfigText(place.content, key, placeLine, newlineFirst, edited)) return true;
    return SaveConfigText(place.nativePath, WithoutPasswordLines(edited));
}

}  // namespace

// --- Loading and writing -------------------------------------------------------------------------

namespace {

/// The file a per-character read takes: the character's (or the common one), else the working directory's.
ConfigFile LoadCharacterPlace(bool& characterRead, bool& fromServer) {
    ConfigFile file;
    if (CharacterChosen()) {
        // A character's read, also when none of the character's files opens and the working
        // directory's is read instead: the global-only keys stay as they are.
        characterRead = true;
        for (const std::string& path : CharacterReadPaths()) {
            file = LoadConfigText(path);
            if (file.exists) {
                fromServer = CServerSettingsSync::UsesServerFiles() && path == CommonPath();
                break;
            }
        }
    }
    if (!file.exists) file = LoadConfigText(kConfigFileName);
    return file;
}

}  // namespace

bool LoadCharacterConfigKey(int32_t key) {
    bool characterRead = false;
    bool fromServer = false;
    const ConfigFile file = LoadCharacterPlace(characterRead, fromServer);
    ConfigInternal::ApplyingServerSettingsFile = fromServer;
    if (file.exists) ApplyConfigText(file.content, true, key, characterRead);
    ConfigInternal::ApplyingServerSettingsFile = false;
    return file.exists;
}

bool LoadConfigFile(const char* fileName, bool perCharacter, int32_t key) {
    ConfigFile file;
    bool characterRead = false;
    bool fromServer = false;
    if (perCharacter) {
        if (CServerSettingsSync::UsesServerFiles()) ResetOptionDefaults();
        file = LoadCharacterPlace(characterRead, fromServer);
    } else if (fileName != nullptr) {
        file = LoadConfigText(fileName);
    }
    ConfigInternal::ApplyingServerSettingsFile = fromServer;
    if (file.exists) ApplyConfigText(file.content, perCharacter, key, characterRead);
    ConfigInternal::ApplyingServerSettingsFile = false;
    ApplyFirstLoadRule();
    return file.exists;
}

void LoadStartupConfigFiles() {
    LoadConfigFile(kConfigFileName, true, ConfigKey::All);
    // A copy: the list file may name another list file while it is read.
    const std::string listFile = LoginServerFile.empty() ? kDefaultLoginServerFile : LoginServerFile;
    LoadConfigFile(listFile.c_str(), false, ConfigKey::All);
    if (!HasLoginServers()) SetDefaultLoginServers();
}

bool ReadConfigKey(int32_t key, char* out, size_t outSize) {
    if (out == nullptr || outSize == 0) return false;
    out[0] = '\0';
    std::string value;
    bool found = false;
    if (CharacterChosen()) {
        const CharacterPaths paths = GetCharacterPaths();
        for (const std::string& path : {paths.first, paths.second}) {
            if (!paths.valid) break;
            const ConfigFile file = LoadConfigText(path);
            if (!file.exists) continue;
            found = FindLastValue(file.content, key, value);
            break;
        }
    }
    if (!found) {
        const ConfigFile file = LoadConfigText(kConfigFileName);
        found = file.exists && FindLastValue(file.content, key, value);
    }
    if (!found) return false;
    const size_t n = std::min(value.size(), outSize - 1);
    std::memcpy(out, value.data(), n);
    out[n] = '\0';
    return true;
}

bool WriteConfigKey(int32_t key, const char* value, bool newlineFirst) {
    if (GetConfigKeyName(key) == nullptr) return false;
    const std::string line = MakeKeyLine(key, value);
    const WritePlace place = CurrentWritePlace();
    if (place.isCharacter && IsPasswordKey(key)) {
        // A password key written for a character goes nowhere; the character's file only loses old lines.
        SetKeyInCharacterFile(place.path, key, line, newlineFirst);
        return true;
    }
    if (place.isCharacter && SetKeyInCharacterFile(place.path, key, line, newlineFirst)) return true;
    // The working directory's file, on its own content: also when the character's file cannot be written.
    const std::string globalLine = BlocksPasswordKey(key, false) ? std::string() : line;
    // A failure was said once for the file, not again for every key written to it.
    return SetKeyInWorkingFile(key, globalLine, newlineFirst);
}

bool WriteGlobalConfigKey(int32_t key, const char* value) {
    if (GetConfigKeyName(key) == nullptr) return false;
    const std::string line = BlocksPasswordKey(key, false) ? std::string() : MakeKeyLine(key, value);
    return SetKeyInWorkingFile(key, line, false);
}

namespace ClientConfigInternal {

void ResetForTests() {
    g_firstLoadDone = false;
    g_reportedFiles.clear();
    g_damagedFiles.clear();
    ConfigInternal::ResetOptionStates();
}

}  // namespace ClientConfigInternal
