// The sample install's front-end data, drawn by code: each picture carries its own art number.
#include "front_end_data.h"

#include <cstdio>
#include <functional>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "glyph_pattern.h"
#include "support/index_file_writer.h"
#include "support/interface_writers.h"

namespace fs = std::filesystem;
using TestSupport::KzpEntry;

namespace SampleData {

namespace {

constexpr uint16_t kRim = FrontRgb(2, 2, 3);
constexpr uint16_t kFieldPanelEdge = FrontRgb(20, 18, 12);
constexpr uint16_t kFieldPanelFill = FrontRgb(3, 3, 4);
constexpr uint16_t kBoxFill = FrontRgb(22, 20, 15);
constexpr uint16_t kBoxEdge = FrontRgb(9, 7, 4);
constexpr uint16_t kOkFrameFill = FrontRgb(8, 10, 16);
constexpr uint16_t kStripColour = FrontRgb(24, 18, 4);

std::string Name(int32_t record) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, record, name);
    return name;
}

void Add(std::vector<KzpEntry>& gumps, int32_t art, int width, int height,
         const std::function<uint16_t(int, int)>& pixelAt) {
    gumps.push_back({Name(art), TestSupport::BuildGumpArt(width, height, pixelAt)});
}

/// A rectangle with a one-pixel rim, filled, with its number at (left, top) in white.
std::function<uint16_t(int, int)> NumberedBox(int width, int height, uint16_t fill, int32_t art, int left, int top,
                                               int scale) {
    const std::string number = std::to_string(art);
    return [=](int x, int y) -> uint16_t {
        if (PatternTextPixel(number, left, top, scale, x, y)) return kArtNumberColour;
        if (x == 0 || y == 0 || x == width - 1 || y == height - 1) return kRim;
        return fill;
    };
}

/// The button faces: cut corners (transparent), a rim, the state's fill and the art's number centred.
void AddButton(std::vector<KzpEntry>& gumps, int32_t art, int width, int height, uint16_t fill) {
    const std::string number = std::to_string(art);
    const int left = (width - static_cast<int>(number.size()) * 6 + 1) / 2;
    const int top = (height - 7) / 2;
    Add(gumps, art, width, height, [=](int x, int y) -> uint16_t {
        const bool corner = (x < 2 || x >= width - 2) && (y < 2 || y >= height - 2);
        if (corner) return 0;
        if (PatternTextPixel(number, left, top, 1, x, y)) return kArtNumberColour;
        if (x == 0 || y == 0 || x == width - 1 || y == height - 1) return kRim;
        return fill;
    });
}

/// A nine-piece frame family: corners and edges in the edge colour, the centre filled.
void AddFrameFamily(std::vector<KzpEntry>& gumps, int32_t base, int piece, int centre, uint16_t edge, uint16_t fill) {
    for (int i = 0; i < 9; ++i) {
        const int w = i % 3 == 1 ? centre : piece;
        const int h = i / 3 == 1 ? centre : piece;
        const bool middle = i == 4;
        Add(gumps, base + i, w, h, [=](int x, int y) -> uint16_t {
            if (middle) return fill;
            const bool outer = (i / 3 == 0 && y == 0) || (i / 3 == 2 && y == h - 1) || (i % 3 == 0 && x == 0) ||
                               (i % 3 == 2 && x == w - 1);
            return outer ? kRim : edge;
        });
    }
}

/// The account window's picture: transparent but for a panel behind the fields and the login button.
uint16_t LoginPicturePixel(int32_t art, int x, int y) {
    if (PatternTextPixel(std::to_string(art), 192, 258, 2, x, y)) return kArtNumberColour;
    const bool panel = x >= 184 && x < 456 && y >= 250 && y < 410;
    if (!panel) return 0;
    if (x == 184 || y == 250 || x == 455 || y == 409) return kRim;
    return art == kLoginPictureJapaneseArt ? FrontRgb(8, 12, 16) : kLoginPanelFill;
}

uint16_t MenuTilePixel(int x, int y) {
    if (PatternTextPixel(std::to_string(kMenuTileArt), 3, 12, 1, x, y)) return FrontRgb(9, 11, 16);
    return ((x / 8 + y / 8) % 2 == 0) ? kMenuTileA : kMenuTileB;
}

}  // namespace

bool PatternTextPixel(const std::string& text, int left, int top, int scale, int x, int y) {
    if (scale <= 0 || x < left || y < top) return false;
    const int column = (x - left) / scale;
    const int row = (y - top) / scale;
    const size_t index = static_cast<size_t>(column / 6);
    if (row >= 7 || index >= text.size() || column % 6 == 5) return false;
    const int c = static_cast<unsigned char>(text[index]);
    if (c < 32 || c > 126) return false;
    return ((kGlyphPattern5x7[c - 32][column % 6] >> row) & 1) != 0;
}

const std::vector<FrontEndButtonArt>& FrontEndButtonArts() {
    static const std::vector<FrontEndButtonArt> arts = {
        {1485, 1484, 1483, 76, 28},  {1479, 1478, 1477, 96, 34}, {1482, 1481, 1480, 80, 34},
        {1476, 1475, 1474, 110, 34}, {1491, 1490, 1489, 96, 34}, {1494, 1493, 1492, 96, 34},
        {1488, 1487, 1486, 96, 34},
    };
    return arts;
}

void AddFrontEndGumpArt(std::vector<KzpEntry>& gumps) {
    // The main menu: the ground tile, the picture at its corner and the strip over it.
    Add(gumps, kMenuTileArt, 32, 32, MenuTilePixel);
    Add(gumps, kMenuPictureArt, 300, 110, NumberedBox(300, 110, kMenuPictureFill, kMenuPictureArt, 150, 40, 3));
    const std::string strip = std::to_string(kMenuStripArt);
    Add(gumps, kMenuStripArt, 640, 12, [strip](int x, int y) -> uint16_t {
        if (PatternTextPixel(strip, 600, 2, 1, x, y)) return kArtNumberColour;
        return y == 5 || y == 6 ? kStripColour : 0;
    });
    // The account window's picture, in both languages.
    for (int32_t art : {kLoginPictureArt, kLoginPictureJapaneseArt})
        Add(gumps, art, 640, 480, [art](int x, int y) { return LoginPicturePixel(art, x, y); });
    // Its buttons: each state its own fill and number.
    for (const FrontEndButtonArt& button : FrontEndButtonArts()) {
        AddButton(gumps, button.up, button.width, button.height, kButtonStateFills[0]);
        AddButton(gumps, button.down, button.width, button.height, kButtonStateFills[1]);
        AddButton(gumps, button.hover, button.width, button.height, kButtonStateFills[2]);
    }
    Add(gumps, kRatingArt, 60, 60, NumberedBox(60, 60, FrontRgb(16, 4, 4), kRatingArt, 6, 26, 1));
    // The name field's panel (too small to carry numbers).
    AddFrameFamily(gumps, kNameFieldPanelArt, 3, 12, kFieldPanelEdge, kFieldPanelFill);
    // The yes/no box and its buttons.
    Add(gumps, kYesNoArt, kYesNoWidth, kYesNoHeight, [](int x, int y) -> uint16_t {
        if (PatternTextPixel(std::to_string(kYesNoArt), 4, 4, 1, x, y)) return kBoxEdge;
        if (x < 2 || y < 2 || x >= kYesNoWidth - 2 || y >= kYesNoHeight - 2) return kBoxEdge;
        return kBoxFill;
    });
    for (int i = 0; i < 3; ++i) {
        AddButton(gumps, 2071 + i, 40, 20, kButtonStateFills[i]);
        AddButton(gumps, 2074 + i, 40, 20, kButtonStateFills[i]);
    }
    // The OK box's outer frame.
    AddFrameFamily(gumps, kOkFrameArt, 10, 10, FrontRgb(12, 14, 20), kOkFrameFill);
}

std::vector<TestSupport::ClilocRecord> FrontEndTexts() {
    return {
        {3000034, "Someone is already using this account."},
        {3000035, "Your account has been blocked."},
        {3000036, "Your account credentials are invalid."},
        {3000037, "Communication problem. Please try again."},
        {1062849, "Your account has been suspended for a while."},
        {1043327, "Saving your settings..."},
    };
}

TestSupport::StringTableContents TooltipsTable() {
    TestSupport::StringTableContents table;
    table.tableName = "tooltips";
    table.texts = {u"Visit the home page",   u"Manage your account", u"Get support",    u"(unused)",
                   u"(unused)",              u"Watch the intro",     u"See the credits", u"(unused)",
                   u"Log in",                u"Your account name",   u"Your password",   u"Quit the game"};
    return table;
}

bool WriteFrontEndData(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder / "language", ec);
    bool ok = TestSupport::WriteBytesToFile(folder / "language" / "tooltips.enu",
                                            TestSupport::StringTableFile(TooltipsTable()));
    ok = TestSupport::WriteBytesToFile(folder / "verinfo", kSampleVerInfo) && ok;
    if (!ok) std::fprintf(stderr, "sample_data_writer: cannot write the front end's data\n");
    return ok;
}

}  // namespace SampleData
