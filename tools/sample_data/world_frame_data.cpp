// The sample install's game view borders and name plate frame, drawn by code.
#include "world_frame_data.h"

#include <string>

#include "assets/legacy/data_file_table.h"
#include "support/interface_writers.h"

namespace SampleData {

namespace {

std::string Name(int32_t record) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, record, name);
    return name;
}

/// Across the band: 0 the outer dark rim, 7 the inner light rim; along it a rivet in the middle of a tile.
uint16_t BandPixel(int across, int along) {
    if (across == 0 || across == 1) return kEdgeDark;
    if (across == kEdgeThickness - 1) return kEdgeLight;
    const int centre = kEdgeLength / 2;
    if (across >= 3 && across <= 4 && along >= centre - 1 && along <= centre) return kEdgeRivet;
    return kEdgeBronze;
}

}  // namespace

uint16_t EdgePixel(int x, int y) { return BandPixel(y, x); }
uint16_t SidePixel(int x, int y) { return BandPixel(x, y); }

uint16_t PlatePixel(int piece, int x, int y) {
    switch (piece) {
        case 4:
            return kPlateCentre;
        case 1:  // top edge
            return y == 0 ? kPlateRim : y == kPlateCorner - 1 ? kPlateCentre : kPlateBand;
        case 7:  // bottom edge
            return y == kPlateCorner - 1 ? kPlateRim : y == 0 ? kPlateCentre : kPlateBand;
        case 3:  // left edge
            return x == 0 ? kPlateRim : x == kPlateCorner - 1 ? kPlateCentre : kPlateBand;
        case 5:  // right edge
            return x == kPlateCorner - 1 ? kPlateRim : x == 0 ? kPlateCentre : kPlateBand;
        default: {
            // Corners: rounded, the outermost pixel left transparent.
            const int cx = piece == 0 || piece == 6 ? x : kPlateCorner - 1 - x;
            const int cy = piece == 0 || piece == 2 ? y : kPlateCorner - 1 - y;
            if (cx == 0 && cy == 0) return 0;
            if (cx == 0 || cy == 0 || (cx == 1 && cy == 1)) return kPlateRim;
            return cx == kPlateCorner - 1 && cy == kPlateCorner - 1 ? kPlateCentre : kPlateBand;
        }
    }
}

void AddWorldFrameGumpArt(std::vector<TestSupport::KzpEntry>& gumps) {
    gumps.push_back({Name(kEdgeArt), TestSupport::BuildGumpArt(kEdgeLength, kEdgeThickness, EdgePixel)});
    gumps.push_back({Name(kSideArt), TestSupport::BuildGumpArt(kEdgeThickness, kEdgeLength, SidePixel)});
    for (int piece = 0; piece < 9; ++piece) {
        const bool horizontal = piece == 1 || piece == 7;
        const bool vertical = piece == 3 || piece == 5;
        const int w = piece == 4 || horizontal ? kPlateEdge : kPlateCorner;
        const int h = piece == 4 || vertical ? kPlateEdge : kPlateCorner;
        gumps.push_back({Name(kPlateFrameArt + piece), TestSupport::BuildGumpArt(w, h, [piece](int x, int y) {
                             return PlatePixel(piece, x, y);
                         })});
    }
}

}  // namespace SampleData
