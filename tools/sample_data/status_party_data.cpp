// Plain shapes for the status bars, the party manifest and the moving effects: enough to see each part and
// its state, not a copy of anyone's art.
#include "status_party_data.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "front_end_data.h"
#include "support/interface_writers.h"

namespace SampleData {

namespace {

constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

std::string Name(int row, int record) {
    char name[kPackedNameSize];
    BuildPackedRecordName(row, record, name);
    return name;
}

/// A framed box: a dark rim one pixel wide around a fill.
std::string Box(int w, int h, uint16_t fill, uint16_t rim) {
    return TestSupport::BuildGumpArt(w, h, [=](int x, int y) {
        return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? rim : fill;
    });
}

/// The status sheet: parchment in a rim, its heading and the captions of its fields.
std::string StatusSheet(uint16_t fill, uint16_t rim) {
    return TestSupport::BuildGumpArt(kStatusSheetWidth, kStatusSheetHeight, [=](int x, int y) -> uint16_t {
        if (x == 0 || y == 0 || x == kStatusSheetWidth - 1 || y == kStatusSheetHeight - 1) return rim;
        if (PatternTextPixel(kStatusSheetHeading, kStatusHeadingLeft, kStatusHeadingTop, 2, x, y))
            return kStatusCaptionColour;
        for (const StatusSheetCaption& caption : kStatusSheetCaptions)
            if (PatternTextPixel(caption.word, StatusCaptionLeft(caption), caption.top, 1, x, y))
                return kStatusCaptionColour;
        return fill;
    });
}

/// A framed box with a label centred in it, in the rim's colour on a light face and in white on a dark one.
std::string LabelledBox(int w, int h, uint16_t fill, uint16_t rim, const std::string& label) {
    const int left = LabelLeft(label, w);
    const int top = (h - 7) / 2;
    const bool light = ((fill >> 10) & 31) + ((fill >> 5) & 31) + (fill & 31) > 45;
    const uint16_t ink = light ? rim : Rgb(31, 31, 31);
    return TestSupport::BuildGumpArt(w, h, [=](int x, int y) {
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return rim;
        return PatternTextPixel(label, left, top, 1, x, y) ? ink : fill;
    });
}

std::string Solid(int w, int h, uint16_t colour) {
    return TestSupport::BuildGumpArt(w, h, [=](int, int) { return colour; });
}

}  // namespace

void AddStatusPartyGumpArt(std::vector<TestSupport::KzpEntry>& gumps) {
    const uint16_t rim = Rgb(4, 3, 2);
    const uint16_t parchment = Rgb(27, 25, 19);
    const uint16_t stone = Rgb(17, 15, 12);
    // The status sheet, and the player's, war-mode and other mobiles' small bars.
    gumps.push_back({Name(kGumpArtRow, kStatusSheetArt), StatusSheet(parchment, rim)});
    gumps.push_back({Name(kGumpArtRow, 2051), Box(160, 52, stone, rim)});
    gumps.push_back({Name(kGumpArtRow, 2052), Box(160, 52, Rgb(20, 20, 20), rim)});
    gumps.push_back({Name(kGumpArtRow, 2055), Box(160, 52, Rgb(22, 8, 6), rim)});
    // The bars: empty (2053), blue (2054), poisoned green (2056), yellow (2057); the party's grey 40 and
    // white 41 take their hue when drawn.
    gumps.push_back({Name(kGumpArtRow, 2053), Box(109, 11, Rgb(8, 8, 8), rim)});
    gumps.push_back({Name(kGumpArtRow, 2054), Solid(109, 11, Rgb(6, 10, 28))});
    gumps.push_back({Name(kGumpArtRow, 2056), Solid(109, 11, Rgb(6, 26, 6))});
    gumps.push_back({Name(kGumpArtRow, 2057), Solid(109, 11, Rgb(28, 26, 4))});
    gumps.push_back({Name(kGumpArtRow, 40), Box(109, 11, Rgb(8, 8, 8), rim)});
    gumps.push_back({Name(kGumpArtRow, 41), Solid(109, 11, Rgb(28, 28, 28))});
    // The heal and cure buttons and their pressed face; the lock states up, down, locked.
    gumps.push_back({Name(kGumpArtRow, 2360), Box(12, 12, Rgb(6, 24, 6), rim)});
    gumps.push_back({Name(kGumpArtRow, 2361), Box(12, 12, Rgb(6, 12, 26), rim)});
    gumps.push_back({Name(kGumpArtRow, 2362), Box(12, 12, Rgb(28, 28, 28), rim)});
    gumps.push_back({Name(kGumpArtRow, 2435), Box(10, 10, Rgb(6, 24, 6), rim)});
    gumps.push_back({Name(kGumpArtRow, 2437), Box(10, 10, Rgb(26, 6, 6), rim)});
    gumps.push_back({Name(kGumpArtRow, 2092), Box(10, 10, Rgb(16, 16, 16), rim)});
    gumps.push_back({Name(kGumpArtRow, 30008), Box(16, 16, Rgb(24, 20, 6), rim)});
    // The manifest's row plate and buttons (each normal, hover, pressed). The mail windows use the same
    // four as Send, Delete, Reply and Address book, whose labels they carry.
    gumps.push_back({Name(kGumpArtRow, 1141), Box(270, 22, Rgb(24, 22, 16), rim)});
    const int buttons[][3] = {{4029, 4030, 4031}, {4017, 4018, 4019}, {4014, 4015, 4016}, {4008, 4009, 4010}};
    const uint16_t colours[] = {Rgb(6, 12, 26), Rgb(26, 6, 6), Rgb(20, 14, 6), Rgb(6, 22, 6)};
    const char* const labels[] = {"Send", "Del", "Re", "Book"};
    for (int b = 0; b < 4; ++b)
        for (int face = 0; face < 3; ++face)
            gumps.push_back({Name(kGumpArtRow, buttons[b][face]),
                             LabelledBox(30, 22, face == 1 ? Rgb(28, 28, 20) : colours[b], rim, labels[b])});
    gumps.push_back({Name(kGumpArtRow, 4002), Box(18, 18, parchment, rim)});
    // The party window's close button (247-249) is the options window's labelled "OK".
    // The party chat's resize grip: a corner triangle of diagonal ridges, pointing at the corner it drags.
    gumps.push_back({Name(kGumpArtRow, kPartyChatGripArt),
                     TestSupport::BuildGumpArt(kPartyChatGripSize, kPartyChatGripSize, [](int x, int y) -> uint16_t {
                         const int diagonal = x + y - (kPartyChatGripSize - 1);
                         if (diagonal < 0) return 0;
                         return diagonal % 3 == 0 ? Rgb(30, 30, 26) : Rgb(12, 12, 14);
                     })});
    // The lightning frames: a jagged bright line, each frame bent differently.
    for (int frame = 0; frame < 10; ++frame) {
        gumps.push_back({Name(kGumpArtRow, 20000 + frame), TestSupport::BuildGumpArt(24, 110, [frame](int x, int y) {
                             const int centre = 12 + ((y / (8 + frame)) % 2 == 0 ? 3 : -3);
                             return std::abs(x - centre) <= 1 ? Rgb(28, 30, 31) : uint16_t{0};
                         })});
    }
}

void AddMovingEffectItemArt(std::vector<TestSupport::KzpEntry>& art) {
    // The explosions: rings of fire.
    for (int graphic : {14001, 14027}) {
        art.push_back({Name(kArtRow, 0x4000 + graphic), TestSupport::BuildItemArt(40, 40, [](int x, int y) -> int {
                           const int d = (x - 20) * (x - 20) + (y - 20) * (y - 20);
                           return d < 100 ? Rgb(31, 28, 6) : d < 380 ? Rgb(31, 12, 2) : -1;
                       })});
    }
    // The bolt: a bright dart whose head moves along it frame by frame.
    for (int frame = 0; frame < kSampleBoltFrames; ++frame) {
        art.push_back({Name(kArtRow, 0x4000 + kSampleBoltFirst + frame), TestSupport::BuildItemArt(30, 10, [frame](int x, int y) -> int {
                           if (std::abs(y - 5) > 2) return -1;
                           return x >= 6 * frame && x < 6 * frame + 12 ? Rgb(31, 31, 20) : Rgb(10, 14, 31);
                       })});
    }
}

}  // namespace SampleData
