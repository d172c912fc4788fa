// The options table's grammar: tabs, rows, type lines, radio choices and slider ranges.
#include "frontend/options_table.h"

#include <string_view>

#include "base/wide_string.h"

namespace {

struct TypeKeyword {
    const char* keyword;
    OptionRowKind kind;
};
// "#COLOR" before "#CHECKBOX" does not matter: no keyword begins another.
constexpr TypeKeyword kTypeKeywords[] = {
    {"#CHECKBOX", OptionRowKind::Checkbox}, {"#COLOR", OptionRowKind::Color},     {"#HUE", OptionRowKind::Hue},
    {"#RADIO", OptionRowKind::Radio},       {"#UNIFONT", OptionRowKind::Unifont}, {"#SLIDER", OptionRowKind::Slider},
    {"#DUMMY", OptionRowKind::Dummy},
};

/// Replacement texts the program keeps for some keys: (key prefix, text), ended by an empty entry. None
/// are kept today; the tables stay so that a language's table can be corrected here without a new grammar.
struct OverridePair {
    const char* keyPrefix;
    const char* text;
};
constexpr OverridePair kColourLabelOverrides[] = {{nullptr, nullptr}};
constexpr OverridePair kRadioTypeOverrides[] = {{nullptr, nullptr}};

/// The entry as the program's wide string, whose keyword, key and range readers the grammar uses.
CWideString AsWideString(std::u16string_view entry) {
    const std::u16string text(entry);
    return CWideString(text.c_str());
}

std::u16string ToU16String(const CWideString& text) {
    return std::u16string(text.c_str() != nullptr ? text.c_str() : u"", static_cast<size_t>(text.Length()));
}

/// The tab digit of a "#TAB" entry, or -1 when there is none.
int TabDigit(std::u16string_view entry) {
    if (!AsWideString(entry).StartsWithAscii("#TAB") || entry.size() < 5) return -1;
    const int c = entry[4];
    const int digit = c >= 'A' ? c - 55 : c - 48;
    return digit >= 0 && digit < OptionsTableLayout::kTabCount ? digit : -1;
}

const TypeKeyword* FindTypeKeyword(const CWideString& typeLine) {
    for (const TypeKeyword& candidate : kTypeKeywords)
        if (typeLine.StartsWithAscii(candidate.keyword)) return &candidate;
    return nullptr;
}

const char* FindOverride(const OverridePair* table, const std::u16string& key) {
    const CWideString wideKey(key.c_str());
    for (const OverridePair* pair = table; pair->keyPrefix != nullptr; ++pair) {
        if (wideKey.IsPrefixOfAscii(pair->keyPrefix)) return pair->text;
    }
    return nullptr;
}

}  // namespace

bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::u16string WidenBytes(std::string_view text) {
    std::u16string out;
    for (char c : text) out.push_back(static_cast<unsigned char>(c));
    return out;
}

const char* ColourRowLabelOverride(const std::u16string& key) { return FindOverride(kColourLabelOverrides, key); }
const char* RadioRowTypeOverride(const std::u16string& key) { return FindOverride(kRadioTypeOverrides, key); }

std::vector<std::u16string> ParseRadioChoices(const std::u16string& typeLine) {
    std::vector<std::u16string> choices;
    size_t pos = typeLine.find(u'[');
    if (pos == std::u16string::npos) return choices;
    ++pos;
    while (pos < typeLine.size() && typeLine[pos] != u']') {
        const size_t end = typeLine.find_first_of(u"|]", pos);
        const size_t stop = end == std::u16string::npos ? typeLine.size() : end;
        if (choices.size() < kMaxRadioChoices) choices.push_back(typeLine.substr(pos, stop - pos));
        pos = stop;
        if (pos < typeLine.size() && typeLine[pos] == u'|') ++pos;
    }
    return choices;
}

OptionsTableLayout ParseOptionsTable(const std::vector<std::u16string>& entries) {
    OptionsTableLayout table;
    if (entries.empty()) return table;
    table.notice = entries[0];
    int currentTab = -1;
    int listsLabels = 0;
    int macroLabels = 0;
    size_t next = 1;
    const auto take = [&entries, &next](std::u16string_view& out) {
        if (next >= entries.size()) return false;
        out = entries[next++];
        return true;
    };
    std::u16string_view entry;
    while (take(entry) && !EqualsIgnoringAsciiCase(entry, u"#END")) {
        if (entry == u"##") {
            std::u16string_view header;
            std::u16string_view name;
            std::u16string_view description;
            if (!take(header)) break;
            const int tab = TabDigit(header);
            if (tab < 0 || !take(name) || !take(description)) break;
            table.tabNames[static_cast<size_t>(tab)] = name;
            table.tabDescriptions[static_cast<size_t>(tab)] = description;
            currentTab = tab;
            continue;
        }
        std::u16string_view typeLine;
        if (currentTab < 0 || !take(typeLine)) break;
        const CWideString wideTypeLine = AsWideString(typeLine);
        const TypeKeyword* type = FindTypeKeyword(wideTypeLine);
        if (type == nullptr) break;
        OptionRowLayout row;
        row.tab = currentTab;
        row.label = entry;
        row.kind = type->kind;
        row.typeLine = typeLine;
        CWideString key;
        wideTypeLine.GetTextAfter(key, u'%');
        row.key = ToU16String(key);
        // A row that edits an option needs a key: without one there is no option to edit.
        if (row.kind != OptionRowKind::Dummy && row.key.empty()) continue;
        // The two fixed pages have room for a few labels only.
        if (currentTab == kListsTab && ++listsLabels > kMaxListsPageLabels) continue;
        if (currentTab == kMacroTab && ++macroLabels > kMaxMacroPageLabels) continue;
        if (row.kind == OptionRowKind::Color || row.kind == OptionRowKind::Hue) {
            if (const char* label = ColourRowLabelOverride(row.key)) row.label = WidenBytes(label);
        } else if (row.kind == OptionRowKind::Radio) {
            if (const char* line = RadioRowTypeOverride(row.key)) row.typeLine = WidenBytes(line);
            row.choices = ParseRadioChoices(row.typeLine);
        } else if (row.kind == OptionRowKind::Slider) {
            AsWideString(row.typeLine).ParseRange(row.minimum, row.maximum);
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}
