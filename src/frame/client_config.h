// The client configuration file "kz.cfg": reading, applying and writing its key lines, and its options.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "frame/config_keys.h"

/// The configuration file's name, in the working directory and in every character's folder.
inline constexpr const char* kConfigFileName = "kz.cfg";
/// The login server list file read at start-up when `LoginServerFile` names none.
inline constexpr const char* kDefaultLoginServerFile = "login.cfg";

// Options of the application frame that the configuration sets. Options of the other subsystems live
// with their owners; `ApplyConfigKey` sets them all. Program lifetime, main thread only.

extern std::string CdRomDataPath;       ///< at most 259 characters
extern bool ObscenityFilter;            ///< on by default; first runs switch it off (see `LoadConfigFile`)
extern bool FilterPWOn;                 ///< the obscenity filter's password is asked for
extern bool FullScreen;                 ///< the configured screen mode, not the current display state
extern std::string GamePlayWindowSize;  ///< "640x480" by default
extern bool ShowIntroAnim;
extern bool ClientFirstLaunch;
extern bool AllowWindowResize;  ///< on by default
extern bool HoldTabForCombat;
extern std::string LoginServerFile;  ///< empty: "login.cfg"
extern bool CollectMetrics;
extern std::string CustomizeBackpack;  ///< the text as configured
/// The stored settings of sticky and persistent popup help that the options file writes; the live
/// switches belong to the context help. Off and on by default. (Popup help itself is written from its live
/// switch, `PopupHelpEnabled`, which a line of any value switches off.)
extern bool g_popupHelpStickySetting;
extern bool g_popupHelpPersistantSetting;

/// Set by the account login window while the user does not want the password remembered: the writers
/// then write none of `RememberAcctPW`, `AcctPassword` and `NumPassTries` (dropping old lines), and
/// `AcctPassword` lines are not applied. Clear at start.
extern bool ForgetPasswordFlag;

/// The `GamePlayWindowSize` text.
const char* GetGamePlayWindowSize();
/// True when the obscenity filter is on.
bool IsObscenityFilterOn();

// Keys and values.

/// Sets the option of a key from a value text (see the key rules in client_config.cpp). With the
/// per-character flag set, `LoginServer`, `BackupLoginServer` and `InternalServer` are ignored; numbers
/// outside 0-182 are ignored. A null value reads as the empty text.
void ApplyConfigKey(int32_t key, const char* value, bool perCharacter);

/// Reads a configuration file and applies its lines in file order (a later line for a key wins).
/// With the per-character flag the file is the current character's "kz.cfg" (the common one when the
/// settings live on the server), else the working directory's, and `fileName` is not used; without it
/// `fileName` is read from the working directory. `key` limits the lines to one key (183: all keys).
/// True when a file was read; a missing file leaves every option as it was.
bool LoadConfigFile(const char* fileName, bool perCharacter, int32_t key);

/// Applies one key as a per-character read finds it (the character's or common file, else the working
/// directory's), without the rest of a full read: no defaults put back, no first-load rule. For settings
/// that must hold before the full read at world entry. True when a file was read.
bool LoadCharacterConfigKey(int32_t key);

/// The start-up read of the client-state initialiser: "kz.cfg" with the per-character flag (no character
/// is chosen yet), then the login server list file, then the built-in login servers when none was read.
void LoadStartupConfigFiles();

/// The key's value from the character's file (while a shard and a character are chosen) or else from the
/// working directory's; the last line of the key in a file wins and the value ends at its first blank.
/// The value is cut to fit `outSize`; false (and an empty text) when no file has the key.
bool ReadConfigKey(int32_t key, char* out, size_t outSize);

/// Sets one key line in the current place's file: the first complete line of the key is replaced in
/// place and every other byte kept; without one the line is appended, after a line end when the flag
/// asks for one or the file's last line has none. Lines end in CR LF. Files are rewritten through a
/// temporary file and a rename and created with mode 0600. The password keys are never written to a
/// character's file nor, while `ForgetPasswordFlag` is set, to any file. False when nothing could be
/// written (reported in the log).
bool WriteConfigKey(int32_t key, const char* value, bool newlineFirst);
/// The same on the working directory's file alone, never with a line end first.
bool WriteGlobalConfigKey(int32_t key, const char* value);

/// True for the keys that only the working directory's file may set.
bool IsGlobalOnlyConfigKey(int32_t key);

/// Puts the options of the default tables back to their defaults (used before the common file is read
/// when the settings live on the server).
void ResetOptionDefaults();

// Value parsers.

/// "true", "yes" or "on" in any case, or a text whose decimal value is not 0.
bool ParseBoolTrue(const char* text);
/// "false", "no", "off" or "0" in any case.
bool ParseBoolFalse(const char* text);
/// Four decimal parts of 1 to 3 digits separated by full stops, a comma, and a port of 4 or 5 digits
/// followed by a non-digit (the end of the text included).
bool IsDottedAddressWithPort(const char* text);
// Host names of servers resolve through net/server_address.h.

/// When no login server was read: two built-in entries (one host, ports 7775 and 7776), entry 0 selected.
void SetDefaultLoginServers();
bool HasLoginServers();

// The per-language font table.

/// One row: the fonts a language starts with.
struct LanguageFontRow {
    int chatFont;
    int barkFont;
    int popupHelpFont;
    int toolTipFont;
};
/// The row of a language index (0 English, 1 Korean, 2 Japanese, 3 German, 4 French, 5 Spanish); other
/// indexes give the English row.
const LanguageFontRow& GetLanguageFontRow(int languageIndex);
/// Copies a row into the current font options.
void ApplyLanguageFontRow(const LanguageFontRow& row);

// The reversible scrambling of stored password values.

// The client never calls ScrambleText: it writes no password into the configuration, only reads old ones.
/// Adds 13 to every byte; a result with bit 7 set is brought back by 95 (the byte minus 82). In place.
void ScrambleText(char* text);
/// Subtracts 13 from every byte; a result below 32 is brought back by 95 (the byte plus 82). In place.
void UnscrambleText(char* text);

namespace ClientConfigInternal {
/// Returns the process-wide states of the configuration code (the first-load rule, the `GDIFullScreen`
/// mark, the host address turn) to their start (tests).
void ResetForTests();
}  // namespace ClientConfigInternal
