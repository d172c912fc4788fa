// The sample install's front-end data, drawn by code: titled pictures and labelled buttons.
#include "front_end_data.h"

#include <cstdio>
#include <functional>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "creation_data.h"
#include "glyph_pattern.h"
#include "support/index_file_writer.h"
#include "support/interface_writers.h"

namespace fs = std::filesystem;
using TestSupport::KzpEntry;

namespace SampleData {

namespace {

constexpr uint16_t kRim = FrontRgb(2, 2, 3);
constexpr uint16_t kFieldPanelEdge = FrontRgb(20, 18, 12);
// Light, so that the name fields' hues read on it (the outlined font 5 keeps the light hues apart from it).
constexpr uint16_t kFieldPanelFill = FrontRgb(27, 25, 19);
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

/// A rectangle with a one-pixel rim, filled, with a text at (left, top) in white.
std::function<uint16_t(int, int)> TitledBox(int width, int height, uint16_t fill, const std::string& title, int left,
                                             int top, int scale) {
    return [=](int x, int y) -> uint16_t {
        if (PatternTextPixel(title, left, top, scale, x, y)) return kLabelColour;
        if (x == 0 || y == 0 || x == width - 1 || y == height - 1) return kRim;
        return fill;
    };
}

/// The button faces: cut corners (transparent), a rim, the state's fill and the label centred.
void AddButton(std::vector<KzpEntry>& gumps, int32_t art, int width, int height, uint16_t fill,
               const std::string& label) {
    const int left = LabelLeft(label, width);
    const int top = (height - 7) / 2;
    Add(gumps, art, width, height, [=](int x, int y) -> uint16_t {
        const bool corner = (x < 2 || x >= width - 2) && (y < 2 || y >= height - 2);
        if (corner) return 0;
        if (PatternTextPixel(label, left, top, 1, x, y)) return kLabelColour;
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

/// The account window's picture: transparent but for a panel behind the fields and the login button, which
/// names the two fields above them.
uint16_t LoginPicturePixel(int32_t art, int x, int y) {
    if (PatternTextPixel("Account name", 216, 270, 1, x, y) || PatternTextPixel("Password", 216, 321, 1, x, y))
        return kLabelColour;
    const bool panel = x >= 184 && x < 456 && y >= 250 && y < 410;
    if (!panel) return 0;
    if (x == 184 || y == 250 || x == 455 || y == 409) return kRim;
    return art == kLoginPictureJapaneseArt ? FrontRgb(8, 12, 16) : kLoginPanelFill;
}

uint16_t MenuTilePixel(int x, int y) { return ((x / 8 + y / 8) % 2 == 0) ? kMenuTileA : kMenuTileB; }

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

int LabelLeft(const std::string& label, int width) { return (width - static_cast<int>(label.size()) * 6 + 1) / 2; }

const std::vector<FrontEndButtonArt>& FrontEndButtonArts() {
    static const std::vector<FrontEndButtonArt> arts = {
        {1485, 1484, 1483, 76, 28, "Log in"},    {1479, 1478, 1477, 96, 34, "Home page"},
        {1482, 1481, 1480, 80, 34, "Quit"},      {1476, 1475, 1474, 110, 34, "Account"},
        {1491, 1490, 1489, 96, 34, "Support"},   {1494, 1493, 1492, 96, 34, "Intro"},
        {1488, 1487, 1486, 96, 34, "Credits"},
    };
    return arts;
}

void AddFrontEndGumpArt(std::vector<KzpEntry>& gumps) {
    // The main menu: the ground tile, the picture at its corner and the strip over it.
    Add(gumps, kMenuTileArt, 32, 32, MenuTilePixel);
    // The title sits right of the account page's button, which the window puts over the picture's corner,
    // and above the shard window's column headings.
    Add(gumps, kMenuPictureArt, 300, 110, TitledBox(300, 110, kMenuPictureFill, kProductTitle, 128, 32, 2));
    Add(gumps, kMenuStripArt, 640, 12, [](int, int y) -> uint16_t { return y == 5 || y == 6 ? kStripColour : 0; });
    // The account window's picture, in both languages.
    for (int32_t art : {kLoginPictureArt, kLoginPictureJapaneseArt})
        Add(gumps, art, 640, 480, [art](int x, int y) { return LoginPicturePixel(art, x, y); });
    // Its buttons: each state its own fill, each with what it does.
    for (const FrontEndButtonArt& button : FrontEndButtonArts()) {
        AddButton(gumps, button.up, button.width, button.height, kButtonStateFills[0], button.label);
        AddButton(gumps, button.down, button.width, button.height, kButtonStateFills[1], button.label);
        AddButton(gumps, button.hover, button.width, button.height, kButtonStateFills[2], button.label);
    }
    Add(gumps, kRatingArt, 60, 60, TitledBox(60, 60, FrontRgb(16, 4, 4), "Rating", LabelLeft("Rating", 60), 26, 1));
    // The name field's panel.
    AddFrameFamily(gumps, kNameFieldPanelArt, 3, 12, kFieldPanelEdge, kFieldPanelFill);
    // The yes/no box and its buttons (the OK box's one button is the yes button's art).
    Add(gumps, kYesNoArt, kYesNoWidth, kYesNoHeight, [](int x, int y) -> uint16_t {
        if (x < 2 || y < 2 || x >= kYesNoWidth - 2 || y >= kYesNoHeight - 2) return kBoxEdge;
        return kBoxFill;
    });
    for (int i = 0; i < 3; ++i) {
        AddButton(gumps, 2071 + i, 40, 20, kButtonStateFills[i], "No");
        AddButton(gumps, 2074 + i, 40, 20, kButtonStateFills[i], "OK");
    }
    // The OK box's outer frame.
    AddFrameFamily(gumps, kOkFrameArt, 10, 10, FrontRgb(12, 14, 20), kOkFrameFill);
    // The credits screen's background: dark, so that the rolling lines read on it.
    Add(gumps, kCreditsBackgroundArt, 640, 480, [](int x, int y) -> uint16_t {
        if (PatternTextPixel("Credits", 8, 8, 2, x, y)) return kLabelColour;
        if (x == 2 || y == 2 || x == 637 || y == 477) return kStripColour;
        return kCreditsBackgroundFill;
    });
}

std::string SampleCreditsFile() {
    // Directive lines begin with "!"; each text line takes the colour and font named just before it, or
    // the defaults.
    static const char* const kLines[] = {
        "! defaultcolor #d8d8d8 defaultfont 1",
        "! song 1 song 2",
        "! color #ffd040 font 3",
        "Veloria Online",
        "",
        "! color #80c0ff",
        "The sample credits",
        "! font 0",
        "(press a key or a mouse button to end them)",
        "",
        "! color #ffd040",
        "Programming",
        "The client's engineers",
        "The test shard's engineers",
        "",
        "! color #ffd040",
        "Art",
        "Every picture drawn by the sample writer",
        "Labelled buttons and titled panels",
        "",
        "! color #ffd040",
        "Music",
        "Song 1, then song 2, then song 1 again",
        "Every tune written by the sample writer",
        "",
        "",
        "! color #ffd040",
        "Fonts",
        "! font 0",
        "Font 0: the small one",
        "Font 1: the default of this roll",
        "! font 3",
        "Font 3: the title's",
        "",
        "! color #80ff80",
        "Thank you for playing",
        "",
        "",
        "! color #ffd040 font 3",
        "The end",
    };
    std::string text;
    for (const char* line : kLines) {
        text += line;
        text += "\r\n";
    }
    return text;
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
    AddCreationTooltips(table.texts);
    return table;
}

bool WriteFrontEndData(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder / "language", ec);
    bool ok = TestSupport::WriteBytesToFile(folder / "language" / "tooltips.enu",
                                            TestSupport::StringTableFile(TooltipsTable()));
    ok = TestSupport::WriteBytesToFile(folder / "verinfo", kSampleVerInfo) && ok;
    ok = TestSupport::WriteBytesToFile(folder / "credits.dat", SampleCreditsFile()) && ok;
    if (!ok) std::fprintf(stderr, "sample_data_writer: cannot write the front end's data\n");
    return ok;
}

}  // namespace SampleData
