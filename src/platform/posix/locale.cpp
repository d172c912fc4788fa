// The user's locale from the environment, and its three-letter language code.
#include "platform/locale.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace Platform {

namespace {

LocaleNameSource g_localeSource = nullptr;

/// Language (and territory) to code. Language-only rows give the language's main form: a bare "en" (a
/// locale such as "en.UTF-8" names no territory) counts as US English, as neutral English does where the
/// codes come from, so it is not taken for an unknown language.
struct LocaleCode {
    std::string_view locale;
    const char* code;
};
constexpr LocaleCode kLocaleCodes[] = {
    {"en_US", "ENU"}, {"en_GB", "ENG"}, {"en_AU", "ENA"}, {"en_CA", "ENC"}, {"en_NZ", "ENZ"}, {"en_IE", "ENI"},
    {"en", "ENU"},    {"de_CH", "DES"}, {"de_AT", "DEA"}, {"de", "DEU"},    {"fr_CA", "FRC"}, {"fr_BE", "FRB"},
    {"fr_CH", "FRS"}, {"fr", "FRA"},    {"es_MX", "ESM"}, {"es", "ESP"},    {"it", "ITA"},    {"ja", "JPN"},
    {"ko", "KOR"},    {"zh_TW", "CHT"}, {"zh_HK", "CHT"}, {"zh", "CHS"},    {"pt_BR", "PTB"}, {"pt", "PTG"},
    {"nl_BE", "NLB"}, {"nl", "NLD"},    {"sv", "SVE"},    {"da", "DAN"},    {"nb", "NOR"},    {"no", "NOR"},
    {"fi", "FIN"},    {"pl", "PLK"},    {"ru", "RUS"},    {"cs", "CSY"},    {"hu", "HUN"},    {"tr", "TRK"},
    {"el", "ELL"},
};

const char* FindCode(std::string_view locale) {
    for (const LocaleCode& row : kLocaleCodes) {
        if (row.locale.size() != locale.size()) continue;
        bool same = true;
        for (size_t i = 0; i < locale.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(locale[i])) ==
                   std::tolower(static_cast<unsigned char>(row.locale[i]));
        if (same) return row.code;
    }
    return nullptr;
}

}  // namespace

std::string GetUserLocaleName() {
    if (g_localeSource != nullptr) return g_localeSource();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

std::string LanguageCodeForLocale(const std::string& locale) {
    std::string_view name = locale;
    name = name.substr(0, name.find_first_of(".@"));
    if (const char* code = FindCode(name)) return code;
    if (const char* code = FindCode(name.substr(0, name.find('_')))) return code;
    return "def";
}

std::string GetProfileLanguageCode() { return LanguageCodeForLocale(GetUserLocaleName()); }

bool IsUsEnglishLocale() { return GetProfileLanguageCode() == "ENU"; }

void SetLocaleNameSource(LocaleNameSource source) { g_localeSource = source; }

}  // namespace Platform
