// The options table's grammar: tabs, rows, type lines, radio choices and slider ranges.
#include "frontend/options_table.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace {

struct TypePrefix {
    std::u16string_view prefix;
    OptionRowKind kind;
};
// "#COLOR" before "#CHECKBOX" does not matter: no prefix begins another.
constexpr TypePrefix kTypePrefixes[] = {
    {u"#CHECKBOX", OptionRowKind::Checkbox}, {u"#COLOR", OptionRowKind::Color},   {u"#HUE", OptionRowKind::Hue},
    {u"#RADIO", OptionRowKind::Radio},       {u"#UNIFONT", OptionRowKind::Unifont}, {u"#SLIDER", OptionRowKind::Slider},
    {u"#DUMMY", OptionRowKind::Dummy},
};

/// Replacement texts the program keeps for some keys: (key prefix, text), ended by an empty entry. None
/// are kept today; the tables stay so that a language's table can be corrected here without a new grammar.
struct OverridePair {
    const char* keyPrefix;
    const char* text;
};
constexpr OverridePair kColourLabelOverrides[] = {{nullptr, nullptr}};
constexpr OverridePair kRadioTypeOverrides[] = {{nullptr, nullptr}};

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

/// The tab digit of a "#TAB" entry, or -1 when there is none.
int TabDigit(std::u16string_view entry) {
    if (!StartsWith(entry, u"#TAB") || entry.size() < 5) return -1;
    const int c = entry[4];
    const int digit = c >= 'A' ? c - 55 : c - 48;
    return digit >= 0 && digit < OptionsTableLayout::kTabCount ? digit : -1;
}

/// Unsigned decimal digits from `pos`, held to the largest int; `pos` moves past them.
int32_t ReadDigits(std::u16string_view text, size_t& pos) {
    int64_t value = 0;
    for (; pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9'; ++pos)
        value = std::min<int64_t>(value * 10 + (text[pos] - u'0'), std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(value);
}

/// "[min-max]": the numbers after the first '['; a part that is missing reads as 0.
void ParseSliderRange(std::u16string_view typeLine, int32_t& minimum, int32_t& maximum) {
    size_t pos = typeLine.find(u'[');
    if (pos == std::u16string_view::npos) return;
    ++pos;
    minimum = ReadDigits(typeLine, pos);
    if (pos < typeLine.size() && typeLine[pos] == u'-') ++pos;
    maximum = ReadDigits(typeLine, pos);
}

const char* FindOverride(const OverridePair* table, const std::u16string& key) {
    for (const OverridePair* pair = table; pair->keyPrefix != nullptr; ++pair) {
        const std::string_view prefix(pair->keyPrefix);
        if (key.size() > prefix.size()) continue;
        bool match = true;
        for (size_t i = 0; i < key.size() && match; ++i) match = key[i] == static_cast<char16_t>(prefix[i]);
        if (match) return pair->text;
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
        const TypePrefix* type = nullptr;
        for (const TypePrefix& candidate : kTypePrefixes)
            if (StartsWith(typeLine, candidate.prefix)) type = &candidate;
        if (type == nullptr) break;
        OptionRowLayout row;
        row.tab = currentTab;
        row.label = entry;
        row.kind = type->kind;
        row.typeLine = typeLine;
        if (const size_t percent = typeLine.find(u'%'); percent != std::u16string_view::npos)
            row.key = typeLine.substr(percent + 1);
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
            ParseSliderRange(row.typeLine, row.minimum, row.maximum);
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}
