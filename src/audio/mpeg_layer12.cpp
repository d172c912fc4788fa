// Layers I and II: bit allocation, scale factors and the requantisation of subband samples, synthesised in
// floating point.
#include <algorithm>
#include <array>
#include <cmath>

#include "audio/mpeg_audio_internal.h"

namespace MpegAudio {
namespace {

// Scale factor index i (0-62) stands for 2^(1 - i/3); 63 is reserved.
struct ScaleFactors {
    // Index 63 has no slot here, so both decoders return on a scale factor of 63 before they index
    // the array. Index 0 gives 2.0, index 3 gives 1.0 and index 6 gives 0.5.
    float value[63];
    ScaleFactors() {
        for (int i = 0; i < 63; ++i) value[i] = static_cast<float>(std::pow(2.0, 1.0 - i / 3.0));
    }
};

const ScaleFactors& ScaleFactorTable() {
    // The first call builds the table and later calls only read it; PrepareLayer12Tables exists to
    // make that first call ahead of decoding.
    static const ScaleFactors table;
    return table;
}

// A sample code v of a class with `levels` steps stands for (2v - (levels - 1)) / levels of full scale.
float Requantise(uint32_t code, uint32_t levels) {
    // The operands are widened to signed 64 bits because codes in the lower half give a negative
    // numerator. With 3 levels the codes 0, 1 and 2 become -2/3, 0 and 2/3.
    return static_cast<float>(2 * static_cast<int64_t>(code) - static_cast<int64_t>(levels) + 1) /
           static_cast<float>(levels);
}

// Layer II quantisation classes: steps, bits per code word (for three samples when grouped).
struct QuantClass {
    uint32_t levels;
    int bits;
    // A grouped word packs three samples as digits in base `levels`: 3 steps need 27 codes and fit
    // 5 bits, 5 steps need 125 in 7 bits, 9 steps need 729 in 10 bits.
    bool grouped;
};
constexpr QuantClass kClasses[17] = {
    {3, 5, true},       {5, 7, true},       {7, 3, false},      {9, 10, true},     {15, 4, false},
    {31, 5, false},     {63, 6, false},     {127, 7, false},    {255, 8, false},   {511, 9, false},
    {1023, 10, false},  {2047, 11, false},  {4095, 12, false},  {8191, 13, false}, {16383, 14, false},
    {32767, 15, false}, {65535, 16, false},
};

// The classes that the allocation values 1, 2, ... of a subband select, by the subband's row of the
// allocation tables.
struct AllocationRow {
    // A field of n bits has 2^n - 1 non-zero values, so rows of 4, 3 and 2 bits list 15, 7 and 3
    // classes; the zero-filled rest of `classes` cannot be selected.
    int bits;
    uint8_t classes[15];
};
constexpr AllocationRow kRowHighLow = {4, {0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};
constexpr AllocationRow kRowHighMid = {4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16}};
constexpr AllocationRow kRowHighUpper = {3, {0, 1, 2, 3, 4, 5, 16}};
constexpr AllocationRow kRowHighTop = {2, {0, 1, 16}};
constexpr AllocationRow kRowLowRateLow = {4, {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};
constexpr AllocationRow kRowLowRateUpper = {3, {0, 1, 3, 4, 5, 6, 7}};
constexpr AllocationRow kRowLsfLow = {4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}};
constexpr AllocationRow kRowLsfMid = {3, {0, 1, 3, 4, 5, 6, 7}};
constexpr AllocationRow kRowLsfTop = {2, {0, 1, 3}};

// The limit depends on the header alone, the row on the subband too. 128 kbps stereo at 44100 Hz
// is 64 per channel and gets 27 subbands; 192 kbps is 96 per channel and gets 30.
const AllocationRow* RowFor(const FrameHeader& header, int subband, int* subbandLimit) {
    if (!header.mpeg1) {
        *subbandLimit = 30;
        return subband < 4 ? &kRowLsfLow : (subband < 11 ? &kRowLsfMid : &kRowLsfTop);
    }
    const int perChannel = header.kbps / header.channels;
    if (perChannel <= 48) {
        *subbandLimit = header.sampleRate == 32000 ? 12 : 8;
        return subband < 2 ? &kRowLowRateLow : &kRowLowRateUpper;
    }
    *subbandLimit = (perChannel <= 80 || header.sampleRate == 48000) ? 27 : 30;
    return subband < 3 ? &kRowHighLow
                       : (subband < 11 ? &kRowHighMid : (subband < 23 ? &kRowHighUpper : &kRowHighTop));
}

// Subbands from the bound up carry one set of sample codes for both channels. Mode extensions 0 to
// 3 give 4, 8, 12 and 16, cut to the subband limit, which can be as low as 8.
int StereoBound(const FrameHeader& header, int subbandLimit) {
    if (header.channels == 1) return 0;
    if (header.mode != 1) return subbandLimit;
    return std::min(4 * (header.modeExtension + 1), subbandLimit);
}

}  // namespace

void PrepareLayer12Tables() { ScaleFactorTable(); }

// Allocations, scale factors and samples are read strictly in stream order. An early return leaves
// silence because DecodeFrame clears `pcm` before the call; the synthesis history is then left as
// it was.
void DecodeLayer1(BitReader& in, const FrameHeader& header, FloatSynthesis& synthesis, FramePcm& pcm) {
    const int channels = header.channels;
    const int bound = channels == 1 ? 32 : StereoBound(header, 32);
    int allocation[2][32] = {};
    int scale[2][32] = {};
    for (int sb = 0; sb < 32; ++sb) {
        for (int ch = 0; ch < channels; ++ch) {
            if (ch == 1 && sb >= bound) {
                // The stream holds a single allocation here, so a second read would shift every
                // later field.
                allocation[1][sb] = allocation[0][sb];
            } else {
                allocation[ch][sb] = static_cast<int>(in.Read(4));
            }
            if (allocation[ch][sb] == 15) return;  // a reserved allocation: the frame is silent
        }
    }
    for (int sb = 0; sb < 32; ++sb) {
        for (int ch = 0; ch < channels; ++ch) {
            if (allocation[ch][sb] != 0) scale[ch][sb] = static_cast<int>(in.Read(6));
            if (scale[ch][sb] == 63) return;
        }
    }
    const ScaleFactors& factors = ScaleFactorTable();
    float samples[12][2][32] = {};
    for (int s = 0; s < 12; ++s) {
        for (int sb = 0; sb < 32; ++sb) {
            float fraction = 0.0f;  // above the bound both channels share the code, each with its scale
            for (int ch = 0; ch < channels; ++ch) {
                // Allocation a means a + 1 bits per sample, so 3 gives 4 bits and 15 levels;
                // allocation 0 comes out as 1 bit and stands for no samples at all.
                const int bits = allocation[ch][sb] + 1;
                if (bits == 1) continue;
                if (ch == 0 || sb < bound) fraction = Requantise(in.Read(bits), (1u << bits) - 1);
                samples[s][ch][sb] = fraction * factors.value[scale[ch][sb]];
            }
        }
    }
    for (int s = 0; s < 12; ++s) {
        for (int ch = 0; ch < channels; ++ch) {
            // The synthesis keeps a history per channel, so the 12 slots must go through in time
            // order; at 32 samples each they fill the frame's 384.
            synthesis.Run(ch, samples[s][ch], pcm[static_cast<size_t>(ch)].data() + 32 * s);
        }
    }
}

void DecodeLayer2(BitReader& in, const FrameHeader& header, FloatSynthesis& synthesis, FramePcm& pcm) {
    const int channels = header.channels;
    int limit = 0;
    // This call is made only for the limit, which the bound needs; the calls in the loop below
    // store the same value again.
    RowFor(header, 0, &limit);
    const int bound = channels == 1 ? limit : StereoBound(header, limit);
    const QuantClass* quant[2][32] = {};
    for (int sb = 0; sb < limit; ++sb) {
        const AllocationRow* row = RowFor(header, sb, &limit);
        for (int ch = 0; ch < channels; ++ch) {
            if (ch == 1 && sb >= bound) {
                quant[1][sb] = quant[0][sb];
                continue;
            }
            const uint32_t value = in.Read(row->bits);
            quant[ch][sb] = value == 0 ? nullptr : &kClasses[row->classes[value - 1]];
        }
    }
    int selection[2][32] = {};
    for (int sb = 0; sb < limit; ++sb) {
        for (int ch = 0; ch < channels; ++ch) {
            if (quant[ch][sb] != nullptr) selection[ch][sb] = static_cast<int>(in.Read(2));
        }
    }
    // Three scale factors per subband, one for each third of the frame, as the selection says.
    int scale[2][32][3] = {};
    for (int sb = 0; sb < limit; ++sb) {
        for (int ch = 0; ch < channels; ++ch) {
            if (quant[ch][sb] == nullptr) continue;
            int* s = scale[ch][sb];
            // The selection says which thirds share a factor: 0 none, 1 the first two, 2 all
            // three, 3 the last two.
            switch (selection[ch][sb]) {
            case 0: s[0] = static_cast<int>(in.Read(6)); s[1] = static_cast<int>(in.Read(6)); s[2] = static_cast<int>(in.Read(6)); break;
            case 1: s[0] = s[1] = static_cast<int>(in.Read(6)); s[2] = static_cast<int>(in.Read(6)); break;
            case 2: s[0] = s[1] = s[2] = static_cast<int>(in.Read(6)); break;
            default: s[0] = static_cast<int>(in.Read(6)); s[1] = s[2] = static_cast<int>(in.Read(6)); break;
            }
            if (s[0] == 63 || s[1] == 63 || s[2] == 63) return;  // reserved: the frame is silent
        }
    }
    const ScaleFactors& factors = ScaleFactorTable();
    for (int granule = 0; granule < 12; ++granule) {
        const int part = granule / 4;
        float values[2][3][32] = {};  // [channel][sample][subband], before scaling
        for (int sb = 0; sb < limit; ++sb) {
            for (int ch = 0; ch < channels; ++ch) {
                const QuantClass* q = quant[ch][sb];
                if (q == nullptr) continue;
                if (ch == 1 && sb >= bound) {
                    // Only the unscaled value is shared; each channel's own scale factor is
                    // applied before synthesis.
                    for (int i = 0; i < 3; ++i) values[1][i][sb] = values[0][i][sb];
                    continue;
                }
                if (q->grouped) {
                    // The first sample is the lowest digit: with 3 levels, code 14 splits into 2,
                    // 1 and 1, which become 2/3, 0 and 0.
                    uint32_t code = in.Read(q->bits);
                    for (int i = 0; i < 3; ++i) {
                        values[ch][i][sb] = Requantise(code % q->levels, q->levels);
                        code /= q->levels;
                    }
                } else {
                    for (int i = 0; i < 3; ++i) {
                        const uint32_t code = in.Read(q->bits);
                        values[ch][i][sb] = Requantise(code, q->levels);
                    }
                }
            }
        }
        for (int ch = 0; ch < channels; ++ch) {
            for (int i = 0; i < 3; ++i) {
                float subbands[32] = {};
                for (int sb = 0; sb < limit; ++sb) {
                    // An unallocated subband has scale index 0, which is a real factor of 2.0, so
                    // the null check and not the scale is what keeps it silent.
                    if (quant[ch][sb] != nullptr) subbands[sb] = values[ch][i][sb] * factors.value[scale[ch][sb][part]];
                }
                synthesis.Run(ch, subbands, pcm[static_cast<size_t>(ch)].data() + 96 * granule + 32 * i);
            }
        }
    }
}

}  // namespace MpegAudio
