// The configuration file's key table.
#include "frame/config_keys.h"

namespace {

bool EqualsNoCase(const char* a, const char* b) {
    auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    for (; *a && *b; ++a, ++b) {
        if (fold(*a) != fold(*b)) return false;
    }
    // One text has ended here, so the ends match just when both have: "Sound" against "SoundVol"
    // compares '\0' with 'V' and fails.
    return *a == *b;
}

}  // namespace

#define KZ_CONFIG_KEY_ROW(name, number) {#name, number},
// Gets external linkage from the header's `extern` declaration. A row more than the bound allows
// fails to compile.
const ConfigKeyRow ConfigKeyTable[183] = {
    KZ_CONFIG_KEY_LIST(KZ_CONFIG_KEY_ROW)
    {nullptr, ConfigKey::None},
};
#undef KZ_CONFIG_KEY_ROW

int32_t LookupConfigKey(const char* name) {
    if (name == nullptr) return ConfigKey::None;
    for (const ConfigKeyRow* row = ConfigKeyTable; row->name != nullptr; ++row) {
        if (EqualsNoCase(row->name, name)) return row->number;
    }
    return ConfigKey::None;
}

const char* GetConfigKeyName(int32_t number) {
    // Searches by number, since index and number differ: 30 sits at index 28.
    for (const ConfigKeyRow* row = ConfigKeyTable; row->name != nullptr; ++row) {
        if (row->number == number) return row->name;
    }
    return nullptr;
}
