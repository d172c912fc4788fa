// The step texts of the macro file: keywords, argument words and the step line's reading and writing.
#include "frontend/macro_model.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "base/text_functions.h"
#include "frontend/macro_runner.h"
#include "world/skill_names.h"
#include "world/spell_tables.h"

namespace {

// Ties an action's keyword to its argument kind. The kind picks the branch in both ReadArgument
// and ArgumentText, so changing it for a row changes how the step is read and how it is written.
struct ActionRow {
    const char* keyword;
    MacroArgument argument;
};

using A = MacroArgument;
// Index = action number - 1. The file stores the keywords, so they never change.
constexpr ActionRow kActions[kMacroActionCount] = {
    {"Say", A::Text},                  {"Emote", A::Text},
    {"Whisper", A::Text},              {"Yell", A::Text},
    {"Walk", A::Direction},            {"War/Peace", A::None},
    {"Paste", A::None},                {"Open", A::Window},
    {"Close", A::Window},              {"Minimize", A::Window},
    {"Maximize", A::Window},           {"OpenDoor", A::None},
    {"UseSkill", A::Skill},            {"LastSkill", A::None},
    {"CastSpell", A::Spell},           {"LastSpell", A::None},
    {"LastObject", A::None},           {"Bow", A::None},
    {"Salute", A::None},               {"QuitGame", A::None},
    {"AllNames", A::None},             {"LastTarget", A::None},
    {"TargetSelf", A::None},           {"Arm/Disarm", A::Hand},
    {"WaitForTarg", A::None},          {"TargetNext", A::None},
    {"AttackLast", A::None},           {"Delay", A::Text},
    {"CircleTrans", A::None},          {"Nothing", A::Text},
    {"CloseGumps", A::None},           {"AlwaysRun", A::None},
    {"SaveDesktop", A::None},          {"KillGumpOpen", A::None},
    {"PrimaryAbility", A::None},       {"SecondaryAbility", A::None},
    {"EquipLastWeapon", A::None},      {"SetUpdateRange", A::Text},
    {"ModifyUpdateRange", A::Text},    {"IncreaseUpdateRange", A::None},
    {"DecreaseUpdateRange", A::None},  {"MaxUpdateRange", A::None},
    {"MinUpdateRange", A::None},       {"DefaultUpdateRange", A::None},
    {"UpdateRangeInfo", A::None},      {"EnableRangeColor", A::None},
    {"DisableRangeColor", A::None},    {"ToggleRangeColor", A::None},
    {"InvokeVirtue", A::Virtue},       {"SelectNext", A::Category},
    {"SelectPrevious", A::Category},   {"SelectNearest", A::Category},
    {"AttackSelectedTarget", A::None}, {"UseSelectedTarget", A::None},
    {"CurrentTarget", A::None},        {"TargetSystemOn/Off", A::None},
    {"ToggleBuffIconWindow", A::None}, {"BandageSelf", A::None},
    {"BandageTarget", A::None},        {"ToggleGargoyleFlying", A::None},
    {"RecordDress", A::DressRecord},   {"Undress", A::None},
    {"Dress", A::DressSet},            {"RecordArm", A::ArmRecord},
    {"Disarm", A::None},               {"Arm", A::ArmSet},
    {"UseObject", A::ObjectKind},
};

// Keywords of older files, read as the actions they became.
constexpr MacroWord kOldKeywords[] = {
    {"WresDisarm", 35}, {"WresStun", 36}, {"UseLastObject", 17}, {"ToggleReticleOn/Off", 56}};

// Word and number are paired both ways: LookUp goes from word to number, WordOf back. Each number
// must stay unique within its table, because WordOf returns the first entry that matches.
constexpr MacroWord kDirections[] = {{"NW", 0}, {"N", 1}, {"NE", 2}, {"E", 3},
                                     {"SE", 4}, {"S", 5}, {"SW", 6}, {"W", 7}};
constexpr MacroWord kWindows[] = {
    {"Configuration", 0},     {"Paperdoll", 1},          {"Status", 2},
    {"Journal", 3},           {"Skills", 4},             {"MageSpellbook", 5},
    {"Chat", 6},              {"Backpack", 7},           {"Overview", 8},
    {"Mail", 9},              {"PartyManifest", 10},     {"PartyChat", 11},
    {"NecroSpellbook", 12},   {"PaladinSpellbook", 13},  {"CombatBook", 14},
    {"BushidoSpellbook", 15}, {"NinjitsuSpellbook", 16}, {"Guild", 17},
    {"SpellWeavingSpellbook", 18}, {"QuestLog", 19},     {"MysticismSpellBook", 20},
    {"RacialAbilitiesBook", 21},   {"BardSpellBook", 22},
};
constexpr MacroWord kHands[] = {{"LeftHand", 1}, {"RightHand", 2}};
constexpr MacroWord kVirtues[] = {{"Honor", 1}, {"Sacrifice", 2}, {"Valor", 3}};
constexpr MacroWord kCategories[] = {{"Hostile", 1}, {"Party", 2}, {"Follower", 3}, {"Object", 4}, {"Mobile", 5}};
constexpr MacroWord kDressRecords[] = {{"RecordDress1", 1}, {"RecordDress2", 2}, {"RecordDress3", 3}, {"RecordDress4", 4}};
constexpr MacroWord kDressSets[] = {{"Dress1", 1}, {"Dress2", 2}, {"Dress3", 3}, {"Dress4", 4}};
constexpr MacroWord kArmRecords[] = {{"RecordArm1", 1}, {"RecordArm2", 2}, {"RecordArm3", 3}, {"RecordArm4", 4}};
constexpr MacroWord kArmSets[] = {{"Arm1", 1}, {"Arm2", 2}, {"Arm3", 3}, {"Arm4", 4}};
constexpr MacroWord kObjectKinds[] = {
    {"HealPotion", 1},      {"CurePotion", 2},      {"RefreshPotion", 3},       {"StrengthPotion", 4},
    {"AgilityPotion", 5},   {"ExplosionPotion", 6}, {"ConflagrationPotion", 7}, {"EnchantedApple", 8},
    {"PetalsOfQuorin", 9},  {"OrangePetals", 10},   {"TrappedBox", 11},         {"SmokeBomb", 12},
    {"HealStone", 13},      {"SpellTrigger", 14},
};

// Directions, windows and old keywords are looked up with exact letter case; the hand, virtue,
// category, set and object words ignore it.
enum class Case { Exact, Ignored };

// Folds only A to Z, so the result does not depend on the locale and other characters must match
// exactly.
bool SameWord(std::string_view a, std::string_view b, Case letterCase) {
    // Equal lengths also let the loop below index `b` with the positions of `a`.
    if (a.size() != b.size()) return false;
    if (letterCase == Case::Exact) return a == b;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The number of a word, or `fallback` when the vocabulary does not hold it.
int32_t LookUp(std::span<const MacroWord> words, std::string_view word, Case letterCase, int32_t fallback) {
    for (const MacroWord& entry : words) {
        if (SameWord(entry.word, word, letterCase)) return entry.value;
    }
    return fallback;
}

// The reverse of LookUp. Returns null for an unknown number, which callers must rule out before
// making a string of it.
const char* WordOf(std::span<const MacroWord> words, int32_t value) {
    for (const MacroWord& entry : words) {
        if (entry.value == value) return entry.word;
    }
    return nullptr;
}

// The blank-separated words of a line.
std::vector<std::u16string_view> SplitWords(std::u16string_view line) {
    // The views point into the caller's line, so they are valid only as long as its characters
    // are.
    std::vector<std::u16string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && line[at] == u' ') ++at;
        const size_t start = at;
        while (at < line.size() && line[at] != u' ') ++at;
        // With blanks at the end of the line, `start` already stands at the end and no empty word
        // is added. " Say  hi " gives "Say" and "hi".
        if (at > start) words.push_back(line.substr(start, at - start));
    }
    return words;
}

// The words from `first` on joined by single blanks, cut to the text limit.
std::u16string JoinWords(const std::vector<std::u16string_view>& words, size_t first) {
    std::u16string text;
    // Runs of blanks shrink to one: "Say a   b" joined from word 1 gives "a b". A `first` past the
    // last word gives an empty text.
    for (size_t i = first; i < words.size(); ++i) {
        if (!text.empty()) text += u' ';
        text += words[i];
    }
    if (text.size() > kMacroTextLimit) text.resize(kMacroTextLimit);
    return text;
}

std::string Narrow(std::u16string_view text) { return NarrowWideString(std::u16string(text)); }

// A missing word comes back empty. No vocabulary holds an empty word, so LookUp then returns its
// fallback.
std::string WordAt(const std::vector<std::u16string_view>& words, size_t index) {
    return index < words.size() ? Narrow(words[index]) : std::string();
}

// A decimal number as the set lines store serials (a sign is allowed); 0 for anything else.
uint32_t SerialOf(std::u16string_view word) {
    const std::string text = Narrow(word);
    long long value = 0;
    if (std::sscanf(text.c_str(), "%lld", &value) != 1) return 0;
    // Serials are written as signed 32-bit numbers, so high ones come back negative. The
    // conversion wraps them to the original bits: -2147483647 becomes 0x80000001.
    return static_cast<uint32_t>(value);
}

// An unknown name gives row 0, the same result as the name of the first row, so the caller cannot
// tell the two apart.
int32_t SkillRowOf(const std::string& name) {
    for (int32_t row = 0; row < SkillNameTable.count; ++row) {
        if (name == SkillNameTable.Name(row)) return row;
    }
    return 0;
}

int32_t SpellIdOf(const std::string& name) {
    SpellTable();
    for (int32_t n = 0; n < GetSpellTableSize(); ++n) {
        const int32_t id = GetSpellIdAt(n);
        // Passive mastery spells are skipped, so a name that only such a spell bears gives 0. If
        // several other spells share a name, the first in table order is taken.
        if (!IsPassiveMasterySpell(id) && name == GetSpellName(id)) return id;
    }
    return 0;
}

// Word 0 is the keyword, so the argument starts at word 1. An unknown argument word does not
// reject the step but gives a default number. Text goes into `step.text` and leaves the number 0,
// while the two record kinds also overwrite the shared dress or arm set they name.
int32_t ReadArgument(MacroArgument kind, const std::vector<std::u16string_view>& words, MacroStep& step) {
    const std::string word = WordAt(words, 1);
    switch (kind) {
    case A::None:
        return 0;
    case A::Text:
        step.text = JoinWords(words, 1);
        return 0;
    case A::Direction: return LookUp(kDirections, word, Case::Exact, 0);
    case A::Window:
        // This shorter word shares number 5 with "MageSpellbook", so a step read with it is
        // written back as "MageSpellbook".
        if (word == "Spellbook") return 5;
        return LookUp(kWindows, word, Case::Exact, 0);
    // Skill and spell names may contain blanks, so everything after the keyword is joined before
    // the comparison.
    case A::Skill: return SkillRowOf(Narrow(JoinWords(words, 1)));
    case A::Spell: return SpellIdOf(Narrow(JoinWords(words, 1)));
    case A::Hand: return LookUp(kHands, word, Case::Ignored, 2) == 1 ? 1 : 2;
    case A::Virtue: return LookUp(kVirtues, word, Case::Ignored, 1);
    case A::Category: return LookUp(kCategories, word, Case::Ignored, 1);
    // No set has the number 0, so 0 marks an unknown word here, and ArgumentText writes it back as
    // an empty argument.
    case A::DressSet: return LookUp(kDressSets, word, Case::Ignored, 0);
    case A::ArmSet: return LookUp(kArmSets, word, Case::Ignored, 0);
    case A::ObjectKind: return LookUp(kObjectKinds, word, Case::Ignored, 0);
    case A::DressRecord: {
        const int32_t set = LookUp(kDressRecords, word, Case::Ignored, 0);
        // An unknown set word gives 0, for which there is no set, so the stored serials stay as
        // they were.
        if (DressSet* serials = FindDressSet(set)) {
            // Serials start at word 2, after the keyword and the set word. Layers without a word
            // become 0: a line with the 17 stored serials ends at word 18, so the last two layers
            // are cleared, and a line with no serials clears the whole set.
            for (size_t i = 0; i < serials->size(); ++i) (*serials)[i] = 2 + i < words.size() ? SerialOf(words[2 + i]) : 0;
        }
        return set;
    }
    case A::ArmRecord: {
        const int32_t set = LookUp(kArmRecords, word, Case::Ignored, 0);
        if (ArmSet* serials = FindArmSet(set)) {
            // As with the dress sets, a missing serial clears its layer instead of keeping the old
            // value.
            for (size_t i = 0; i < serials->size(); ++i) (*serials)[i] = 2 + i < words.size() ? SerialOf(words[2 + i]) : 0;
        }
        return set;
    }
    }
    return 0;
}

// The argument as the file writes it after the keyword and its blank.
std::string ArgumentText(MacroArgument kind, int32_t value) {
    // Replaces the null of an unknown number with `fallback`, since a std::string must not be
    // built from null.
    auto wordOr = [](std::span<const MacroWord> words, int32_t v, const char* fallback) {
        const char* word = WordOf(words, v);
        return std::string(word != nullptr ? word : fallback);
    };
    std::string text;
    switch (kind) {
    case A::None:
    case A::Text: break;
    // The fallback words here and for windows, virtues and categories are the ones ReadArgument
    // assumes for unknown words, so both directions agree on the default.
    case A::Direction: text = wordOr(kDirections, value, "NW"); break;
    case A::Window: text = wordOr(kWindows, value, "Configuration"); break;
    case A::Skill: text = SkillNameTable.Name(value); break;
    case A::Spell: SpellTable(); text = GetSpellName(value); break;
    case A::Hand: text = value == 1 ? "LeftHand" : "RightHand"; break;
    case A::Virtue: text = wordOr(kVirtues, value, "Honor"); break;
    case A::Category: text = wordOr(kCategories, value, "Hostile"); break;
    case A::DressSet: text = wordOr(kDressSets, value, ""); break;
    case A::ArmSet: text = wordOr(kArmSets, value, ""); break;
    case A::ObjectKind: text = wordOr(kObjectKinds, value, ""); break;
    case A::DressRecord:
        // The set exists only for 1 to 4, the same numbers kDressRecords holds, so WordOf cannot
        // return null inside this branch.
        if (const DressSet* serials = FindDressSet(value)) {
            text = WordOf(kDressRecords, value);
            // Written from the shared set as it stands now, not from the step, which holds only
            // the set number.
            for (int32_t i = 0; i < kStoredDressLayers; ++i) AppendFormat(text, " %d", static_cast<int32_t>((*serials)[i]));
        }
        break;
    case A::ArmRecord:
        if (const ArmSet* serials = FindArmSet(value)) {
            text = WordOf(kArmRecords, value);
            for (uint32_t serial : *serials) AppendFormat(text, " %d", static_cast<int32_t>(serial));
        }
        break;
    }
    return text;
}

}  // namespace

const char* MacroKeyword(int32_t action) {
    return action >= 1 && action <= kMacroActionCount ? kActions[action - 1].keyword : nullptr;
}

MacroArgument MacroArgumentOf(int32_t action) {
    return action >= 1 && action <= kMacroActionCount ? kActions[action - 1].argument : MacroArgument::None;
}

// Kinds without a fixed word list, such as text, skills and spells, give an empty span. The others
// refer to constant tables, so the span stays valid for the whole run.
std::span<const MacroWord> MacroVocabulary(MacroArgument kind) {
    switch (kind) {
    case A::Direction: return kDirections;
    case A::Window: return kWindows;
    case A::Hand: return kHands;
    case A::Virtue: return kVirtues;
    case A::Category: return kCategories;
    case A::DressRecord: return kDressRecords;
    case A::DressSet: return kDressSets;
    case A::ArmRecord: return kArmRecords;
    case A::ArmSet: return kArmSets;
    case A::ObjectKind: return kObjectKinds;
    default: return {};
    }
}

bool ParseMacroStep(std::u16string_view line, MacroStep& step) {
    // Clears what a reused step held, so a failed read leaves an empty step and no old text
    // survives.
    step = {};
    // Cut before splitting, so a word that crosses the limit is shortened and words beyond it are
    // not seen.
    if (line.size() > kMacroLineLimit) line = line.substr(0, kMacroLineLimit);
    const std::vector<std::u16string_view> words = SplitWords(line);
    const std::string keyword = WordAt(words, 0);
    // Old keywords come first, and a hit skips the search below. "UseLastObject" becomes action 17
    // and is therefore written back as "LastObject".
    int32_t action = LookUp(kOldKeywords, keyword, Case::Exact, 0);
    for (int32_t id = 1; action == 0 && id <= kMacroActionCount; ++id) {
        if (keyword == kActions[id - 1].keyword) action = id;
    }
    // Blank lines and unknown keywords leave here, before ReadArgument could change a dress or arm
    // set.
    if (action == 0) return false;
    step.action = action;
    step.argument = ReadArgument(MacroArgumentOf(action), words, step);
    return true;
}

// Gives an empty line for an action number outside the table.
std::u16string FormatMacroStep(const MacroStep& step) {
    const char* keyword = MacroKeyword(step.action);
    if (keyword == nullptr) return {};
    std::u16string line = WidenNarrowString(keyword);
    // The blank is added even when no argument follows, as in "Bow "; SplitWords drops it on
    // reading.
    line += u' ';
    const MacroArgument kind = MacroArgumentOf(step.action);
    if (kind == A::Text) {
        // The same limit as in JoinWords, applied again because the text may not have come from
        // ParseMacroStep.
        line += std::u16string_view(step.text).substr(0, kMacroTextLimit);
    } else {
        line += WidenNarrowString(ArgumentText(kind, step.argument));
    }
    return line;
}
