// The options file: the configuration lines of "kz.cfg" kept as they are, one separator line, then the
// option lines of the store's seven tables; written into the global file and the character's copy.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

/// The line between the kept configuration lines and the option lines.
inline constexpr const char* kOptionsSeparator = ";------------------------------";

/// True when a line (without its line end) belongs to the options section: the separator, or a line
/// whose first token (cut at blank, tab, LF, CR, form feed and "=") matches an option row.
bool IsOptionLine(std::string_view line);

/// Which copy a text is built for: the character's copy never holds the password keys.
enum class OptionsFileCopy { Global, Character };

/// Reads an open options file's lines whole (`ReadTextLine`). False when the file is larger than any
/// options file this client writes: such a file is left as it is.
bool ReadOptionsFileLines(std::FILE* file, std::vector<std::string>& lines);

/// The new text of an options file from the old one's lines: those that are not option lines, whole and in
/// order, with empty lines at the end dropped; the separator; the option lines. Lines end in CR LF.
/// "AcctPassword", "RememberAcctPW" and "NumPassTries" lines are left out of the character's copy, and
/// out of the global one while `ForgetPasswordFlag` is set.
std::string BuildOptionsFileText(const std::vector<std::string>& oldLines, OptionsFileCopy copy);

/// Rewrites the global options file ("kz.cfg" where the file manager finds it). A missing file is not
/// created; a file that cannot be read whole is left as it is. Written through a temporary file and a
/// rename, so a failed write loses nothing.
void SaveOptionsFile();

/// The global options file, this character's desktop file (while in the game), then the character's copy
/// of the options (while a shard and a character are chosen): the file the character's read takes, so the
/// common one while the settings live on the server. The options files are only rewritten, never created.
/// The switch between full screen and window and the desktop's save (logout, quit, closing the window)
/// call it.
void SaveOptions();
