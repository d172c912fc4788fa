// The profession file "prof.txt": its entries (categories and professions with their stats and skills), the
// lookups by name and number, and the skill keywords.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/wide_string.h"

/// A starting skill of a profession: the skill index (0xFFFF for an unknown keyword) and its value.
struct ProfessionSkill {
    uint16_t index = 0;
    uint16_t value = 0;
};

// One Begin/End block. `parent` points into the same list, which owns every entry for the rest of the run.
struct ProfessionEntry {
    /// The texts hold at most 127 characters; longer values are cut.
    static constexpr size_t kTextLimit = 127;

    std::string name;
    std::string trueName;
    int32_t desc = 0;  ///< the profession number the create request carries; 0 is the custom template
    int32_t nameId = 0;
    int32_t descId = 0;
    int32_t gump = 0;  ///< the button art; `gump` + 1 is its pressed look
    uint8_t isCategory = 0;
    uint8_t topLevel = 0;
    uint16_t str = 0;
    uint16_t dex = 0;
    uint16_t intel = 0;  ///< intelligence (`int` cannot be a name here)
    std::vector<ProfessionSkill> skills;
    std::vector<std::string> children;
    ProfessionEntry* parent = nullptr;
};

/// The profession list in the order of the End lines (program lifetime, main thread only).
const std::vector<std::unique_ptr<ProfessionEntry>>& GetProfessionList();

/// Reads "prof.txt" from the data folder into the list while the list is empty; nothing otherwise or when
/// the file cannot be opened.
void LoadProfessions();
/// The same from the file's text; also only while the list is empty. Serves tests and the fuzzer.
void LoadProfessionsFromText(std::string_view text);
/// Sets every listed child's `parent` to the entry that lists it (the last one in list order wins).
void LinkProfessionParents();
/// The first entry whose name equals the text without regard to letter case, or null.
ProfessionEntry* FindProfessionByName(std::string_view name);
/// The localised name of the first entry with that number; empty for -1 or no match.
CWideString GetProfessionNameText(int32_t number);
/// The localised description: 1061225 for -1, 1061226 for 0, else the first matching entry's; empty when
/// none matches.
CWideString GetProfessionDescText(int32_t number);
/// The skill index of a keyword ("Alchemy" .. "Throwing", any letter case), or -1.
int32_t SkillKeywordToIndex(std::string_view word);
/// Empties the list. Serves tests: in the client the list lives as long as the program.
void ClearProfessions();

/// The localised texts of the descriptions of "no profession" and of the custom template.
inline constexpr uint32_t kNoProfessionDescCliloc = 1061225;
inline constexpr uint32_t kCustomTemplateDescCliloc = 1061226;
