// The sample install's art and texts of the small fixed windows, drawn by code.
#include "small_windows_data.h"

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

// Near-black but not zero: colour 0 leaves a pixel transparent, so a rim of plain 0 would show as
// a gap around the art.
constexpr uint16_t kRim = SmallRgb(4, 3, 2);
constexpr uint16_t kLetters = SmallRgb(30, 29, 24);

// Appends without looking for an entry of the same number, so each art number must be passed only
// once.
void Add(std::vector<KzpEntry>& gumps, int32_t art, int width, int height,
         const std::function<uint16_t(int, int)>& pixelAt) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, art, name);
    gumps.push_back({name, TestSupport::BuildGumpArt(width, height, pixelAt)});
}

// The rim is one pixel wide and wins over the fill. Callers test their letters, pips or arrows
// first and fall back to this, so those marks are drawn on top of the face.
uint16_t Face(int x, int y, int w, int h, uint16_t fill) {
    if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return kRim;
    return fill;
}

/// A face with a centred label; the pressed face is darker, the hover face lighter.
void AddLabelled(std::vector<KzpEntry>& gumps, int32_t firstArt, const std::string& label, int w, int h,
                 uint16_t fill) {
    // The shift halves all three 5-bit channels at once, and the mask clears the bit each channel
    // would drop into the top of its lower neighbour: (20, 6, 6) becomes (10, 3, 3). The hover
    // face sets bits with OR, which cannot carry into the next channel as an addition could: (20,
    // 6, 6) becomes (22, 6, 6).
    const uint16_t faces[3] = {fill, static_cast<uint16_t>((fill >> 1) & 0x3DEF),
                               static_cast<uint16_t>(fill | SmallRgb(6, 6, 6))};
    // Takes three consecutive numbers from firstArt: normal, pressed, hover. Callers must
    // therefore space their first numbers at least three apart.
    for (int face = 0; face < 3; ++face) {
        Add(gumps, firstArt + face, w, h, [=](int x, int y) -> uint16_t {
            if (PatternTextPixel(label, LabelLeft(label, w), (h - 7) / 2, 1, x, y)) return kLetters;
            return Face(x, y, w, h, faces[face]);
        });
    }
}

/// A die face showing a value with its pips.
uint16_t DiePixel(int value, int x, int y) {
    // Indexed by the value itself, hence the empty row 0; value must stay within 0 to 6. Shorter
    // rows are padded with (0, 0) pairs.
    static const int kPips[7][6][2] = {
        {},
        {{10, 10}},
        {{5, 5}, {15, 15}},
        {{5, 5}, {10, 10}, {15, 15}},
        {{5, 5}, {15, 5}, {5, 15}, {15, 15}},
        {{5, 5}, {15, 5}, {10, 10}, {5, 15}, {15, 15}},
        {{5, 5}, {15, 5}, {5, 10}, {15, 10}, {5, 15}, {15, 15}},
    };
    // Stopping at value keeps the padding pairs from being drawn as pips in the corner. Each pip
    // is 3 x 3: a centre of 5 covers 4 to 6, clear of the rim.
    for (int i = 0; i < value; ++i)
        if (std::abs(x - kPips[value][i][0]) <= 1 && std::abs(y - kPips[value][i][1]) <= 1) return kDiePip;
    return Face(x, y, kDieSize, kDieSize, kDieFace);
}

void AddTipsArt(std::vector<KzpEntry>& gumps) {
    Add(gumps, kTipHeadingArt, 40, 16, [](int x, int y) -> uint16_t {
        if (PatternTextPixel("TIP", LabelLeft("TIP", 40), 4, 1, x, y)) return kRim;
        return Face(x, y, 40, 16, kHeadingFace);
    });
    Add(gumps, kNoticeHeadingArt, 70, 16, [](int x, int y) -> uint16_t {
        if (PatternTextPixel("NOTICE", LabelLeft("NOTICE", 70), 4, 1, x, y)) return kRim;
        return Face(x, y, 70, 16, kHeadingFace);
    });
    for (int next = 0; next < 2; ++next) {
        Add(gumps, 2508 + next, 20, 18, [next](int x, int y) -> uint16_t {
            // An arrow pointing left (previous) or right (next): widest at its back.
            const int reach = next != 0 ? 14 - x : x - 5;
            // reach counts columns from the tip, and half of it is the arrow's extent above and
            // below row 9. The left arrow runs from its tip at x 5 to x 14, where reach 9 gives
            // rows 5 to 13. The test for negative reach matters because -1 / 2 truncates to 0 and
            // would add a pixel beyond the tip.
            if (reach >= 0 && reach < 10 && std::abs(y - 9) <= reach / 2) return kLetters;
            return Face(x, y, 20, 18, kTipArrowFace);
        });
    }
    for (int checked = 0; checked < 2; ++checked) {
        Add(gumps, 2510 + checked, 14, 14, [checked](int x, int y) -> uint16_t {
            // Both diagonals of the 14-pixel square, cut to columns 3 to 10, so the mark is a
            // cross that stays off the rim.
            if (checked != 0 && (x == y || x == 13 - y) && x > 2 && x < 11) return kCheckMark;
            return Face(x, y, 14, 14, kCheckFace);
        });
    }
    const struct {
        int art;
        const char* letter;
        uint16_t cover;
    } pictures[] = {{2507, "T", kTipMinimizedCover}, {2515, "N", kNoticeMinimizedCover}};
    for (const auto& picture : pictures) {
        Add(gumps, picture.art, 60, 44, [picture](int x, int y) -> uint16_t {
            if (PatternTextPixel(picture.letter, 20, 12, 3, x, y)) return kLetters;
            return Face(x, y, 60, 44, picture.cover);
        });
    }
}

void AddEscalationArt(std::vector<KzpEntry>& gumps) {
    Add(gumps, 92, 8, 6, [](int x, int y) { return Face(x, y, 8, 6, kHeadingFace); });
    // Rim on the top and bottom rows only, so copies laid side by side join without upright lines
    // between them.
    Add(gumps, 93, 16, 6, [](int, int y) { return y == 0 || y == 5 ? kRim : kHeadingFace; });
    Add(gumps, 94, 8, 6, [](int x, int y) { return Face(x, y, 8, 6, kHeadingFace); });
}

/// The profile's lower separator, whose middle runs 9 pixels below the top of its two ends (95 and 97, 10 x 22
/// diamonds; 96, a 16 x 4 rule), and its minimised picture 2516 (a scroll with "P", 60 x 44).
void AddProfileArt(std::vector<KzpEntry>& gumps) {
    for (int art : {95, 97}) {
        Add(gumps, art, 10, 22, [](int x, int y) -> uint16_t {
            // Doubled coordinates put the centre between pixels, at (4.5, 10.5), which keeps the
            // shape symmetrical in an even size. The diamond is wider than its 10 columns, so its
            // sides are cut flat: at x 0 it fills rows 5 to 16, and rows 7 to 14 there have no
            // rim.
            const int reach = std::abs(x * 2 - 9) + std::abs(y * 2 - 21);
            if (reach > 20) return 0;
            return reach > 16 ? kRim : kHeadingFace;
        });
    }
    Add(gumps, 96, 16, 4, [](int, int y) { return y == 0 || y == 3 ? kRim : kHeadingFace; });
    Add(gumps, 2516, 60, 44, [](int x, int y) -> uint16_t {
        if (PatternTextPixel("P", 22, 12, 3, x, y)) return kRim;
        return Face(x, y, 60, 44, kHeadingFace);
    });
}

void AddFightingArt(std::vector<KzpEntry>& gumps) {
    // The window: a panel with the two slider tracks and captions for the modes (the thumb is the amount
    // splitter's, 2117 and 2118).
    Add(gumps, kFightingArt, kFightingWidth, kFightingHeight, [](int x, int y) -> uint16_t {
        if (x < 2 || y < 2 || x >= kFightingWidth - 2 || y >= kFightingHeight - 2) return kRim;
        // Two tracks, each 105 pixels wide and 6 high, painted into the background itself.
        if (x >= 92 && x < 197 && ((y >= 111 && y < 117) || (y >= 154 && y < 160))) return kFightingTrack;
        if (PatternTextPixel("FIGHTING STYLE", 70, 20, 1, x, y)) return kRim;
        if (PatternTextPixel("PLAIN", 80, 88, 1, x, y) || PatternTextPixel("SLIDERS", 140, 88, 1, x, y)) return kRim;
        return kFightingPanel;
    });
    Add(gumps, 2131, 60, 44, [](int x, int y) -> uint16_t {
        if (PatternTextPixel("F", 20, 12, 3, x, y)) return kLetters;
        return Face(x, y, 60, 44, kFightingPanel);
    });
    // The mode buttons: off, on, hover (sliders 2111-2113, plain 2114-2116), 20 x 20.
    for (int first : {2111, 2114}) {
        for (int face = 0; face < 3; ++face) {
            // Face 1 here means switched on, whereas in AddLabelled it is the pressed face.
            const uint16_t fill = face == 1 ? kModeOn : face == 2 ? SmallRgb(16, 16, 16) : kModeOff;
            Add(gumps, first + face, 20, 20, [fill](int x, int y) { return Face(x, y, 20, 20, fill); });
        }
    }
    // The four labelled buttons take 2119 to 2130 without a gap, three numbers each, so a further
    // face would run into the next button's art.
    AddLabelled(gumps, 2119, "CLOSE", 56, 22, kCancelFace);
    AddLabelled(gumps, 2122, "APPLY", 56, 22, kSendFace);
    AddLabelled(gumps, 2125, "PLAIN", 56, 22, kTipArrowFace);
    AddLabelled(gumps, 2128, "OK", 56, 22, kSendFace);
}

void AddDiceArt(std::vector<KzpEntry>& gumps) {
    // Value 1 lands on kFirstDieArt itself and value 6 five numbers later.
    for (int value = 1; value <= 6; ++value)
        Add(gumps, kFirstDieArt + value - 1, kDieSize, kDieSize, [value](int x, int y) { return DiePixel(value, x, y); });
}

}  // namespace

// The records are not in numerical order, and the two long agreement texts carry markup tags
// within the string.
std::vector<TestSupport::ClilocRecord> SmallWindowTexts() {
    return {
        {1158467, "By ticking the box you accept the agreement above."},
        {1158468, "By ticking the box you accept the agreement above and confirm that you have read the "
                  "additional terms for your country."},
        {1158469, "<B>Player Agreement</B><BR><BR>This agreement sets out the terms on which you may play on the "
                  "shards of this world. Treat other players with respect and do not cheat.<BR><BR>"},
        {1158470, "<B>Additional terms</B><BR><BR>Where you live outside the listed countries, further terms about "
                  "disputes and liability apply to you as set out here.<BR><BR>"},
        {1158471, "Reserved."},
        {1158472, "Your account may be closed if you break these terms."},
        {1153390, "Accept"},
        {1060051, "Back"},
    };
}

// Adds to whatever the list already holds. The five groups use separate art numbers, so their
// order affects only the order of the entries, but a second call on the same list would add every
// entry again.
void AddSmallWindowGumpArt(std::vector<KzpEntry>& gumps) {
    AddTipsArt(gumps);
    AddEscalationArt(gumps);
    AddProfileArt(gumps);
    AddFightingArt(gumps);
    AddDiceArt(gumps);
}

}  // namespace SampleData
