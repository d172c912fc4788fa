// Per-user folders by key, safe folder names, the per-account agreement file and the character's folder
// paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// ---- Safe names ----

/// A name (account, shard or character; the shard's and the character's come from the server) made usable
/// as one folder name that stays inside its parent: control characters become "_"; the text is split at
/// \ / : * ? " < > | and the full stop; no piece gives the empty text; a name whose first piece is the whole
/// name (without regard to case) stays; otherwise every piece followed by "_"; finally a last blank becomes
/// "_". So "..", "a/../b" and "/etc" give "", "a_b_" and "etc_". Callers treat the empty text as "no folder".
std::string MakeSafeFileName(std::string_view name);

/// "%s\%s\%s" into a 260-byte buffer; false (and the empty text) when the result does not fit.
bool JoinPath3(const char* a, const char* b, const char* c, char* out, size_t outSize = 260);

/// The character's folder, "account\shard\character", each part made safe (the character name cut to 29
/// characters first); empty when a part is empty after that or the path would exceed 259 characters.
std::string GetCharacterFolder(std::string_view account, std::string_view shard, std::string_view character);

// ---- User folders ----

/// Seven folders by key: 0 Documents\A, 1 Documents\A\B, 2 Shared\A, 3 Shared\A\B, 4 Documents\A\B\<1077949>,
/// 5 Documents\A\B\<1077947> (the accounts' folders), 6 Shared\A\B\<1077948>. Documents is
/// $XDG_DATA_HOME (~/.local/share) and Shared is $XDG_CONFIG_HOME (~/.config). The names are localised
/// texts: A is text 1077945, B text 1077946, a blank and text 1095192.
inline constexpr int kUserFolderCount = 7;
inline constexpr int kAccountsUserFolder = 5;

/// The numbers of the localised texts that name the user folders.
inline constexpr uint32_t kUserFolderTextA = 1077945;
inline constexpr uint32_t kUserFolderTextB1 = 1077946;
inline constexpr uint32_t kUserFolderTextB2 = 1095192;
inline constexpr uint32_t kUserFolderTextAccounts = 1077947;
inline constexpr uint32_t kUserFolderTextSharedData = 1077948;
inline constexpr uint32_t kUserFolderTextScreenShots = 1077949;

/// The folder names, one folder each. The defaults are the English texts of the numbers, which stand for
/// a text the install's tables lack.
struct UserFolderNames {
    std::string a = "Veloria Online";
    std::string b = "KZ Client";
    std::string screenShots = "Screen Shots";  // key 4
    std::string accounts = "Accounts";         // key 5
    std::string sharedData = "Shared Data";    // key 6
};

/// Builds the table from the two roots (native folders, no trailing separator needed) and the names.
/// Main thread only.
void BuildUserFolders(const std::string& documentsRoot, const std::string& sharedRoot,
                      const UserFolderNames& names = UserFolderNames());
/// The roots of this system: $XDG_DATA_HOME and $XDG_CONFIG_HOME, falling back to ~/.local/share and
/// ~/.config; empty when neither the variable nor $HOME is set.
std::string GetDocumentsRoot();
std::string GetSharedRoot();
/// The folder of a key (native path, no trailing separator); empty for another key or before the build.
const std::string& GetUserFolder(int key);
/// Creates the folders of keys 0 and 1 (for key 6: 2 and 3) and of the key when they do not exist.
/// False when a folder could not be created.
bool EnsureUserFolders(int key);
/// Appends each folder, with "/", to the file manager's search paths; folders too long for the file
/// manager are left out (logged).
void RegisterUserFolderSearchPaths();

// ---- Agreement ----

/// The agreement version that the client asks the user to accept.
inline constexpr long kAgreementVersion = 1;
inline constexpr const char* kAgreementFileName = "agreement.txt";

/// Writes the current version to "agreement.txt" in the account's folder inside the folder of key 5,
/// creating the folders. Nothing happens while the account name is empty (or empty once made safe).
bool WriteAgreementFile();
/// False with an empty account name or a missing or empty file; else whether the file's first number
/// (separators blank, tab, line breaks, form feed and "=") equals the current version.
bool HasAcceptedAgreement();

// ---- A character's files and the place they fall back to ----

/// The chosen character's folder below the client folder, "account/shard/character" with "/" between
/// (the login's account, the chosen shard and character, each made safe); empty when a part is.
std::string CurrentCharacterFolder();

/// A file kept in the character's folder (the desktop layout, the skill groups, the house designs). When
/// that folder refuses the file (the disk is full, the folder or file is read-only, something else stands in
/// the file's place), the file goes to the same name in "Desktop/<character folder>" instead, so both places
/// may hold a copy. A read takes the newer copy (a tie goes to the character's folder): removing the older
/// one after a fallback write would not work in the very cases that made the write fall back (a read-only
/// folder, a folder in the file's place), while the times of the two copies always tell which was saved last.
/// Whenever the character's folder exists but the other place is used, one line says so: one when the file
/// is written there, one when it is read back from there. A missing character's folder is not a refusal:
/// the desktop folder is then the file's usual place.
class CharacterFile {
public:
    enum class Place { None, Own, Fallback };

    /// `base` is put before both client paths before they are resolved: the root folder with its trailing
    /// separator, or "" for the working folder. `characterFolder` as `CurrentCharacterFolder` gives it.
    CharacterFile(std::string base, std::string characterFolder, const char* name);

    /// Writes the whole file (replacing it) in the character's folder when that folder exists, else in the
    /// desktop folder, whose folders are made. `None` (and an error line naming the file) when neither took it.
    Place Write(const void* data, size_t size) const;
    /// The copy a read takes: the newer regular file of the two places; `None` when neither holds one.
    Place ChooseRead() const;
    /// The client path of a place's copy ("" for `None`).
    std::string ClientPath(Place place) const;
    /// The native path of a place's copy ("" for `None`).
    std::string NativePath(Place place) const;

private:
    std::string base_;
    std::string ownFolder_;
    std::string fallbackFolder_;
    std::string name_;
};
