// The sample install's paperdoll, target marker and pointer arrow art, drawn by code.
#include "paperdoll_data.h"

#include <cmath>
#include <cstdlib>

#include "assets/legacy/data_file_table.h"
#include "paperdoll_button_data.h"
#include "support/interface_writers.h"

namespace SampleData {

namespace {

void Add(std::vector<TestSupport::KzpEntry>& gumps, int art, int w, int h,
         const std::function<uint16_t(int, int)>& pixel) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, art, name);
    gumps.push_back({name, TestSupport::BuildGumpArt(w, h, pixel)});
}

/// A framed box in one colour with a light rim.
void Box(std::vector<TestSupport::KzpEntry>& gumps, int art, int w, int h, uint16_t fill, uint16_t rim) {
    Add(gumps, art, w, h, [=](int x, int y) {
        return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? rim : fill;
    });
}

uint16_t Grey(int level) { return PaperdollRgb(level, level, level); }

}  // namespace

void AddPaperdollGumpArt(std::vector<TestSupport::KzpEntry>& gumps) {
    // Backgrounds, the profile scroll, the minimised paperdoll and the art-113 box.
    for (int art : {2000, 2001})
        Add(gumps, art, kPaperdollWidth, kPaperdollHeight, [](int x, int y) {
            const bool rim = x < 4 || y < 4 || x >= kPaperdollWidth - 4 || y >= kPaperdollHeight - 4;
            return rim ? PaperdollRgb(12, 8, 4) : PaperdollRgb(27, 24, 18);
        });
    // Arts 10 (the player's) and 11 (another's) give the paperdoll's width, by which it opens at the screen's
    // right edge.
    for (int art : {10, 11})
        Add(gumps, art, kPaperdollWidth, kPaperdollHeight, [](int x, int y) {
            const bool rim = x < 4 || y < 4 || x >= kPaperdollWidth - 4 || y >= kPaperdollHeight - 4;
            return rim ? PaperdollRgb(12, 8, 4) : PaperdollRgb(27, 24, 18);
        });
    Box(gumps, 2002, 22, 20, PaperdollRgb(24, 20, 12), PaperdollRgb(10, 7, 3));
    Box(gumps, 2030, 40, 40, PaperdollRgb(27, 24, 18), PaperdollRgb(12, 8, 4));
    Box(gumps, 113, 32, 32, PaperdollRgb(20, 16, 8), PaperdollRgb(10, 7, 3));
    // The button column, each face with its word.
    AddPaperdollButtonArt(gumps);
    // The bodies: a head over a torso with arms and legs, in grey so a hue shows.
    for (int art : {12, 13})
        Add(gumps, art, kBodyWidth, kBodyHeight, [art](int x, int y) -> uint16_t {
            const int cx = kBodyWidth / 2;
            const int dx = std::abs(x - cx);
            if (y < 36) return (dx * dx + (y - 18) * (y - 18) <= 18 * 18) ? Grey(22) : 0;
            if (y < 130) return dx <= (art == 13 ? 30 : 34) ? Grey(20) : (y < 110 && dx <= 56 && dx >= 40 ? Grey(19) : 0);
            return (dx >= 4 && dx <= 26) ? Grey(18) : 0;
        });
    // The clothes the test shard's people wear, at the bodies' place and size: the shirt (animation 410), the
    // pants (414), the shoes (415), the hair (416) in grey so that a hue shows, and the backpack (417), which
    // the paperdoll draws 5 pixels further left than the rest.
    Add(gumps, 50410, kBodyWidth, kBodyHeight, [](int x, int y) -> uint16_t {
        const int dx = std::abs(x - kBodyWidth / 2);
        if (y >= 36 && y < 112 && dx <= 36) return (x + y) % 7 == 0 ? Grey(22) : Grey(26);
        return y >= 38 && y < 86 && dx >= 38 && dx <= 58 ? Grey(25) : 0;
    });
    Add(gumps, 50414, kBodyWidth, kBodyHeight, [](int x, int y) -> uint16_t {
        const int dx = std::abs(x - kBodyWidth / 2);
        return y >= 104 && y < 204 && dx <= 28 && (y < 130 || dx >= 2) ? Grey(14) : 0;
    });
    Add(gumps, 50415, kBodyWidth, kBodyHeight, [](int x, int y) -> uint16_t {
        const int dx = std::abs(x - kBodyWidth / 2);
        return y >= 204 && y < 240 && dx >= 2 && dx <= 30 ? PaperdollRgb(9, 5, 2) : 0;
    });
    Add(gumps, 50416, kBodyWidth, kBodyHeight, [](int x, int y) -> uint16_t {
        const int dx = x - kBodyWidth / 2;
        return y < 12 && dx * dx + (y - 18) * (y - 18) <= 20 * 20 ? Grey(20) : 0;
    });
    Add(gumps, 50417, kBodyWidth, kBodyHeight, [](int x, int y) -> uint16_t {
        if (x < 124 || x >= 158 || y < 56 || y >= 104) return 0;
        const bool rim = x == 124 || x == 157 || y == 56 || y == 103 || y == 70;
        return rim ? PaperdollRgb(10, 6, 2) : PaperdollRgb(18, 11, 5);
    });
    // The jewellery frame.
    Box(gumps, 9028, 21, 21, 0, PaperdollRgb(20, 16, 6));
    // The reticle: rings (large to small), notoriety overlays, frames and the small bar.
    const int ringSizes[3] = {110, 80, 56};
    for (int i = 0; i < 3; ++i) {
        const int w = ringSizes[i];
        const int h = w / 3;
        Add(gumps, 30061 + i, w, h, [w, h](int x, int y) -> uint16_t {
            const double nx = (x - w / 2.0) / (w / 2.0);
            const double ny = (y - h / 2.0) / (h / 2.0);
            const double r = nx * nx + ny * ny;
            return r <= 1.0 && r >= 0.6 ? Grey(24) : 0;
        });
        for (int base : {30058, 30075}) {
            const int art = base == 30058 ? 30058 + i : 30077 - i;
            Box(gumps, art, w, 12, 0, PaperdollRgb(24, 22, 8));
        }
    }
    for (int art = 30064; art <= 30070; ++art)
        Add(gumps, art, 56, 18, [art](int x, int y) -> uint16_t {
            return (x + y) % 9 == 0 ? PaperdollRgb(8 + art % 8 * 3, 10, 20 - art % 8 * 2) : 0;
        });
    Box(gumps, 30078, 62, 6, Grey(24), Grey(28));
    // The target health bar's background, track and bars are the status bars' arts (2052-2057).
    // The plates under mobiles.
    Box(gumps, 4200, 40, 10, Grey(22), Grey(28));
    Box(gumps, 4201, 34, 10, Grey(24), Grey(30));
    // The pointer arrows: a wedge pointing up, up-right, right, ... (screen directions by sector).
    const double angles[8] = {-90, -45, 0, 45, 90, 135, 180, -135};
    for (int d = 0; d < 8; ++d) {
        const double a = angles[d] * 3.14159265358979 / 180.0;
        Add(gumps, 4500 + d, kArrowSize, kArrowSize, [a](int x, int y) -> uint16_t {
            const double px = x - kArrowSize / 2.0 + 0.5;
            const double py = y - kArrowSize / 2.0 + 0.5;
            const double along = px * std::cos(a) + py * std::sin(a);
            const double across = -px * std::sin(a) + py * std::cos(a);
            return along > -12 && along < 14 && std::abs(across) < (14 - along) * 0.45 ? Grey(26) : 0;
        });
    }
}

}  // namespace SampleData
