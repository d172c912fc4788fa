// The sample install's selection screen art, drawn by code; every button carries what it does.
#include "selection_screen_data.h"

#include <string>

#include "assets/legacy/data_file_table.h"
#include "front_end_data.h"
#include "support/interface_writers.h"

namespace SampleData {

namespace {

std::string Name(int32_t record) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, record, name);
    return name;
}

constexpr uint16_t kRim = SelectionRgb(4, 3, 2);
constexpr uint16_t kLabel = SelectionRgb(31, 31, 31);

/// A face of w x h: a one-pixel rim, the fill, a lighter band along the top third, and a label centred in
/// white (none when empty).
std::string Face(int w, int h, uint16_t fill, const std::string& label = {}) {
    const int left = LabelLeft(label, w);
    const int top = (h - 7) / 2;
    return TestSupport::BuildGumpArt(w, h, [=](int x, int y) {
        if (!label.empty() && PatternTextPixel(label, left, top, 1, x, y)) return kLabel;
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return kRim;
        return y < h / 3 ? static_cast<uint16_t>(fill | SelectionRgb(4, 4, 4)) : fill;
    });
}

/// Up, down and hover faces from one hue family.
void AddButton(std::vector<TestSupport::KzpEntry>& gumps, int32_t first, int w, int h, uint16_t fill,
               const std::string& label) {
    gumps.push_back({Name(first), Face(w, h, fill, label)});
    gumps.push_back({Name(first + 1), Face(w, h, static_cast<uint16_t>(fill >> 1 & 0x3DEF), label)});
    gumps.push_back({Name(first + 2), Face(w, h, static_cast<uint16_t>(fill | SelectionRgb(6, 6, 6)), label)});
}

/// The Back and Next faces: a square button with a white arrow, left for Back and right for Next, and no
/// word. The same pictures are the world's menu bar toggle (collapsed and expanded), where a word would read
/// wrong, and they fit the 24-pixel spot beside its buttons.
std::string ArrowFace(bool back, uint16_t fill) {
    constexpr int w = kArrowButtonSize;
    constexpr int h = kArrowButtonSize;
    constexpr int mid = h / 2;
    return TestSupport::BuildGumpArt(w, h, [=](int x, int y) {
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return kRim;
        // Drawn pointing right, mirrored for Back: a shaft from column 4 to 11 and a head from 11 to 20 whose
        // half height shrinks by one each column, so it ends in a point.
        const int column = back ? w - 1 - x : x;
        const int fromMid = y < mid ? mid - y : y - mid + 1;
        const bool shaft = column >= 4 && column <= 11 && fromMid <= 2;
        const bool head = column >= 11 && column <= 20 && fromMid <= 20 - column;
        return shaft || head ? kLabel : fill;
    });
}

/// An arrow pointing up or down inside a w x h box with transparent corners.
std::string Arrow(int w, int h, bool up, uint16_t colour) {
    return TestSupport::BuildGumpArt(w, h, [w, h, up, colour](int x, int y) {
        const int row = up ? y : h - 1 - y;
        const int half = row * w / (2 * h) + 1;
        return (x >= w / 2 - half && x <= w / 2 + half) ? colour : uint16_t{0};
    });
}

}  // namespace

void AddSelectionScreenGumpArt(std::vector<TestSupport::KzpEntry>& gumps) {
    // The toggle: an empty box and a ticked one.
    gumps.push_back({Name(kToggleOffArt), Face(kToggleSize, kToggleSize, kSelectionFace)});
    gumps.push_back({Name(kToggleOnArt), TestSupport::BuildGumpArt(kToggleSize, kToggleSize, [](int x, int y) {
                         if (x == 0 || y == 0 || x == kToggleSize - 1 || y == kToggleSize - 1) return kRim;
                         return (x >= 4 && x < 12 && y >= 4 && y < 12) ? kSelectionLight : kSelectionFace;
                     })});
    // The scroll bar.
    gumps.push_back({Name(250), Arrow(kScrollArrowSize, kScrollArrowSize, true, kSelectionLight)});
    gumps.push_back({Name(251), Arrow(kScrollArrowSize, kScrollArrowSize, true, kSelectionFace)});
    gumps.push_back({Name(252), Arrow(kScrollArrowSize, kScrollArrowSize, false, kSelectionLight)});
    gumps.push_back({Name(253), Arrow(kScrollArrowSize, kScrollArrowSize, false, kSelectionFace)});
    gumps.push_back({Name(254), Face(kScrollArrowSize, 12, kSelectionLight)});
    for (int32_t art : {255, 256, 257}) {
        gumps.push_back({Name(art), TestSupport::BuildGumpArt(kScrollArrowSize, kTrackPieceHeight, [](int x, int) {
                             return x == 7 || x == 8 ? kRim : SelectionRgb(9, 8, 6);
                         })});
    }
    // Markers and the sort buttons.
    for (int m = 0; m < 3; ++m) {
        const uint16_t colour = kMarkerColours[m];
        gumps.push_back({Name(2360 + m), TestSupport::BuildGumpArt(10, 10, [colour](int, int) { return colour; })});
    }
    // The sort buttons: by time-zone distance, load and ping.
    AddButton(gumps, 2363, kSortButtonWidth, kSortButtonHeight, SelectionRgb(20, 6, 6), "Sort: zone");
    AddButton(gumps, 2366, kSortButtonWidth, kSortButtonHeight, SelectionRgb(6, 18, 6), "Sort: load");
    AddButton(gumps, 2369, kSortButtonWidth, kSortButtonHeight, SelectionRgb(6, 8, 20), "Sort: ping");
    // The shard window: the decoration behind the last shard's button and line, and that button.
    // It is also the profession page's ornament over that page's banner, so it is a frame with nothing inside.
    gumps.push_back({Name(1417), TestSupport::BuildGumpArt(kDecorationWidth, kDecorationHeight, [](int x, int y) {
                         const bool rim = x < 2 || y < 2 || x >= kDecorationWidth - 2 || y >= kDecorationHeight - 2;
                         return rim ? SelectionRgb(24, 20, 8) : uint16_t{0};
                     })});
    gumps.push_back({Name(5608), Face(70, 40, SelectionRgb(18, 14, 6), "Last shard")});
    gumps.push_back({Name(5609), Face(70, 40, SelectionRgb(24, 20, 8), "Last shard")});
    gumps.push_back({Name(5610), Face(70, 40, SelectionRgb(12, 9, 4), "Last shard")});
    // Arrow buttons: Back (5537-5539) and Next (5540-5542), up, down and hover in the order up, down, hover
    // of the numbers 0, 2, 1. The shard window's Next chooses the shard, the character window's plays; in
    // the world 5537 and 5540 are the menu bar's toggle.
    for (int32_t first : {5537, 5540}) {
        const uint16_t fill = first == 5537 ? SelectionRgb(20, 8, 6) : SelectionRgb(8, 20, 6);
        const bool back = first == 5537;
        gumps.push_back({Name(first), ArrowFace(back, fill)});
        gumps.push_back({Name(first + 1), ArrowFace(back, fill | SelectionRgb(6, 6, 6))});
        gumps.push_back({Name(first + 2), ArrowFace(back, fill >> 1 & 0x3DEF)});
    }
    // The character window's New and Delete buttons.
    for (int32_t first : {5530, 5533}) {
        const uint16_t fill = first == 5530 ? SelectionRgb(20, 6, 6) : SelectionRgb(6, 14, 20);
        const std::string label = first == 5530 ? "Delete" : "New";
        gumps.push_back({Name(first), Face(90, 26, fill, label)});
        gumps.push_back({Name(first + 1), Face(90, 26, fill | SelectionRgb(6, 6, 6), label)});
        gumps.push_back({Name(first + 2), Face(90, 26, fill >> 1 & 0x3DEF, label)});
    }
    // The play dialog.
    gumps.push_back({Name(1140), Face(kPlayDialogWidth, kPlayDialogHeight, SelectionRgb(16, 14, 11))});
    for (int32_t art : {1141, 1142, 1143}) gumps.push_back({Name(art), Face(200, 22, SelectionRgb(25, 24, 20))});
    for (int32_t first : {1144, 1147}) {
        const uint16_t fill = first == 1144 ? SelectionRgb(20, 6, 6) : SelectionRgb(6, 18, 8);
        const std::string label = first == 1144 ? "Cancel" : "OK";
        gumps.push_back({Name(first), Face(60, 22, fill, label)});
        gumps.push_back({Name(first + 1), Face(60, 22, fill >> 1 & 0x3DEF, label)});
        gumps.push_back({Name(first + 2), Face(60, 22, fill | SelectionRgb(6, 6, 6), label)});
    }
    // Small list arrows and the drop-down arrow.
    gumps.push_back({Name(2435), Arrow(14, 12, true, kSelectionFace)});
    gumps.push_back({Name(2436), Arrow(14, 12, true, kSelectionLight)});
    gumps.push_back({Name(2437), Arrow(14, 12, false, kSelectionFace)});
    gumps.push_back({Name(2438), Arrow(14, 12, false, kSelectionLight)});
    // The edit list's row step art (16 high) and a list background pair (200 x 110).
    gumps.push_back({Name(5031), Face(16, 16, kSelectionFace)});
    gumps.push_back({Name(kEditListArt), Face(200, 110, SelectionRgb(8, 8, 10))});
    gumps.push_back({Name(kEditListArt + 1), Face(200, 110, SelectionRgb(12, 12, 16))});
}

std::vector<TestSupport::ClilocRecord> SelectionScreenTexts() {
    return {
        {1043323, "Save settings on the server"},
        {1044577, "Ping"},
        {1044578, "Loss"},
        {1044579, "Shard"},
        {1044580, "Sort by:"},
    };
}

}  // namespace SampleData
