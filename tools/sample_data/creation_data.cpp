// The sample install's character creation and race change art and texts.
#include "creation_data.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>

#include "assets/legacy/data_file_table.h"
#include "front_end_data.h"
#include "support/interface_writers.h"

namespace SampleData {

namespace {

constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }
constexpr uint16_t Grey(int level) { return Rgb(level, level, level); }
constexpr uint16_t kRim = Rgb(4, 3, 2);
constexpr uint16_t kWhite = Rgb(31, 31, 31);
constexpr int kW = kCreationBodyWidth;
constexpr int kH = kCreationBodyHeight;
constexpr int kCentre = kW / 2;
/// The frame's bands from its outer edge inwards: a dark rim, a lit and a plain gold band, a dark line.
constexpr int kFrameBand = 7;
constexpr uint16_t kFrameBands[kFrameBand] = {Rgb(6, 4, 1),   Rgb(27, 22, 9), Rgb(27, 22, 9), Rgb(21, 16, 5),
                                              Rgb(21, 16, 5), Rgb(12, 9, 3),  Rgb(4, 3, 1)};

void Add(std::vector<TestSupport::KzpEntry>& gumps, int art, int w, int h,
         const std::function<uint16_t(int, int)>& pixel) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, art, name);
    gumps.push_back({name, TestSupport::BuildGumpArt(w, h, pixel)});
}

/// A framed face with a centred word (none when empty).
void Face(std::vector<TestSupport::KzpEntry>& gumps, int art, int w, int h, uint16_t fill, const std::string& word) {
    const int left = LabelLeft(word, w);
    const int top = (h - 7) / 2;
    Add(gumps, art, w, h, [=](int x, int y) {
        if (!word.empty() && PatternTextPixel(word, left, top, 1, x, y)) return kWhite;
        return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? kRim : fill;
    });
}

/// A body: head, torso, arms and legs in grey; elves get pointed ears, gargoyles wings and a tail.
void Body(std::vector<TestSupport::KzpEntry>& gumps, int art, int race, bool female) {
    Add(gumps, art, kW, kH, [=](int x, int y) -> uint16_t {
        const int dx = std::abs(x - kCentre);
        if (race == 3 && y >= 40 && y < 120 && dx >= 40 && dx <= 40 + (120 - y) / 2) return Grey(14);  // wings
        if (y < 36) {
            if (dx * dx + (y - 18) * (y - 18) <= 15 * 15) return Grey(24);
            if (race == 2 && y >= 8 && y < 20 && dx >= 15 && dx <= 15 + (20 - y) / 2) return Grey(24);  // ears
            return 0;
        }
        if (y < 130) {
            const int torso = female ? 26 : 30;
            if (dx <= torso) return Grey(22);
            if (y < 112 && dx >= torso + 4 && dx <= torso + 14) return Grey(21);  // arms
            return 0;
        }
        return dx >= 4 && dx <= 24 ? Grey(20) : 0;
    });
}

/// A garment over the body's region from `top` to `bottom`, `half` wide on each side of the middle.
void Garment(std::vector<TestSupport::KzpEntry>& gumps, int art, int top, int bottom, int half, bool legs) {
    Add(gumps, art, kW, kH, [=](int x, int y) -> uint16_t {
        const int dx = std::abs(x - kCentre);
        if (y < top || y >= bottom || dx > half) return 0;
        if (legs && y >= 150 && dx < 3) return 0;  // the gap between the legs
        return y == top || dx == half ? Grey(12) : Grey(26);
    });
}

/// Hair: a cap over the head and a fall behind it whose length and width follow the style.
void Hair(std::vector<TestSupport::KzpEntry>& gumps, int art, int style) {
    const int length = 8 + (style % 7) * 9;
    const int width = 12 + (style % 4) * 3;
    Add(gumps, art, kW, kH, [=](int x, int y) -> uint16_t {
        const int dx = std::abs(x - kCentre);
        if (y < 14 && dx * dx + (y - 16) * (y - 16) <= 17 * 17) return Grey(27);
        if (y >= 14 && y < 14 + length && dx >= 14 && dx <= 14 + width / 3) return Grey(25);
        if (style % 3 == 0 && y < 6 && dx <= 3) return Grey(29);  // a top knot or crest
        return 0;
    });
}

/// Horns: two curves from the brow, their spread following the style.
void Horns(std::vector<TestSupport::KzpEntry>& gumps, int art, int style) {
    const int spread = 10 + (style % 5) * 4;
    Add(gumps, art, kW, kH, [=](int x, int y) -> uint16_t {
        const int dx = std::abs(x - kCentre);
        const int edge = 12 + (12 - y) * spread / 12;
        if (y >= 0 && y < 12 && dx >= edge - 2 && dx <= edge + 2) return Grey(26);
        return 0;
    });
}

/// A beard or facial horns: under the chin, its length following the style.
void Beard(std::vector<TestSupport::KzpEntry>& gumps, int art, int style) {
    const int length = 6 + (style % 5) * 5;
    const int half = 6 + (style % 3) * 3;
    Add(gumps, art, kW, kH, [=](int x, int y) -> uint16_t {
        const int dx = std::abs(x - kCentre);
        if (y >= 24 && y < 34 + length && dx <= half - (y - 24) / 6) return Grey(25);
        return 0;
    });
}

/// A round marker, filled when selected. The empty one's inside is a dark opaque colour, not a hole, so
/// that a click anywhere on the disc reaches the marker (a button takes only its opaque pixels).
void Marker(std::vector<TestSupport::KzpEntry>& gumps, int art, bool filled) {
    Add(gumps, art, 16, 16, [=](int x, int y) -> uint16_t {
        const int r = (x - 8) * (x - 8) + (y - 8) * (y - 8);
        if (r > 49) return 0;
        if (r >= 30) return Rgb(28, 24, 8);
        return filled ? Rgb(26, 20, 4) : Rgb(3, 3, 2);
    });
}

}  // namespace

void AddCreationGumpArt(std::vector<TestSupport::KzpEntry>& gumps) {
    // The windows' background number: only its size is read.
    Add(gumps, 1260, 640, 480, [](int, int) { return Rgb(6, 5, 4); });
    // The preview's backdrop and ornaments; the race change window's title plate.
    Add(gumps, 1800, kW, kH, [](int x, int y) -> uint16_t {
        return x == 0 || y == 0 || x == kW - 1 || y == kH - 1 ? Rgb(20, 16, 6) : Rgb(9, 8, 6);
    });
    Face(gumps, 1801, 120, 9, Rgb(20, 16, 6), "");
    Face(gumps, 1802, 4, 30, Rgb(20, 16, 6), "");
    Face(gumps, 1803, 214, 3, Rgb(20, 16, 6), "");
    Face(gumps, 1804, 4, 30, Rgb(20, 16, 6), "");
    // The race change window's title: the art starts over the preview (which lies 30 pixels left of it
    // and is 160 wide), so its part over the preview is clear and the plate with its words stands to the
    // right of the preview.
    const std::string title = "Race change";
    constexpr int kPlateLeft = kW - 30 + 2;
    const int plateWidth = static_cast<int>(title.size()) * 6 + 10;
    const int titleWidth = kPlateLeft + plateWidth;
    Add(gumps, 1897, titleWidth, 16, [=](int x, int y) -> uint16_t {
        if (x < kPlateLeft) return 0;
        if (PatternTextPixel(title, kPlateLeft + 5, 4, 1, x, y)) return kWhite;
        return x == kPlateLeft || y == 0 || x == titleWidth - 1 || y == 15 ? kRim : Rgb(12, 9, 4);
    });
    // The bodies, female first: human, elf, gargoyle.
    Body(gumps, 1888, 1, true);
    Body(gumps, 1889, 1, false);
    Body(gumps, 1893, 2, true);
    Body(gumps, 1894, 2, false);
    Body(gumps, 1898, 3, true);
    Body(gumps, 1899, 3, false);
    // Clothes: shirts, pants, skirt, underwear and the gargoyle robes.
    Garment(gumps, 1849, 38, 112, 32, false);
    Garment(gumps, 1812, 38, 104, 28, false);
    Garment(gumps, 1848, 112, 220, 26, true);
    Garment(gumps, 1892, 104, 176, 34, false);
    Garment(gumps, 1890, 118, 134, 28, false);
    Garment(gumps, 1891, 50, 62, 26, false);
    Garment(gumps, 1912, 38, 200, 34, false);
    Garment(gumps, 1959, 38, 210, 30, false);
    // Hair: human male and female, elf male and female.
    const int hairArts[] = {1870, 1871, 1873, 1874, 1875, 1876, 1877, 1879, 1880, 1836, 1839, 1840, 1841,
                            1842, 1843, 1844, 1845, 1846, 1847};
    for (int art : hairArts) Hair(gumps, art, art);
    for (int art = 1774; art <= 1793; ++art) Hair(gumps, art, art);
    // Horns, beards and facial horns.
    for (int art : {1900, 1901, 1902, 1907, 1908, 1909, 1910, 1911, 1915, 1916, 1917, 1918, 1950, 1952, 1953, 1954})
        Horns(gumps, art, art);
    for (int art = 1881; art <= 1887; ++art) Beard(gumps, art, art);
    for (int art = 1903; art <= 1906; ++art) Beard(gumps, art, art);
    // Sex and race buttons (up, pressed, hover) and their markers.
    const struct {
        int up;
        const char* word;
        uint16_t fill;
    } buttons[] = {{1808, "Male", Rgb(6, 10, 20)},   {1805, "Female", Rgb(20, 6, 12)}, {1794, "Human", Rgb(14, 10, 6)},
                   {1797, "Elf", Rgb(6, 16, 8)},     {2003, "Gargoyle", Rgb(12, 8, 16)}};
    for (const auto& button : buttons) {
        Face(gumps, button.up, 90, 18, button.fill, button.word);
        Face(gumps, button.up + 2, 90, 18, static_cast<uint16_t>(button.fill >> 1 & 0x3DEF), button.word);
        Face(gumps, button.up + 1, 90, 18, static_cast<uint16_t>(button.fill | Rgb(6, 6, 6)), button.word);
    }
    Marker(gumps, 1895, true);
    Marker(gumps, 1896, false);
    // The columns' resizable frame 3600-3608: gold bands round the main menu's ground tile (3604), which
    // fills its middle as it fills the menu and the hue pickers.
    const auto band = [](int depth) { return kFrameBands[depth]; };
    const struct {
        int art;
        int w;
        int h;
        std::function<uint16_t(int, int)> pixel;
    } pieces[] = {
        {kCreationFrameArt + 0, kFrameBand, kFrameBand, [=](int x, int y) { return band(std::min(x, y)); }},
        {kCreationFrameArt + 1, 8, kFrameBand, [=](int, int y) { return band(y); }},
        {kCreationFrameArt + 2, kFrameBand, kFrameBand,
         [=](int x, int y) { return band(std::min(kFrameBand - 1 - x, y)); }},
        {kCreationFrameArt + 3, kFrameBand, 8, [=](int x, int) { return band(x); }},
        {kCreationFrameArt + 5, kFrameBand, 8, [=](int x, int) { return band(kFrameBand - 1 - x); }},
        {kCreationFrameArt + 6, kFrameBand, kFrameBand,
         [=](int x, int y) { return band(std::min(x, kFrameBand - 1 - y)); }},
        {kCreationFrameArt + 7, 8, kFrameBand, [=](int, int y) { return band(kFrameBand - 1 - y); }},
        {kCreationFrameArt + 8, kFrameBand, kFrameBand,
         [=](int x, int y) { return band(std::min(kFrameBand - 1 - x, kFrameBand - 1 - y)); }},
    };
    for (const auto& piece : pieces)
        Add(gumps, piece.art, piece.w, piece.h, piece.pixel);
}

void AddCreationItemArt(std::vector<TestSupport::KzpEntry>& art) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kArtRow, 0x4000 + kMirrorGraphic, name);
    art.push_back({name, TestSupport::BuildItemArt(24, 48, [](int x, int y) -> uint16_t {
                       if (x < 3 || x > 20 || y < 3 || y > 44) return Rgb(14, 9, 4);  // the frame
                       return Rgb(20 + (x + y) % 6, 24, 28);                          // the glass
                   })});
}

std::vector<TestSupport::ClilocRecord> CreationTexts() {
    return {
        {1072211, "Choose your character's sex"},
        {1072212, "Human"},
        {1072213, "Elf"},
        {1072217, "Your account may not create elves"},
        {1072218, "This shard does not offer elves"},
        {1073282, "Gargoyle"},
    };
}

void AddCreationTooltips(std::vector<std::u16string>& rows) {
    const std::pair<int, const char16_t*> texts[] = {
        {35, u"Hair color"},  {36, u"Hair style"},  {37, u"Facial hair"}, {39, u"Skin tone"},
        {40, u"Shirt color"}, {41, u"Pants color"}, {42, u"Skirt color"}, {43, u"Your character's name"},
        {44, u"Back"},        {45, u"Next"}};
    for (const auto& [row, text] : texts) {
        while (rows.size() <= static_cast<size_t>(row)) rows.push_back(u"");
        rows[static_cast<size_t>(row)] = text;
    }
}

}  // namespace SampleData
