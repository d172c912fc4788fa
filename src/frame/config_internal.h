// Helpers shared by the configuration file's reader, writers and key rules.
#pragma once

#include <string>
#include <string_view>

namespace ConfigInternal {

inline char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

/// Equality with ASCII letters folded.
inline bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

/// Set while the lines of a settings file that the server sent are applied: values that name files are
/// then held to the client folder.
extern bool ApplyingServerSettingsFile;

/// Logs that a configuration or options file was not written and why ("is read-only and was left as it
/// is"), naming its path on this system: once per file and run, whichever writer failed.
void ReportFileOnce(const std::string& nativePath, const char* why);

/// Replaces the file's whole content (see `Platform::ReplaceFileContents`: through a temporary file that
/// is flushed to the disk and renamed over the target, mode 0600 as the file may hold a stored password;
/// a link is followed; a read-only file is left alone). False, with the error said once, when it was not
/// written.
bool SaveConfigText(const std::string& nativePath, const std::string& content);

/// The client path of the character's "kz.cfg" that a character's read takes first and `WriteConfigKey`
/// writes: "Desktop/common/kz.cfg" while the settings live on the server, else the character's own
/// folder's. Empty while no shard or no character is chosen, or when the names give no usable path.
std::string CharacterConfigPath();

/// Set while a configuration file is read again in the front end (the settings the server keeps, at the
/// character list): the game-play window size is stored but the front end's 640 x 480 game area stays, as
/// the world entry applies the size.
extern bool HoldGameViewSize;

/// Returns the key rules' process-wide states to their start (tests).
void ResetOptionStates();

}  // namespace ConfigInternal
