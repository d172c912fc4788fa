// Pieces shared inside the MPEG audio decoder: the bounded bit reader, the frame header, the synthesis
// filterbanks and the per-layer decoders that `MpegAudioDecoder` drives frame by frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace MpegAudio {

constexpr int kMaxChannels = 2;
constexpr int kMaxFrameSamples = 1152;

/// Reads big-endian bit fields from `data`, never past `limitBits`: bits at or beyond the limit read as
/// zero, while the position still advances, so a caller can tell that a field ran over its end.
class BitReader {
public:
    BitReader() = default;
    BitReader(const uint8_t* bytes, uint64_t startBits, uint64_t limitBits)
        : data(bytes), position(startBits), limit(limitBits) {}

    /// The next 32 bits without consuming them.
    uint32_t Peek32() const {
        if (position >= limit) return 0;
        const uint64_t byte = position >> 3;
        const uint64_t limitBytes = (limit + 7) >> 3;
        uint32_t bits = 0;
        if (limitBytes - byte >= 8) {
            uint64_t window = 0;
            std::memcpy(&window, data + byte, 8);
            bits = static_cast<uint32_t>((__builtin_bswap64(window) << (position & 7)) >> 32);
        } else {
            uint64_t window = 0;
            for (uint64_t i = 0; i < 5; ++i) window = (window << 8) | (byte + i < limitBytes ? data[byte + i] : 0u);
            bits = static_cast<uint32_t>((window << (position & 7)) >> 8);
        }
        const uint64_t available = limit - position;
        if (available < 32) bits &= ~(0xFFFFFFFFu >> available);
        return bits;
    }
    /// Reads `count` bits (0 to 32).
    uint32_t Read(int count) {
        if (count == 0) return 0;
        const uint32_t bits = Peek32() >> (32 - count);
        position += static_cast<uint64_t>(count);
        return bits;
    }
    void Skip(uint64_t count) { position += count; }
    uint64_t Position() const { return position; }
    uint64_t Limit() const { return limit; }
    const uint8_t* Bytes() const { return data; }
    bool Overran() const { return position > limit; }

private:
    const uint8_t* data = nullptr;
    uint64_t position = 0;
    uint64_t limit = 0;
};

struct FrameHeader {
    bool mpeg1 = true;       ///< false: MPEG-2 lower sampling frequencies
    int layer = 0;           ///< 1, 2 or 3
    bool crc = false;        ///< a 16-bit check word follows the header
    int bitRateIndex = 0;
    int rateIndex = 0;
    int padding = 0;
    int mode = 0;            ///< 0 stereo, 1 joint stereo, 2 dual channel, 3 single channel
    int modeExtension = 0;
    int kbps = 0;
    int sampleRate = 0;
    int channels = 0;
    uint32_t frameBytes = 0;  ///< bytes after the 4-byte header
    int samplesPerFrame = 0;  ///< per channel
};

/// The four bytes at `bytes` as a big-endian header word (the caller checks that there are four).
uint32_t HeaderWord(const uint8_t* bytes);
/// Parses a 32-bit header word. False for no sync (including MPEG 2.5), free format, bit-rate index 15,
/// sampling-frequency index 3 and the reserved layer.
bool ParseHeader(uint32_t word, FrameHeader* header);

/// Decoded samples of one frame, per channel.
using FramePcm = std::array<std::array<int16_t, kMaxFrameSamples>, kMaxChannels>;

/// Build the constant tables (synthesis, layers I/II, layer III) on first use; the decoder's constructor
/// calls them, so no table is built mid-stream on the thread that feeds the device.
void PrepareSynthesisTables();
void PrepareLayer12Tables();
void PrepareLayer3Tables();

/// The polyphase synthesis of layers I and II: floating point, each sample truncated towards zero.
class FloatSynthesis {
public:
    void Reset();
    /// 32 subband samples (full scale 1.0) of channel `channel` into 32 output samples.
    void Run(int channel, const float* subbands, int16_t* out);

private:
    std::array<std::array<float, 16 * 64>, kMaxChannels> history{};
    std::array<int, kMaxChannels> offset{};
};

/// The polyphase synthesis of layer III: the window in 16-bit coefficients, the history in 16-bit values and
/// 32-bit sums of pairwise products.
class FixedSynthesis {
public:
    void Reset();
    void Run(int channel, const float* subbands, int16_t* out);

private:
    alignas(16) std::array<std::array<int16_t, 16 * 64>, kMaxChannels> history{};
    std::array<int, kMaxChannels> offset{};
};

/// Layer I and II: reads the frame's audio data (after the header and check word) and synthesises it.
/// A frame whose allocation or scale factors are out of range is silent.
void DecodeLayer1(BitReader& in, const FrameHeader& header, FloatSynthesis& synthesis, FramePcm& pcm);
void DecodeLayer2(BitReader& in, const FrameHeader& header, FloatSynthesis& synthesis, FramePcm& pcm);

struct HuffmanCodeTable {
    uint8_t size;     ///< values per axis (0: the table is not used)
    uint8_t linBits;  ///< extra bits added to a value of 15
    const uint16_t* codes;
    const uint8_t* lengths;
};
extern const HuffmanCodeTable kBigValueTables[32];
extern const HuffmanCodeTable kQuadTables[2];

/// Layer III's state between frames: the bit reservoir, the overlap of the hybrid filterbank and the
/// scale factors that the second granule may reuse.
struct Layer3State {
    static constexpr size_t kReservoirBytes = 4096;
    std::array<uint8_t, kReservoirBytes> reservoir{};
    size_t reservoirFill = 0;
    std::array<std::array<float, 576>, kMaxChannels> overlap{};
    std::array<int, kMaxChannels> overlapSubbands{};
    std::array<std::array<uint8_t, 22>, kMaxChannels> longScaleFactors{};
    FixedSynthesis synthesis;

    void Reset();
};

/// Layer III: reads the side information from `in` (after the header and check word), takes the frame's
/// main data into the reservoir and decodes its granules. A granule whose side information is out of range
/// is silent; so is every granule of a frame whose main data begins before the reservoir's contents.
void DecodeLayer3(BitReader& in, const FrameHeader& header, Layer3State& state, FramePcm& pcm);

}  // namespace MpegAudio
