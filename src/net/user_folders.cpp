// Per-user folders, safe folder names, the agreement file, and the whole-file helpers of the client-state
// files.
#include "net/user_folders.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "base/files/file_manager.h"
#include "base/files/path_resolver.h"
#include "base/log.h"
#include "net/client_files_internal.h"
#include "net/client_state.h"
#include "net/login_flow.h"
#include "platform/file_replace.h"

namespace fs = std::filesystem;

namespace {

// Client paths of the character's files are built in 260-character buffers; a character name is taken
// from a 30-byte copy.
constexpr size_t kMaxClientPath = 259;
constexpr size_t kMaxCharacterName = 29;

// GetUserFolder hands out references into this table, so a rebuild changes the text that a caller
// still holds.
std::array<std::string, kUserFolderCount> g_userFolders;
// Returned by reference for unknown keys, so it has to outlive the call.
const std::string kNoFolder;

// Takes an unsigned char so that bytes from 0x80 up, as in UTF-8 names, do not turn negative and
// pass for control characters.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z, whatever the locale; other bytes must match exactly.
        const auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

std::string EnvOrHome(const char* variable, const char* homeRelative) {
    // Only an absolute path is taken from the variable; an unset, empty or relative one falls
    // through to the home folder.
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') return value;
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return std::string(home) + "/" + homeRelative;
    }
    return {};
}

bool MakeFolder(const std::string& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    fs::create_directories(folder, ec);
    // The file system is asked again instead of trusting create_directories, which also returns
    // false when the folder already exists. A folder that something else made in the meantime thus
    // counts as success.
    return fs::is_directory(folder, ec);
}

/// The account's folder inside the folder of key 5; empty without a usable account name.
std::string AccountFolder() {
    const std::string account = MakeSafeFileName(g_loginSettings.acctId);
    if (account.empty() || GetUserFolder(kAccountsUserFolder).empty()) return {};
    return GetUserFolder(kAccountsUserFolder) + "/" + account;
}

}  // namespace

// ---- Safe names ----

std::string MakeSafeFileName(std::string_view name) {
    // With the full stop among the separators no piece can be "." or "..", but a name with a dot
    // is split too: "a.b" becomes "a_b_".
    constexpr std::string_view kSeparators = "\\/:*?\"<>|.";
    std::string clean(name);
    for (char& c : clean) {
        // Done before the split, so a control character joins its piece instead of dividing it: a
        // tab between "a" and "b" gives "a_b".
        if (IsControl(static_cast<unsigned char>(c))) c = '_';
    }
    std::vector<std::string_view> pieces;
    // The pieces are views into clean, which must not change while they are in use.
    const std::string_view text(clean);
    size_t i = 0;
    while (i < text.size()) {
        // Skips a whole run of separators, so "a//b" gives two pieces and no empty one between
        // them.
        while (i < text.size() && kSeparators.find(text[i]) != std::string_view::npos)
            ++i;
        const size_t start = i;
        while (i < text.size() && kSeparators.find(text[i]) == std::string_view::npos)
            ++i;
        if (i > start) pieces.push_back(text.substr(start, i - start));
    }
    if (pieces.empty()) return {};
    std::string result;
    // The first piece equals the whole text only when there was no separator. For "/etc" the piece
    // is "etc", the sizes differ, and the result is "etc_".
    if (EqualsNoCase(pieces.front(), text)) {
        result = clean;
    } else {
        for (std::string_view piece : pieces) {
            result += piece;
            result += '_';
        }
    }
    // At least one piece exists here, so the result has a last character to look at.
    if (result.back() == ' ') result.back() = '_';
    return result;
}

bool JoinPath3(const char* a, const char* b, const char* c, char* out, size_t outSize) {
    if (out == nullptr || outSize == 0) return false;
    // A null part is written as empty text. snprintf returns the length the full text needs
    // without its terminator, so a result equal to outSize is already too long: 260 bytes hold 259
    // characters.
    const int n = std::snprintf(out, outSize, "%s\\%s\\%s", a != nullptr ? a : "", b != nullptr ? b : "",
                                c != nullptr ? c : "");
    if (n < 0 || static_cast<size_t>(n) >= outSize) {
        // Empties the buffer so that a cut-off path cannot be mistaken for a complete one.
        out[0] = '\0';
        return false;
    }
    return true;
}

std::string GetCharacterFolder(std::string_view account, std::string_view shard, std::string_view character) {
    const std::string safeAccount = MakeSafeFileName(account);
    const std::string safeShard = MakeSafeFileName(shard);
    // The cut comes before the cleaning, which may add underscores, so the safe name can be longer
    // than 29 characters.
    const std::string safeCharacter = MakeSafeFileName(character.substr(0, kMaxCharacterName));
    if (safeAccount.empty() || safeShard.empty() || safeCharacter.empty()) return {};
    char folder[kMaxClientPath + 1];
    if (!JoinPath3(safeAccount.c_str(), safeShard.c_str(), safeCharacter.c_str(), folder, sizeof folder)) return {};
    return folder;
}

// ---- User folders ----

void BuildUserFolders(const std::string& documentsRoot, const std::string& sharedRoot, const UserFolderNames& names) {
    const std::string& a = names.a;
    const std::string& b = names.b;
    const auto under = [](const std::string& root, const std::string& rest) {
        // A missing root gives an empty folder; joining anyway would produce a path directly under
        // "/".
        return root.empty() ? std::string() : root + "/" + rest;
    };
    // The index is the folder's key. EnsureUserFolders relies on 0 and 1 being the parents of 4
    // and 5, and on 2 and 3 being the parents of 6.
    g_userFolders[0] = under(documentsRoot, a);
    g_userFolders[1] = under(documentsRoot, a + "/" + b);
    g_userFolders[2] = under(sharedRoot, a);
    g_userFolders[3] = under(sharedRoot, a + "/" + b);
    g_userFolders[4] = under(documentsRoot, a + "/" + b + "/" + names.screenShots);
    g_userFolders[5] = under(documentsRoot, a + "/" + b + "/" + names.accounts);
    g_userFolders[6] = under(sharedRoot, a + "/" + b + "/" + names.sharedData);
}

std::string GetDocumentsRoot() { return EnvOrHome("XDG_DATA_HOME", ".local/share"); }
std::string GetSharedRoot() { return EnvOrHome("XDG_CONFIG_HOME", ".config"); }

const std::string& GetUserFolder(int key) {
    if (key < 0 || key >= kUserFolderCount) return kNoFolder;
    return g_userFolders[static_cast<size_t>(key)];
}

bool EnsureUserFolders(int key) {
    if (key < 0 || key >= kUserFolderCount) return false;
    const bool shared = key == 6;
    bool ok = MakeFolder(GetUserFolder(shared ? 2 : 0));
    // The call stands before "&& ok" so that this folder is tried even when the one before it
    // failed; the failure still reaches the result.
    ok = MakeFolder(GetUserFolder(shared ? 3 : 1)) && ok;
    return MakeFolder(GetUserFolder(key)) && ok;
}

void RegisterUserFolderSearchPaths() {
    int count = 0;
    // Counts the paths already registered, so the limit below holds from the first folder on.
    while (FileManager::getSearchPath(count) != nullptr)
        ++count;
    for (const std::string& folder : g_userFolders) {
        if (folder.empty()) continue;
        const std::string path = folder + "/";
        // The file manager ends the program on a path it cannot take; such a folder is left out instead.
        if (path.size() > FileManager::kMaxSearchPathLength || count >= FileManager::kMaxSearchPaths) {
            LogWarning("The user folder \"%s\" is not searched.\n", folder.c_str());
            continue;
        }
        count = FileManager::addSearchPath(path.c_str());
    }
}

// ---- Agreement ----

bool WriteAgreementFile() {
    const std::string folder = AccountFolder();
    if (folder.empty()) return false;
    if (!MakeFolder(GetUserFolder(kAccountsUserFolder)) || !MakeFolder(folder)) return false;
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%ld", kAgreementVersion);
    // Writes n bytes, which leaves out the terminating zero: version 1 makes a file of the single
    // character "1".
    return ClientFiles::ReplaceFile(folder + "/" + kAgreementFileName, text, static_cast<size_t>(n));
}

bool HasAcceptedAgreement() {
    const std::string folder = AccountFolder();
    if (folder.empty()) return false;
    std::FILE* file = std::fopen((folder + "/" + kAgreementFileName).c_str(), "rb");
    if (file == nullptr) return false;
    // Zeroed, and read one byte short of its size, so the text stays terminated for strspn and
    // strtol.
    char text[64] = {};
    const size_t got = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    if (got == 0) return false;
    const char* separators = " \t\r\n\f=";
    const char* start = text + std::strspn(text, separators);
    if (*start == '\0') return false;
    // Text that does not start with a number gives 0, which differs from the current version and
    // so counts as not accepted.
    return std::strtol(start, nullptr, 10) == kAgreementVersion;
}

// ---- A character's files and the place they fall back to ----

namespace {

/// What stopped a replacement, for a log line; `error` is errno as the replacement left it.
std::string RefusalText(Platform::ReplaceResult result, int error, const std::string& nativePath) {
    std::error_code ec;
    switch (result) {
        case Platform::ReplaceResult::ReadOnly:
            return "the file is read-only";
        case Platform::ReplaceResult::NotAFile:
            // One result covers every kind of entry that is not a file, so the disk is asked again
            // to word the message.
            return fs::is_directory(nativePath, ec) ? "a folder stands in its place"
                                                    : "something that is not a file stands in its place";
        case Platform::ReplaceResult::Failed:
            return std::strerror(error);
        case Platform::ReplaceResult::Written:
            break;
    }
    return {};
}

/// A regular file's modification time; nothing for a missing entry or one that is not a regular file.
std::optional<fs::file_time_type> FileTime(const std::string& nativePath) {
    std::error_code ec;
    if (!fs::is_regular_file(nativePath, ec)) return std::nullopt;
    // The entry can vanish after the check above; the error code then makes it count as missing
    // instead of throwing.
    const fs::file_time_type time = fs::last_write_time(nativePath, ec);
    if (ec) return std::nullopt;
    return time;
}

}  // namespace

std::string CurrentCharacterFolder() {
    std::string folder =
        GetCharacterFolder(g_loginSettings.acctId, g_loginChoices.shardName, g_loginChoices.characterName);
    // The cleaned parts contain no backslash, so each one found here is a divider: "ann\Shard\Bob"
    // becomes "ann/Shard/Bob".
    std::replace(folder.begin(), folder.end(), '\\', '/');
    return folder;
}

CharacterFile::CharacterFile(std::string base, std::string characterFolder, const char* name)
    : base_(std::move(base)), ownFolder_(std::move(characterFolder)), name_(name != nullptr ? name : "") {
    // Without a character folder both folders stay empty, and the path, read and write methods
    // answer with "" or None.
    if (!ownFolder_.empty()) fallbackFolder_ = "Desktop/" + ownFolder_;
}

std::string CharacterFile::ClientPath(Place place) const {
    if (ownFolder_.empty() || place == Place::None) return {};
    return (place == Place::Own ? ownFolder_ : fallbackFolder_) + "/" + name_;
}

std::string CharacterFile::NativePath(Place place) const {
    if (ownFolder_.empty() || place == Place::None) return {};
    return PathResolver::Resolve(base_ + ClientPath(place));
}

// Tries the character's folder first and moves on to the desktop folder when the first is missing
// or refuses the file. The returned place tells the caller which copy was written.
CharacterFile::Place CharacterFile::Write(const void* data, size_t size) const {
    if (ownFolder_.empty()) return Place::None;
    std::error_code ec;
    // The character's folder is only looked for, not created. The answer is kept because it also
    // decides below whether using the fallback deserves a warning.
    const bool ownExists = fs::is_directory(PathResolver::Resolve(base_ + ownFolder_), ec);
    std::string ownRefusal;
    if (ownExists) {
        const std::string path = NativePath(Place::Own);
        const Platform::ReplaceResult result = Platform::ReplaceFileContents(path, data, size);
        if (result == Platform::ReplaceResult::Written) return Place::Own;
        // Copied at once, because the calls that build the message may overwrite errno.
        const int error = errno;
        ownRefusal = RefusalText(result, error, path);
    }
    // The outcome is not checked here: if the folders could not be made, the replacement below
    // fails and its reason is logged.
    fs::create_directories(PathResolver::Resolve(base_ + fallbackFolder_), ec);
    const std::string path = NativePath(Place::Fallback);
    const Platform::ReplaceResult result = Platform::ReplaceFileContents(path, data, size);
    if (result == Platform::ReplaceResult::Written) {
        if (ownExists) {
            LogWarning("%s could not be saved in %s (%s); it was saved in %s instead\n", name_.c_str(),
                       ownFolder_.c_str(), ownRefusal.c_str(), fallbackFolder_.c_str());
        }
        return Place::Fallback;
    }
    const int error = errno;
    const std::string refusal = RefusalText(result, error, path);
    if (ownExists) {
        LogError("%s could not be saved in %s (%s) nor in %s (%s)\n", name_.c_str(), ownFolder_.c_str(),
                 ownRefusal.c_str(), fallbackFolder_.c_str(), refusal.c_str());
    } else {
        LogError("Could not open file for writing: %s (%s)\n", ClientPath(Place::Fallback).c_str(), refusal.c_str());
    }
    return Place::None;
}

CharacterFile::Place CharacterFile::ChooseRead() const {
    if (ownFolder_.empty()) return Place::None;
    const std::optional<fs::file_time_type> own = FileTime(NativePath(Place::Own));
    const std::optional<fs::file_time_type> fallback = FileTime(NativePath(Place::Fallback));
    if (!fallback) return own ? Place::Own : Place::None;
    // The older copy is never deleted, so the times decide. Once a save reaches the character's
    // folder again, that copy is the newer one and wins over the leftover fallback.
    if (own && *own >= *fallback) return Place::Own;
    std::error_code ec;
    // Silent when the character's folder does not exist, since the fallback is then the usual
    // place.
    if (fs::is_directory(PathResolver::Resolve(base_ + ownFolder_), ec)) {
        LogWarning("%s is read from %s, where the last save went: %s has %s\n", name_.c_str(),
                   fallbackFolder_.c_str(), ownFolder_.c_str(), own ? "an older copy" : "no copy that can be read");
    }
    return Place::Fallback;
}

// ---- Whole files ----

namespace ClientFiles {

// Empties out first, so a failed open leaves no old data behind. A file longer than maxBytes is
// cut there and still returns true, so a caller that cares has to compare the size with the limit.
bool ReadByName(const char* name, std::vector<uint8_t>& out, size_t maxBytes) {
    out.clear();
    std::FILE* stream = FileManager::open(name, "rb");
    if (stream == nullptr) return false;
    uint8_t chunk[8192];
    size_t got = 0;
    // The size is tested before reading, so nothing more is read once the limit is reached.
    while (out.size() < maxBytes && (got = FileManager::read(chunk, 1, sizeof chunk, stream)) > 0) {
        // Takes only what still fits: with a limit of 10000 and full chunks, the first pass adds
        // 8192 bytes and the second 1808.
        out.insert(out.end(), chunk, chunk + std::min(got, maxBytes - out.size()));
    }
    FileManager::close(stream);
    return true;
}

std::string WritePathForName(const char* name) {
    // A path the file manager already gives for the name wins. Otherwise the name is put straight
    // after the current folder, with no separator added here.
    if (const char* known = FileManager::getPathOfName(name)) return known;
    return PathResolver::Resolve(std::string(FileManager::getCurrentDir()) + name);
}

bool ReplaceFile(const std::string& nativePath, const void* data, size_t size) {
    // Reduces the result to yes or no; CharacterFile calls the platform function itself because it
    // needs the reason for its log lines.
    return Platform::ReplaceFileContents(nativePath, data, size) == Platform::ReplaceResult::Written;
}

}  // namespace ClientFiles
