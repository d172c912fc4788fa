// The sample install's journal art, drawn by code.
#include "journal_data.h"

#include <cstdlib>
#include <functional>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "front_end_data.h"
#include "support/index_file_writer.h"
#include "support/interface_writers.h"

using TestSupport::KzpEntry;

namespace SampleData {

namespace {

constexpr int kPanelLeft = 34;
constexpr int kPanelRight = 251;
constexpr int kPanelTop = 46;
constexpr int kGrooveLeft = 253;
constexpr int kGrooveRight = 268;

void Add(std::vector<KzpEntry>& gumps, int32_t art, int width, int height,
         const std::function<uint16_t(int, int)>& pixelAt) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, art, name);
    gumps.push_back({name, TestSupport::BuildGumpArt(width, height, pixelAt)});
}

/// One row of the strip between its caps: rims, frame, the text panel and the thumb's groove.
uint16_t StripPixel(int x, bool panel) {
    if (x < 2 || x >= kJournalArtWidth - 2) return kJournalRim;
    if (panel && x >= kPanelLeft && x <= kPanelRight) return kJournalPanel;
    if (panel && x >= kGrooveLeft && x <= kGrooveRight) return kJournalGroove;
    return kJournalFrame;
}

/// A face with a one-pixel rim.
uint16_t Face(int x, int y, int w, int h, uint16_t fill) {
    if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return kJournalRim;
    return fill;
}

/// A triangle centred in the arrow, pointing up or down.
uint16_t ArrowPixel(int x, int y, bool up) {
    const int row = up ? y - 3 : kJournalArrowHeight - 4 - y;
    const int centre = kJournalArrowWidth / 2;
    if (row >= 0 && row < 8 && std::abs(x - centre) <= row / 2 + (row > 0 ? 1 : 0)) return kJournalArrowMark;
    return Face(x, y, kJournalArrowWidth, kJournalArrowHeight, kJournalArrowFace);
}

}  // namespace

void AddJournalGumpArt(std::vector<KzpEntry>& gumps) {
    // The strip: the top with a raised title band, the middles with their own side marks, the bottom.
    Add(gumps, kJournalTopArt, kJournalArtWidth, kJournalTopHeight, [](int x, int y) -> uint16_t {
        if (y < 2) return kJournalRim;
        if (y >= 8 && y < 12 && x >= 10 && x < kJournalArtWidth - 10) return kJournalMiddleMarks[0];
        return StripPixel(x, y >= kPanelTop);
    });
    for (int piece = 0; piece < 2; ++piece) {
        Add(gumps, kJournalTopArt + 1 + piece, kJournalArtWidth, kJournalMiddleHeight, [piece](int x, int y) {
            // A short notch on the frame's left and right shows which middle piece a row belongs to.
            if ((x >= 6 && x < 12) || (x >= kJournalArtWidth - 12 && x < kJournalArtWidth - 6))
                if (y >= 6 && y < 14) return kJournalMiddleMarks[piece];
            return StripPixel(x, true);
        });
    }
    Add(gumps, kJournalTopArt + 3, kJournalArtWidth, kJournalBottomHeight, [](int x, int y) -> uint16_t {
        if (y >= kJournalBottomHeight - 2) return kJournalRim;
        if (y >= 26 && y < 30 && x >= 10 && x < kJournalArtWidth - 10) return kJournalMiddleMarks[0];
        return StripPixel(x, y < 8);
    });
    // Arrows, thumb, scroll lock.
    Add(gumps, kJournalUpArt, kJournalArrowWidth, kJournalArrowHeight, [](int x, int y) { return ArrowPixel(x, y, true); });
    Add(gumps, kJournalUpArt + 1, kJournalArrowWidth, kJournalArrowHeight,
        [](int x, int y) { return ArrowPixel(x, y, false); });
    Add(gumps, kJournalThumbArt, kJournalThumbSize, kJournalThumbSize, [](int x, int y) -> uint16_t {
        if (y == kJournalThumbSize / 2 - 2 || y == kJournalThumbSize / 2 + 1)
            if (x >= 3 && x < kJournalThumbSize - 3) return kJournalRim;
        return Face(x, y, kJournalThumbSize, kJournalThumbSize, kJournalThumbFace);
    });
    Add(gumps, kJournalLockArt, kJournalThumbSize, kJournalThumbSize, [](int x, int y) -> uint16_t {
        if (x >= 4 && x < 10 && y >= 5 && y < 11) return kJournalArrowMark;  // a lit square: locked
        return Face(x, y, kJournalThumbSize, kJournalThumbSize, kJournalLockFace);
    });
    // Title plaque and rule.
    Add(gumps, kJournalPlaqueArt, 58, 20, [](int x, int y) -> uint16_t {
        if (PatternTextPixel("LOG", 20, 6, 1, x, y)) return kJournalRim;
        return Face(x, y, 58, 20, kJournalPlaqueFace);
    });
    Add(gumps, kJournalRuleArt, kJournalRuleWidth, 3, [](int, int y) -> uint16_t {
        return y == 1 ? kJournalRuleColour : kJournalRim;
    });
    // Minimise (a bar), the grip (diagonal ridges) and its pressed face.
    Add(gumps, kJournalMinimizeArt, kJournalButtonWidth, kJournalButtonHeight, [](int x, int y) -> uint16_t {
        if (y >= 12 && y < 15 && x >= 6 && x < kJournalButtonWidth - 6) return kJournalArrowMark;
        return Face(x, y, kJournalButtonWidth, kJournalButtonHeight, kJournalButtonFace);
    });
    for (int face = 0; face < 2; ++face) {
        Add(gumps, kJournalMinimizeArt + 1 + face, kJournalButtonWidth, kJournalButtonHeight, [face](int x, int y) {
            if (x > 3 && y > 3 && (x + y) % 5 == 0 && x < kJournalButtonWidth - 2 && y < kJournalButtonHeight - 2)
                return kJournalArrowMark;
            return Face(x, y, kJournalButtonWidth, kJournalButtonHeight, kJournalGripFaces[face]);
        });
    }
    // The minimised journal: a closed book with a "J" on its cover and the page edges on the right.
    Add(gumps, kJournalMinimizedArt, kJournalMinimizedWidth, kJournalMinimizedHeight, [](int x, int y) -> uint16_t {
        if (x >= kJournalMinimizedWidth - 8 && x < kJournalMinimizedWidth - 2 && y >= 3 &&
            y < kJournalMinimizedHeight - 3)
            return y % 3 == 0 ? kJournalRim : kJournalPages;
        if (PatternTextPixel("J", 20, 12, 3, x, y)) return kJournalPages;
        return Face(x, y, kJournalMinimizedWidth, kJournalMinimizedHeight, kJournalCover);
    });
}

}  // namespace SampleData
