// The sample install's art of the bulletin board and the course map, drawn by code.
#include "board_course_data.h"

#include <cstdlib>
#include <functional>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "front_end_data.h"
#include "gumps/menu_bar_height.h"
#include "support/interface_writers.h"

using TestSupport::KzpEntry;

namespace SampleData {

namespace {

constexpr uint16_t kCork = FrontRgb(20, 14, 8);
constexpr uint16_t kCorkDot = FrontRgb(17, 11, 6);
constexpr uint16_t kWood = FrontRgb(10, 6, 3);
constexpr uint16_t kPaper = FrontRgb(29, 27, 22);
constexpr uint16_t kInk = FrontRgb(3, 3, 5);
constexpr uint16_t kButton = FrontRgb(8, 14, 20);
constexpr uint16_t kButtonOn = FrontRgb(8, 22, 10);
constexpr uint16_t kLetters = FrontRgb(30, 30, 28);
constexpr uint16_t kPinRed = FrontRgb(28, 4, 4);
constexpr uint16_t kFrame = FrontRgb(12, 9, 5);
constexpr uint16_t kFrameEdge = FrontRgb(20, 16, 9);

void Add(std::vector<KzpEntry>& gumps, int32_t art, int width, int height,
         const std::function<uint16_t(int, int)>& pixelAt) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, art, name);
    gumps.push_back({name, TestSupport::BuildGumpArt(width, height, pixelAt)});
}

/// A button face with a centred label and a dark rim.
void AddButton(std::vector<KzpEntry>& gumps, int32_t art, const std::string& label, int w, int h, uint16_t fill) {
    Add(gumps, art, w, h, [=](int x, int y) -> uint16_t {
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return kInk;
        if (PatternTextPixel(label, LabelLeft(label, w), (h - 7) / 2, 1, x, y)) return kLetters;
        return fill;
    });
}

/// The board: a wooden rim round cork, the name plaque at the top, the list area in paper, the new-post
/// area on the left and the scroll arrows on the right.
uint16_t BoardPixel(int x, int y) {
    if (x < 8 || y < 8 || x >= 392 || y >= 352) return kWood;
    if (x >= 140 && x < 340 && y >= 30 && y < 64) return kPaper;  // the name plaque
    if (x >= 105 && x < 356 && y >= 155 && y < 328) return kPaper;  // the list
    if (x >= 21 && x <= 92 && y >= 171 && y <= 250) {
        if (PatternTextPixel("NEW", 37, 196, 1, x, y) || PatternTextPixel("POST", 34, 212, 1, x, y)) return kLetters;
        return kButton;
    }
    if (x >= 356 && x <= 374 && ((y >= 144 && y <= 156) || (y >= 320 && y <= 334))) {
        const bool up = y <= 156;
        const int row = up ? y - 144 : 334 - y;  // the arrow's point at the far end
        return std::abs(x - 365) <= row / 2 ? kLetters : kButton;
    }
    return (x * 7 + y * 13) % 17 == 0 ? kCorkDot : kCork;
}

/// The course map opens at the screen's top, where the menu bar lies over its first rows, and its toggle
/// stands 5 rows down the window. The toggle's art keeps its top rows clear (clear pixels take no clicks)
/// and shows its face just below the bar, over the top of the map, so that PLOT is seen and pressed as the
/// map opens. The art keeps the 140-pixel width the window centres.
constexpr int kToggleTopInWindow = 5;
constexpr int kToggleClearRows = kMenuBarHeight - kToggleTopInWindow;
constexpr int kToggleWidth = 140;
constexpr int kToggleFaceWidth = 80;
constexpr int kToggleFaceHeight = 14;

void AddPlotToggle(std::vector<KzpEntry>& gumps, int32_t art, const std::string& label, uint16_t fill) {
    Add(gumps, art, kToggleWidth, kToggleClearRows + kToggleFaceHeight, [=](int x, int y) -> uint16_t {
        const int faceX = x - (kToggleWidth - kToggleFaceWidth) / 2;
        const int faceY = y - kToggleClearRows;
        if (faceY < 0 || faceX < 0 || faceX >= kToggleFaceWidth) return 0;
        if (faceX == 0 || faceY == 0 || faceX == kToggleFaceWidth - 1 || faceY == kToggleFaceHeight - 1) return kInk;
        if (PatternTextPixel(label, LabelLeft(label, kToggleFaceWidth), (kToggleFaceHeight - 7) / 2, 1, faceX, faceY))
            return kLetters;
        return fill;
    });
}

/// The course frame: nine 10 x 10 pieces, light edge outside, dark inside; the centre plain.
void AddCourseFrame(std::vector<KzpEntry>& gumps) {
    for (int piece = 0; piece < 9; ++piece) {
        const int column = piece % 3;
        const int row = piece / 3;
        Add(gumps, 5170 + piece, 10, 10, [=](int x, int y) -> uint16_t {
            const bool outer = (column == 0 && x < 2) || (column == 2 && x > 7) || (row == 0 && y < 2) ||
                               (row == 2 && y > 7);
            return outer ? kFrameEdge : kFrame;
        });
    }
}

}  // namespace

void AddBoardCourseGumpArt(std::vector<KzpEntry>& gumps) {
    Add(gumps, kBoardArt, 400, 360, BoardPixel);
    // The post mark: a small sheet of paper with lines; the fold area and its marks.
    Add(gumps, 5411, 12, 14, [](int x, int y) -> uint16_t {
        if (x == 0 || y == 0 || x == 11 || y == 13) return kInk;
        return y % 3 == 0 && x > 1 && x < 10 ? kInk : kPaper;
    });
    Add(gumps, 5401, 14, 14, [](int, int) -> uint16_t { return kPaper; });
    Add(gumps, 55, 12, 12, [](int x, int y) -> uint16_t {
        if (x == 0 || y == 0 || x == 11 || y == 11) return kInk;
        return (y == 5 || y == 6) || (x == 5 || x == 6) ? kInk : kPaper;  // "+": replies folded away
    });
    Add(gumps, 56, 12, 12, [](int x, int y) -> uint16_t {
        if (x == 0 || y == 0 || x == 11 || y == 11) return kInk;
        return y == 5 || y == 6 ? kInk : kPaper;  // "-": replies shown
    });
    // The message window's marks and buttons.
    AddButton(gumps, 2179, "NEW MESSAGE", 90, 18, kButton);
    AddButton(gumps, 2180, "REPLY", 60, 20, kButton);
    AddButton(gumps, 2182, "POST", 60, 20, kButton);
    // The course map's buttons, pin and frame.
    AddPlotToggle(gumps, 5016, "PLOT: OFF", kButton);
    AddPlotToggle(gumps, 5017, "PLOT: ON", kButtonOn);
    AddButton(gumps, 5018, "CLEAR", 110, 20, kButton);
    Add(gumps, kCoursePinArt, 9, 9, [](int x, int y) -> uint16_t {
        const int dx = x - 4;
        const int dy = y - 4;
        if (dx * dx + dy * dy > 16) return 0;
        return dx * dx + dy * dy > 9 ? kInk : kPinRed;
    });
    AddCourseFrame(gumps);
}

void AddBoardCourseItemArt(std::vector<KzpEntry>& art) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kArtRow, 0x4000 + kBoardGraphic, name);
    art.push_back({name, TestSupport::BuildItemArt(34, 40, [](int x, int y) {
                       if (x < 2 || y < 2 || x > 31 || y > 37) return static_cast<int>(kWood);
                       return (x % 9 == 4 && y % 7 == 3) ? static_cast<int>(kPaper) : static_cast<int>(kCork);
                   })});
    BuildPackedRecordName(kArtRow, 0x4000 + kMapGraphic, name);
    art.push_back({name, TestSupport::BuildItemArt(24, 16, [](int x, int y) {
                       if (x == 0 || y == 0 || x == 23 || y == 15) return static_cast<int>(kInk);
                       return (x + y) % 6 == 0 ? static_cast<int>(kPinRed) : static_cast<int>(kPaper);
                   })});
}

}  // namespace SampleData
