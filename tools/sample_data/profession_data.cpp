// The sample install's pieces of the profession page.
#include "profession_data.h"

#include <cstdio>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "front_end_data.h"
#include "support/index_file_writer.h"
#include "support/interface_writers.h"

namespace SampleData {

namespace {

// Packs a 15-bit colour with red in bits 10-14, green in 5-9 and blue in 0-4. Each channel must be
// 0-31: nothing is masked, so a larger value spills into the channel above it. Rgb(31, 31, 31)
// gives 0x7FFF.
constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

// The returned string holds its own copy of the characters, so the name outlives the local buffer
// it was built in.
std::string Name(int record) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, record, name);
    return name;
}

void Solid(std::vector<TestSupport::KzpEntry>& gumps, int art, int w, int h, uint16_t fill, uint16_t rim) {
    // The rim is the outermost pixel on each side and counts within w x h, so a 5 x 10 piece has a
    // fill of 3 x 8.
    gumps.push_back({Name(art), TestSupport::BuildGumpArt(w, h, [=](int x, int y) {
                         return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? rim : fill;
                     })});
}

// A category of crafts with two professions, and two top-level professions; the healer needs feature 0x10.
constexpr const char* kProfessionFile =
    "# Sample professions: a category, four professions.\n"
    "Begin\n"
    "\tName Crafts\n"
    "\tTrueName \"Crafts\"\n"
    "\tType Category\n"
    "\tTopLevel true\n"
    "\tDesc 10\n"
    "\tNameId 1077400\n"
    "\tDescId 1077401\n"
    "\tGump 5510\n"
    "\tChildren Smith, Tailor\n"
    "End\n"
    "Begin\n"
    "\tName Warrior\n"
    "\tTopLevel true\n"
    "\tDesc 1\n"
    "\tNameId 1077402\n"
    "\tDescId 1077403\n"
    "\tGump 5512\n"
    "\tStat Str 45\n\tStat Dex 35\n\tStat Int 10\n"
    "\tSkill Swordsmanship 30\n\tSkill Tactics 30\n\tSkill Healing 30\n\tSkill Anatomy 30\n"
    "End\n"
    "Begin\n"
    "\tName Healer\n"
    "\tTopLevel true\n"
    "\tDesc 4\n"
    "\tNameId 1077404\n"
    "\tDescId 1077405\n"
    "\tGump 5514\n"
    "\tStat Str 25\n\tStat Dex 20\n\tStat Int 45\n"
    "\tSkill Chivalry 30\n\tSkill Healing 30\n\tSkill Focus 30\n\tSkill Meditation 30\n"
    "End\n"
    "Begin\n"
    "\tName Smith\n"
    "\tDesc 3\n"
    "\tNameId 1077406\n"
    "\tDescId 1077407\n"
    "\tGump 5516\n"
    "\tStat Str 60\n\tStat Dex 15\n\tStat Int 15\n"
    "\tSkill Blacksmith 50\n\tSkill Mining 30\n\tSkill Tinkering 20\n\tSkill ArmsLore 20\n"
    "End\n"
    "Begin\n"
    "\tName Tailor\n"
    "\tDesc 8\n"
    "\tNameId 1077408\n"
    "\tDescId 1077409\n"
    "\tGump 5518\n"
    "\tStat Str 30\n\tStat Dex 40\n\tStat Int 20\n"
    "\tSkill Tailoring 50\n\tSkill Cartography 30\n\tSkill Camping 20\n\tSkill Cooking 20\n"
    "End\n";

}  // namespace

// The numbers must agree with the NameId and DescId lines of kProfessionFile: each block there
// takes an even offset for its name and the next odd one for its description. Healer's NameId
// 1077404 is offset 4, its DescId 1077405 offset 5.
std::vector<TestSupport::ClilocRecord> ProfessionTexts() {
    return {{kClilocProfessionTexts, "Crafts"},
            {kClilocProfessionTexts + 1, "Makers of arms, armour and clothes."},
            {kClilocProfessionTexts + 2, "Warrior"},
            {kClilocProfessionTexts + 3, "A fighter with sword and bandage."},
            {kClilocProfessionTexts + 4, "Healer"},
            {kClilocProfessionTexts + 5, "A knight who heals; needs the later expansion."},
            {kClilocProfessionTexts + 6, "Smith"},
            {kClilocProfessionTexts + 7, "Works metal at the forge."},
            {kClilocProfessionTexts + 8, "Tailor"},
            {kClilocProfessionTexts + 9, "Cuts and sews cloth."},
            {1061225, "Choose a profession."},
            {1061226, "Share your own points among statistics and skills."},
            {1062042, "This profession needs an expansion this shard does not offer."},
            {1063016, "This profession needs an expansion this shard does not offer."},
            {3000326, "Choose a Trade"}};
}

void AddProfessionGumpArt(std::vector<TestSupport::KzpEntry>& gumps) {
    const uint16_t track = Rgb(10, 8, 5);
    // The track takes arts 213, 214 and 215, directly below the thumb at 216, so there is no
    // number free for a fourth piece.
    Solid(gumps, kSliderLeftArt, 5, 10, track, Rgb(4, 3, 2));
    Solid(gumps, kSliderLeftArt + 1, 30, 10, track, Rgb(4, 3, 2));
    Solid(gumps, kSliderLeftArt + 2, 5, 10, track, Rgb(4, 3, 2));
    Solid(gumps, kSliderThumbArt, 10, 10, Rgb(28, 24, 4), Rgb(14, 12, 2));
    // Profession buttons, 50 x 50: normal and pressed (darker), one colour per profession.
    const uint16_t colours[] = {Rgb(20, 14, 6), Rgb(24, 6, 6), Rgb(24, 24, 26), Rgb(12, 12, 14), Rgb(8, 16, 24)};
    // The colours follow the Gump numbers of kProfessionFile, two arts to a profession: n = 3
    // gives 5516 and 5517, the Smith's. A new profession needs another colour and a higher loop
    // bound.
    for (int n = 0; n < 5; ++n) {
        const uint16_t colour = colours[n];
        Solid(gumps, kProfessionButtonArt + 2 * n, 50, 50, colour, Rgb(31, 31, 31));
        // Halves all three channels at once. The shift moves the lowest bit of red and of green
        // into the top of the channel below, and the mask clears those bits: without it a red of
        // 21 would add 16 to green. Rgb(20, 14, 6) becomes Rgb(10, 7, 3).
        Solid(gumps, kProfessionButtonArt + 2 * n + 1, 50, 50, static_cast<uint16_t>((colour >> 1) & 0x3DEF),
              Rgb(31, 31, 31));
    }
    Solid(gumps, kCustomTemplateArt, 50, 50, Rgb(6, 20, 8), Rgb(31, 31, 31));
    // The pressed look lies two above the normal one here, at 5506, where a profession's lies one
    // above. Its colour is the normal one halved by hand.
    Solid(gumps, kCustomTemplateArt + 2, 50, 50, Rgb(3, 10, 4), Rgb(31, 31, 31));
    // The page's banner; the area a press on goes up one level (never drawn), and the arrow that marks it.
    // The banner carries the words of the area it lies under, left of the arrow.
    gumps.push_back({Name(kProfessionBannerArt), TestSupport::BuildGumpArt(214, 46, [](int x, int y) {
                         // The letters are tested first so that they lie over the fill.
                         if (PatternTextPixel("Up one level", 8, 19, 1, x, y)) return Rgb(31, 31, 31);
                         // 213 and 45 are the banner's last column and row, and must change with
                         // its size.
                         if (x == 0 || y == 0 || x == 213 || y == 45) return Rgb(18, 14, 8);
                         return Rgb(9, 7, 5);
                     })});
    Solid(gumps, kProfessionUpArt, 100, 40, Rgb(14, 11, 6), Rgb(20, 16, 9));
    gumps.push_back({Name(kProfessionUpArt + 1), TestSupport::BuildGumpArt(24, 16, [](int x, int y) {
                         // An upward wedge: row 2 is the single pixel x = 12, and each row below
                         // is one pixel wider on both sides, until row 13 spans x = 1 to 23.
                         return y >= 2 && y <= 13 && x >= 12 - (y - 2) && x <= 12 + (y - 2) ? Rgb(28, 24, 10)
                                                                                           : uint16_t{0};
                     })});
}

bool WriteProfessionData(const std::filesystem::path& folder) {
    TestSupport::StringTableContents table;
    table.tableName = "professn";
    table.texts = {u"Advanced"};
    std::error_code ec;
    // With an error code the call does not throw, and a folder that already exists is no error.
    // The code is not read: a folder that could not be made shows as a failed write of the table
    // below.
    std::filesystem::create_directories(folder / "language", ec);
    bool ok = TestSupport::WriteBytesToFile(folder / "prof.txt", kProfessionFile);
    // The write stands before "&& ok" so that it runs even when prof.txt failed; the one message
    // below serves both files.
    ok = TestSupport::WriteBytesToFile(folder / "language" / "professn.enu", TestSupport::StringTableFile(table)) && ok;
    if (!ok) std::fprintf(stderr, "sample_data_writer: cannot write the profession data\n");
    return ok;
}

}  // namespace SampleData
