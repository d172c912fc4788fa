// Writes a small, complete install folder of synthetic data files, so that the client can start without game data.
//
// Usage: sample_data_writer [--client-settings] <folder>
// With --client-settings (run.sh's install) "kz.cfg" also gets the sample install's settings.
// Every file of the data-file table is written with a few records in the layouts that the client reads.
// The client then runs with that folder as its working directory.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <system_error>
#include <vector>

#include "macro_data.h"
#include "assets/legacy/data_file_table.h"
#include "net/word_lists.h"
#include "context_menu_data.h"
#include "front_end_data.h"
#include "gump_panel_data.h"
#include "house_data.h"
#include "house_design_data.h"
#include "house_support_data.h"
#include "status_party_data.h"
#include "interface_data.h"
#include "localisation_data.h"
#include "buff_data.h"
#include "notice_data.h"
#include "book_data.h"
#include "spellbook_data.h"
#include "board_course_data.h"
#include "profession_data.h"
#include "login_config_data.h"
#include "settings_data.h"
#include "selection_screen_data.h"
#include "start_location_data.h"
#include "mahjong_board_data.h"
#include "small_windows_data.h"
#include "picker_radar_data.h"
#include "support/flat_file_writer.h"
#include "support/index_file_writer.h"
#include "support/interface_writers.h"
#include "support/kzp_writer.h"
#include "support/map_writer.h"
#include "support/tiledata_writer.h"
#include "container_data.h"
#include "paperdoll_data.h"
#include "help_data.h"
#include "menu_bar_data.h"
#include "options_data.h"
#include "skills_data.h"
#include "creation_data.h"
#include "mahjong_table_data.h"
#include "edit_list_data.h"
#include "journal_data.h"
#include "shard_chat_data.h"
#include "weather_data.h"
#include "movie_data.h"
#include "music_data.h"
#include "world_frame_data.h"
#include "trade_window_data.h"
#include "shop_window_data.h"
#include "world_window_data.h"
#include "chat_window_data.h"
#include "mail_window_data.h"
#include "desktop_data.h"
#include "asset_system_data.h"
#include "sample_map_data.h"

namespace fs = std::filesystem;
using TestSupport::FlatFileWriter;
using TestSupport::IndexFileWriter;
using TestSupport::KzpEntry;

namespace {

constexpr int kMapBlocksPerEntry = 4096;
constexpr int kMapBlockSize = 196;
// The one package entry of blocks is the land the shard knows.
static_assert(kMapBlocksPerEntry == SampleData::kSampleMapTilesWide / 8 * SampleData::kSampleMapBlocksHigh);
static_assert(SampleData::kSampleMapTilesHigh == 8 * SampleData::kSampleMapBlocksHigh);

// Synthetic colours (15-bit 555).
constexpr uint16_t kGrass = 0x01E0;
constexpr uint16_t kWater = 0x0010;
constexpr uint16_t kStone = 0x4210;
constexpr uint16_t kWood = 0x2984;
// The land graphic of the slope, and the lamp and torch graphics with their light ids.
constexpr uint16_t kSlopeLand = 0x06;
constexpr uint16_t kLampGraphic = 0x0A15;
constexpr uint16_t kTorchGraphic = 0x0DE1;
constexpr uint8_t kLampLight = 1;
// A stair piece: a walkable surface that lifts a walker onto its middle (surface and bridge), 10 high.
constexpr uint16_t kStairGraphic = 0x0501;
constexpr uint8_t kTorchLight = 2;

void Put8(std::string& out, uint32_t value) { out.push_back(static_cast<char>(value & 0xFF)); }
void Put16(std::string& out, uint32_t value) {
    Put8(out, value);
    Put8(out, value >> 8);
}
void Put32(std::string& out, uint32_t value) {
    Put16(out, value);
    Put16(out, value >> 16);
}

/// One map block of the sample facets: grass in three shades, and now and then a pond.
std::string MapBlock(int block) {
    const bool water = (block % 97) == 13;  // a few ponds among the grass
    return TestSupport::MapBlock([&](int cellX, int cellY) {
        const int cell = cellY * 8 + cellX;
        // South of the start a stony slope (its texture 128 x 128 texels) rises to the south-east.
        if (block == SampleData::SceneBlock(0, 1) && cellX < 4 && cellY < 4)
            return TestSupport::MapCell{kSlopeLand, static_cast<int8_t>(4 * (cellX + cellY))};
        return TestSupport::MapCell{static_cast<uint16_t>(water ? 0xA8 : 0x03 + (cell + block) % 3), 0};
    });
}

/// The first package entry of a map (blocks 0-4095).
std::vector<KzpEntry> MapPackage(const char* folder) {
    std::string blocks;
    blocks.reserve(static_cast<size_t>(kMapBlocksPerEntry) * kMapBlockSize);
    for (int block = 0; block < kMapBlocksPerEntry; ++block) blocks += MapBlock(block);
    return {KzpEntry{std::string("build/") + folder + "legacymul/00000000.dat", blocks}};
}

IndexFileWriter StaticsPair() {
    using SampleData::SceneBlock;
    IndexFileWriter pair;
    // Beside the start a flight of three stairs rises eastward, one half piece per tile.
    pair.Add(SceneBlock(0, 0), TestSupport::Statics({{0x0E75, 2, 3, 0},
                                                     {0x0B8F, 5, 5, 0},
                                                     {kStairGraphic, 5, 3, 0},
                                                     {kStairGraphic, 6, 3, 5},
                                                     {kStairGraphic, 7, 3, 10}}));
    pair.Add(SceneBlock(0, 1), TestSupport::Statics({{0x0FA6, 1, 1, 0}}));
    pair.AddAbsent(SceneBlock(0, 2));
    pair.Add(SceneBlock(0, 3), TestSupport::Statics({{0x0CCA, 4, 6, 0}, {0x0CCB, 4, 7, 0}, {0x0CCC, 4, 8, 0}}));
    return pair;
}

/// A land tile image: 2048 bytes of 1024 pixels of one colour.
std::string LandArt(uint16_t colour) {
    std::string out;
    for (int i = 0; i < 1024; ++i) Put16(out, colour);
    return out;
}

/// A grass land tile image: blades of a few greens over darker soil, a different scatter per graphic, so
/// that the ground shows its texture and the tiles' seams do not line up.
std::string GrassLandArt(int graphic) {
    std::string out;
    uint32_t state = 0x9E3779B9u * static_cast<uint32_t>(graphic + 1);
    for (int i = 0; i < 1024; ++i) {
        state = state * 1664525u + 1013904223u;
        const uint32_t pick = state >> 24;
        uint32_t red = 2 + (pick & 1);
        uint32_t green = 12 + (pick >> 1) % 5;
        uint32_t blue = 1;
        if (pick < 24) {  // a bright blade
            red = 5;
            green = 20;
            blue = 3;
        } else if (pick > 236) {  // bare soil
            red = 7;
            green = 8;
            blue = 3;
        }
        Put16(out, red << 10 | green << 5 | blue);
    }
    return out;
}

/// A framed block of item art: one run per row, a dark border around `colour`.
std::string ItemArt(int width, int height, uint16_t colour) {
    return TestSupport::BuildItemArt(width, height, [&](int x, int y) {
        return (x == 0 || y == 0 || x == width - 1 || y == height - 1) ? 0x0421 : colour;
    });
}

/// Item art of graphics 0x10-0x12 in typical shapes: a 44 x 44 diamond of grey shades (fully hueable), a
/// 64 x 96 post with a gap between two runs per row and coloured trim (partially hueable), and a 20 x 30
/// block holding transparent zero pixels inside its runs.
void AddShapedItemArt(std::vector<KzpEntry>& art) {
    char name[kPackedNameSize];
    const auto grey = [](int level) { return level << 10 | level << 5 | level; };
    BuildPackedRecordName(kArtRow, 0x4000 + 0x10, name);
    art.push_back({name, TestSupport::BuildItemArt(44, 44, [&](int x, int y) {
                       const int d = std::abs(x - 21) + std::abs(y - 21);
                       return d > 22 ? -1 : grey(31 - d);
                   })});
    BuildPackedRecordName(kArtRow, 0x4000 + 0x11, name);
    art.push_back({name, TestSupport::BuildItemArt(64, 96, [&](int x, int y) {
                       if (x >= 28 && x < 36 && y > 8) return -1;  // the gap between the two legs
                       if (y < 4 || y % 16 == 0) return static_cast<int>(kWood);
                       return grey(8 + (x + y) % 20);
                   })});
    BuildPackedRecordName(kArtRow, 0x4000 + 0x12, name);
    art.push_back({name, TestSupport::BuildItemArt(20, 30, [&](int x, int y) {
                       if (x < y / 3) return -1;
                       return (x + y) % 5 == 0 ? 0 : static_cast<int>(kStone);
                   })});
}

/// The seats: a chair (4634) with its back at the left and a seat at sitting height, its front legs the
/// near edge a sitter is drawn behind; a bench (11749), a plank on two legs.
void AddSeatArt(std::vector<KzpEntry>& art) {
    char name[kPackedNameSize];
    constexpr int kLight = 22 << 10 | 14 << 5 | 6;
    constexpr int kDark = 12 << 10 | 7 << 5 | 2;
    BuildPackedRecordName(kArtRow, 0x4000 + 4634, name);
    art.push_back({name, TestSupport::BuildItemArt(44, 60, [](int x, int y) {
                       if (x >= 8 && x < 14 && y < 44) return y % 8 == 0 ? kDark : kLight;  // the back
                       const int dx = std::abs(x - 22);
                       const int top = 30 + dx / 2;  // the seat's top face
                       if (dx <= 16 && y >= top && y < top + 6) return y == top ? kLight : kDark;
                       if ((std::abs(x - 8) <= 1 || std::abs(x - 36) <= 1 || std::abs(x - 22) <= 1) && y >= 36 && y < 60)
                           return kDark;  // the legs
                       return -1;
                   })});
    BuildPackedRecordName(kArtRow, 0x4000 + 11749, name);
    art.push_back({name, TestSupport::BuildItemArt(44, 30, [](int x, int y) {
                       if (y >= 8 && y < 14) return y == 8 ? kLight : kDark;
                       if ((x < 4 || x >= 40) && y >= 14) return kDark;
                       return -1;
                   })});
}

/// Item art of the world's things: coins by amount (3821 one, 3822 a few, 3823 a heap), blood (3616), a roof
/// shingle (0x20), leaves (0x21), a glass pane (0x22) and a robe's folded picture (0x23).
void AddWorldItemArt(std::vector<KzpEntry>& art) {
    char name[kPackedNameSize];
    constexpr int kGold = 31 << 10 | 23 << 5 | 2;
    constexpr int kDarkGold = 20 << 10 | 14 << 5 | 0;
    const auto coins = [&](int count) {
        return [count](int x, int y) {
            for (int i = 0; i < count; ++i) {
                const int cx = 5 + 4 * i;
                const int cy = 12 - 2 * (i % 3);
                const int dx = x - cx;
                const int dy = 2 * (y - cy);
                if (dx * dx + dy * dy <= 20) return dx * dx + dy * dy >= 14 ? kDarkGold : kGold;
            }
            return -1;
        };
    };
    const int coinCounts[] = {1, 3, 6};
    for (int n = 0; n < 3; ++n) {
        BuildPackedRecordName(kArtRow, 0x4000 + 3821 + n, name);
        art.push_back({name, TestSupport::BuildItemArt(12 + 4 * coinCounts[n], 16, coins(coinCounts[n]))});
    }
    BuildPackedRecordName(kArtRow, 0x4000 + 3616, name);
    art.push_back({name, TestSupport::BuildItemArt(24, 12, [](int x, int y) {
                       const int dx = x - 12;
                       const int dy = 2 * (y - 6);
                       return dx * dx + dy * dy <= 120 - 6 * (x % 4) ? (18 + (x + y) % 6) << 10 : -1;
                   })});
    BuildPackedRecordName(kArtRow, 0x4000 + 0x20, name);
    art.push_back({name, TestSupport::BuildItemArt(44, 44, [](int x, int y) {
                       if (std::abs(x - 21) + std::abs(y - 21) > 22) return -1;
                       return (y % 6 == 0) ? (10 << 10 | 4 << 5 | 2) : (20 << 10 | 8 << 5 | 4);
                   })});
    BuildPackedRecordName(kArtRow, 0x4000 + 0x21, name);
    art.push_back({name, TestSupport::BuildItemArt(40, 60, [](int x, int y) {
                       const int dx = x - 20;
                       const int dy = y - 24;
                       if (y >= 44) return x >= 17 && x < 23 ? (12 << 10 | 7 << 5 | 2) : -1;  // the trunk
                       return dx * dx + dy * dy <= 400 ? (2 << 10 | (14 + (x * 3 + y) % 10) << 5 | 3) : -1;
                   })});
    BuildPackedRecordName(kArtRow, 0x4000 + 0x22, name);
    art.push_back({name, TestSupport::BuildItemArt(20, 30, [](int x, int y) {
                       return x == 0 || y == 0 || x == 19 || y == 29 ? (8 << 10 | 8 << 5 | 12) : (20 << 10 | 26 << 5 | 31);
                   })});
    BuildPackedRecordName(kArtRow, 0x4000 + 0x23, name);
    art.push_back({name, TestSupport::BuildItemArt(24, 20, [](int x, int y) {
                       return y < 3 || x < 2 || x > 21 ? (6 << 10 | 6 << 5 | 20) : (10 << 10 | 10 << 5 | (24 - y / 4));
                   })});
}

/// "hues.mul": 375 groups of a 4-byte header and 8 entries of 32 colours, start and end colour and a
/// 20-byte name. Entry n ramps from near black to a colour that turns with n; every 32nd entry is unused.
/// Three hues that name texts drawn without an outline on dark frames and on the start map's water and land
/// ramp to light colours of their own instead: 1153 (window labels, the chosen city) to a pale cream, 153
/// (the city under the pointer) to cyan and 88 (the other cities, the skill change report) to amber.
bool WriteHues(const fs::path& folder) {
    struct LightHue {
        int hue;
        int red;
        int green;
        int blue;
    };
    constexpr LightHue kLightHues[] = {{1153, 31, 30, 24}, {153, 12, 31, 31}, {88, 31, 22, 6}};
    std::string out;
    for (int entry = 0; entry < 3000; ++entry) {
        if (entry % 8 == 0) Put32(out, 0);
        int red = (entry * 7) % 32;
        int green = (entry * 13) % 32;
        int blue = (entry * 29) % 32;
        for (const LightHue& light : kLightHues) {
            if (entry != light.hue - 1) continue;
            red = light.red;
            green = light.green;
            blue = light.blue;
        }
        const bool unused = red == 0 && green == 0 && blue == 0;
        uint16_t first = 0;
        uint16_t last = 0;
        for (int level = 0; level < 32; ++level) {
            const uint16_t colour = unused ? 0 : static_cast<uint16_t>((red * level / 31) << 10 | (green * level / 31) << 5 | (blue * level / 31));
            if (level == 0) first = colour;
            last = colour;
            Put16(out, colour);
        }
        Put16(out, first);
        Put16(out, last);
        std::string hueName = unused ? std::string() : "Hue " + std::to_string(entry + 1);
        hueName.resize(20, '\0');
        out += hueName;
    }
    if (TestSupport::WriteBytesToFile(folder / "hues.mul", out)) return true;
    std::fprintf(stderr, "sample_data_writer: cannot write hues.mul\n");
    return false;
}

/// A gump image: u32 width, u32 height, u32 row offsets (in 4-byte units from offset 8), then per row one
/// run {bits 0-15 colour, bits 16-31 length}.
std::string GumpArt(int width, int height, uint16_t colour) {
    std::string out;
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    for (int y = 0; y < height; ++y) Put32(out, static_cast<uint32_t>(height + y));
    for (int y = 0; y < height; ++y) Put32(out, colour | static_cast<uint32_t>(width) << 16);
    return out;
}

/// A sound: a 40-byte header (word 0 not 0xFFFFFFFF, word 1 the record length) and mono signed 16-bit
/// samples at 22048 per second: a short tone.
std::string Sound(double frequency) {
    constexpr int kSamples = 22048 / 5;
    std::string out;
    Put32(out, 0);
    Put32(out, 40 + kSamples * 2);
    out.resize(40, '\0');
    for (int i = 0; i < kSamples; ++i) {
        const double fade = 1.0 - static_cast<double>(i) / kSamples;
        const auto sample = static_cast<int16_t>(8000.0 * fade * std::sin(2.0 * std::numbers::pi * frequency * i / 22048.0));
        Put16(out, static_cast<uint16_t>(sample));
    }
    return out;
}

/// A legacy animation record: 256-colour palette, frame count, frame offsets (from offset 512), then per
/// frame {centre x, centre y, width, height} and its runs (u32 {count, y offset, x offset}, the palette
/// indices), ended by 0x7FFF7FFF.
std::string Animation(int frames, int size) {
    std::string out;
    for (int i = 0; i < 256; ++i) Put16(out, static_cast<uint32_t>((i >> 3) * 0x0421) & 0x7FFF);
    Put32(out, static_cast<uint32_t>(frames));
    const size_t tableStart = out.size();
    out.resize(tableStart + 4u * static_cast<size_t>(frames), '\0');
    for (int frame = 0; frame < frames; ++frame) {
        const uint32_t offset = static_cast<uint32_t>(out.size() - 512);
        for (int i = 0; i < 4; ++i) out[tableStart + 4u * frame + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
        Put16(out, static_cast<uint32_t>(size / 2));
        Put16(out, static_cast<uint32_t>(size));
        Put16(out, static_cast<uint32_t>(size));
        Put16(out, static_cast<uint32_t>(size));
        for (int y = 0; y < size; ++y) {
            const uint32_t yOffset = static_cast<uint32_t>(y - size) & 0x3FF;
            const uint32_t xOffset = static_cast<uint32_t>(-size / 2) & 0x3FF;
            Put32(out, static_cast<uint32_t>(size) | yOffset << 12 | xOffset << 22);
            for (int x = 0; x < size; ++x) Put8(out, static_cast<uint32_t>(64 + 8 * frame + x % 8));
        }
        Put32(out, 0x7FFF7FFF);
    }
    return out;
}

/// Body 400 (HUMAN in "mobtypes.txt"): its first action in the five stored directions, records 35000-35004.
void AddHumanAnimations(IndexFileWriter& pair) {
    for (int column = 0; column < 5; ++column) pair.Add(35000 + column, Animation(10, 28 + 2 * column));
}

/// A figure's frame of a solid colour (palette entry 1, its outline entry 2), its anchor at (width / 2,
/// height) above its bottom row; `frames` frames, each a pixel narrower than the one before.
std::string FigureAnimation(int frames, int width, int height, uint16_t colour, uint16_t outline) {
    std::string out;
    for (int i = 0; i < 256; ++i) Put16(out, i == 1 ? colour : i == 2 ? outline : static_cast<uint32_t>((i >> 3) * 0x0421) & 0x7FFF);
    Put32(out, static_cast<uint32_t>(frames));
    const size_t tableStart = out.size();
    out.resize(tableStart + 4u * static_cast<size_t>(frames), '\0');
    for (int frame = 0; frame < frames; ++frame) {
        const uint32_t offset = static_cast<uint32_t>(out.size() - 512);
        for (int i = 0; i < 4; ++i) out[tableStart + 4u * frame + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
        const int w = width - frame;
        Put16(out, static_cast<uint32_t>(w / 2));
        Put16(out, 0);
        Put16(out, static_cast<uint32_t>(w));
        Put16(out, static_cast<uint32_t>(height));
        for (int y = 0; y < height; ++y) {
            // A rounded top: the first rows are narrower.
            const int inset = y < 4 ? 4 - y : 0;
            const int runWidth = w - 2 * inset;
            if (runWidth <= 0) continue;
            const uint32_t yOffset = static_cast<uint32_t>(y - height) & 0x3FF;
            const uint32_t xOffset = static_cast<uint32_t>(inset - w / 2) & 0x3FF;
            Put32(out, static_cast<uint32_t>(runWidth) | yOffset << 12 | xOffset << 22);
            for (int x = 0; x < runWidth; ++x) Put8(out, x == 0 || x == runWidth - 1 || y == height - 1 ? 2 : 1);
        }
        Put32(out, 0x7FFF7FFF);
    }
    return out;
}

/// The groups of a human-layout animation: standing (4), idle (0) from `firstIdleColumn` on, the two death
/// actions (21, 22) and riding at rest (25), in the five stored directions.
void AddHumanLayoutGroups(IndexFileWriter& pair, int animation, int width, int height, uint16_t colour,
                          uint16_t outline, int firstIdleColumn) {
    const int first = 35000 + (animation - 400) * 175;
    for (int action : {0, 4, 21, 22, 25})
        for (int column = 0; column < 5; ++column) {
            if (action == 0 && column < firstIdleColumn) continue;
            pair.Add(first + action * 5 + column, FigureAnimation(10, width, height, colour, outline));
        }
}

/// Worn animations 410 (a shirt), 411 (an apron), 412 (a cloak), 413 (a robe), the animal body 200 (a
/// horse, also the mount of riders) and the animal body 213 (the mount of item 16069: every action of the
/// animal layout, records from 22845); body 400's standing, death and riding groups, whose standing and
/// riding frames also draw it seated.
void AddWornAndAnimalAnimations(IndexFileWriter& pair) {
    AddHumanLayoutGroups(pair, 400, 26, 58, 22 << 10 | 17 << 5 | 13, 10 << 10 | 7 << 5 | 5, 5);
    AddHumanLayoutGroups(pair, 410, 26, 24, 4 << 10 | 12 << 5 | 26, 2 << 10 | 5 << 5 | 12, 0);
    AddHumanLayoutGroups(pair, 411, 20, 20, 24 << 10 | 22 << 5 | 16, 12 << 10 | 10 << 5 | 6, 0);
    AddHumanLayoutGroups(pair, 412, 30, 46, 20 << 10 | 2 << 5 | 4, 10 << 10 | 1 << 5 | 2, 0);
    AddHumanLayoutGroups(pair, 413, 28, 52, 14 << 10 | 14 << 5 | 16, 6 << 10 | 6 << 5 | 8, 0);
    for (int action = 0; action < 3; ++action)
        for (int column = 0; column < 5; ++column)
            pair.Add(22000 + action * 5 + column, FigureAnimation(8, 40, 36, 16 << 10 | 10 << 5 | 4, 6 << 10 | 4 << 5 | 2));
    constexpr int kAnimalActions = 13;
    for (int action = 0; action < kAnimalActions; ++action)
        for (int column = 0; column < 5; ++column)
            pair.Add(22000 + (213 - 200) * 65 + action * 5 + column,
                     FigureAnimation(8, 44, 34, 24 << 10 | 24 << 5 | 26, 8 << 10 | 8 << 5 | 10));
}

IndexFileWriter AnimationPair() {
    IndexFileWriter pair;
    pair.Add(0, Animation(5, 24));
    pair.Add(1, Animation(5, 20));
    pair.AddAbsent(2);
    pair.Add(110, Animation(8, 32));
    AddHumanAnimations(pair);
    AddWornAndAnimalAnimations(pair);
    return pair;
}

/// A texture: 64 x 64 pixels (extra 0).
std::string Texture(uint16_t colour) {
    std::string out;
    for (int i = 0; i < 64 * 64; ++i) Put16(out, (i / 64 + i % 64) % 16 == 0 ? kStone : colour);
    return out;
}

bool Fail(const std::string& what);

/// A texture of 128 x 128 pixels: stones of grey shades.
std::string LargeTexture() {
    std::string out;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const int level = 12 + ((x / 16 + y / 16) % 2) * 4 + ((x * 7 + y * 3) % 5);
            Put16(out, static_cast<uint32_t>(level << 10 | level << 5 | (level - 2)));
        }
    }
    return out;
}

/// "lightidx.mul" and "light.mul": light 1 a wide round lamp light, light 2 a smaller torch light. Both are
/// full strength over their inner half, so that a dusk level of 16 leaves a clear pool around each.
bool WriteLights(const fs::path& folder) {
    std::string index;
    std::string data;
    const struct {
        int width, height, reach;
    } lights[] = {{0, 0, 1}, {200, 150, 90}, {140, 110, 62}};
    for (const auto& light : lights) {
        Put32(index, static_cast<uint32_t>(data.size()));
        Put32(index, static_cast<uint32_t>(light.width * light.height));
        Put16(index, static_cast<uint32_t>(light.width));
        Put16(index, static_cast<uint32_t>(light.height));
        for (int y = 0; y < light.height; ++y) {
            for (int x = 0; x < light.width; ++x) {
                const double dx = x - light.width / 2;
                const double dy = (y - light.height / 2) * 1.3;
                const double d = std::sqrt(dx * dx + dy * dy) / light.reach;
                data.push_back(static_cast<char>(d >= 1.0 ? 0 : d <= 0.5 ? 30 : static_cast<int>(60 * (1.0 - d))));
            }
        }
    }
    if (!TestSupport::WriteBytesToFile(folder / "lightidx.mul", index)) return Fail("lightidx.mul");
    if (!TestSupport::WriteBytesToFile(folder / "light.mul", data)) return Fail("light.mul");
    return true;
}

/// The ten alias tables: comments and a line or two that alias nothing the sample world shows, but for the
/// body table's staff body 987 (the test shard's staff member), drawn as the human 400.
bool WriteAliasTables(const fs::path& folder) {
    const struct {
        const char* name;
        const char* text;
    } tables[] = {
        {"sound.def", "# sound number {substitutes} hue\n"},
        {"gump.def", "# gump art {substitutes} hue\n9999 {1} 0\n"},
        {"anim1.def", "# action {substitutes} hue\n"},
        {"anim2.def", "# action {substitutes} hue\n"},
        {"anim3.def", "# action {substitutes} hue\n"},
        {"anim4.def", "# action {substitutes} hue\n"},
        {"art.def", "# art id {substitutes} hue\n"},
        {"texterr.def", "# land tile {substitutes} hue\n"},
        {"body.def", "# body {substitutes} hue\n987 {400} 0\n999 {400} 0\n"},
        {"corpse.def", "# body {substitutes} hue\n999 {400} 0\n"},
    };
    for (const auto& table : tables)
        if (!TestSupport::WriteBytesToFile(folder / table.name, table.text)) return Fail(table.name);
    return true;
}

/// The obscene-word list, holding one word with a letter beyond ASCII, so that the filter's case folding
/// can be seen: with `ObscenityFilter=on` in "kz.cfg", saying "CRÈME" comes back blotted.
bool WriteObsceneWordList(const fs::path& folder) {
    const std::vector<uint8_t> bytes = SerializeObsceneWordList({u"cr\u00E8me"});
    const std::string text(bytes.begin(), bytes.end());
    if (!TestSupport::WriteBytesToFile(folder / kObsceneWordListFileName, text)) return Fail(kObsceneWordListFileName);
    return true;
}

/// A facet image: a 4-byte header (u16 width, u16 height), then per row a u32 byte count and runs of
/// {u8 length, u16 colour}.
std::string FacetImage(int width, int height) {
    std::string out;
    Put16(out, static_cast<uint32_t>(width));
    Put16(out, static_cast<uint32_t>(height));
    for (int y = 0; y < height; ++y) {
        std::string row;
        const int land = width - (y % 16);
        Put8(row, static_cast<uint32_t>(land));
        Put16(row, kGrass);
        Put8(row, static_cast<uint32_t>(width - land));
        Put16(row, kWater);
        Put32(out, static_cast<uint32_t>(row.size()));
        out += row;
    }
    return out;
}

bool Fail(const std::string& what) {
    std::fprintf(stderr, "sample_data_writer: cannot write %s\n", what.c_str());
    return false;
}

bool WriteMaps(const fs::path& folder) {
    for (int row = 0; row < kDataFileCount; ++row) {
        if (!IsMapRow(row)) continue;
        const char* name = GetDataFileDesc(row)->fileName;
        if (!TestSupport::WriteKzp(folder / name, MapPackage(GetPackageFolderName(row)))) return Fail(name);
    }
    return true;
}

bool WritePackages(const fs::path& folder) {
    char name[kPackedNameSize];
    std::vector<KzpEntry> sounds;
    for (int n = 0; n < 4; ++n) {
        BuildPackedRecordName(kSoundRow, n, name);
        sounds.push_back({name, Sound(440.0 + 110.0 * n)});
    }
    // The footsteps of walking humans: 299 and 300 on foot, 297 and 298 riding at a run; low tones.
    for (int n = 297; n <= 300; ++n) {
        BuildPackedRecordName(kSoundRow, n, name);
        sounds.push_back({name, Sound(160.0 + 20.0 * (n - 297))});
    }
    SampleData::AddWeatherSounds(sounds, Sound);

    std::vector<KzpEntry> art;
    const uint16_t landColours[] = {kGrass, kGrass, kWater, kGrass, kGrass, kGrass, kStone};
    for (int n = 0; n < 7; ++n) {
        BuildPackedRecordName(kArtRow, n, name);
        art.push_back({name, landColours[n] == kGrass ? GrassLandArt(n) : LandArt(landColours[n])});
    }
    BuildPackedRecordName(kArtRow, 0xA8, name);
    art.push_back({name, LandArt(kWater)});
    for (int graphic = 0; graphic < 4; ++graphic) {
        BuildPackedRecordName(kArtRow, 0x4000 + graphic, name);
        art.push_back({name, ItemArt(16 + 4 * graphic, 24, kWood)});
    }
    AddShapedItemArt(art);
    AddWorldItemArt(art);
    SampleData::AddContainerItemArt(art);
    SampleData::AddNoticeItemArt(art);
    SampleData::AddBoardCourseItemArt(art);
    SampleData::AddHouseItemArt(art);
    SampleData::AddHouseDesignItemArt(art);
    BuildPackedRecordName(kArtRow, 0x4000 + kLampGraphic, name);
    art.push_back({name, ItemArt(10, 40, kStone)});
    // The stair piece: a light top diamond over two shaded faces, with a tread line every 8 rows.
    BuildPackedRecordName(kArtRow, 0x4000 + kStairGraphic, name);
    art.push_back({name, TestSupport::BuildItemArt(44, 63, [](int x, int y) {
                       const int dx = std::abs(x - 21);
                       if (dx + 2 * std::abs(y - 11) <= 22) return 24 << 10 | 22 << 5 | 18;
                       if (y < 11 || 2 * (62 - y) < dx) return -1;
                       if ((y - 11) % 8 == 0) return 8 << 10 | 7 << 5 | 6;
                       return x <= 21 ? (18 << 10 | 16 << 5 | 12) : (12 << 10 | 10 << 5 | 8);
                   })});
    AddSeatArt(art);
    SampleData::AddShopItemArt(art);
    BuildPackedRecordName(kArtRow, 0x4000 + kTorchGraphic, name);
    art.push_back({name, ItemArt(6, 20, kWood)});
    SampleData::AddCursorArt(art);
    SampleData::AddEffectItemArt(art);
    SampleData::AddMovingEffectItemArt(art);
    SampleData::AddCreationItemArt(art);
    SampleData::AddMahjongTableItemArt(art);

    std::vector<KzpEntry> gumps;
    const int gumpNumbers[] = {1, 2, 3, 100, 101, 102, 103};
    for (int gump : gumpNumbers) {
        BuildPackedRecordName(kGumpArtRow, gump, name);
        gumps.push_back({name, GumpArt(32 + gump % 50, 24, static_cast<uint16_t>(kStone + gump))});
    }
    SampleData::AddInterfaceGumpArt(gumps);
    SampleData::AddPanelGumpArt(gumps);
    SampleData::AddFrontEndGumpArt(gumps);
    SampleData::AddSelectionScreenGumpArt(gumps);
    SampleData::AddWorldWindowGumpArt(gumps);
    SampleData::AddWorldFrameGumpArt(gumps);
    SampleData::AddJournalGumpArt(gumps);
    SampleData::AddShardChatGumpArt(gumps);
    SampleData::AddContainerGumpArt(gumps);
    SampleData::AddNoticeGumpArt(gumps);
    SampleData::AddBookGumpArt(gumps);
    SampleData::AddSpellbookGumpArt(gumps);
    SampleData::AddBoardCourseGumpArt(gumps);
    SampleData::AddTradeWindowGumpArt(gumps);
    SampleData::AddShopWindowGumpArt(gumps);
    SampleData::AddContextMenuGumpArt(gumps);
    SampleData::AddWeatherGumpArt(gumps);
    SampleData::AddEditListGumpArt(gumps);
    SampleData::AddBuffGumpArt(gumps);
    SampleData::AddSmallWindowGumpArt(gumps);
    SampleData::AddPickerRadarGumpArt(gumps);
    SampleData::AddPaperdollGumpArt(gumps);
    SampleData::AddStatusPartyGumpArt(gumps);
    SampleData::AddSkillsGumpArt(gumps);
    SampleData::AddProfessionGumpArt(gumps);
    SampleData::AddCreationGumpArt(gumps);
    SampleData::AddStartLocationGumpArt(gumps);
    SampleData::AddMenuBarGumpArt(gumps);
    SampleData::AddHelpGumpArt(gumps);
    SampleData::AddOptionsGumpArt(gumps);
    SampleData::AddHouseDesignGumpArt(gumps);
    SampleData::AddChatWindowGumpArt(gumps);
    SampleData::AddMailWindowGumpArt(gumps);
    SampleData::AddMahjongBoardGumpArt(gumps);
    const struct {
        int row;
        const std::vector<KzpEntry>& entries;
    } packages[] = {{kSoundRow, sounds}, {kArtRow, art}, {kGumpArtRow, gumps}};
    for (const auto& package : packages) {
        const char* file = GetDataFileDesc(package.row)->fileName;
        if (!TestSupport::WriteKzp(folder / file, package.entries)) return Fail(file);
    }
    return true;
}

bool WritePairs(const fs::path& folder) {
    // Statics pairs of every facet, plain and alternative, and the statics difference pairs.
    const int staticsPairs[][2] = {{1, 2},   {28, 29}, {35, 36}, {40, 41}, {45, 46}, {48, 49}, {51, 52},
                                   {54, 55}, {63, 64}, {66, 67}, {12, 13}, {14, 15}, {16, 17}, {18, 19},
                                   {20, 21}};
    for (const auto& pair : staticsPairs) {
        const char* index = GetDataFileDesc(pair[0])->fileName;
        if (!StaticsPair().Write(folder / index, folder / GetDataFileDesc(pair[1])->fileName)) return Fail(index);
    }
    const int animationPairs[][2] = {{3, 4}, {30, 31}, {32, 33}, {37, 38}, {42, 43}};
    for (const auto& pair : animationPairs) {
        const char* index = GetDataFileDesc(pair[0])->fileName;
        if (!AnimationPair().Write(folder / index, folder / GetDataFileDesc(pair[1])->fileName)) return Fail(index);
    }

    IndexFileWriter textures;
    textures.Add(1, Texture(kGrass));
    textures.Add(2, Texture(kWater));
    textures.Add(3, Texture(kGrass));
    textures.Add(4, LargeTexture());
    if (!textures.Write(folder / "texidx.mul", folder / "texmaps.mul")) return Fail("texidx.mul");

    IndexFileWriter skills;
    for (int n = 0; n < SampleData::kSampleSkillCount; ++n) skills.Add(n, SampleData::SkillRecord(n));
    if (!skills.Write(folder / "skills.idx", folder / "skills.mul")) return Fail("skills.idx");
    return true;
}

bool WriteFlatFiles(const fs::path& folder) {
    // Map difference blocks of facets 0-4.
    for (int row = 22; row <= 26; ++row) {
        FlatFileWriter blocks(kMapBlockSize);
        blocks.Append(MapBlock(13));
        blocks.Append(MapBlock(14));
        if (!blocks.Write(folder / GetDataFileDesc(row)->fileName)) return Fail(GetDataFileDesc(row)->fileName);
    }
    // Facet overview images.
    for (int facet = 0; facet < 6; ++facet) {
        FlatFileWriter image(1);
        image.AppendBytes(FacetImage(64, 64));
        const char* name = GetDataFileDesc(kFacetImageRow + facet)->fileName;
        if (!image.Write(folder / name)) return Fail(name);
    }
    return true;
}

/// The text tables of body types and equipment conversion, and "animdata.mul" for the first 16 item
/// graphics: graphic 0 cycles through the item art of graphics 0-3 every second update. The staff body 987,
/// drawn as the human 400 (the body alias table), is a human too: a human figure whose action has no frames
/// here (walking, idling) shows its standing frame and wears its clothes, where an equipment body would
/// draw nothing for the length of the action.
bool WriteAnimationTables(const fs::path& folder) {
    const char* mobTypes =
        "# body  family  flags (hexadecimal)\n"
        "1 MONSTER 0\n"
        "77 SEA_MONSTER 4\n"
        "200 ANIMAL 0\n"
        "213 ANIMAL 0\n"
        "400 HUMAN 0\n"
        "401 HUMAN 10000  # animated through the asset system\n"
        "987 HUMAN 0\n";
    const char* equipConv =
        "# body  animation  converted  gump  colour\n"
        "401 5 10 -1 0\n"
        "401 6 12 0 0\n";
    if (!TestSupport::WriteBytesToFile(folder / "mobtypes.txt", mobTypes)) return Fail("mobtypes.txt");
    if (!TestSupport::WriteBytesToFile(folder / "Equipconv.def", equipConv)) return Fail("Equipconv.def");

    std::string animData;
    for (int graphic = 0; graphic < 16; ++graphic) {
        if (graphic % 8 == 0) Put32(animData, 0);  // group header
        std::string offsets(64, '\0');
        int frameCount = 0;
        int interval = 0;
        if (graphic == 0) {
            for (int frame = 0; frame < 4; ++frame) offsets[frame] = static_cast<char>(frame);
            frameCount = 4;
            interval = 2;
        }
        animData += offsets;
        Put8(animData, 0);  // start frame
        Put8(animData, static_cast<uint32_t>(frameCount));
        Put8(animData, static_cast<uint32_t>(interval));
        Put8(animData, 0);  // start delay
    }
    if (!TestSupport::WriteBytesToFile(folder / "animdata.mul", animData)) return Fail("animdata.mul");
    return true;
}

/// "tiledata.mul": the land graphics of the sample maps with their textures, and the statics and items
/// of the sample install with names, weights and heights.
bool WriteTileData(const fs::path& folder) {
    TestSupport::TileDataWriter tiles;
    for (uint32_t graphic = 0x03; graphic <= 0x05; ++graphic) tiles.Land(graphic) = {0, 1, "grass"};
    tiles.Land(0xA8) = {0x80, 2, "water"};  // wet
    tiles.Static(0x0E75) = {0x200000 | 0x4000, 3, 21, 1, 0, 0, 417, 10, "backpack"};  // a container
    tiles.Static(0x0B8F) = {0x40 | 0x4000, 255, 0, 1, 0, 0, 0, 20, "stone wall"};   // impassable
    tiles.Static(0x0FA6) = {0x4000, 2, 0, 1, 0, 0, 0, 2, "crate"};
    tiles.Static(4634) = {0x4000, 10, 0, 1, 0, 0, 0, 8, "chair"};
    tiles.Static(11749) = {0x4000, 10, 0, 1, 0, 0, 0, 6, "bench"};
    tiles.Static(kStairGraphic) = {0x200 | 0x400, 255, 0, 1, 0, 0, 0, 10, "stairs"};  // surface and bridge
    tiles.Static(SampleData::kPouchGraphic) = {0x200000 | 0x4000, 1, 0, 1, 0, 0, 0, 3, "pouch"};  // a container
    tiles.Static(SampleData::kCopperCoinGraphic) = {0x800 | 0x4000, 0, 0, 1, 0, 0, 0, 0, "copper coin%s%"};
    tiles.Static(SampleData::kSilverCoinGraphic) = {0x800 | 0x4000, 0, 0, 1, 0, 0, 0, 0, "silver coin%s%"};
    for (uint32_t graphic = 0x0CCA; graphic <= 0x0CCC; ++graphic)
        tiles.Static(graphic) = {0x20000 | 0x40 | 0x4000, 255, 0, 1, 0, 0, 0, 20, "tree"};  // foliage
    tiles.Static(0x10) = {0x4000, 1, 0, 1, 0, 0, 0, 1, "tile"};
    // The custom house's pieces: a flat floor that is a surface, a wall 20 high.
    tiles.Static(SampleData::kHouseFloorGraphic) = {0x200, 255, 0, 1, 0, 0, 0, 0, "plank floor"};
    tiles.Static(SampleData::kHouseWallGraphic) = {0x10, 255, 0, 1, 0, 0, 0, 20, "stone wall"};
    tiles.Static(SampleData::kBlankFloorGraphic) = {0x200, 255, 0, 1, 0, 0, 0, 0, "blank floor"};
    SampleData::AddHouseDesignTiles(tiles);
    tiles.Static(0x11) = {0x40000 | 0x4000, 30, 0, 1, 0, 0, 0, 20, "post"};
    tiles.Static(0x12) = {0x800 | 0x4000, 2, 0, 1, 0, 0, 0, 3, "stone%s%"};  // stackable
    tiles.Static(3821) = {0x800 | 0x4000, 0, 0, 1, 0, 0, 0, 0, "gold coin%s%"};  // stackable
    tiles.Static(3616) = {0, 0, 0, 1, 0, 0, 0, 0, "blood"};
    tiles.Static(0x20) = {0x10000000 | 0x200, 255, 0, 1, 0, 0, 0, 2, "roof"};
    tiles.Static(0x21) = {0x20000 | 0x40, 255, 0, 1, 0, 0, 0, 20, "leaves"};  // foliage
    tiles.Static(0x22) = {0x8 | 0x40, 255, 0, 1, 0, 0, 0, 10, "glass"};       // translucent
    // Worn things: layer and animation.
    tiles.Static(0x23) = {0x400000 | 0x40000, 5, 5, 1, 0, 0, 410, 1, "shirt"};
    tiles.Static(0x24) = {0x400000, 5, 13, 1, 0, 0, 411, 1, "apron"};
    tiles.Static(0x25) = {0x400000, 5, 20, 1, 0, 0, 412, 1, "cloak"};
    tiles.Static(0x26) = {0x400000, 5, 22, 1, 0, 0, 413, 1, "robe"};
    // The test shard's clothes: the shirt looks like 0x23 in the world; all have paperdoll pictures.
    tiles.Static(0x1517) = {0x400000 | 0x40000, 1, 5, 1, 0, 0, 410, 1, "shirt"};
    tiles.Static(0x152E) = {0x400000 | 0x40000, 2, 4, 1, 0, 0, 414, 1, "pants"};
    tiles.Static(0x170F) = {0x400000, 3, 3, 1, 0, 0, 415, 1, "shoes"};
    tiles.Static(0x203B) = {0x400000 | 0x40000, 0, 11, 1, 0, 0, 416, 1, "hair"};
    tiles.Land(kSlopeLand) = {0, 4, "rock"};
    // Light sources: the quality byte is the light id.
    tiles.Static(kLampGraphic) = {0x800000 | 0x4000, 255, kLampLight, 1, 0, 0, kLampLight, 20, "lamp post"};
    tiles.Static(kTorchGraphic) = {0x800000 | 0x4000, 1, kTorchLight, 1, 0, 0, kTorchLight, 5, "torch"};
    // The test shard's bulletin board (a container) and map.
    tiles.Static(SampleData::kBoardGraphic) = {0x200000, 255, 0, 1, 0, 0, 0, 10, "bulletin board"};
    tiles.Static(SampleData::kMapGraphic) = {0x100000 | 0x4000, 1, 0, 1, 0, 0, 0, 1, "map"};
    // The test shard's mahjong table (not movable).
    tiles.Static(SampleData::kMahjongTableGraphic) = {0, 255, 0, 1, 0, 0, 0, 8, "mahjong table"};
    // The trader's stock containers (worn, never drawn) and her wares.
    tiles.Static(SampleData::kShopStockGraphic) = {0x200000, 255, 0, 1, 0, 0, 0, 0, "stock"};
    tiles.Static(SampleData::kShopDaggerGraphic) = {0x4000, 1, 0, 1, 0, 0, 0, 1, "dagger"};
    tiles.Static(SampleData::kShopBreadGraphic) = {0x800 | 0x4000, 1, 0, 1, 0, 0, 0, 1, "loa%ves/f%"};
    tiles.Static(SampleData::kShopLanternGraphic) = {0x4000, 2, 0, 1, 0, 0, 0, 3, "lantern"};
    tiles.Static(SampleData::kShopShieldGraphic) = {0x4000, 6, 0, 1, 0, 0, 0, 2, "shield"};
    if (!tiles.Write(folder / "tiledata.mul")) return Fail("tiledata.mul");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool clientSettings = argc == 3 && std::string(argv[1]) == "--client-settings";
    if (argc != 2 && !clientSettings) {
        std::fprintf(stderr, "usage: %s [--client-settings] <folder>\n", argv[0]);
        return 2;
    }
    const fs::path folder = argv[argc - 1];
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        Fail(folder.string());
        return 1;
    }
    if (!WriteMaps(folder) || !WritePackages(folder) || !WritePairs(folder) || !WriteFlatFiles(folder)) return 1;
    if (!WriteHues(folder)) return 1;
    if (!WriteAnimationTables(folder)) return 1;
    if (!WriteLights(folder) || !WriteAliasTables(folder) || !WriteObsceneWordList(folder)) return 1;
    if (!SampleData::WriteSampleFonts(folder)) return 1;
    if (!WriteTileData(folder)) return 1;
    if (!SampleData::WriteRadarColours(folder)) return 1;
    if (!SampleData::WriteHouseSupportData(folder) || !SampleData::WriteHouseCategoryFiles(folder)) return 1;
    if (!SampleData::WriteLocalisationData(folder)) return 1;
    if (!SampleData::WriteLoginConfig(folder)) return 1;
    if (clientSettings && !SampleData::WriteSampleSettings(folder)) return 1;
    if (!SampleData::WriteFrontEndData(folder)) return 1;
    if (!SampleData::WriteProfessionData(folder)) return 1;
    if (!SampleData::WriteAssetSystemData(folder)) return 1;
    if (!SampleData::WriteMusicData(folder)) return 1;
    if (!SampleData::WriteMovieData(folder)) return 1;
    if (!SampleData::WriteMacroData(folder)) return 1;
    if (!SampleData::WriteHelpIndex(folder)) return 1;
    if (clientSettings && !SampleData::WriteSampleDesktop(folder)) return 1;

    // Every row of the table must now be there.
    for (int row = 0; row < kDataFileCount; ++row) {
        if (!fs::exists(folder / GetDataFileDesc(row)->fileName)) {
            Fail(GetDataFileDesc(row)->fileName);
            return 1;
        }
    }
    std::printf("sample data written to %s\n", folder.string().c_str());
    return 0;
}
