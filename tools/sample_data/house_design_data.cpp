// The sample install's house design window: category files, pieces, gump art and texts.
#include "house_design_data.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "glyph_pattern.h"
#include "support/definition_writer.h"
#include "support/index_file_writer.h"
#include "support/interface_writers.h"

namespace SampleData {

namespace {

constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

std::string ArtName(int row, int record) {
    char name[kPackedNameSize];
    BuildPackedRecordName(row, record, name);
    return name;
}

// ---- Pieces ----

/// A block standing on a tile's edge, 44 x 80: the west face (or the north face, mirrored), shaded top,
/// courses of stone or planks; a window or an arch cut into it; a post or a low wall for the short kinds.
int WallPixel(int kind, bool timber, bool arch, int x, int y) {
    const bool north = kind % 2 == 1;
    const int fx = north ? 43 - x : x;
    if (kind == 3 || kind == 7) {
        // A corner post.
        if (std::abs(x - 22) > 5 || y < 10) return -1;
        return y < 14 ? Rgb(26, 26, 24) : (timber ? Rgb(16, 10, 5) : Rgb(17, 16, 14));
    }
    const int top = kind >= 6 ? 52 : 22;
    if (y < top - fx / 2 || y > 79 - fx / 2) return -1;
    if (y < top + 4 - fx / 2) return Rgb(26, 26, 24);
    const int v = y + fx / 2;
    if ((kind == 4 || kind == 5) && fx > 14 && fx < 30 && v > 44 && v < 60) return Rgb(6, 8, 14);  // a window
    if (arch && fx > 12 && fx < 32 && v > 54) return -1;  // a doorway
    if (kind == 2 && fx < 6) return Rgb(22, 21, 19);  // the corner's edge
    if (timber) return (v % 10 == 0) ? Rgb(10, 6, 3) : Rgb(20, 13, 6);
    return (v % 12 == 0 || (fx + (v / 12) * 7) % 16 == 0) ? Rgb(8, 8, 8) : Rgb(18, 17, 15);
}

bool InDiamond(int x, int y) { return std::abs(x - 21) + std::abs(y - 21) <= 22; }

int FloorPixel(int variant, int x, int y) {
    if (!InDiamond(x, y)) return -1;
    const int r = 10 + variant % 4 * 5, g = 8 + variant / 4 * 4, b = 6 + variant % 3 * 3;
    const bool seam = variant % 2 == 0 ? (x + y) % 8 == 0 : ((x - y + 64) % 8 == 0 || (x + y) % 8 == 0);
    return seam ? Rgb(r / 2, g / 2, b / 2) : Rgb(r, g, b);
}

/// A door slab of 44 x 80 on a west or north edge, with its handle on the side it opens from.
int DoorPixel(int variant, int x, int y) {
    const bool north = variant % 2 == 1;
    const int fx = north ? 43 - x : x;
    if (fx < 6 || fx > 38 || y < 24 - fx / 2 || y > 79 - fx / 2) return -1;
    const int v = y + fx / 2;
    const int handle = variant / 2 % 2 == 0 ? 32 : 12;
    if (std::abs(fx - handle) <= 1 && std::abs(v - 58) <= 1) return Rgb(30, 26, 8);
    if (fx == 6 || fx == 38 || v == 25 || v == 79) return Rgb(8, 5, 2);
    return (fx % 8 == 0) ? Rgb(13, 8, 3) : Rgb(22, 14, 6) + static_cast<uint16_t>(variant);
}

/// Steps rising toward one of four sides (or a plain block for the block piece), 44 x 64.
int StairPixel(int direction, int x, int y) {
    const int dx = std::abs(x - 21);
    if (dx + 2 * std::abs(y - 11) <= 22) return Rgb(24, 22, 18);
    if (y < 11 || 2 * (63 - y) < dx) return -1;
    if (direction < 0) return x <= 21 ? Rgb(18, 16, 12) : Rgb(12, 10, 8);
    // Tread lines slanting the way the stair climbs.
    const int along = direction % 2 == 0 ? y + x / 4 : y - x / 4 + 10;
    if (along % 8 == 0) return Rgb(8, 7, 6);
    return (direction < 2) == (x <= 21) ? Rgb(20, 17, 12) : Rgb(13, 11, 8);
}

/// Small furnishings, 44 x 44: a crate, a barrel, a table, a stool, a chest, a shelf, a pot, a lamp.
int MiscPixel(int kind, int x, int y) {
    switch (kind % 8) {
        case 0:  // a crate
            if (x < 10 || x > 34 || y < 14 || y > 40) return -1;
            return (x == 10 || x == 34 || y == 14 || y == 40 || x - 10 == y - 14) ? Rgb(10, 6, 2) : Rgb(22, 15, 7);
        case 1:  // a barrel
            if (std::abs(x - 22) > 10 - std::abs(y - 26) / 6 || y < 10 || y > 42) return -1;
            return (y == 16 || y == 36) ? Rgb(8, 8, 8) : Rgb(18, 11, 5);
        case 2:  // a table
            if (y >= 16 && y <= 20 && x >= 4 && x <= 40) return Rgb(20, 13, 6);
            return (y > 20 && y < 42 && (std::abs(x - 8) <= 1 || std::abs(x - 36) <= 1)) ? Rgb(12, 8, 3) : -1;
        case 3:  // a stool
            if (y >= 24 && y <= 27 && x >= 14 && x <= 30) return Rgb(20, 13, 6);
            return (y > 27 && y < 42 && (x == 16 || x == 28)) ? Rgb(12, 8, 3) : -1;
        case 4:  // a chest
            if (x < 8 || x > 36 || y < 20 || y > 40) return -1;
            return (y == 26 || std::abs(x - 22) <= 1) ? Rgb(28, 24, 6) : Rgb(16, 9, 4);
        case 5:  // a shelf
            if (x < 8 || x > 36 || y < 4 || y > 42) return -1;
            return (y % 10 == 4 || x == 8 || x == 36) ? Rgb(14, 9, 4) : -1;
        case 6:  // a pot
            if (std::abs(x - 22) + std::abs(y - 32) / 2 > 10 || y < 22) return -1;
            return Rgb(22, 10, 6);
        default:  // a lamp
            if (std::abs(x - 22) <= 1 && y > 14) return Rgb(8, 8, 8);
            return (std::abs(x - 22) <= 5 && y >= 6 && y <= 14) ? Rgb(31, 28, 12) : -1;
    }
}

/// A pad of rings that glows in one of sixteen colours.
int TeleporterPixel(int variant, int x, int y) {
    if (!InDiamond(x, y)) return -1;
    const int ring = (std::abs(x - 21) + std::abs(y - 21)) / 4;
    const int bright = ring % 2 == 0 ? 31 : 14;
    return Rgb(variant % 2 == 0 ? bright : 6, variant % 4 < 2 ? bright : 10, variant < 8 ? bright : 20);
}

/// A roof tile: a diamond raised on one side, shingle lines across, shaded by the way it slopes.
int RoofPixel(int variant, int x, int y) {
    if (!InDiamond(x, y)) return -1;
    const int slope = variant % 4;
    const int across = slope % 2 == 0 ? x + y : x - y + 44;
    if (across % 6 == 0) return Rgb(6, 6, 8);
    const int shade = 10 + (slope == 0 ? x : slope == 1 ? 43 - x : slope == 2 ? y : 43 - y) / 4;
    return Rgb(shade, shade / 2 + variant / 4, shade / 3);
}

// ---- Gump art ----

/// Draws a text of 5 x 7 glyphs centred in a w x h face: true where a glyph's pixel lies.
bool GlyphAt(const std::string& text, int w, int h, int x, int y) {
    const int textWidth = static_cast<int>(text.size()) * 6 - 1;
    const int left = (w - textWidth) / 2;
    const int top = (h - 7) / 2;
    const int gx = x - left;
    const int gy = y - top;
    if (gx < 0 || gy < 0 || gy >= 7 || gx >= textWidth) return false;
    const int index = gx / 6;
    const int column = gx % 6;
    if (column == 5) return false;
    const unsigned char c = static_cast<unsigned char>(text[static_cast<size_t>(index)]);
    if (c < 32 || c > 126) return false;
    return (kGlyphPattern5x7[c - 32][column] >> gy & 1) != 0;
}

/// A bordered face with a label: pressed faces are darker with the text in yellow.
std::string Face(int w, int h, uint16_t fill, const std::string& text, bool pressed) {
    return TestSupport::BuildGumpArt(w, h, [=](int x, int y) -> uint16_t {
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return pressed ? Rgb(31, 28, 10) : Rgb(4, 4, 4);
        if (GlyphAt(text, w, h, x, y)) return pressed ? Rgb(31, 30, 8) : Rgb(31, 31, 31);
        return pressed ? static_cast<uint16_t>(fill >> 1 & 0x3DEF) : fill;
    });
}

constexpr uint16_t kPanel = Rgb(9, 7, 5);
constexpr uint16_t kPanelEdge = Rgb(20, 16, 9);
constexpr uint16_t kButton = Rgb(6, 10, 16);
constexpr int kFrameHeight = 155;
constexpr int kFrameSideWidth = 121;

/// A frame end: a panel with a light edge; the three-storey end has a notch where the top storey's
/// buttons would be.
std::string FrameEnd(bool left, bool threeStoreys) {
    return TestSupport::BuildGumpArt(kFrameSideWidth, kFrameHeight, [=](int x, int y) -> uint16_t {
        const bool edge = y < 2 || y >= kFrameHeight - 2 || (left ? x < 2 : x >= kFrameSideWidth - 2);
        if (edge) return kPanelEdge;
        if (threeStoreys && !left && y >= 24 && y < 30 && x > 60) return kPanelEdge;
        return kPanel;
    });
}

/// The middle of the frame: bands above and below the band of cells, open between them.
std::string FrameMiddle() {
    return TestSupport::BuildGumpArt(8, kFrameHeight, [](int, int y) -> uint16_t {
        if (y < 2 || y >= kFrameHeight - 2) return kPanelEdge;
        return (y < 19 || y >= 139) ? kPanel : uint16_t{0};
    });
}

/// The group tab's plate, 44 x 31: its caption "LVL" along the top and under it a light window, where the roof
/// page draws the roof level (font 3 on the baseline 27 pixels below the plate's top, 22 or 25 from its left).
std::string LevelPlate() {
    constexpr int kW = 44;
    constexpr int kH = 31;
    return TestSupport::BuildGumpArt(kW, kH, [](int x, int y) -> uint16_t {
        if (x == 0 || y == 0 || x == kW - 1 || y == kH - 1) return Rgb(4, 4, 4);
        // The caption lies where the wall page's alternate toggle (at 11, 5 of the plate) covers it.
        if (y < 12) return GlyphAt("LVL", kW, 17, x, y) ? Rgb(31, 31, 31) : kPanelEdge;
        if (x >= 12 && x <= 31 && y >= 13 && y <= 28) return Rgb(27, 25, 19);
        return kPanelEdge;
    });
}

struct LabelledPair {
    int normal;
    int pressed;
    int w;
    int h;
    const char* text;
};

}  // namespace

void AddHouseDesignItemArt(std::vector<TestSupport::KzpEntry>& art) {
    const auto add = [&art](int graphic, int w, int h, std::function<int(int, int)> pixel) {
        art.push_back({ArtName(kArtRow, 0x4000 + graphic), TestSupport::BuildItemArt(w, h, pixel)});
    };
    for (int kind = 0; kind < 8; ++kind) {
        add(kDesignStoneWalls + kind, 44, 80, [kind](int x, int y) { return WallPixel(kind, false, false, x, y); });
        add(kDesignTimberWalls + kind, 44, 80, [kind](int x, int y) { return WallPixel(kind, true, false, x, y); });
    }
    for (int alternate = 0; alternate < 6; ++alternate) {
        add(kDesignStoneAlternates + alternate, 44, 80,
            [alternate](int x, int y) { return WallPixel(alternate % 2 + (alternate >= 4 ? 4 : 0), false, true, x, y); });
    }
    for (int variant = 0; variant < 16; ++variant) {
        add(kDesignFloors + variant, 44, 44, [variant](int x, int y) { return FloorPixel(variant, x, y); });
        add(kDesignTeleporters + variant, 44, 44, [variant](int x, int y) { return TeleporterPixel(variant, x, y); });
        add(kDesignRoofs + variant, 44, 44, [variant](int x, int y) { return RoofPixel(variant, x, y); });
    }
    for (int variant = 0; variant < 8; ++variant) {
        add(kDesignDoors + variant, 44, 80, [variant](int x, int y) { return DoorPixel(variant, x, y); });
        add(kDesignStairs + variant, 44, 64, [variant](int x, int y) { return StairPixel(variant % 4, x, y); });
        add(kDesignMisc + variant, 44, 44, [variant](int x, int y) { return MiscPixel(variant, x, y); });
    }
    add(kDesignStairBlock, 44, 64, [](int x, int y) { return StairPixel(-1, x, y); });
}

void AddHouseDesignGumpArt(std::vector<TestSupport::KzpEntry>& gumps) {
    const auto add = [&gumps](int number, std::string bytes) {
        gumps.push_back({ArtName(kGumpArtRow, number), std::move(bytes)});
    };
    add(22000, FrameEnd(true, false));
    add(22001, FrameMiddle());
    add(22002, FrameEnd(false, false));
    add(22009, FrameEnd(false, true));
    add(22003, Face(140, 18, kPanel, "", false));
    // The group tab's plate: on a wall group page the alternate toggle sits on it (its caption hidden under
    // the toggle), on a roof group page it names the roof level shown in its window.
    add(22004, LevelPlate());
    const LabelledPair pairs[] = {
        {22050, 22052, 36, 16, "BACK"}, {22053, 22055, 10, 30, "<"},     {22056, 22058, 10, 30, ">"},
        {22059, 22062, 30, 16, "ALT"},  {22100, 22102, 28, 26, "WALL"}, {22103, 22105, 28, 26, "DOOR"},
        {22106, 22108, 28, 26, "FLR"},  {22109, 22111, 28, 26, "STR"},  {22408, 22410, 28, 26, "ROOF"},
        {22115, 22117, 28, 26, "MISC"}, {22118, 22120, 28, 26, "ERAS"}, {22121, 22123, 28, 26, "PICK"},
        {22124, 22126, 28, 26, "MENU"}, {22153, 22155, 16, 16, "?"},    {22411, 22413, 20, 20, "-"},
        {22414, 22416, 20, 20, "+"},    {22250, 22252, 36, 22, "TOP"},  {22253, 22255, 36, 22, "TOP*"},
        {22256, 22258, 36, 22, "MID"},  {22259, 22261, 36, 22, "MID*"}, {22262, 22264, 36, 22, "1ST"},
        {22265, 22267, 36, 22, "1ST*"}, {22300, 22302, 40, 20, "ALL"},  {22303, 22305, 40, 20, "DIM"},
        {22306, 22308, 40, 20, "OFF"},  {22309, 22311, 40, 20, "ALL"},  {22312, 22314, 40, 20, "DIM"},
        {22315, 22317, 40, 20, "OFF"},  {22318, 22320, 40, 20, "ALL"},  {22324, 22326, 40, 20, "DIM"},
        {22321, 22323, 40, 20, "OFF"},
    };
    for (const LabelledPair& pair : pairs) {
        add(pair.normal, Face(pair.w, pair.h, kButton, pair.text, false));
        add(pair.pressed, Face(pair.w, pair.h, kButton, pair.text, true));
    }
    // The storey indicators: a dot per storey, lit in the pressed art.
    for (int number = 22221; number <= 22228; ++number) {
        const bool lit = number >= 22225;
        add(number, TestSupport::BuildGumpArt(12, 12, [lit](int x, int y) -> uint16_t {
                const int d = std::abs(x - 5) + std::abs(y - 5);
                if (d > 5) return 0;
                return lit ? Rgb(31, 28, 8) : Rgb(10, 10, 12);
            }));
    }
    // The doors' opening marks: an arrow each, the way the door swings.
    const char* const arrows = "<>^vv^<>";
    for (int mark = 0; mark < 8; ++mark) {
        add(22400 + mark, Face(12, 12, Rgb(20, 4, 4), std::string(1, arrows[mark]), false));
    }
}

void AddHouseDesignTiles(TestSupport::TileDataWriter& tiles) {
    for (int kind = 0; kind < 8; ++kind) {
        const uint8_t height = kind >= 6 ? 10 : 20;
        tiles.Static(kDesignStoneWalls + kind) = {0x10, 255, 0, 1, 0, 0, 0, height, "stone wall"};
        tiles.Static(kDesignTimberWalls + kind) = {0x10, 255, 0, 1, 0, 0, 0, height, "timber wall"};
    }
    for (int alternate = 0; alternate < 6; ++alternate) {
        tiles.Static(kDesignStoneAlternates + alternate) = {0x10, 255, 0, 1, 0, 0, 0, 20, "stone arch"};
    }
    for (int variant = 0; variant < 16; ++variant) {
        tiles.Static(kDesignFloors + variant) = {0x200, 255, 0, 1, 0, 0, 0, 0, "floor"};
        tiles.Static(kDesignTeleporters + variant) = {0x200, 255, 0, 1, 0, 0, 0, 0, "teleporter pad"};
        tiles.Static(kDesignRoofs + variant) = {0x10000000 | 0x200, 255, 0, 1, 0, 0, 0, 3, "roof"};
    }
    for (int variant = 0; variant < 8; ++variant) {
        tiles.Static(kDesignDoors + variant) = {0x20000000 | 0x40, 255, 0, 1, 0, 0, 0, 20, "door"};
        tiles.Static(kDesignStairs + variant) = {0x200 | 0x400, 255, 0, 1, 0, 0, 0, 5, "stairs"};
        tiles.Static(kDesignMisc + variant) = {0x4000, 10, 0, 1, 0, 0, 0, 5, "furnishing"};
    }
    tiles.Static(kDesignStairBlock) = {0x200, 255, 0, 1, 0, 0, 0, 5, "stair block"};
}

std::vector<TestSupport::ClilocRecord> HouseDesignTexts() {
    return {
        {1061016, "Walls"}, {1061017, "Doors"}, {1061018, "Floors"}, {1061019, "Stairs"},
        {1061021, "Miscellaneous"}, {1061022, "Erase"}, {1061023, "Eyedropper: pick a piece of the house"},
        {1061024, "Menu: backup, restore, synch, clear, commit, revert"}, {1061025, "Back to the groups"},
        {1061026, "Show the alternate pieces"}, {1061027, "Next page"}, {1061028, "Previous page"},
        {1061029, "View of the first floor"}, {1061030, "View of the second floor"},
        {1061031, "View of the third floor"}, {1061032, "View of the fourth floor"},
        {1061033, "Go to the first floor"}, {1061034, "Go to the second floor"}, {1061035, "Go to the third floor"},
        {1061036, "Go to the fourth floor"}, {1061037, "Help"},
        {1061038, "The price of the design if it were committed now"},
        {1061039, "Components: at most ~1_COUNT~. Fixtures: at most ~2_COUNT~."},
        {1061041, "Backup: store the design"}, {1061042, "Commit: build the design for real"},
        {1061043, "Restore: bring back the stored design"}, {1061044, "Synch: fetch the design again"},
        {1061045, "Clear: back to the bare foundation"}, {1061047, "Revert: back to the house as built"},
        {1062113, "Whole staircases"},
        {1062114, "Single pieces"},
        {1062930, "This piece is not available on this server."},
        {1063364, "Roofs"}, {1063392, "Raise the roof"}, {1063393, "Lower the roof"},
        {1070640, "Roof: north slope"}, {1070641, "Roof: east slope"}, {1070642, "Roof: south slope"},
        {1070643, "Roof: west slope"}, {1070644, "Roof: north-east corner"}, {1070645, "Roof: south-east corner"},
        {1070646, "Roof: south-west corner"}, {1070647, "Roof: north-west corner"},
        {1070648, "Roof: north-east valley"}, {1070649, "Roof: south-east valley"},
        {1070650, "Roof: south-west valley"}, {1070651, "Roof: north-west valley"},
        {1070652, "Roof: ridge running north"}, {1070653, "Roof: ridge running east"}, {1070654, "Roof: peak"},
        {1070759, "Roof height"}, {1150773, "This piece needs an expansion the server has not enabled."},
        {1150774, "This piece needs a later expansion than the server allows."},
        {1156114, "This piece needs the newest expansion."},
        {1071000, "Stone walls"}, {1071001, "Timber walls"}, {1071010, "Furnishings"}, {1071020, "Slate roofs"},
    };
}

std::string DesignStaircaseMulti() {
    TestSupport::MultiRecord multi;
    multi.id = kDesignStaircaseMulti;
    // Four steps climbing north: the top step at y 0, the lowest at y 3.
    for (int16_t y = 0; y < 4; ++y) {
        multi.components.push_back({static_cast<uint16_t>(kDesignStairs), 0, y, static_cast<int16_t>((3 - y) * 5), 1, 0, {}});
    }
    return TestSupport::MultiCollectionBytes(multi);
}

bool WriteHouseCategoryFiles(const std::filesystem::path& folder) {
    const auto run = [](int first, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += " " + std::to_string(first + i);
        return text;
    };
    const auto zeros = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += " 0";
        return text;
    };
    const std::string alternates = run(kDesignStoneAlternates, 6);
    const struct {
        const char* name;
        std::string header;
        std::string rows;
    } files[] = {
        {"walls.txt", "group id name g0 g1 g2 g3 g4 g5 g6 g7 a0 a1 a2 a3 a4 a5 feature",
         "0 0 1071000" + run(kDesignStoneWalls, 8) + alternates + " 0\n1 0 1071001" + run(kDesignTimberWalls, 8) +
             zeros(6) + " 0\n"},
        {"floors.txt", "id g0..g15 feature", "0" + run(kDesignFloors, 16) + " 0\n"},
        {"doors.txt", "id g0..g7 feature", "0" + run(kDesignDoors, 8) + " 0\n"},
        {"stairs.txt", "id block g0..g7 m0..m3 feature",
         "0 " + std::to_string(kDesignStairBlock) + run(kDesignStairs, 8) + " " +
             std::to_string(kDesignStaircaseMulti) + " 0 0 0 0\n"},
        {"misc.txt", "group id name g0..g7 feature", "0 0 1071010" + run(kDesignMisc, 8) + " 0\n"},
        {"teleprts.txt", "id g0..g15 feature", "0" + run(kDesignTeleporters, 16) + " 0\n"},
        {"roof.txt", "group id name g0..g15 feature", "0 0 1071020" + run(kDesignRoofs, 16) + " 0\n"},
    };
    for (const auto& file : files) {
        const std::string text = "# house design: " + std::string(file.name) + "\n" + file.header + "\n" + file.rows;
        if (!TestSupport::WriteBytesToFile(folder / file.name, text)) {
            std::fprintf(stderr, "sample_data_writer: cannot write %s\n", file.name);
            return false;
        }
    }
    return true;
}

}  // namespace SampleData
