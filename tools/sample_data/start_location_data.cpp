// The sample install's facet maps, map frame and start markers, drawn by code.
#include "start_location_data.h"

#include <cstdlib>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "front_end_data.h"
#include "support/interface_writers.h"

namespace SampleData {

namespace {

std::string Name(int32_t record) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, record, name);
    return name;
}

/// Each facet's land colour.
constexpr uint16_t kLandColours[6] = {StartMapRgb(8, 18, 6),  StartMapRgb(10, 10, 14), StartMapRgb(18, 14, 8),
                                      StartMapRgb(6, 16, 14), StartMapRgb(16, 8, 16),  StartMapRgb(20, 20, 20)};

/// A facet's map: water with two islands of its land colour and "FACET n" written on the larger one.
std::string FacetMap(int facet) {
    const uint16_t land = kLandColours[facet];
    const std::string label = "FACET " + std::to_string(facet);
    return TestSupport::BuildGumpArt(kStartMapWidth, kStartMapHeight, [=](int x, int y) {
        if (PatternTextPixel(label, 40, 40, 2, x, y)) return StartMapRgb(31, 31, 31);
        // Islands as ellipses: (x - cx)^2 / rx^2 + (y - cy)^2 / ry^2 <= 1.
        const auto inside = [x, y](int cx, int cy, int rx, int ry) {
            const long dx = x - cx;
            const long dy = y - cy;
            return dx * dx * ry * ry + dy * dy * rx * rx <= static_cast<long>(rx) * rx * ry * ry;
        };
        if (inside(170, 170, 150, 130) || inside(380, 290, 90, 80)) return land;
        return kStartMapWater;
    });
}

/// A diamond of the marker's size in one colour, transparent around it.
std::string Marker(uint16_t colour) {
    constexpr int half = kStartMarkerSize / 2;
    return TestSupport::BuildGumpArt(kStartMarkerSize, kStartMarkerSize, [colour](int x, int y) {
        return std::abs(x - half) + std::abs(y - half) <= half ? colour : uint16_t{0};
    });
}

}  // namespace

void AddStartLocationGumpArt(std::vector<TestSupport::KzpEntry>& gumps) {
    for (int facet = 0; facet < 6; ++facet) gumps.push_back({Name(kFirstStartMapArt + facet), FacetMap(facet)});
    gumps.push_back({Name(kStartMapFrameArt),
                     TestSupport::BuildGumpArt(kStartMapFrameWidth, kStartMapFrameHeight, [](int x, int y) {
                         const bool rim = x < kStartMapRim || y < kStartMapRim || x >= kStartMapFrameWidth - kStartMapRim ||
                                          y >= kStartMapFrameHeight - kStartMapRim;
                         return rim ? kStartMapFrameColour : uint16_t{0};
                     })});
    gumps.push_back({Name(1209), Marker(kStartMarkerColour)});
    gumps.push_back({Name(1210), Marker(kStartMarkerChosenColour)});
}

std::vector<TestSupport::ClilocRecord> StartLocationTexts() {
    return {
        {1149560, "Orskavel, the old market town, where the well stands in the square and every road begins."},
        {1149561, "Hollowmere, the fishing village on the southern marsh, behind its stone wall."},
        {1149562, "Duskhaven, the walled city under the twilight sky, whose lantern gate never closes."},
        {3000014, "The server could not carry out your request."},
    };
}

}  // namespace SampleData
