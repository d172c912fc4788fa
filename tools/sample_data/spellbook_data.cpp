// The sample install's spellbook and ability book art and texts, drawn by code.
#include "spellbook_data.h"

#include <cstdlib>
#include <functional>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "front_end_data.h"
#include "render/mount_tables.h"
#include "world/weapon_abilities.h"
#include "support/interface_writers.h"

namespace SampleData {

namespace {

constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

constexpr uint16_t kCover = Rgb(6, 4, 12);
constexpr uint16_t kParchment = Rgb(29, 27, 21);
constexpr uint16_t kPageEdge = Rgb(18, 15, 10);
constexpr uint16_t kRibbon = Rgb(24, 3, 3);
constexpr uint16_t kInk = Rgb(4, 3, 2);
constexpr uint16_t kWhite = Rgb(31, 31, 31);

void Add(std::vector<TestSupport::KzpEntry>& gumps, int art, int w, int h,
         const std::function<uint16_t(int, int)>& pixel) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, art, name);
    gumps.push_back({name, TestSupport::BuildGumpArt(w, h, pixel)});
}

/// An open book: a cover rim, two parchment pages and a spine; the cover colour tells the books apart.
void OpenBook(std::vector<TestSupport::KzpEntry>& gumps, int art, uint16_t cover) {
    Add(gumps, art, kSpellbookWidth, kSpellbookHeight, [cover](int x, int y) {
        if (x < 40 || y < 4 || x >= kSpellbookWidth - 6 || y >= kSpellbookHeight - 4) return cover;
        if (std::abs(x - 209) <= 2) return kPageEdge;  // the spine
        return kParchment;
    });
}

/// A closed book, 40 x 50, with a label across it.
void SmallBook(std::vector<TestSupport::KzpEntry>& gumps, int art, uint16_t cover, const std::string& label) {
    Add(gumps, art, 40, 50, [cover, label](int x, int y) {
        if (PatternTextPixel(label, LabelLeft(label, 40), 20, 1, x, y)) return kWhite;
        return x < 3 ? kPageEdge : cover;
    });
}

/// A square icon, its number written on it in white on a colour that changes with the number.
void Icon(std::vector<TestSupport::KzpEntry>& gumps, int art, int number, int w, int h) {
    const uint16_t fill = Rgb(4 + number * 5 % 20, 6 + number * 3 % 16, 10 + number * 7 % 18);
    const std::string text = std::to_string(number);
    Add(gumps, art, w, h, [=](int x, int y) {
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return kInk;
        return PatternTextPixel(text, LabelLeft(text, w), h / 2 - 3, 1, x, y) ? kWhite : fill;
    });
}

/// A folded page corner with an arrow the way it turns.
void Corner(std::vector<TestSupport::KzpEntry>& gumps, int art, bool forward) {
    Add(gumps, art, 16, 16, [forward](int x, int y) {
        const int fromEdge = forward ? 15 - x : x;
        if (fromEdge + y >= 16) return uint16_t{0};
        return std::abs(y - 5) == (forward ? 12 - x : x - 3) ? kParchment : kPageEdge;
    });
}

}  // namespace

void AddSpellbookGumpArt(std::vector<TestSupport::KzpEntry>& gumps) {
    OpenBook(gumps, 2220, kCover);
    OpenBook(gumps, 11010, Rgb(14, 6, 2));
    OpenBook(gumps, 11049, Rgb(4, 12, 6));
    SmallBook(gumps, 2234, kCover, "SP");
    SmallBook(gumps, 11013, Rgb(14, 6, 2), "CB");
    SmallBook(gumps, 11047, Rgb(4, 12, 6), "RA");
    // The ribbons that mark the last cast spell.
    for (int art = 2221; art <= 2224; ++art) Add(gumps, art, 6, art <= 2222 ? 12 : 18, [](int, int) { return kRibbon; });
    // The circle buttons: the circle's number on a dark tab.
    for (int circle = 1; circle <= 8; ++circle) {
        const std::string text = std::to_string(circle);
        Add(gumps, 2224 + circle, 24, 14, [text](int x, int y) {
            return PatternTextPixel(text, LabelLeft(text, 24), 4, 1, x, y) ? kWhite : Rgb(8, 4, 14);
        });
    }
    // Art 2233 stays unused by the books; it is a blank tab.
    Add(gumps, 2233, 24, 14, [](int, int) { return Rgb(8, 4, 14); });
    Corner(gumps, 2235, false);
    Corner(gumps, 2236, true);
    for (int spell = 1; spell <= 64; ++spell) Icon(gumps, 2239 + spell, spell, 44, 44);
    for (int ability = 1; ability <= 31; ++ability) Icon(gumps, 20991 + ability, ability, 44, 44);
    for (int racial = 0; racial <= 3; ++racial) Icon(gumps, 24016 + racial, racial, 44, 44);
    // The paperdoll's buttons: the combat book (11060) and the racial book (11048), which stays clear of the
    // profile scroll at x 38.
    Add(gumps, 11060, 20, 18, [](int x, int y) {
        return PatternTextPixel("C", 7, 5, 1, x, y) ? kWhite : Rgb(14, 6, 2);
    });
    Add(gumps, 11048, 12, 18, [](int x, int y) {
        return PatternTextPixel("R", 3, 5, 1, x, y) ? kWhite : Rgb(4, 12, 6);
    });
}

std::vector<TestSupport::ClilocRecord> SpellbookTexts() {
    std::vector<TestSupport::ClilocRecord> texts;
    const char* const descriptions[8] = {
        "Lowers the target's dexterity.", "Makes a meal appear.",      "Lowers the target's intelligence.",
        "Heals the target a little.",     "Shoots a bolt of magic.",   "Lets the target see in the dark.",
        "Turns blows back on the attacker.", "Lowers the target's strength."};
    for (uint32_t i = 0; i < 8; ++i) texts.push_back({1061290 + i, descriptions[i]});
    texts.push_back({3002027, "Bless"});
    texts.push_back({1061306, "Raises the target's strength, dexterity and intelligence."});
    for (int32_t n = 1; n <= kAbilityCount; ++n) {
        texts.push_back({GetAbilityNameCliloc(n), GetAbilityName(n)});
        texts.push_back({GetAbilitySecondCliloc(n), std::string("The weapon's special move: ") + GetAbilityName(n) + "."});
    }
    // Race 1's abilities, by the tables' own names.
    SetRacialAbilityRace(1);
    for (int32_t n = 0; n < GetRacialAbilityCount(); ++n) {
        texts.push_back({GetRacialAbilityNameCliloc(n), GetRacialAbilityName(n)});
        texts.push_back({GetRacialAbilityDescriptionCliloc(n), std::string("A gift of the race: ") +
                                                                   GetRacialAbilityName(n) + "."});
    }
    return texts;
}

}  // namespace SampleData
