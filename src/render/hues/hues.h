// The hue table read from "hues.mul", the colour-text parser of the configuration and the hue search.
#pragma once

#include <cstdint>
#include <vector>

// A hue is a ramp of 32 colours, darkest first; a hued drawing replaces a source pixel by the ramp's
// colour at the pixel's brightness level. Hue numbers are 1-based: hue h is table entry h - 1 and hue 0
// means no hue. The table is filled once at start-up on the main thread and only read afterwards.

inline constexpr int kHueCount = 3000;
inline constexpr int kHueGroupCount = 375;
inline constexpr int kHueGroupSize = 708;  ///< a 4-byte header, then 8 entries of 88 bytes
inline constexpr int kHueEntryFileSize = 88;
inline constexpr int kNotorietyOverrideCount = 7;

/// One hue. Colours are 555 with bit 15 clear; start and end colour both 0 mark an unused hue.
struct HueEntry {
    uint16_t colours[32];
    uint16_t startColor;
    uint16_t endColor;
    char name[20];  ///< NUL-padded, not NUL-terminated when full
};

/// The hue table: zero at start-up, filled by `LoadHues`.
extern HueEntry g_hueTable[kHueCount];

/// Colour `level` (0-31, taken modulo 32) of table entry `hueIndex`; an index outside the table uses
/// entry 0.
uint16_t GetHueColor(int hueIndex, int level);
/// The entry a hue index draws with: the index itself inside the table, else 0.
inline int ClampHueIndex(int hueIndex) { return static_cast<unsigned>(hueIndex) < kHueCount ? hueIndex : 0; }

/// Reads "hues.mul" (through the file manager) into the table: a missing or short file leaves the rest
/// zero, without a message. Then every colour that is 0 or has bit 15 set becomes 1, so a hued pixel is
/// never transparent, and the notoriety overrides are applied once.
void LoadHues();
/// The exit-time partner of `LoadHues`: the table needs no release, so it does nothing.
void FreeHues();

/// The entry n among 1-1000 whose end colour is nearest (sum of squared 5-bit channel differences) to
/// the 555 colour; the lower n on a tie; 0 when none of them is in use.
uint16_t FindClosestHue(uint16_t color);

/// A colour option's text to a 555 colour: "#" and six hexadecimal digits RRGGBB (any other character,
/// or an early end, counts as 0), or a decimal number whose bytes are RR, GG, BB (leading digits only).
/// A text starting with "-" gives its decimal value unchanged. Null gives 0.
int32_t ParseColorValue(const char* text);

/// The hue number of each notoriety (0-7), which the world reads; the hue loader may replace entries 0-6
/// once at start-up.
extern int32_t NotorietyHueTable[8];

/// Notoriety hue overrides, one per notoriety 0-6: 0 none, -n hue n, a positive value a 555 colour
/// replaced by its nearest hue. `LoadHues` applies them to `NotorietyHueTable` and sets them to 0.
extern int32_t g_notorietyHueOverrides[kNotorietyOverrideCount];

/// Entry offsets that group the table in the hue tools; `LoadHues` sets 0, 7, 14, 21, 28, 35, 43, 50.
extern std::vector<int> HueGroupBreaks;
void InitHueGroupBreaks();

// Colour conversions and hue tools. The client itself calls none of these; they serve the hue picker's
// test window and the editing of the table.

/// "0"-"9" give 0-9, "a"-"f" and "A"-"F" give 10-15, anything else 0.
int HexDigitValue(char c);
/// One channel of the HSL ramp: the angle brought into 0-360 by one step of 360; below 60 it rises from
/// m1 to m2, up to 180 it is m2, up to 240 it falls back, then m1.
double HueRampChannel(double m1, double m2, double angle);
/// 0 when |value| < bound, else the value.
double SnapToZero(double value, double bound);
/// 8-bit RGB to hue (degrees), saturation and lightness (0-1, channels scaled by 1/256).
void RgbToHsl(int red, int green, int blue, double* hue, double* saturation, double* lightness);
/// The inverse: channels times 256, cut to 0-255.
void HslToRgb(double hue, double saturation, double lightness, int* red, int* green, int* blue);

/// Fills entry `index` with a 32-step ramp from `start` towards `end` (555 colours; colour 31 stops one
/// step short of the end), storing both colours and the name cut to 20 bytes. Indexes outside the table
/// are ignored.
void SetHueGradient(int index, uint16_t start, uint16_t end, const char* name);

// The client never calls these: they write or generate the table, which the client only reads.
/// Writes group `group` of "hues.mul" in place (file manager, mode "r+b"): the 32-bit header, then the 8
/// entries given in the file layout (88 bytes each), each also copied into the table; entries past the
/// table's end are left out. A file that does not open is a fatal error "Cannot open file '%s'.".
void WriteHueGroup(int group, uint32_t header, const uint8_t entries[8][kHueEntryFileSize]);
/// Writes the whole table in the file layout to "huedump.mul" (mode "wb"); nothing when it cannot be created.
void DumpHueTable();
/// Fills entries 1-1000 with HSL ramps in the picker's grid order: saturation 0.9 down to 0 by 0.1,
/// angles 0-342 by 18 degrees, lightness 0.25-0.45 by 0.05.
void GenerateHslHues();
/// Reads "skinhue.txt" (lines "(r,g,b)"): each colour makes entry 1001 + n a ramp from colour 1 to it,
/// named "SkinHue #<entry>", and joins `SkinHueColours`; a (0,0,0) line adds n to `HueGroupBreaks`.
void LoadSkinHues();
/// The same with "hairhue.txt", entries from 1101, names "HairHue #<entry>" and `HairHueGroupBreaks`.
void LoadHairHues();
/// Every line's colour of a "(r,g,b)" file, (0,0,0) included, makes entry first + n a ramp from colour 1
/// to it, named "<prefix> #<n>".
void LoadHueGradientList(const char* fileName, int firstEntry, const char* namePrefix);
/// For each of 20 RGB triples: an HSL ramp around its lightness, given to entries first + 5j + 100k
/// (k = 0-9), named "SKIN".
void BuildSkinHuePalette(int firstEntry, const uint8_t triples[20][3]);

/// The colours `LoadSkinHues` read, and the group breaks `LoadHairHues` found.
extern std::vector<uint16_t> SkinHueColours;
extern std::vector<int> HairHueGroupBreaks;
