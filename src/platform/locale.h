// The user's language as the system names it: the locale of the environment, read as the three-letter
// language codes of the client's language list.
#pragma once

#include <string>

namespace Platform {

/// The user's locale name: the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty
/// ("de_DE.UTF-8"); empty when none is. A source set with `SetLocaleNameSource` answers instead.
std::string GetUserLocaleName();

/// The three-letter code of a locale name in upper case ("de_DE.UTF-8" gives "DEU", "en_GB" "ENG"): the
/// language with its territory first, then the language alone; the encoding and modifier are ignored.
/// "def" when the name is unknown, empty, "C" or "POSIX".
std::string LanguageCodeForLocale(const std::string& locale);

/// The code of the user's locale (`LanguageCodeForLocale` of `GetUserLocaleName`).
std::string GetProfileLanguageCode();

/// True when the user's locale is United States English.
bool IsUsEnglishLocale();

/// Serves tests: replaces the environment as the source of the locale name; null puts it back.
using LocaleNameSource = std::string (*)();
void SetLocaleNameSource(LocaleNameSource source);

}  // namespace Platform
