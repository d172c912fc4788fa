// The colour tables of the Zk colour frames (ITU-R BT.601 coefficients, full and studio range).
#include "audio/zk_colour_tables.h"

#include <algorithm>
#include <cmath>

void ZkBuildColourTables(ZkColourTables& tables, const ZkPixelFormat& format, int brightness) {
    const double gain = brightness / 100.0;
    for (int i = 0; i < 768; ++i) {
        const int value = i - ZkColourTables::kBias;
        tables.fullRed[i] = format.Pack(value, 0, 0);
        tables.fullGreen[i] = format.Pack(0, value, 0);
        tables.fullBlue[i] = format.Pack(0, 0, value);
        const int studio = static_cast<int>(std::lround(gain * 1.164 * (value - 16)));
        tables.studioRed[i] = format.Pack(studio, 0, 0);
        tables.studioGreen[i] = format.Pack(0, studio, 0);
        tables.studioBlue[i] = format.Pack(0, 0, studio);
    }
    for (int i = 0; i < 128; ++i) {
        // The chroma sample's offset from 128 that a half sample of i - 64 stands for.
        const double c = 2 * (i - 64) + 1;
        const auto offset = [](double v) { return static_cast<int16_t>(std::lround(v)); };
        tables.fullCrRed[i] = offset(1.402 * c);
        tables.fullCbGreen[i] = offset(-0.344 * c);
        tables.fullCrGreen[i] = offset(-0.714 * c);
        tables.fullCbBlue[i] = offset(1.772 * c);
        tables.studioCrRed[i] = offset(1.596 * c / 1.164);
        tables.studioCbGreen[i] = offset(-0.391 * c / 1.164);
        tables.studioCrGreen[i] = offset(-0.813 * c / 1.164);
        tables.studioCbBlue[i] = offset(2.018 * c / 1.164);
    }
}
