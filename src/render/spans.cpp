// Span functions: plain, transparent, hued, blended, dithered, shadow and blood-censor runs.
#include "render/spans.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <tmmintrin.h>
#define KZ_SPANS_SHUFFLE_LOOKUP 1
#endif

#include "render/blend_tables.h"
#include "render/hues/hues.h"
#include "render/shade_table.h"

int g_spanHueIndex = 0;
uint32_t g_ditherPhase = 0;

int32_t CensoredBloodColor = 992;

void SetSpanHueIndex(int hueIndex) { g_spanHueIndex = hueIndex; }

namespace {

// Channel masks of 555: each channel's lowest bit cleared, and its two lowest bits cleared, so that a
// whole word can be halved or quartered without a channel spilling into its neighbour.
constexpr uint32_t kMaskHalf = 0x7BDE;
constexpr uint32_t kMaskQuarter = 0x739C;
constexpr uint32_t kMaskHalfShifted = 0x3DEF;

inline uint32_t Red(uint32_t p) { return (p >> 10) & 31; }
inline uint32_t Green(uint32_t p) { return (p >> 5) & 31; }
inline uint32_t Blue(uint32_t p) { return p & 31; }
inline bool IsGrey(uint32_t p) { return Red(p) == Green(p) && Green(p) == Blue(p); }

/// The ramp of the current span hue; an index outside the table draws with entry 0.
inline const uint16_t* CurrentRamp() { return g_hueTable[ClampHueIndex(g_spanHueIndex)].colours; }

inline uint16_t BlendThrough(const BlendTable& table, uint32_t d, uint32_t s) {
    return static_cast<uint16_t>(table[Red(d)][Red(s)] << 10 | table[Green(d)][Green(s)] << 5 |
                                 table[Blue(d)][Blue(s)]);
}

// Eight pixels at a time through the compiler's vector extension (plain SSE2 on x86-64, NEON on ARM).
// The per-channel formulas below are written once and serve both the vector body and the scalar tail.
using PixelVector = uint16_t __attribute__((vector_size(16)));
using MaskVector = int16_t __attribute__((vector_size(16)));
constexpr int kLanes = 8;

inline PixelVector LoadPixels(const uint16_t* p) {
    PixelVector v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}
inline void StorePixels(uint16_t* p, PixelVector v) { std::memcpy(p, &v, sizeof(v)); }
inline PixelVector Select(MaskVector mask, PixelVector a, PixelVector b) {
    const auto m = std::bit_cast<PixelVector>(mask);
    return (a & m) | (b & ~m);
}
inline uint32_t Select(bool condition, uint32_t a, uint32_t b) { return condition ? a : b; }

template <typename T>
inline T Blend75Of(T s, T d) {
    return (((s & kMaskHalf) >> 1) + ((s & kMaskQuarter) >> 2) + ((d & kMaskQuarter) >> 2)) | 1;
}
template <typename T>
inline T Blend25Of(T s, T d) {
    return (((d & kMaskHalf) >> 1) + ((d & kMaskQuarter) >> 2) + ((s & kMaskQuarter) >> 2)) | 1;
}
template <typename T>
inline T Blend50Of(T s, T d) {
    return (((d & kMaskHalf) >> 1) + ((s & kMaskHalf) >> 1)) | 1;
}
template <typename T>
inline T HalveOf(T d) {
    return ((d >> 1) & kMaskHalfShifted) | 1;
}

template <typename T>
inline T Splat(uint16_t value);
template <>
inline uint32_t Splat<uint32_t>(uint16_t value) {
    return value;
}
template <>
inline PixelVector Splat<PixelVector>(uint16_t value) {
    return PixelVector{} + value;
}
inline bool IsGreyOf(uint32_t p) { return IsGrey(p); }
inline MaskVector IsGreyOf(PixelVector p) {
    const PixelVector green = (p >> 5) & 31;
    return (((p >> 10) & 31) == green) & (green == (p & 31));
}

/// Applies op(s, d) to every pixel: whole vectors first, then the remaining pixels one by one.
template <typename Op>
inline void ForEachPixel(uint16_t* __restrict target, const uint16_t* __restrict source, int count, Op op) {
    int i = 0;
    for (; i + kLanes <= count; i += kLanes)
        StorePixels(target + i, op(LoadPixels(source + i), LoadPixels(target + i)));
    for (; i < count; ++i)
        target[i] = static_cast<uint16_t>(op(uint32_t{source[i]}, uint32_t{target[i]}));
}

#ifdef KZ_SPANS_SHUFFLE_LOOKUP
// Byte shuffles look a 32-colour ramp up sixteen pixels at a time: the ramp's low and high bytes, each
// split into colours 0-15 and 16-31, are four shuffle tables.
bool DetectShuffleLookup() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3");
}
const bool g_shuffleLookup = DetectShuffleLookup();

/// The shuffle tables of a ramp: its low bytes of colours 0-15 and 16-31, then its high bytes.
struct RampShuffleTables {
    __m128i low0, low1, high0, high1;
};

__attribute__((target("ssse3"))) inline RampShuffleTables MakeRampShuffleTables(const uint16_t* ramp) {
    const __m128i byteMask = _mm_set1_epi16(0xFF);
    __m128i quarter[4];
    for (int k = 0; k < 4; ++k)
        quarter[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ramp + 8 * k));
    auto lowBytes = [&](__m128i a, __m128i b) {
        return _mm_packus_epi16(_mm_and_si128(a, byteMask), _mm_and_si128(b, byteMask));
    };
    auto highBytes = [](__m128i a, __m128i b) {
        return _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8));
    };
    return {lowBytes(quarter[0], quarter[1]), lowBytes(quarter[2], quarter[3]),
            highBytes(quarter[0], quarter[1]), highBytes(quarter[2], quarter[3])};
}

/// The ramp's colours of 16 pixels: their channel values at `Shift`, packed to bytes, index the tables.
template <int Shift>
__attribute__((target("ssse3"))) inline void LookupRamp(const RampShuffleTables& tables, PixelVector first,
                                                        PixelVector second, PixelVector& hueFirst,
                                                        PixelVector& hueSecond) {
    const __m128i index = _mm_packus_epi16(std::bit_cast<__m128i>((first >> Shift) & 31),
                                           std::bit_cast<__m128i>((second >> Shift) & 31));
    const __m128i upper = _mm_cmpgt_epi8(index, _mm_set1_epi8(15));
    const __m128i low = _mm_or_si128(_mm_and_si128(upper, _mm_shuffle_epi8(tables.low1, index)),
                                     _mm_andnot_si128(upper, _mm_shuffle_epi8(tables.low0, index)));
    const __m128i high = _mm_or_si128(_mm_and_si128(upper, _mm_shuffle_epi8(tables.high1, index)),
                                      _mm_andnot_si128(upper, _mm_shuffle_epi8(tables.high0, index)));
    hueFirst = std::bit_cast<PixelVector>(_mm_unpacklo_epi8(low, high));
    hueSecond = std::bit_cast<PixelVector>(_mm_unpackhi_epi8(low, high));
}

/// The vector part of a hued span; returns how many pixels it did (the rest are fewer than eight).
template <int Shift, typename Combine>
__attribute__((target("ssse3"))) int HuedVectors(uint16_t* __restrict target,
                                                 const uint16_t* __restrict source, int count,
                                                 const uint16_t* ramp, Combine combine) {
    const RampShuffleTables tables = MakeRampShuffleTables(ramp);
    PixelVector hueFirst;
    PixelVector hueSecond;
    int i = 0;
    for (; i + 2 * kLanes <= count; i += 2 * kLanes) {
        const PixelVector first = LoadPixels(source + i);
        const PixelVector second = LoadPixels(source + i + kLanes);
        LookupRamp<Shift>(tables, first, second, hueFirst, hueSecond);
        StorePixels(target + i, combine(first, LoadPixels(target + i), hueFirst));
        StorePixels(target + i + kLanes, combine(second, LoadPixels(target + i + kLanes), hueSecond));
    }
    if (i + kLanes <= count) {
        const PixelVector first = LoadPixels(source + i);
        LookupRamp<Shift>(tables, first, first, hueFirst, hueSecond);
        StorePixels(target + i, combine(first, LoadPixels(target + i), hueFirst));
        i += kLanes;
    }
    return i;
}
#endif

/// A hued span: combine(s, d, h) for every pixel, h being the current ramp's colour at the channel of s
/// at `Shift` (10 red, 5 green).
template <int Shift, typename Combine>
inline void HuedSpan(uint16_t* target, const uint16_t* source, int count, Combine combine) {
    const uint16_t* ramp = CurrentRamp();
    int i = 0;
#ifdef KZ_SPANS_SHUFFLE_LOOKUP
    if (g_shuffleLookup) i = HuedVectors<Shift>(target, source, count, ramp, combine);
#endif
    for (; i < count; ++i) {
        const uint32_t s = source[i];
        target[i] = static_cast<uint16_t>(combine(s, uint32_t{target[i]}, uint32_t{ramp[(s >> Shift) & 31]}));
    }
}

constexpr int kRedShift = 10;
constexpr int kGreenShift = 5;

}  // namespace

void CopySpan(uint16_t* target, const uint16_t* source, int count) {
    if (count > 0) std::memcpy(target, source, static_cast<size_t>(count) * sizeof(uint16_t));
}

void CopySpanTransparent(uint16_t* target, const uint16_t* source, int count) {
    ForEachPixel(target, source, count, [](auto s, auto d) { return Select(s != 0, s, d); });
}

void HueSpan(uint16_t* target, const uint16_t* source, int count) {
    HuedSpan<kRedShift>(target, source, count, [](auto, auto, auto h) { return h; });
}

void HueSpanByGreen(uint16_t* target, const uint16_t* source, int count) {
    HuedSpan<kGreenShift>(target, source, count, [](auto, auto, auto h) { return h; });
}

void PartialHueSpan(uint16_t* target, const uint16_t* source, int count) {
    HuedSpan<kRedShift>(target, source, count,
                        [](auto s, auto, auto h) { return Select(IsGreyOf(s), h, s); });
}

void HueTransparentSpan(uint16_t* target, const uint16_t* source, int count) {
    HuedSpan<kRedShift>(target, source, count, [](auto s, auto d, auto h) {
        using T = decltype(s);
        return Select(s == 0, d, Select(s == 1, Splat<T>(1), h));
    });
}

void PartialHueTransparentSpan(uint16_t* target, const uint16_t* source, int count) {
    HuedSpan<kRedShift>(target, source, count,
                        [](auto s, auto d, auto h) { return Select(s == 0, d, Select(IsGreyOf(s), h, s)); });
}

void Blend75Span(uint16_t* target, const uint16_t* source, int count) {
    ForEachPixel(target, source, count, [](auto s, auto d) { return Blend75Of(s, d); });
}

void Blend25Span(uint16_t* target, const uint16_t* source, int count) {
    ForEachPixel(target, source, count, [](auto s, auto d) { return Blend25Of(s, d); });
}

void Blend75TransparentSpan(uint16_t* target, const uint16_t* source, int count) {
    ForEachPixel(target, source, count, [](auto s, auto d) { return Select(s != 0, Blend75Of(s, d), d); });
}

void Blend50TransparentSpan(uint16_t* target, const uint16_t* source, int count) {
    ForEachPixel(target, source, count, [](auto s, auto d) { return Select(s != 0, Blend50Of(s, d), d); });
}

void HueBlend75Span(uint16_t* target, const uint16_t* source, int count) {
    HuedSpan<kRedShift>(target, source, count, [](auto, auto d, auto h) { return Blend75Of(h, d); });
}

void PartialHueBlend75Span(uint16_t* target, const uint16_t* source, int count) {
    HuedSpan<kRedShift>(target, source, count,
                        [](auto s, auto d, auto h) { return Select(IsGreyOf(s), Blend75Of(h, d), s); });
}

void HueBlend75TransparentSpan(uint16_t* target, const uint16_t* source, int count) {
    HuedSpan<kRedShift>(target, source, count,
                        [](auto s, auto d, auto h) { return Select(s == 0, d, Blend75Of(h, d)); });
}

void PartialHueBlend75TransparentSpan(uint16_t* target, const uint16_t* source, int count) {
    HuedSpan<kRedShift>(target, source, count, [](auto s, auto d, auto h) {
        return Select(s == 0, d, Select(IsGreyOf(s), Blend75Of(h, d), s));
    });
}

void BlendSpan(uint16_t* target, const uint16_t* source, int count) {
    const BlendTable& table = *g_currentBlendTable;
    for (int i = 0; i < count; ++i)
        target[i] = BlendThrough(table, target[i], source[i]);
}

void HueBlendSpan(uint16_t* target, const uint16_t* source, int count) {
    const BlendTable& table = *g_currentBlendTable;
    const uint16_t* ramp = CurrentRamp();
    for (int i = 0; i < count; ++i)
        target[i] = BlendThrough(table, target[i], ramp[Green(source[i])]);
}

void DitherSpan(uint16_t* target, const uint16_t* source, int count) {
    const bool wasAllOnes = g_ditherPhase == 0xFFFFFFFFu;
    g_ditherPhase = ~g_ditherPhase;
    for (int i = wasAllOnes ? 0 : 1; i < count; i += 2)
        if (source[i] != 0) target[i] = source[i];
}

void BloodCensorSpan(uint16_t* target, const uint16_t* source, int count) {
    const uint16_t blood = static_cast<uint16_t>(CensoredBloodColor & 0x7FFF);
    for (int i = 0; i < count; ++i) {
        const uint16_t s = source[i];
        const uint32_t red = Red(s);
        target[i] = red > Green(s) + Blue(s) ? ShadeColor(blood, static_cast<int>(31 - red)) : s;
    }
}

void NullSpan(uint16_t*, const uint16_t*, int) {}

void CopySpanReversed(uint16_t* target, const uint16_t* source, int count) {
    for (int i = 0; i < count; ++i)
        target[i] = source[-1 - i];
}

void HueSpanReversed(uint16_t* target, const uint16_t* source, int count) {
    const uint16_t* ramp = CurrentRamp();
    for (int i = 0; i < count; ++i)
        target[i] = ramp[Red(source[-1 - i])];
}

void PartialHueSpanReversed(uint16_t* target, const uint16_t* source, int count) {
    const uint16_t* ramp = CurrentRamp();
    for (int i = 0; i < count; ++i) {
        const uint16_t s = source[-1 - i];
        target[i] = IsGrey(s) ? ramp[Red(s)] : s;
    }
}

void ShadowHalveSpan(uint16_t* target, const uint16_t* source, int count) {
    ForEachPixel(target, source, count, [](auto s, auto d) { return Select(s != 0, HalveOf(d), d); });
}

void ShadowHalveSpanReversed(uint16_t* target, const uint16_t* source, int count) {
    for (int i = 0; i < count; ++i) {
        const uint16_t d = target[i];
        target[i] = source[-1 - i] != 0 ? static_cast<uint16_t>(HalveOf(uint32_t{d})) : d;
    }
}
