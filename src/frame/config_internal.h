// Helpers shared by the configuration file's reader, writers and key rules.
#pragma once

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

/// Returns the key rules' process-wide states to their start (tests).
void ResetOptionStates();

}  // namespace ConfigInternal
