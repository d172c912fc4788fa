// The sample install's buff bar and item property art, drawn by code, and their texts.
#include "buff_data.h"

#include <functional>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "front_end_data.h"
#include "support/index_file_writer.h"
#include "support/interface_writers.h"

using TestSupport::KzpEntry;

namespace SampleData {

namespace {

constexpr uint16_t kRim = kBuffRim;

void Add(std::vector<KzpEntry>& gumps, int32_t art, int width, int height,
         const std::function<uint16_t(int, int)>& pixelAt) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, art, name);
    gumps.push_back({name, TestSupport::BuildGumpArt(width, height, pixelAt)});
}

/// A rimmed square with a mark, centred unless `markTop` places it.
void AddTile(std::vector<KzpEntry>& gumps, int32_t art, int width, int height, uint16_t fill, const std::string& mark,
             int markTop = -1) {
    // A letter is five columns wide plus one of gap, and the + 1 gives back the gap after the last
    // letter. One letter on a tile 32 wide starts at (32 - 6 + 1) / 2 = 13.
    const int left = (width - static_cast<int>(mark.size()) * 6 + 1) / 2;
    // A negative markTop asks for centring of the 7-row letters, so 0 remains usable as a real top
    // row.
    const int top = markTop >= 0 ? markTop : (height - 7) / 2;
    Add(gumps, art, width, height, [=](int x, int y) -> uint16_t {
        // The mark is tested before the rim, so a letter that reaches the edge is drawn over it.
        if (!mark.empty() && PatternTextPixel(mark, left, top, 1, x, y)) return kLabelColour;
        if (x == 0 || y == 0 || x == width - 1 || y == height - 1) return kRim;
        return fill;
    });
}

}  // namespace

void AddBuffGumpArt(std::vector<KzpEntry>& gumps) {
    for (int orientation = 0; orientation < 4; ++orientation) {
        // Orientations 0 and 1 take the vertical frame size, 2 and 3 the horizontal one; the order
        // of kBuffFrameArts has to follow this.
        const bool vertical = orientation <= 1;
        AddTile(gumps, kBuffFrameArts[orientation], vertical ? kBuffVerticalFrameWidth : kBuffHorizontalFrameWidth,
                vertical ? kBuffVerticalFrameHeight : kBuffHorizontalFrameHeight, kBuffFrameFill, "");
    }
    AddTile(gumps, kBuffCellArt, kBuffCellSize, kBuffCellSize, BuffRgb(12, 12, 12), "");
    // The two button states differ in art id and fill: index 0 is the resting colour, index 1 the
    // hover colour.
    AddTile(gumps, kBuffButtonArt, kBuffButtonSize, kBuffButtonSize, kBuffButtonFills[0], "");
    AddTile(gumps, kBuffButtonHoverArt, kBuffButtonSize, kBuffButtonSize, kBuffButtonFills[1], "");
    // The buff's initial at the top: the client writes the seconds left along the bottom.
    for (int i = 0; i < 3; ++i)
        AddTile(gumps, kBuffIconArts[i], kBuffCellSize, kBuffCellSize, kBuffIconFills[i], kBuffIconMarks[i], 3);
    for (int art : kItemPropEdgeArts)
        AddTile(gumps, art, kItemPropEdgeSize, kItemPropEdgeSize, kItemPropEdgeFill, "");
}

// Answers for one pixel of an art: true with the badge's colour in pixel, or false with pixel left
// untouched when the art has no badge or the point lies outside it. The caller must then supply
// its own colour.
bool ItemPropBadgePixel(int32_t art, int x, int y, uint16_t& pixel) {
    // Zero doubles as "no badge for this art", so none of the three fill colours may be 0.
    const uint16_t fill = art == kItemPropIconArt        ? kItemPropIconFill
                          : art == kItemPropOtherIconArt ? kItemPropOtherIconFill
                          : art == kItemPropCollapsedArt ? kItemPropCollapsedFill
                                                         : uint16_t{0};
    // From here on coordinates count from the badge's own corner, so the rim and letter tests do
    // not depend on where the badge sits.
    const int bx = x - kItemPropBadgeLeft;
    const int by = y - kItemPropBadgeTop;
    if (fill == 0 || bx < 0 || by < 0 || bx >= kItemPropBadgeSize || by >= kItemPropBadgeSize) return false;
    constexpr int last = kItemPropBadgeSize - 1;
    // The 5 x 7 letter is centred and takes precedence over rim and fill.
    if (PatternTextPixel("i", (kItemPropBadgeSize - 5) / 2, (kItemPropBadgeSize - 7) / 2, 1, bx, by))
        pixel = kLabelColour;
    else
        pixel = bx == 0 || by == 0 || bx == last || by == last ? kItemPropBadgeRim : fill;
    return true;
}

// Title and description with the same index belong to one buff: index 1 is "Bless" and its
// strength text. The ~1_...~ parts are placeholders for the first argument, filled in when the
// text is shown.
std::vector<TestSupport::ClilocRecord> BuffTexts() {
    std::vector<TestSupport::ClilocRecord> texts = {
        {kBuffNoIconText, "Buff bar: point at an icon for details."},
        {kBuffSecondsText, "Time left: ~1_SECONDS~ seconds"},
        {kCraftedByText, "crafted by"},
        {kUnidentifiedText, "unidentified"},
        {kBuffTitleTexts[0], "Night Sight"},
        {kBuffTitleTexts[1], "Bless"},
        {kBuffTitleTexts[2], "Protection"},
        {kBuffDescriptionTexts[0], "You can see in the dark."},
        {kBuffDescriptionTexts[1], "Your strength is raised by ~1_VAL~."},
        {kBuffDescriptionTexts[2], "Spells cannot disturb you."},
        {kLabelTitleText, "a dagger"},
        {kLabelPropertyTexts[0], "charges"},
        {kLabelPropertyTexts[1], "blessed"},
    };
    // Each scene title's text id is derived from its graphic, so two rows with the same graphic
    // would produce two records with one id.
    for (const LabelSceneTitle& title : kLabelSceneTitles) texts.push_back({LabelTitleText(title.graphic), title.text});
    return texts;
}

}  // namespace SampleData
