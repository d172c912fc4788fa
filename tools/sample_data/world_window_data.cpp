// The sample install's tooltip and splitter art, drawn by code.
#include "world_window_data.h"

#include <functional>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "front_end_data.h"
#include "support/index_file_writer.h"
#include "support/interface_writers.h"

using TestSupport::KzpEntry;

namespace SampleData {

namespace {

// Rim of the thumb and OK faces only; the splitter's panel and its caption use kSplitterRim.
constexpr uint16_t kRim = WorldWindowRgb(2, 2, 3);
/// The splitter's track: a groove under the thumb's row, from the thumb's start to the track's end.
constexpr int kTrackLeft = 28;
// Right and bottom are exclusive, so the groove covers columns 28 to 135 and rows 21 to 24, 108 x
// 4 pixels.
constexpr int kTrackRight = 136;
constexpr int kTrackTop = 21;
constexpr int kTrackBottom = 25;

// Appends one gump record, named from the gump-art row and the art number. It does not look for an
// entry of the same name, so each art number should be added once.
void Add(std::vector<KzpEntry>& gumps, int32_t art, int width, int height,
         const std::function<uint16_t(int, int)>& pixelAt) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, art, name);
    gumps.push_back({name, TestSupport::BuildGumpArt(width, height, pixelAt)});
}

/// A face with a rim, cut corners and its word (if any) centred.
void AddFace(std::vector<KzpEntry>& gumps, int32_t art, int width, int height, uint16_t fill, const std::string& word) {
    const int left = LabelLeft(word, width);
    // Letters are 7 rows high: the 20-pixel OK button gives top 6, so its word fills rows 6 to 12.
    const int top = (height - 7) / 2;
    Add(gumps, art, width, height, [=](int x, int y) -> uint16_t {
        // Must come before the rim test, which would otherwise paint the outer pixels of each 2 x
        // 2 corner block; 0 leaves them transparent.
        if ((x < 2 || x >= width - 2) && (y < 2 || y >= height - 2)) return 0;
        if (PatternTextPixel(word, left, top, 1, x, y)) return kLabelColour;
        if (x == 0 || y == 0 || x == width - 1 || y == height - 1) return kRim;
        return fill;
    });
}

}  // namespace

void AddWorldWindowGumpArt(std::vector<KzpEntry>& gumps) {
    Add(gumps, kToolTipBackgroundArt, kToolTipBackgroundSize, kToolTipBackgroundSize,
        [](int, int) { return kToolTipBackgroundFill; });
    Add(gumps, kSplitterArt, kSplitterWidth, kSplitterHeight, [](int x, int y) -> uint16_t {
        // The caption is tested first so that its letters lie over the fill; they take rows 5 to
        // 11, clear of the groove at row 21.
        if (PatternTextPixel(kSplitterCaption, kSplitterCaptionLeft, kSplitterCaptionTop, 1, x, y))
            return kSplitterRim;
        // This rim is two pixels wide, where AddFace draws one.
        if (x < 2 || y < 2 || x >= kSplitterWidth - 2 || y >= kSplitterHeight - 2) return kSplitterRim;
        if (x >= kTrackLeft && x < kTrackRight && y >= kTrackTop && y < kTrackBottom) return kSplitterTrack;
        return kSplitterFill;
    });
    AddFace(gumps, kSplitterThumbArt, kSplitterThumbSize, kSplitterThumbSize, kSplitterThumbFills[0], "");
    AddFace(gumps, kSplitterThumbArt + 1, kSplitterThumbSize, kSplitterThumbSize, kSplitterThumbFills[1], "");
    AddFace(gumps, kSplitterOkArt, kSplitterOkWidth, kSplitterOkHeight, kSplitterOkFills[0], kSplitterOkWord);
    AddFace(gumps, kSplitterOkArt + 1, kSplitterOkWidth, kSplitterOkHeight, kSplitterOkFills[1], kSplitterOkWord);
}

}  // namespace SampleData
