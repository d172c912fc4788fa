// Zk movie audio: decoding one audio data chunk into 16-bit stereo.
#include "audio/zk_audio_decoder.h"

#include <algorithm>

namespace Zk {
namespace {

// The filter ADPCM's prediction coefficients in 1/256: K0 applies to the last sample, K1 to the one before.
constexpr int32_t kFilterK0[4] = {0, 240, 460, 392};
// Both tables have four entries, so a filter number must be 0 to 3 before it is used as an index.
// Filter 0 predicts nothing and filter 1 looks only at the last sample.
constexpr int32_t kFilterK1[4] = {0, 0, -208, -220};

// Indexed by the low three bits of a code: small magnitudes shrink the next step slowly, large
// ones widen it fast.
constexpr int32_t kImaIndexAdjust[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
constexpr int32_t kImaStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

int32_t Clamp16(int32_t v) { return std::clamp(v, -32768, 32767); }

// Low byte first. Each byte is widened before its shift so that a high top byte cannot land in the
// sign bit of an int. The caller guarantees four bytes at `at`.
uint32_t ReadU32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

int16_t ReadI16(std::span<const uint8_t> b, size_t at) {
    return static_cast<int16_t>(static_cast<uint16_t>(b[at] | (b[at + 1] << 8)));
}

bool KnownChannels(const AudioFormat& format) { return format.channels == 1 || format.channels == 2; }

}  // namespace

// Decodes one 4-bit code: bit 3 is the sign, the lower bits pick fractions of the current step.
// From sample 0 and index 0, code 7 gives step 7, a difference of 0 + 7 + 3 + 1 = 11, and index 8.
void ImaAdpcmStep(uint8_t code, int32_t& sample, int32_t& index) {
    index = std::clamp(index, 0, 88);
    const int32_t step = kImaStepTable[index];
    // Each fraction is truncated on its own. A single multiplication would give 13 instead of 11
    // in the case above, and the error would carry into every later sample.
    int32_t diff = step >> 3;
    if (code & 4) diff += step;
    if (code & 2) diff += step >> 1;
    if (code & 1) diff += step >> 2;
    sample = Clamp16((code & 8) ? sample - diff : sample + diff);
    index = std::clamp(index + kImaIndexAdjust[code & 7], 0, 88);
}

// Needs a filter of 0 to 3 and a shift of 0 to 15. Code 1, shift 4, filter 1 and a last sample of
// 100 give t = 65536, then (65536 + 24000 + 128) >> 8 = 350.
int16_t FilterAdpcmSample(uint8_t code, int32_t filter, int32_t shift, int32_t last, int32_t secondLast) {
    // The code sits in the top 4 bits of a 32-bit value, shifted right arithmetically by shift + 8.
    const int32_t top = static_cast<int32_t>(static_cast<uint32_t>(code & 0xF) << 28);
    const int32_t t = top >> (shift + 8);
    // t is in 1/256 like the coefficients, so the sum is scaled down once; the 128 rounds to
    // nearest.
    const int32_t y = (t + kFilterK0[filter] * last + kFilterK1[filter] * secondLast + 128) >> 8;
    return static_cast<int16_t>(Clamp16(y));
}

// Gives the output size in bytes, always counted as stereo, without decoding anything.
// `DecodeAudioBody` relies on these checks for its own reads.
std::optional<size_t> DecodedAudioSize(const AudioFormat& format, std::span<const uint8_t> body) {
    if (body.size() > kAudioWorkAreaBytes || !KnownChannels(format)) return std::nullopt;
    switch (format.coding) {
    case kCodingPcm: {
        if (body.size() < 4) return std::nullopt;
        const uint64_t frames = ReadU32(body, 0);
        // Worked out in 64 bits, so a huge frame count cannot wrap past the check. A 12-byte
        // stereo body may claim 2 frames (8 bytes) but not 3.
        const uint64_t sampleBytes = frames * 2u * static_cast<uint64_t>(format.channels);
        if (sampleBytes > body.size() - 4) return std::nullopt;
        return static_cast<size_t>(frames * kBytesPerOutputFrame);
    }
    case kCodingFilterAdpcm: {
        if (body.size() < kFilterBodyHeaderBytes) return std::nullopt;
        const size_t unit = format.channels == 1 ? kFilterMonoUnitBytes : kFilterStereoUnitBytes;
        // An incomplete unit at the end is dropped.
        const size_t units = (body.size() - kFilterBodyHeaderBytes) / unit;
        return units * kFilterFramesPerUnit * kBytesPerOutputFrame;
    }
    case kCodingImaAdpcm:
        return body.size() * kBytesPerOutputFrame;
    default:
        return std::nullopt;
    }
}

// Decodes whole units, carrying the prediction from one to the next through `state`, and returns
// the frames written.
size_t DecodeFilterAdpcm(std::span<const uint8_t> units, int32_t channels, AudioDecoderState& state,
                         std::span<int16_t> out) {
    const bool stereo = channels == 2;
    const size_t unitBytes = stereo ? kFilterStereoUnitBytes : kFilterMonoUnitBytes;
    // Limited by the input and by the room in `out`, which counts single samples, two to a frame.
    const size_t unitCount = std::min(units.size() / unitBytes, out.size() / (2 * kFilterFramesPerUnit));
    size_t frame = 0;
    for (size_t u = 0; u < unitCount; ++u) {
        const std::span<const uint8_t> unit = units.subspan(u * unitBytes, unitBytes);
        int32_t filter[2];
        int32_t shift[2];
        if (stereo) {
            filter[0] = unit[0] >> 4;
            filter[1] = unit[0] & 0xF;
            shift[0] = unit[1] >> 4;
            shift[1] = unit[1] & 0xF;
        } else {
            // A mono unit packs filter and shift into one byte; a stereo unit spends a byte on
            // each, left channel in the high nibble.
            filter[0] = filter[1] = unit[0] >> 4;
            shift[0] = shift[1] = unit[0] & 0xF;
        }
        const std::span<const uint8_t> data = unit.subspan(stereo ? 2 : 1);
        for (size_t i = 0; i < kFilterFramesPerUnit; ++i, ++frame) {
            uint8_t code[2];
            if (stereo) {
                code[0] = data[i] >> 4;
                code[1] = data[i] & 0xF;
            } else {
                // Two samples a byte, the high nibble first.
                code[0] = (i % 2 == 0) ? (data[i / 2] >> 4) : (data[i / 2] & 0xF);
            }
            for (int32_t ch = 0; ch < (stereo ? 2 : 1); ++ch) {
                int16_t y = 0;
                // An undefined filter number gives a silent unit; the channel starts afresh from silence.
                if (filter[ch] <= 3)
                    y = FilterAdpcmSample(code[ch], filter[ch], shift[ch], state.filterLast[ch],
                                          state.filterSecondLast[ch]);
                // Must come before `filterLast` is overwritten, since the old last sample becomes
                // the one before.
                state.filterSecondLast[ch] = filter[ch] <= 3 ? state.filterLast[ch] : int16_t{0};
                state.filterLast[ch] = y;
            }
            out[2 * frame] = state.filterLast[0];
            out[2 * frame + 1] = stereo ? state.filterLast[1] : state.filterLast[0];
        }
    }
    return frame;
}

// One byte makes one frame, left code in the high nibble. Sample and index carry on from the
// previous call, so bodies must be decoded in stream order.
size_t DecodeImaAdpcm(std::span<const uint8_t> bytes, AudioDecoderState& state, std::span<int16_t> out) {
    const size_t frames = std::min(bytes.size(), out.size() / 2);
    for (size_t i = 0; i < frames; ++i) {
        ImaAdpcmStep(static_cast<uint8_t>(bytes[i] >> 4), state.imaSample[0], state.imaIndex[0]);
        ImaAdpcmStep(static_cast<uint8_t>(bytes[i] & 0xF), state.imaSample[1], state.imaIndex[1]);
        out[2 * i] = static_cast<int16_t>(state.imaSample[0]);
        out[2 * i + 1] = static_cast<int16_t>(state.imaSample[1]);
    }
    return frames;
}

std::optional<size_t> DecodeAudioBody(const AudioFormat& format, std::span<const uint8_t> body,
                                      AudioDecoderState& state, std::span<int16_t> out) {
    const std::optional<size_t> size = DecodedAudioSize(format, body);
    // The size is in bytes and `out` in 16-bit samples, hence the halving. A refusal here leaves
    // `state` and `out` untouched.
    if (!size || *size / 2 > out.size()) return std::nullopt;
    switch (format.coding) {
    case kCodingPcm: {
        const size_t frames = *size / kBytesPerOutputFrame;
        for (size_t i = 0; i < frames; ++i) {
            if (format.channels == 2) {
                // Samples start after the 4-byte frame count.
                out[2 * i] = ReadI16(body, 4 + 4 * i);
                out[2 * i + 1] = ReadI16(body, 6 + 4 * i);
            } else {
                out[2 * i] = out[2 * i + 1] = ReadI16(body, 4 + 2 * i);
            }
        }
        break;
    }
    case kCodingFilterAdpcm:
        // The body's own starting samples replace the state.
        state.filterLast[0] = ReadI16(body, 4);
        state.filterSecondLast[0] = ReadI16(body, 6);
        state.filterLast[1] = ReadI16(body, 8);
        state.filterSecondLast[1] = ReadI16(body, 10);
        // The returned frame count can be ignored, as `out` is already known to hold every whole
        // unit.
        DecodeFilterAdpcm(body.subspan(kFilterBodyHeaderBytes), format.channels, state, out);
        break;
    case kCodingImaAdpcm:
        DecodeImaAdpcm(body, state, out);
        break;
    default:
        return std::nullopt;
    }
    return size;
}

}  // namespace Zk
