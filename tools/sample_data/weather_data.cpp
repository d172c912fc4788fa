// The sample install's weather and effect data.
#include "weather_data.h"

#include <cstdlib>

#include "assets/legacy/data_file_table.h"
#include "support/interface_writers.h"

namespace SampleData {

namespace {

std::string Name(int row, int32_t record) {
    char name[kPackedNameSize];
    BuildPackedRecordName(row, record, name);
    return name;
}

constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

/// A star of four rays around a bright centre, `size` pixels across, in a colour; transparent elsewhere.
std::string Star(int size, int r, int g, int b) {
    return TestSupport::BuildItemArt(size, size, [size, r, g, b](int x, int y) {
        const int c = size / 2;
        const int dx = std::abs(x - c);
        const int dy = std::abs(y - c);
        if (dx + dy <= 2) return 31 << 10 | 31 << 5 | 31;
        if ((dx == 0 || dy == 0 || dx == dy) && dx + dy <= c) return r << 10 | g << 5 | b;
        return -1;
    });
}

}  // namespace

void AddWeatherGumpArt(std::vector<TestSupport::KzpEntry>& gumps) {
    for (int art : {kSnowFlakeArt, kSnowPresenceArt}) {
        gumps.push_back({Name(kGumpArtRow, art), TestSupport::BuildGumpArt(3, 3, [](int x, int y) -> uint16_t {
                             return (x == 1 || y == 1) ? Rgb(31, 31, 31) : 0;
                         })});
    }
}

void AddEffectItemArt(std::vector<TestSupport::KzpEntry>& art) {
    art.push_back({Name(kArtRow, 0x4000 + kSparkleGraphic), Star(21, 31, 28, 6)});
    art.push_back({Name(kArtRow, 0x4000 + kBoltGraphic), Star(15, 31, 12, 2)});
    // The lightning: a jagged white-blue line from the sky down to its foot.
    art.push_back({Name(kArtRow, 0x4000 + kLightningGraphic), TestSupport::BuildItemArt(20, 120, [](int x, int y) {
                       const int centre = 10 + ((y / 12) % 2 == 0 ? (y % 12) / 3 : 4 - (y % 12) / 3) - 2;
                       return std::abs(x - centre) <= 1 ? (28 << 10 | 30 << 5 | 31) : -1;
                   })});
}

void AddWeatherSounds(std::vector<TestSupport::KzpEntry>& sounds, std::string (*tone)(double frequency)) {
    // Each id's record, and the record below it, so that either numbering finds a tone.
    for (int id : kWeatherSounds) {
        for (int record : {id - 1, id}) {
            bool present = false;
            for (const TestSupport::KzpEntry& entry : sounds) present = present || entry.name == Name(kSoundRow, record);
            if (!present) sounds.push_back({Name(kSoundRow, record), tone(110.0 + 2.0 * id)});
        }
    }
}

}  // namespace SampleData
