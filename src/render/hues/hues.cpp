// The hue table: loading "hues.mul", colour repair, notoriety overrides, colour parsing and hue search.
#include "render/hues/hues.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/files/file_manager.h"
#include "base/log.h"
#include "render/colors.h"

// Fills the table of colour ramps that hued drawing reads, and offers tools that search, generate
// and write it. At load time the bytes of the hue file become entries, their ramp colours are
// repaired, and pending notoriety overrides are then turned into hue numbers by searching the
// fresh table. The tools turn RGB or HSL colours into a start and an end colour, and one gradient
// routine spreads these over the 32 levels of an entry. All of this works on the same global table
// without locking, so a tool's change shows in the next lookup.
HueEntry g_hueTable[kHueCount];
// Entry 7 has no override slot, since there are only seven of them, so the loader leaves it at the
// value given here.
int32_t NotorietyHueTable[8] = {0, 89, 63, 946, 946, 144, 34, 53};
int32_t g_notorietyHueOverrides[kNotorietyOverrideCount] = {};
std::vector<int> HueGroupBreaks;

namespace {

constexpr int kHueGroupHeaderSize = 4;
constexpr int kClosestHueLast = 1000;
// Above any possible distance: three channels differing by 31 give 3 x 961 = 2883. The first entry
// in use is therefore accepted whatever its colour.
constexpr int kClosestHueBound = 320000;
// 375 groups x 708 bytes = 265500, the most that is read; anything after that in the file is
// ignored.
constexpr size_t kHueFileSize = static_cast<size_t>(kHueGroupCount) * kHueGroupSize;

// Low byte first, put together byte by byte, so neither the host's byte order nor the alignment of
// the pointer matters.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

/// Reads the entries the file holds, field by field; a field the file ends inside stays zero, and so
/// does everything after it.
void ReadHueEntries(const uint8_t* bytes, size_t size) {
    size_t pos = 0;
    // Compares with the bytes left instead of adding to the position, so the unsigned arithmetic
    // cannot wrap.
    auto has = [&](size_t n) { return pos <= size && n <= size - pos; };
    for (int i = 0; i < kHueCount; ++i) {
        HueEntry& entry = g_hueTable[i];
        // A group header stands before every eighth entry and is skipped unread. Entry i thus
        // starts at (i / 8) x 708 + 4 + (i % 8) x 88; entry 9 is at 708 + 4 + 88 = 800.
        if (i % 8 == 0) {
            if (!has(kHueGroupHeaderSize)) return;
            pos += kHueGroupHeaderSize;
        }
        // The 64 colour bytes count as one field: a file that ends inside them leaves the whole
        // ramp zero, not half filled.
        if (!has(sizeof(entry.colours))) return;
        for (uint16_t& colour : entry.colours) {
            colour = ReadU16(bytes + pos);
            pos += 2;
        }
        if (!has(2)) return;
        entry.startColor = ReadU16(bytes + pos);
        pos += 2;
        if (!has(2)) return;
        entry.endColor = ReadU16(bytes + pos);
        pos += 2;
        if (!has(sizeof(entry.name))) return;
        std::memcpy(entry.name, bytes + pos, sizeof(entry.name));
        pos += sizeof(entry.name);
    }
}

/// A hue never draws the transparent value: colours that are 0 or carry bit 15 become 1.
void RepairHueColours() {
    // Only the ramps are touched. Start and end colour keep their zeros, because both being 0 is
    // how the search recognises an unused entry.
    for (HueEntry& entry : g_hueTable)
        for (uint16_t& colour : entry.colours)
            if (colour == 0 || (colour & 0x8000) != 0) colour = 1;
}

void ApplyNotorietyOverrides() {
    for (int i = 0; i < kNotorietyOverrideCount; ++i) {
        const int32_t value = g_notorietyHueOverrides[i];
        if (value == 0) continue;
        // A negative value names the hue directly, so -38 stores 38. INT32_MIN has no positive
        // counterpart and negating it would overflow, hence the largest value instead.
        if (value < 0)
            NotorietyHueTable[i] = value == INT32_MIN ? INT32_MAX : -value;
        else
            NotorietyHueTable[i] = FindClosestHue(static_cast<uint16_t>(value & 0x7FFF));
        // Clearing the slot makes the override a one-time change: a later load finds 0 here and
        // keeps the hue already stored.
        g_notorietyHueOverrides[i] = 0;
    }
}

}  // namespace

uint16_t GetHueColor(int hueIndex, int level) {
    // Both arguments are forced into range, so no caller can read outside the table: level 33
    // reads colour 1, and level -1 reads colour 31.
    return g_hueTable[ClampHueIndex(hueIndex)].colours[level & 31];
}

void LoadHues() {
    // Zeroing comes first because the reader stops where the file ends; entries it never reaches
    // must not keep values from an earlier load.
    std::memset(g_hueTable, 0, sizeof(g_hueTable));
    if (std::FILE* file = FileManager::open("hues.mul", "rb")) {
        std::vector<uint8_t> bytes(kHueFileSize);
        const size_t got = FileManager::read(bytes.data(), 1, bytes.size(), file);
        FileManager::close(file);
        ReadHueEntries(bytes.data(), got);
    }
    // The order matters: the repair also covers entries a missing or short file left at zero, and
    // the overrides need the loaded end colours to search.
    RepairHueColours();
    ApplyNotorietyOverrides();
    InitHueGroupBreaks();
}

void FreeHues() {}

uint16_t FindClosestHue(uint16_t color) {
    const int red = (color >> 10) & 31;
    const int green = (color >> 5) & 31;
    const int blue = color & 31;
    int best = 0;
    int bestDistance = kClosestHueBound;
    for (int n = 1; n <= kClosestHueLast; ++n) {
        const HueEntry& entry = g_hueTable[n];
        // Without this skip, unused entries would count as black and win the search for dark
        // colours.
        if (entry.startColor == 0 && entry.endColor == 0) continue;
        const int dr = ((entry.endColor >> 10) & 31) - red;
        const int dg = ((entry.endColor >> 5) & 31) - green;
        const int db = (entry.endColor & 31) - blue;
        const int distance = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lower entry on a tie. For pure red (31, 0, 0), an end
        // colour of (29, 1, 0) has distance 4 + 1 = 5.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = n;
        }
    }
    return static_cast<uint16_t>(best);
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

int32_t ParseColorValue(const char* text) {
    if (text == nullptr) return 0;
    int channels[3] = {0, 0, 0};
    if (text[0] == '#') {
        // Six digits after the "#"; a text that ends early gives 0 for the digits it lacks.
        const char* p = text + 1;
        for (int& channel : channels) {
            // The pointer moves only past real characters, so a short text never reads beyond its
            // terminator: "#FF" gives 255, 0, 0.
            const int high = *p != '\0' ? HexDigitValue(*p++) : 0;
            const int low = *p != '\0' ? HexDigitValue(*p++) : 0;
            channel = high * 16 + low;
        }
    } else {
        const long long value = std::strtoll(text, nullptr, 10);
        // The sign is tested on the text, not the number, so "-0" also returns here. Values below
        // the 32-bit range are held at INT32_MIN.
        if (text[0] == '-') return static_cast<int32_t>(std::max<long long>(value, INT32_MIN));
        const uint32_t bits = static_cast<uint32_t>(value);
        channels[0] = static_cast<int>((bits >> 16) & 0xFF);
        channels[1] = static_cast<int>((bits >> 8) & 0xFF);
        channels[2] = static_cast<int>(bits & 0xFF);
    }
    // Each channel loses its low three bits. "#FF8000" gives 31, 16, 0, which is 31744 + 512 =
    // 32256; the decimal text 16744448 gives the same.
    return ((channels[0] >> 3) << 10) | ((channels[1] >> 3) << 5) | (channels[2] >> 3);
}

void InitHueGroupBreaks() { HueGroupBreaks = {0, 7, 14, 21, 28, 35, 43, 50}; }

double HueRampChannel(double m1, double m2, double angle) {
    if (angle > 360.0)
        angle -= 360.0;
    else if (angle < 0.0)
        angle += 360.0;
    if (angle < 60.0) return m1 + (m2 - m1) * angle / 60.0;
    if (angle < 180.0) return m2;
    // With m1 = 0, m2 = 0.5 and an angle of 210, this gives 0.5 x 30 / 60 = 0.25, half way down
    // the falling edge.
    if (angle < 240.0) return m1 + (m2 - m1) * (240.0 - angle) / 60.0;
    return m1;
}

double SnapToZero(double value, double bound) { return std::fabs(value) < bound ? 0.0 : value; }

void RgbToHsl(int red, int green, int blue, double* hue, double* saturation, double* lightness) {
    const double r = red / 256.0;
    const double g = green / 256.0;
    const double b = blue / 256.0;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    const double l = (high + low) / 2.0;
    double h = 0.0;
    double s = 0.0;
    const double delta = high - low;
    // Equal channels are a grey: hue and saturation stay 0, and the divisions below, which would
    // divide by zero, are not reached.
    if (delta > 0.0) {
        s = l <= 0.5 ? delta / (high + low) : delta / (2.0 - high - low);
        if (r == high)
            h = (g - b) / delta;
        else if (g == high)
            h = 2.0 + (b - r) / delta;
        else
            h = 4.0 + (r - g) / delta;
        h *= 60.0;
        // Reds that lean to blue come out negative: (255, 0, 128) gives about -30 degrees, stored
        // as about 330.
        if (h < 0.0) h += 360.0;
    }
    if (hue != nullptr) *hue = h;
    if (saturation != nullptr) *saturation = s;
    if (lightness != nullptr) *lightness = l;
}

void HslToRgb(double hue, double saturation, double lightness, int* red, int* green, int* blue) {
    const double m2 =
        lightness <= 0.5 ? lightness * (1.0 + saturation) : lightness + saturation - lightness * saturation;
    // m1 and m2 are the lowest and highest channel value, placed evenly around the lightness. Hue
    // 0, saturation 1 and lightness 0.25 give m2 = 0.5 and m1 = 0, and so the channels 128, 0, 0.
    const double m1 = 2.0 * lightness - m2;
    auto channel = [](double v) { return std::clamp(static_cast<int>(v * 256.0), 0, 255); };
    double r = lightness;
    double g = lightness;
    double b = lightness;
    // A saturation of practically zero keeps the three channels equal to the lightness, whatever
    // the hue.
    if (SnapToZero(saturation, 1e-6) != 0.0) {
        // The channels read the same ramp 120 degrees apart. The ramp corrects its angle by a
        // single turn, so the hue has to be within 0-360 already.
        r = HueRampChannel(m1, m2, hue + 120.0);
        g = HueRampChannel(m1, m2, hue);
        b = HueRampChannel(m1, m2, hue - 120.0);
    }
    if (red != nullptr) *red = channel(r);
    if (green != nullptr) *green = channel(g);
    if (blue != nullptr) *blue = channel(b);
}

void SetHueGradient(int index, uint16_t start, uint16_t end, const char* name) {
    if (index < 0 || index >= kHueCount) return;
    HueEntry& entry = g_hueTable[index];
    // Clears the rest of a longer earlier name. A name of 20 bytes or more fills the field and
    // leaves no terminator, so readers must limit the length themselves.
    std::memset(entry.name, 0, sizeof(entry.name));
    if (name != nullptr) std::memcpy(entry.name, name, std::min(std::strlen(name), sizeof(entry.name)));
    entry.startColor = start;
    entry.endColor = end;
    // The 5-bit channels are scaled to 8 bits before interpolating. From 0 to 31 the range is 0 to
    // 248, and level 31 gets 31 x 248 / 32 = 240 after the cut.
    const double from[3] = {((start >> 10) & 31) * 8.0, ((start >> 5) & 31) * 8.0, (start & 31) * 8.0};
    const double to[3] = {((end >> 10) & 31) * 8.0, ((end >> 5) & 31) * 8.0, (end & 31) * 8.0};
    for (int i = 0; i < 32; ++i) {
        int c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = static_cast<int>(from[k] + i * (to[k] - from[k]) / 32.0);
        entry.colours[i] = MakeColor(c[0], c[1], c[2]);
    }
}

// ---- Hue tools ----

std::vector<uint16_t> SkinHueColours;
std::vector<int> HairHueGroupBreaks;

namespace {

void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}

/// An entry in the file layout: 32 colours, start, end, 20 name bytes.
void EncodeHueEntry(const HueEntry& entry, uint8_t out[kHueEntryFileSize]) {
    for (int level = 0; level < 32; ++level)
        Put16(out + 2 * level, entry.colours[level]);
    Put16(out + 64, entry.startColor);
    Put16(out + 66, entry.endColor);
    std::memcpy(out + 68, entry.name, sizeof(entry.name));
}

void DecodeHueEntry(const uint8_t in[kHueEntryFileSize], HueEntry& entry) {
    for (int level = 0; level < 32; ++level)
        entry.colours[level] = ReadU16(in + 2 * level);
    entry.startColor = ReadU16(in + 64);
    entry.endColor = ReadU16(in + 66);
    std::memcpy(entry.name, in + 68, sizeof(entry.name));
}

/// An HSL colour as 8-bit channels, a colour too dark to show (all channels below 8) given red 8, as 555.
uint16_t HslColour(double hue, double saturation, double lightness) {
    int r = 0;
    int g = 0;
    int b = 0;
    HslToRgb(hue, saturation, lightness, &r, &g, &b);
    // 8 is the smallest value that survives the cut to five bits, so the result is a very dark red
    // instead of 0, the transparent value.
    if (r < 8 && g < 8 && b < 8) r = 8;
    return MakeColor(r, g, b);
}

/// The ramp of the HSL tools: lightness spread around L by min(L - 0.1, 0.9 - L), at least 0.
void SetHslGradient(int index, double hue, double saturation, double lightness, const char* name) {
    // Keeps both ends within 0.1-0.9: lightness 0.25 spreads by 0.15, from 0.10 to 0.40. Outside
    // that range the spread is 0 and the ramp is flat.
    const double spread = std::max(std::min(lightness - 0.1, 0.9 - lightness), 0.0);
    const uint16_t start = HslColour(hue, saturation, lightness - spread);
    const uint16_t end = HslColour(hue, saturation, lightness + spread);
    if (name != nullptr) {
        SetHueGradient(index, start, end, name);
        return;
    }
    char text[32];
    // At most 18 characters with two five-digit colours, so the text fits the 20-byte name uncut.
    std::snprintf(text, sizeof(text), "Hue (%d->%d)", start, end);
    SetHueGradient(index, start, end, text);
}

/// Reads "(r,g,b)" lines of a text file through the file manager until its end or a line that is not one.
std::vector<std::array<int, 3>> ReadColourLines(const char* fileName) {
    std::vector<std::array<int, 3>> colours;
    std::FILE* file = FileManager::open(fileName, "rt");
    if (file == nullptr) return colours;
    char line[256];
    while (std::fgets(line, sizeof(line), file) != nullptr) {
        std::array<int, 3> c{};
        // A blank line or a space before the bracket also ends the list; the colours read so far
        // are kept.
        if (std::sscanf(line, "(%d,%d,%d)", &c[0], &c[1], &c[2]) != 3) break;
        colours.push_back(c);
    }
    FileManager::close(file);
    return colours;
}

/// The skin and hair lists: a ramp per colour from `first` on, a break at each (0,0,0).
void LoadHueList(const char* fileName, int first, const char* prefix, std::vector<int>& breaks,
                 std::vector<uint16_t>* colours) {
    // The old breaks are dropped even when the file is missing, which leaves the single break 0.
    breaks = {0};
    int n = 0;
    for (const auto& c : ReadColourLines(fileName)) {
        // A separator takes no entry number. Two colours, a (0,0,0) line and a third colour give
        // the breaks 0 and 2, and the third colour goes to entry first + 2.
        if (c[0] == 0 && c[1] == 0 && c[2] == 0) {
            breaks.push_back(n);
            continue;
        }
        const uint16_t colour = MakeColor(c[0], c[1], c[2]);
        char name[32];
        std::snprintf(name, sizeof(name), "%s #%d", prefix, first + n);
        // Start colour 1 keeps the dark end off the transparent 0 and marks the entry as in use
        // whatever the end colour is.
        SetHueGradient(first + n, 1, colour, name);
        if (colours != nullptr) colours->push_back(colour);
        ++n;
    }
}

}  // namespace

void WriteHueGroup(int group, uint32_t header, const uint8_t entries[8][kHueEntryFileSize]) {
    if (group < 0 || entries == nullptr) return;
    std::FILE* file = FileManager::open("hues.mul", "r+b");
    if (file == nullptr) LogFatal("Cannot open file '%s'.\n", "hues.mul");
    // The open mode keeps the existing contents, so only this group's bytes are replaced; group 2
    // starts at byte 1416.
    FileManager::seek(file, static_cast<long>(group) * kHueGroupSize, SEEK_SET);
    uint8_t word[4] = {static_cast<uint8_t>(header), static_cast<uint8_t>(header >> 8),
                       static_cast<uint8_t>(header >> 16), static_cast<uint8_t>(header >> 24)};
    FileManager::write(word, 1, sizeof(word), file);
    for (int k = 0; k < 8; ++k) {
        const int index = group * 8 + k;
        if (index >= kHueCount) break;
        // Each entry goes through the table and is encoded again from there, so the file and the
        // memory copy end up with the same values.
        DecodeHueEntry(entries[k], g_hueTable[index]);
        uint8_t bytes[kHueEntryFileSize];
        EncodeHueEntry(g_hueTable[index], bytes);
        FileManager::write(bytes, 1, sizeof(bytes), file);
    }
    FileManager::close(file);
}

void DumpHueTable() {
    std::FILE* file = FileManager::openNoSearch("huedump.mul", "wb");
    if (file == nullptr) return;
    for (int index = 0; index < kHueCount; ++index) {
        if (index % 8 == 0) {
            // The loader does not keep the group headers, so zeros take their place and the layout
            // stays readable by the loader.
            const uint8_t header[kHueGroupHeaderSize] = {};
            FileManager::write(header, 1, sizeof(header), file);
        }
        uint8_t bytes[kHueEntryFileSize];
        EncodeHueEntry(g_hueTable[index], bytes);
        FileManager::write(bytes, 1, sizeof(bytes), file);
    }
    FileManager::close(file);
}

void GenerateHslHues() {
    int index = 1;
    for (int s = 0; s < 10; ++s) {
        // The snap makes the last saturation exactly 0 should the subtraction leave a rounding
        // remainder.
        const double saturation = SnapToZero(0.9 - 0.1 * s, 1e-6);
        for (int angle = 0; angle < 360; angle += 18)
            for (int l = 0; l < 5; ++l)
                SetHslGradient(index++, angle, saturation, 0.25 + 0.05 * l, nullptr);
    }
}

void LoadSkinHues() {
    SkinHueColours.clear();
    // This replaces the default breaks that the hue loader set, while the hair list keeps its
    // breaks in a vector of its own.
    LoadHueList("skinhue.txt", 1001, "SkinHue", HueGroupBreaks, &SkinHueColours);
}

void LoadHairHues() { LoadHueList("hairhue.txt", 1101, "HairHue", HairHueGroupBreaks, nullptr); }

void LoadHueGradientList(const char* fileName, int firstEntry, const char* namePrefix) {
    if (fileName == nullptr) return;
    int n = 0;
    for (const auto& c : ReadColourLines(fileName)) {
        char name[64];
        // The number counts from 0 within the file, unlike the skin and hair names, which carry
        // the entry number.
        std::snprintf(name, sizeof(name), "%s #%d", namePrefix != nullptr ? namePrefix : "", n);
        SetHueGradient(firstEntry + n, 1, MakeColor(c[0], c[1], c[2]), name);
        ++n;
    }
}

void BuildSkinHuePalette(int firstEntry, const uint8_t triples[20][3]) {
    if (triples == nullptr) return;
    for (int j = 0; j < 20; ++j) {
        double hue = 0;
        double saturation = 0;
        double lightness = 0;
        RgbToHsl(triples[j][0], triples[j][1], triples[j][2], &hue, &saturation, &lightness);
        for (int k = 0; k < 10; ++k)
            SetHslGradient(firstEntry + 5 * j + 100 * k, hue, saturation, lightness, "SKIN");
    }
}
