// The "options" string table's grammar: which tabs the options window has, their names and descriptions,
// and the option rows on each, read from the table of the current language.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Entry 0 is the notice shown when an option kept per character changed. From entry 1 on: "##" and a
// "#TAB<digit>" entry, then the tab's name and description, start a tab; any other entry is a row's label,
// followed by its type line. A type line is "#CHECKBOX", "#COLOR", "#HUE", "#RADIO[a|b|...]",
// "#UNIFONT", "#SLIDER[min-max]" or "#DUMMY", with "%" and the option key where the row edits one. "#END",
// the end of the table, or anything that breaks these rules ends the reading; what was read before stays.
// Pure data: the window asks the store which keys exist when it makes its rows.

enum class OptionRowKind : uint8_t { Checkbox, Color, Hue, Radio, Unifont, Slider, Dummy };

struct OptionRowLayout {
    int32_t tab = 0;
    std::u16string label;
    OptionRowKind kind = OptionRowKind::Dummy;
    /// The text after the type line's first '%' (empty without one).
    std::u16string key;
    /// The whole type line, or a radio row's override text.
    std::u16string typeLine;
    /// Radio rows: the choices, at most `kMaxRadioChoices`.
    std::vector<std::u16string> choices;
    /// Slider rows: the range between "[" and "]", read by the wide string's range reader (its digits are
    /// not tested, and a number too long for 32 bits wraps).
    int32_t minimum = 0;
    int32_t maximum = 0;
};

struct OptionsTableLayout {
    static constexpr int kTabCount = 10;
    std::u16string notice;
    std::array<std::u16string, kTabCount> tabNames{};
    std::array<std::u16string, kTabCount> tabDescriptions{};
    std::vector<OptionRowLayout> rows;
};

inline constexpr size_t kMaxRadioChoices = 12;
/// The lists page and the macro page show at most this many labels of their tab; more are not kept.
inline constexpr int kMaxListsPageLabels = 5;
inline constexpr int kMaxMacroPageLabels = 6;
inline constexpr int kListsTab = 9;
inline constexpr int kMacroTab = 4;

/// Equality of two texts with the ASCII letters compared without case ("#END", radio choices).
bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);
/// 8-bit text widened unit by unit.
std::u16string WidenBytes(std::string_view text);

/// Reads the entries (entry 0 first) by the grammar above.
OptionsTableLayout ParseOptionsTable(const std::vector<std::u16string>& entries);

/// A radio type line's choices: from the first '[' up to the end or a ']', split at '|'; "[]" gives none.
/// At most `kMaxRadioChoices`; further ones are not kept.
std::vector<std::u16string> ParseRadioChoices(const std::u16string& typeLine);

/// The replacement label of a colour row and the replacement type line of a radio row, when the program
/// keeps one for the key; null otherwise.
const char* ColourRowLabelOverride(const std::u16string& key);
const char* RadioRowTypeOverride(const std::u16string& key);
