// Registry values, kept in a small text file under the user's config folder.
#pragma once

#include <optional>
#include <string>

namespace Platform {

enum class SettingsHive { LocalMachine, CurrentUser };

/// Reads a string value. The store is the file "$XDG_CONFIG_HOME/kz-client/registry.txt"
/// (else ~/.config/...), or $KZ_SETTINGS_FILE when set; lines are "HIVE\key path\value name=value",
/// HIVE being HKLM or HKCU, key paths compared without case. Empty when the value is absent.
std::optional<std::string> SettingsRead(SettingsHive hive, const std::string& keyPath, const std::string& valueName);

/// Writes (or replaces) a string value; false when the store cannot be written.
bool SettingsWrite(SettingsHive hive, const std::string& keyPath, const std::string& valueName, const std::string& value);

}  // namespace Platform
