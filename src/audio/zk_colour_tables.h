// The colour tables of the Zk colour frames: a pixel in the destination's format from a luma sample and a
// pair of chroma samples by three look-ups and their sum, in the full range (JPEG's) or the studio range.
#pragma once

#include <array>
#include <cstdint>

#include "audio/zk_surfaces.h"

/// Both ranges share one shape: three packing tables (one per colour) indexed by a luma value plus an
/// offset that the chroma samples give, each entry the clamped component already in its place in the pixel,
/// so that the three entries add (or OR) to the pixel. The luma value is found from the transform's half
/// sample h as 2h + 1 + 128 (h held to -64..63, so a sample that overshoots saturates instead of wrapping
/// to the other end of the range); the chroma tables are indexed by the chroma half sample + 64.
struct ZkColourTables {
    static constexpr int kBias = 256;  ///< packing index = value + kBias, for values -256..511
    std::array<uint32_t, 768> fullRed{}, fullGreen{}, fullBlue{};
    std::array<int16_t, 128> fullCrRed{}, fullCbGreen{}, fullCrGreen{}, fullCbBlue{};
    /// Studio range: the packing tables include the brightness and the 1.164 luma gain; the chroma offsets
    /// are in luma units.
    std::array<uint32_t, 768> studioRed{}, studioGreen{}, studioBlue{};
    std::array<int16_t, 128> studioCrRed{}, studioCbGreen{}, studioCrGreen{}, studioCbBlue{};
};

/// Fills the tables for `format` (16 or 32 bits per pixel; 8-bit formats get zeros) and a brightness in
/// percent, which the studio range applies.
void ZkBuildColourTables(ZkColourTables& tables, const ZkPixelFormat& format, int brightness);

/// The packing index of a luma half sample: 2h + 1 + 128 + kBias with h held to -64..63.
inline int ZkLumaIndex(int half) {
    const int h = half < -64 ? -64 : (half > 63 ? 63 : half);
    return 2 * h + 1 + 128 + ZkColourTables::kBias;
}
/// The chroma table index of a chroma half sample: h + 64 with h held to -64..63.
inline int ZkChromaIndex(int half) {
    const int h = half < -64 ? -64 : (half > 63 ? 63 : half);
    return h + 64;
}
