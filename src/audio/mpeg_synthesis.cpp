// The polyphase synthesis filterbank that turns 32 subband samples into 32 output samples: a floating-point
// form for layers I and II and a fixed-point form for layer III, over the same window.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "audio/mpeg_audio_internal.h"

namespace MpegAudio {
namespace {

// The first half of the synthesis window (through its centre), in units of 2^-16. The second half mirrors
// it: D[512 - i] = -D[i], except at multiples of 64, where the sign stays.
constexpr int32_t kWindowHalf[257] = {
    0, -1, -1, -1, -1, -1, -1, -2, -2, -2, -2, -3, -3, -4, -4, -5,
    -5, -6, -7, -7, -8, -9, -10, -11, -13, -14, -16, -17, -19, -21, -24, -26,
    -29, -31, -35, -38, -41, -45, -49, -53, -58, -63, -68, -73, -79, -85, -91, -97,
    -104, -111, -117, -125, -132, -139, -147, -154, -161, -169, -176, -183, -190, -196, -202, -208,
    213, 218, 222, 225, 227, 228, 228, 227, 224, 221, 215, 208, 200, 189, 177, 163,
    146, 127, 106, 83, 57, 29, -2, -36, -72, -111, -153, -197, -244, -294, -347, -401,
    -459, -519, -581, -645, -711, -779, -848, -919, -991, -1064, -1137, -1210, -1283, -1356, -1428, -1498,
    -1567, -1634, -1698, -1759, -1817, -1870, -1919, -1962, -2001, -2032, -2057, -2075, -2085, -2087, -2080, -2063,
    2037, 2000, 1952, 1893, 1822, 1739, 1644, 1535, 1414, 1280, 1131, 970, 794, 605, 402, 185,
    -45, -288, -545, -814, -1095, -1388, -1692, -2006, -2330, -2663, -3004, -3351, -3705, -4063, -4425, -4788,
    -5153, -5517, -5879, -6237, -6589, -6935, -7271, -7597, -7910, -8209, -8491, -8755, -8998, -9219, -9416, -9585,
    -9727, -9838, -9916, -9959, -9966, -9935, -9863, -9750, -9592, -9389, -9139, -8840, -8492, -8092, -7640, -7134,
    6574, 5959, 5288, 4561, 3776, 2935, 2037, 1082, 70, -998, -2122, -3300, -4533, -5818, -7154, -8540,
    -9975, -11455, -12980, -14548, -16155, -17799, -19478, -21189, -22929, -24694, -26482, -28289, -30112, -31947, -33791, -35640,
    -37489, -39336, -41176, -43006, -44821, -46617, -48390, -50137, -51853, -53534, -55178, -56778, -58333, -59838, -61289, -62684,
    -64019, -65290, -66494, -67629, -68692, -69679, -70590, -71420, -72169, -72835, -73415, -73908, -74313, -74630, -74856, -74992,
    75038};

// 1 / (2 cos((2i + 1) pi / 2N)) for the halving step of an N-point transform.
template <int N>
const float* CosineFactors() {
    static const auto factors = [] {
        std::array<float, N / 2> values{};
        for (int i = 0; i < N / 2; ++i) {
            values[static_cast<size_t>(i)] =
                static_cast<float>(0.5 / std::cos((2 * i + 1) * 3.14159265358979323846 / (2.0 * N)));
        }
        return values;
    }();
    return factors.data();
}

struct Tables {
    // The window by output sample j: window[m][j] = D[64m + j], window[m][32 + j] = D[64m + 32 + j].
    float window[8][64];
    alignas(16) int16_t fixedWindow[8][64];

    Tables() {
        for (int i = 0; i < 512; ++i) {
            int32_t d = 0;
            if (i <= 256) {
                d = kWindowHalf[i];
            } else {
                d = (i % 64 == 0) ? kWindowHalf[512 - i] : -kWindowHalf[512 - i];
            }
            window[i / 64][i % 64] = static_cast<float>(d) / 65536.0f;
            // 2^14 keeps the largest coefficient (1.145) inside 16 bits and every output's 16 products
            // inside 32 bits.
            fixedWindow[i / 64][i % 64] = static_cast<int16_t>((d + 2) >> 2);
        }
    }
};

const Tables& SynthesisTables() {
    static const Tables tables;
    return tables;
}

// The 32-point cosine transform A[j] = sum over k of x[k] cos((2k + 1) j pi / 64), by halving: the sums
// x[i] + x[N-1-i] give the even outputs, the scaled differences the odd ones.
template <int N>
void FastCosine(float* x) {
    if constexpr (N == 1) {
        return;
    } else {
        constexpr int kHalf = N / 2;
        const float* factors = CosineFactors<N>();
        float even[kHalf], odd[kHalf];
        for (int i = 0; i < kHalf; ++i) {
            even[i] = x[i] + x[N - 1 - i];
            odd[i] = (x[i] - x[N - 1 - i]) * factors[i];
        }
        FastCosine<kHalf>(even);
        FastCosine<kHalf>(odd);
        for (int i = 0; i < kHalf - 1; ++i) {
            x[2 * i] = even[i];
            x[2 * i + 1] = odd[i] + odd[i + 1];
        }
        x[N - 2] = even[kHalf - 1];
        x[N - 1] = odd[kHalf - 1];
    }
}

// Matrixing: the 64 values of V for one set of subband samples, from the 32-point cosine transform A
// (V[i] = A[16 + i] for i < 16, 0 at 16, -A[48 - i] up to 48 and -A[i - 48] above).
template <typename Store>
void Matrix(const float* subbands, Store store) {
    float a[32];
    std::copy(subbands, subbands + 32, a);
    FastCosine<32>(a);
    for (int i = 0; i < 16; ++i) store(i, a[16 + i]);
    store(16, 0.0f);
    for (int i = 17; i <= 48; ++i) store(i, -a[48 - i]);
    for (int i = 49; i < 64; ++i) store(i, -a[i - 48]);
}

int16_t Saturate(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, -32768, 32767));
}

}  // namespace

void PrepareSynthesisTables() {
    SynthesisTables();
    CosineFactors<32>(), CosineFactors<16>(), CosineFactors<8>(), CosineFactors<4>(), CosineFactors<2>();
}

void FloatSynthesis::Reset() {
    for (auto& channel : history) channel.fill(0.0f);
    offset.fill(0);
}

void FloatSynthesis::Run(int channel, const float* subbands, int16_t* out) {
    const Tables& tables = SynthesisTables();
    int& at = offset[static_cast<size_t>(channel)];
    at = (at + 15) & 15;
    float* v = history[static_cast<size_t>(channel)].data();
    float* newest = v + at * 64;
    Matrix(subbands, [newest](int i, float value) { newest[i] = value; });
    float sums[32] = {};
    for (int m = 0; m < 8; ++m) {
        const float* even = v + ((at + 2 * m) & 15) * 64;
        const float* odd = v + ((at + 2 * m + 1) & 15) * 64 + 32;
        const float* d = tables.window[m];
        for (int j = 0; j < 32; ++j) sums[j] += even[j] * d[j] + odd[j] * d[32 + j];
    }
    for (int j = 0; j < 32; ++j) {
        const float scaled = std::clamp(sums[j] * 32768.0f, -32768.0f, 32767.0f);
        out[j] = static_cast<int16_t>(scaled);  // truncates towards zero
    }
}

void FixedSynthesis::Reset() {
    for (auto& channel : history) channel.fill(0);
    offset.fill(0);
}

void FixedSynthesis::Run(int channel, const float* subbands, int16_t* out) {
    const Tables& tables = SynthesisTables();
    int& at = offset[static_cast<size_t>(channel)];
    at = (at + 15) & 15;
    int16_t* v = history[static_cast<size_t>(channel)].data();
    int16_t* newest = v + at * 64;
    // V is held in units of four output steps (2^13 per full scale), so values up to four times full scale
    // keep their shape; the window is in units of 2^-14, hence the shift by 12.
    Matrix(subbands, [newest](int i, float value) {
        const float scaled = std::clamp(value * 8192.0f, -32768.0f, 32767.0f);
        newest[i] = static_cast<int16_t>(scaled < 0.0f ? scaled - 0.5f : scaled + 0.5f);
    });
    int32_t sums[32] = {};
    for (int m = 0; m < 8; ++m) {
        const int16_t* even = v + ((at + 2 * m) & 15) * 64;
        const int16_t* odd = v + ((at + 2 * m + 1) & 15) * 64 + 32;
        const int16_t* d = tables.fixedWindow[m];
        for (int j = 0; j < 32; ++j) {
            sums[j] += static_cast<int32_t>(even[j]) * d[j] + static_cast<int32_t>(odd[j]) * d[32 + j];
        }
    }
    for (int j = 0; j < 32; ++j) out[j] = Saturate((sums[j] + (1 << 11)) >> 12);
}

}  // namespace MpegAudio
