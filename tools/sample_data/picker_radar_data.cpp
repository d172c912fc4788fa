// The sample install's art of the pickers and the overview map, drawn by code, and its radar colours.
#include "picker_radar_data.h"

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

constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

constexpr uint16_t kRim = Rgb(4, 3, 2);
constexpr uint16_t kLetters = Rgb(30, 29, 24);
constexpr uint16_t kParchment = Rgb(24, 21, 15);
constexpr uint16_t kBand = Rgb(18, 15, 10);
constexpr uint16_t kArrow = Rgb(8, 6, 3);
constexpr uint16_t kRadarFrame = Rgb(12, 10, 7);
constexpr uint16_t kRadarWindow = 0x421;

void Add(std::vector<KzpEntry>& gumps, int32_t art, int width, int height,
         const std::function<uint16_t(int, int)>& pixelAt) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, art, name);
    gumps.push_back({name, TestSupport::BuildGumpArt(width, height, pixelAt)});
}

uint16_t Face(int x, int y, int w, int h, uint16_t fill) {
    if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return kRim;
    return fill;
}

/// A button's up and down faces with a centred label; the down face is darker.
void AddButton(std::vector<KzpEntry>& gumps, int32_t firstArt, const std::string& label, uint16_t fill) {
    constexpr int kW = 60;
    constexpr int kH = 22;
    const uint16_t faces[2] = {fill, static_cast<uint16_t>((fill >> 1) & 0x3DEF)};
    for (int face = 0; face < 2; ++face) {
        Add(gumps, firstArt + face, kW, kH, [=](int x, int y) -> uint16_t {
            if (PatternTextPixel(label, LabelLeft(label, kW), (kH - 7) / 2, 1, x, y)) return kLetters;
            return Face(x, y, kW, kH, faces[face]);
        });
    }
}

/// The item picker: a parchment with a title band, the strip's frame, arrows left and right of it and the
/// label's band.
uint16_t ObjPickerPixel(int x, int y) {
    constexpr int kW = 296;
    constexpr int kH = 130;
    if (x == 0 || y == 0 || x == kW - 1 || y == kH - 1) return kRim;
    // The strip's frame, one pixel round (40, 47)-(257, 91).
    if ((x == 39 || x == 258) && y >= 46 && y <= 92) return kRim;
    if ((y == 46 || y == 92) && x >= 39 && x <= 258) return kRim;
    // Arrows in the hot areas: left at (22, 61)-(35, 79), right at (261, 61)-(274, 79).
    const int dy = std::abs(y - 70);
    if (x >= 22 && x <= 35 && dy <= 9 && x - 22 >= dy * 13 / 9) return kArrow;
    if (x >= 261 && x <= 274 && dy <= 9 && 274 - x >= dy * 13 / 9) return kArrow;
    if (y >= 101 && y <= 120 && x >= 37 && x <= 259) return kBand;
    return kParchment;
}

/// A radar background: a frame round a diamond window that shows the map.
uint16_t RadarPixel(int size, int x, int y) {
    if (x == 0 || y == 0 || x == size - 1 || y == size - 1) return kRim;
    const int half = size / 2;
    if (std::abs(x - half) + std::abs(y - half) < half - 3) return kRadarWindow;
    return kRadarFrame;
}

}  // namespace

void AddPickerRadarGumpArt(std::vector<KzpEntry>& gumps) {
    Add(gumps, 2320, 296, 130, ObjPickerPixel);
    // The text picker's panel: eight edge pieces round a plain centre.
    for (int piece = 0; piece < 9; ++piece)
        Add(gumps, 5100 + piece, 8, 8, [piece](int x, int y) -> uint16_t {
            if (piece == 4) return kParchment;
            const bool edge = (piece < 3 && y < 2) || (piece > 5 && y > 5) || (piece % 3 == 0 && x < 2) ||
                              (piece % 3 == 2 && x > 5);
            return edge ? kRim : kBand;
        });
    // The radio: an empty ring, and the ring with a dot.
    for (int on = 0; on < 2; ++on)
        Add(gumps, 5002 + on, 18, 18, [on](int x, int y) -> uint16_t {
            const int d = (x - 9) * (x - 9) + (y - 9) * (y - 9);
            if (d > 64) return 0;
            if (d >= 42) return kRim;
            if (on != 0 && d <= 12) return Rgb(4, 14, 4);
            return kParchment;
        });
    AddButton(gumps, 5200, "CANCEL", Rgb(20, 6, 6));
    AddButton(gumps, 5042, "OK", Rgb(6, 18, 8));
    Add(gumps, 5010, 100, 100, [](int x, int y) { return RadarPixel(100, x, y); });
    Add(gumps, 5011, 200, 200, [](int x, int y) { return RadarPixel(200, x, y); });
    // The waypoint: a red cross with a dark rim.
    Add(gumps, 9754, 11, 11, [](int x, int y) -> uint16_t {
        if (std::abs(x - 5) <= 1 || std::abs(y - 5) <= 1) return Rgb(31, 4, 4);
        return 0;
    });
}

bool WriteRadarColours(const std::filesystem::path& folder) {
    constexpr size_t kLandColours = 16384;
    constexpr size_t kStaticColours = 65500;
    std::string bytes;
    bytes.reserve((kLandColours + kStaticColours) * 2);
    auto put = [&bytes](uint16_t colour) {
        bytes.push_back(static_cast<char>(colour & 0xFF));
        bytes.push_back(static_cast<char>(colour >> 8));
    };
    for (size_t id = 0; id < kLandColours; ++id) {
        uint16_t colour = Rgb(6, 16 + static_cast<int>(id % 3) * 2, 5);  // grass
        if (id == 0xA8) colour = Rgb(4, 8, 22);                           // water
        if (id == 0x06) colour = Rgb(14, 13, 11);                         // the rocky slope
        put(colour);
    }
    for (size_t graphic = 0; graphic < kStaticColours; ++graphic) {
        uint16_t colour = Rgb(17, 12, 7);  // wood and the rest
        if (graphic >= 0x0CCA && graphic <= 0x0CCC) colour = Rgb(3, 12, 3);  // trees
        if (graphic == 0x0B8F || graphic == 0x12) colour = Rgb(18, 18, 19);  // wall, stones
        put(colour);
    }
    return TestSupport::WriteBytesToFile(folder / "radarcol.mul", bytes);
}

}  // namespace SampleData
