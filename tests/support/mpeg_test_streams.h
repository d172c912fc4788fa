// MPEG audio streams for the decoder's tests and benchmarks: lame encodings of synthesised signals, the
// reference decoding through libmpg123, and a writer of random valid layer I and II frames.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace TestSupport {

/// Interleaved 16-bit samples.
struct PcmStream {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;
};

/// Tones that glide and change level, different on each side, with a little noise: `seconds` long.
PcmStream TonesSignal(int rate, int channels, double seconds, uint32_t seed);
/// Quiet hiss with loud bursts of noise (sharp attacks, so the encoder switches to short blocks).
PcmStream NoiseBurstSignal(int rate, int channels, double seconds, uint32_t seed);

/// Encodes the signal with `lame -t --quiet` plus `arguments`, through files in `folder`; empty on failure.
std::vector<uint8_t> EncodeWithLame(const PcmStream& signal, const std::vector<std::string>& arguments,
                                    const std::filesystem::path& folder);

/// The whole stream decoded by libmpg123 at its own rate and channels, without trimming the encoder's delay.
PcmStream DecodeWithLibmpg123(const std::vector<uint8_t>& stream);

/// Counts the layer III granules (per channel) that use short blocks, walking the frames' side information.
int CountShortBlockGranules(const std::vector<uint8_t>& stream);

/// The header fields of the frames `WriteRandomMpegFrames` writes.
struct MpegFrameShape {
    int layer = 2;            ///< 1 or 2
    bool mpeg1 = true;
    int rateIndex = 0;
    int bitRateIndex = 0;
    int mode = 0;             ///< 0 stereo, 1 joint stereo, 2 dual channel, 3 single channel
    int modeExtension = 0;
    bool crc = false;         ///< with a check word (computed as the standard describes)
    bool padding = false;
};

/// `frames` layer I or II frames with random allocations, scale factors and sample codes, all valid, that
/// fill their frames' bits without overrunning them.
std::vector<uint8_t> WriteRandomMpegFrames(const MpegFrameShape& shape, int frames, uint32_t seed);

}  // namespace TestSupport
