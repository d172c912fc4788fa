// The sample install's trade window art, drawn by code.
#include "trade_window_data.h"

#include <cstdlib>
#include <functional>

#include "assets/legacy/data_file_table.h"
#include "support/index_file_writer.h"
#include "support/interface_writers.h"

using TestSupport::KzpEntry;

namespace SampleData {

namespace {

// The wells under the container views and the bands under the amount rows.
struct Box {
    int left;
    int top;
    int right;
    int bottom;
    bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};
constexpr Box kWells[] = {{22, 112, 138, 182}, {187, 112, 303, 182}};
constexpr Box kBands[] = {{12, 70, 310, 98}, {4, 186, 312, 242}};

void Add(std::vector<KzpEntry>& gumps, int32_t art, int width, int height,
         const std::function<uint16_t(int, int)>& pixelAt) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, art, name);
    gumps.push_back({name, TestSupport::BuildGumpArt(width, height, pixelAt)});
}

/// A toggle face: a rimmed box, greyed when disabled, with a mark when on.
void AddToggle(std::vector<KzpEntry>& gumps, int32_t art, bool on, bool disabled) {
    Add(gumps, art, kTradeToggleSize, kTradeToggleSize, [=](int x, int y) -> uint16_t {
        if (x == 0 || y == 0 || x == kTradeToggleSize - 1 || y == kTradeToggleSize - 1) return kTradeRim;
        if (on && x >= 4 && x < kTradeToggleSize - 4 && y >= 4 && y < kTradeToggleSize - 4)
            return kTradeToggleMark;
        return disabled ? kTradeToggleGreyFace : kTradeToggleFace;
    });
}

}  // namespace

void AddTradeWindowGumpArt(std::vector<KzpEntry>& gumps) {
    Add(gumps, kTradeBackgroundArt, kTradeBackgroundWidth, kTradeBackgroundHeight,
        [](int x, int y) -> uint16_t {
            if (x < 2 || y < 2 || x >= kTradeBackgroundWidth - 2 || y >= kTradeBackgroundHeight - 2)
                return kTradeRim;
            for (const Box& well : kWells)
                if (well.Holds(x, y)) return kTradeWell;
            for (const Box& band : kBands)
                if (band.Holds(x, y)) return kTradeBand;
            // A divider between the two sides.
            if (x >= 159 && x <= 160 && y >= 100 && y < 184) return kTradeRim;
            return kTradeFill;
        });
    // 2151 off, 2152 disabled off, 2153 on, 2154 disabled on.
    AddToggle(gumps, kTradeToggleArt, false, false);
    AddToggle(gumps, kTradeToggleArt + 1, false, true);
    AddToggle(gumps, kTradeToggleArt + 2, true, false);
    AddToggle(gumps, kTradeToggleArt + 3, true, true);
}

}  // namespace SampleData
