// The sample install's art and texts of the mahjong board, drawn by code.
#include "mahjong_board_data.h"

#include <functional>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "front_end_data.h"
#include "journal_data.h"
#include "support/index_file_writer.h"
#include "support/interface_writers.h"

using TestSupport::KzpEntry;

namespace SampleData {

namespace {

// Paints the game's pictures pixel by pixel and supplies the texts that go with them.
// AddMahjongBoardGumpArt hands an art number, a size and a pixel function to Add, directly or
// through AddLabelled and AddSwitch, and Add appends the finished record to the caller's vector. A
// pixel function returns the colour of the first test that matches, so the order of its tests is
// the stacking order, topmost first. The texts are a separate table that shares nothing with the
// drawing.
constexpr uint16_t kRim = MahjongRgb(3, 2, 1);
constexpr uint16_t kInk = MahjongRgb(2, 2, 2);
constexpr uint16_t kLight = MahjongRgb(30, 30, 28);
constexpr uint16_t kPanel = MahjongRgb(14, 10, 6);
constexpr uint16_t kButtonFill = MahjongRgb(10, 8, 4);

// The record's name is derived from the gump row and the art number. Entries already in the vector
// are not looked up, so an art number should be added only once.
void Add(std::vector<KzpEntry>& gumps, int32_t art, int width, int height,
         const std::function<uint16_t(int, int)>& pixelAt) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, art, name);
    gumps.push_back({name, TestSupport::BuildGumpArt(width, height, pixelAt)});
}

bool OnRim(int x, int y, int w, int h) { return x == 0 || y == 0 || x == w - 1 || y == h - 1; }

/// A rimmed face with a label centred in it.
void AddLabelled(std::vector<KzpEntry>& gumps, int32_t art, int w, int h, uint16_t fill, uint16_t ink,
                 const std::string& label) {
    const int left = LabelLeft(label, w);
    // Glyphs are 7 rows high: on a 30-pixel tile the label starts at (30 - 7) / 2 = 11 and covers
    // rows 11 to 17.
    const int top = (h - 7) / 2;
    Add(gumps, art, w, h, [=](int x, int y) -> uint16_t {
        // Ink is tested first, so the label stays on top of both rim and fill.
        if (PatternTextPixel(label, left, top, 1, x, y)) return ink;
        return OnRim(x, y, w, h) ? kRim : fill;
    });
}

uint16_t BoardPixel(int x, int y) {
    const int n = kMahjongBoardSize;
    // The rim comes first and takes the outer three pixels, which leaves each hand strip 32 pixels
    // deep, for example rows 3 to 34 at the top.
    if (x < 3 || y < 3 || x >= n - 3 || y >= n - 3) return kRim;
    // The four hand strips.
    const bool across = x >= 150 && x <= 519;
    // Both ranges span 370 pixels with 150 left over on either side (670 - 520 = 150), so the
    // strips are centred and stop short of the corners.
    const bool down = y >= 150 && y <= 519;
    if ((across && (y <= 34 || y >= 635)) || (down && (x <= 34 || x >= 635))) return kMahjongStrip;
    // The journal's panel, framed, where the text window writes its lines.
    const int px = x - kMahjongTextPanelLeft;
    const int py = y - kMahjongTextPanelTop;
    // Panel coordinates run from 0, so the panel covers columns 170 to 505 and rows 170 to 499,
    // its two-pixel frame included.
    if (px >= 0 && py >= 0 && px < kMahjongTextPanelWidth && py < kMahjongTextPanelHeight) {
        const bool rim = px < 2 || py < 2 || px >= kMahjongTextPanelWidth - 2 || py >= kMahjongTextPanelHeight - 2;
        return rim ? kJournalRim : kJournalPanel;
    }
    // Seven letters of 6 pixels make 42, doubled by the scale of 2 to 84, so the title starts at
    // (670 - 84) / 2 = 293.
    if (PatternTextPixel("MAHJONG", (n - 42 * 2) / 2, 60, 2, x, y)) return kLight;
    return kMahjongFelt;
}

uint16_t DealerPixel(int x, int y) {
    if (OnRim(x, y, kMahjongDealerWidth, kMahjongDealerHeight)) return kRim;
    if (PatternTextPixel("DEALER", LabelLeft("DEALER", kMahjongDealerWidth), 30, 1, x, y)) return kLight;
    return kPanel;
}

/// A switch box: empty when off, a check when on.
void AddSwitch(std::vector<KzpEntry>& gumps, int32_t art, bool on) {
    Add(gumps, art, 20, 20, [on](int x, int y) -> uint16_t {
        if (x < 2 || y < 2 || x > 17 || y > 17) return kRim;
        // The check is a 10 x 10 square, five pixels in from each edge of the 20 x 20 box.
        if (on && x >= 5 && x <= 14 && y >= 5 && y <= 14) return MahjongRgb(4, 24, 4);
        return kLight;
    });
}

}  // namespace

const char* MahjongFaceLabel(int face) {
    static const char* const kLabels[35] = {
        "",   "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8",
        "B9", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "E",  "S",  "W",  "N",  "R",  "G",  "Wh"};
    // Index 0 is a filler that lets face numbers index the table directly, so 28 gives "E"; a
    // number outside 1 to 34 gives an empty string, never null.
    return face >= 1 && face <= 34 ? kLabels[face] : "";
}

std::vector<TestSupport::ClilocRecord> MahjongBoardTexts() {
    return {
        {1062694, "Leave the mahjong table?"},
        {1062700, "Build Wall"},
        {1062701, "Show all scores"},
        {1062702, "Reset Scores"},
        {1062703, "Second option"},
        {1062705, "Pass Dealer"},
        {1062706, "Kick Player"},
        {1062707, "Your own option at this table"},
        {1062708, "The table's second option"},
        {1062709, "Drag your sticks to another player's side to give points"},
        {1062710, "Dealer: south"},
        {1062711, "Dealer: west"},
        {1062712, "Dealer: north"},
        {1062713, "Dealer: east"},
        {1062764, "Everybody sees every score"},
        {1062765, "Click, then click a player's side: that player deals"},
        {1062766, "Click, then click a player's side: that player leaves"},
        {1062767, "Every score back to the start"},
        {1062768, "Shuffle and deal a new wall"},
        {1062769, "Double-click to roll the dice"},
        {1062770, "Where the wall is broken"},
    };
}

void AddMahjongBoardGumpArt(std::vector<KzpEntry>& gumps) {
    Add(gumps, kMahjongBoardArt, kMahjongBoardSize, kMahjongBoardSize, BoardPixel);
    Add(gumps, kMahjongDealerArt, kMahjongDealerWidth, kMahjongDealerHeight, DealerPixel);
    // The dealer indicator's four faces and the wall-break indicator.
    const char* const winds[4] = {"EAST", "SOUTH", "WEST", "NORTH"};
    // The order of the winds fixes the art numbers: 11300 is east and 11303 is north.
    for (int face = 0; face < 4; ++face)
        AddLabelled(gumps, 11300 + face, 40, 20, MahjongRgb(28, 20, 4), kInk, winds[face]);
    AddLabelled(gumps, 11320, 25, 25, MahjongRgb(26, 6, 6), kLight, "WB");
    // A score stick: white with a red dot in its middle.
    Add(gumps, kMahjongStickArt, 10, 44, [](int x, int y) -> uint16_t {
        if (OnRim(x, y, 10, 44)) return kRim;
        // The dot is 4 x 4, with 3 columns on either side and 20 rows above and below.
        if (x >= 3 && x <= 6 && y >= 20 && y <= 23) return MahjongRgb(28, 4, 4);
        return kLight;
    });
    // The tile back and the 34 faces.
    Add(gumps, kMahjongTileArt, 20, 30, [](int x, int y) { return OnRim(x, y, 20, 30) ? kRim : kMahjongTileBack; });
    // Starts at 1 because offset 0 is the tile back; face 34 becomes art 11374.
    for (int face = 1; face <= 34; ++face)
        AddLabelled(gumps, kMahjongTileArt + face, 20, 30, kMahjongTileFace, kInk, MahjongFaceLabel(face));
    // The dealer's buttons (their labels are the window's): normal, highlighted, pressed.
    const uint16_t buttonFills[3] = {kButtonFill, MahjongRgb(14, 12, 6), MahjongRgb(6, 5, 2)};
    for (int i = 0; i < 3; ++i)
        Add(gumps, 11390 + i, 130, 30, [fill = buttonFills[i]](int x, int y) {
            return OnRim(x, y, 130, 30) ? kRim : fill;
        });
    AddSwitch(gumps, 11400, false);
    AddSwitch(gumps, 11410, true);
    AddSwitch(gumps, 9720, false);
    AddSwitch(gumps, 9723, true);
    // The text window's thumb.
    Add(gumps, 9780, 14, 16, [](int x, int y) { return OnRim(x, y, 14, 16) ? kRim : MahjongRgb(20, 16, 8); });
}

}  // namespace SampleData
