// The paperdoll's button faces, drawn by code.
#include "paperdoll_button_data.h"

#include <string>

#include "assets/legacy/data_file_table.h"
#include "front_end_data.h"
#include "support/interface_writers.h"

namespace SampleData {

namespace {

// Paints the button faces pixel by pixel and appends them to a list of gump records.
// AddPaperdollButtonArt goes through the table from PaperdollButtonArts and has AddFace draw each
// button three times, with the same word and a different fill.
constexpr uint16_t kRim = ButtonRgb(4, 3, 1);
// Marks the one table row that gets its own fills, so the table and the comparison must share this
// value.
constexpr int kWarUp = 2024;

void AddFace(std::vector<TestSupport::KzpEntry>& gumps, int art, uint16_t fill, const std::string& word) {
    constexpr int w = kPaperdollButtonWidth;
    constexpr int h = kPaperdollButtonHeight;
    const int left = LabelLeft(word, w);
    const int top = (h - 7) / 2;
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, art, name);
    gumps.push_back({name, TestSupport::BuildGumpArt(w, h, [=](int x, int y) -> uint16_t {
                         // The order of the tests decides the pixel: corners of 2 x 2 win over
                         // letters, letters over the rim.
                         if ((x < 2 || x >= w - 2) && (y < 2 || y >= h - 2)) return 0;  // cut corners
                         if (PatternTextPixel(word, left, top, 1, x, y)) return kPaperdollButtonLetters;
                         if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return kRim;
                         return fill;
                     })});
}

}  // namespace

const std::vector<PaperdollButtonArt>& PaperdollButtonArts() {
    // Ids are spelled out because they do not always run in sequence, as with 22453, 22455, 22454.
    static const std::vector<PaperdollButtonArt> arts = {
        {2031, 2032, 2033, "Help"},   {2006, 2007, 2008, "Options"}, {2009, 2010, 2011, "Log Out"},
        {22453, 22455, 22454, "Quest"}, {2015, 2016, 2017, "Skills"}, {22450, 22452, 22451, "Guild"},
        {2021, 2022, 2023, "Peace"},  {kWarUp, 2025, 2026, "War"},   {2027, 2028, 2029, "Status"},
    };
    return arts;
}

// Names already in the list are not looked for, so a second call would append the records again.
void AddPaperdollButtonArt(std::vector<TestSupport::KzpEntry>& gumps) {
    for (const PaperdollButtonArt& button : PaperdollButtonArts()) {
        const uint16_t* fills = button.up == kWarUp ? kWarButtonFills : kPaperdollButtonFills;
        AddFace(gumps, button.up, fills[0], button.word);
        AddFace(gumps, button.pressed, fills[1], button.word);
        AddFace(gumps, button.hover, fills[2], button.word);
    }
}

}  // namespace SampleData
