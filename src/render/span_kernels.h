// The pixel formulas and run loops of the span functions, shared by the span functions themselves and by the
// art drawer's row walks, which inline the run loop of the commonest spans instead of calling through a
// pointer once per run. Inside the renderer only.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KZ_SPANS_SHUFFLE_LOOKUP 1
#endif

#include "render/blend_tables.h"
#include "render/hues/hues.h"
#include "render/spans.h"

// Code that runs these loops many times is built twice on x86-64 with GCC: for the baseline, and with
// KZ_SPANS_AVX2 for processors that `SpanKernels::g_avx2` finds able to run it. Clang (the fuzz builds)
// builds the baseline alone: it compiles the wide helpers apart from the AVX2 walks that inline them, and
// refuses their vectors there.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KZ_SPANS_AVX2_BUILD 1
#define KZ_SPANS_AVX2 __attribute__((target("avx2")))
#define KZ_SPANS_AVX512 __attribute__((target("avx2,avx512f,avx512bw,avx512vl")))
#endif

// Sixteen-pixel vectors pass between inline helpers only, never across a call that another translation
// unit sees, so GCC's note that their calling convention differs without AVX does not apply: the files that
// include this one are built with -Wno-psabi (src/render/CMakeLists.txt).

namespace SpanKernels {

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

// Pixels go eight at a time through the compiler's vector extension (plain SSE2 on x86-64, NEON on ARM), and
// sixteen at a time in the loops built for AVX2. The per-channel formulas below are written once for both
// vector widths and for single pixels.
using PixelVector = uint16_t __attribute__((vector_size(16)));
using MaskVector = int16_t __attribute__((vector_size(16)));
using WidePixelVector = uint16_t __attribute__((vector_size(32)));
using WideMaskVector = int16_t __attribute__((vector_size(32)));
constexpr int kLanes = 8;
constexpr int kWideLanes = 16;

template <typename V>
inline V LoadPixels(const uint16_t* p) {
    V v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}
template <typename V>
inline void StorePixels(uint16_t* p, V v) {
    std::memcpy(p, &v, sizeof(v));
}
// The masks come from comparisons (all ones or all zeros per lane); the vector conditional lets the compiler
// use a blend instruction where the processor has one.
inline PixelVector Select(MaskVector mask, PixelVector a, PixelVector b) { return mask ? a : b; }
inline WidePixelVector Select(WideMaskVector mask, WidePixelVector a, WidePixelVector b) { return mask ? a : b; }
inline uint32_t Select(bool condition, uint32_t a, uint32_t b) { return condition ? a : b; }

/// Non-zero s, else d: s | (d where s is 0), which is two operations on vectors.
inline uint32_t NonZeroOr(uint32_t s, uint32_t d) { return s != 0 ? s : d; }
template <typename V>
inline V NonZeroOr(V s, V d) {
    return s | (d & std::bit_cast<V>(s == 0));
}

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
    // Halving the sum is halving each part: both parts are even in every channel, and their sum still fits in
    // 16 bits, the red channel's carry landing in the top bit.
    return (((d & kMaskHalf) + (s & kMaskHalf)) >> 1) | 1;
}
template <typename T>
inline T HalveOf(T d) {
    return ((d >> 1) & kMaskHalfShifted) | 1;
}

template <typename T>
inline T Splat(uint16_t value) {
    return T{} + value;
}
inline bool IsGreyOf(uint32_t p) { return IsGrey(p); }
template <typename V>
inline auto IsGreyOf(V p) {
    const V green = (p >> 5) & 31;
    return (((p >> 10) & 31) == green) & (green == (p & 31));
}

/// op(s, d) of `V`-sized pieces over [0, count), count at least one vector. The last vector ends on the run's
/// last pixel and overlaps the one before it: it is worked out from the target as it was before the run
/// and stored last, so an overlapped pixel receives the same value twice and no pixel is left for a slow
/// tail. (op must depend only on s and the target's old d.)
template <typename V, typename Op>
inline void ForEachVector(uint16_t* __restrict target, const uint16_t* __restrict source, int count, Op op) {
    constexpr int lanes = sizeof(V) / sizeof(uint16_t);
    const int last = count - lanes;
    const V lastVector = op(LoadPixels<V>(source + last), LoadPixels<V>(target + last));
    for (int i = 0; i < last; i += lanes)
        StorePixels(target + i, op(LoadPixels<V>(source + i), LoadPixels<V>(target + i)));
    StorePixels(target + last, lastVector);
}

/// Applies op(s, d) to every pixel, a vector `V` at a time, eight pixels at a time for what is shorter
/// than `V` but not than eight, one by one below eight. Sixteen-pixel vectors suit only code built for AVX2:
/// elsewhere GCC takes their comparisons apart lane by lane.
template <typename V = PixelVector, typename Op>
inline void ForEachPixel(uint16_t* __restrict target, const uint16_t* __restrict source, int count, Op op) {
    constexpr int lanes = sizeof(V) / sizeof(uint16_t);
    if (lanes > kLanes && count >= lanes) {
        ForEachVector<V>(target, source, count, op);
    } else if (count >= kLanes) {
        ForEachVector<PixelVector>(target, source, count, op);
    } else {
        for (int i = 0; i < count; ++i)
            target[i] = static_cast<uint16_t>(op(uint32_t{source[i]}, uint32_t{target[i]}));
    }
}

#ifdef KZ_SPANS_SHUFFLE_LOOKUP
// Byte shuffles look a 32-colour ramp up sixteen pixels at a time: the ramp's low and high bytes, each
// split into colours 0-15 and 16-31, are four shuffle tables.
inline bool DetectShuffleLookup() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3");
}
inline const bool g_shuffleLookup = DetectShuffleLookup();

/// The shuffle tables of a ramp: its low bytes of colours 0-15 and 16-31, then its high bytes.
struct RampShuffleTables {
    __m128i low0, low1, high0, high1;
};

inline RampShuffleTables MakeRampShuffleTables(const uint16_t* ramp) {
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

#ifdef KZ_SPANS_AVX2_BUILD
/// The same for 32 pixels with AVX2. Packing and unpacking work within each half of the register, and the
/// tables are the same in both halves, so every pixel gets its own colour back in its own place.
template <int Shift>
KZ_SPANS_AVX2 inline void LookupRamp(const RampShuffleTables& tables, WidePixelVector first,
                                     WidePixelVector second, WidePixelVector& hueFirst, WidePixelVector& hueSecond) {
    const __m256i index = _mm256_packus_epi16(std::bit_cast<__m256i>((first >> Shift) & 31),
                                              std::bit_cast<__m256i>((second >> Shift) & 31));
    const __m256i upper = _mm256_cmpgt_epi8(index, _mm256_set1_epi8(15));
    const __m256i low = _mm256_blendv_epi8(_mm256_shuffle_epi8(_mm256_broadcastsi128_si256(tables.low0), index),
                                           _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(tables.low1), index), upper);
    const __m256i high = _mm256_blendv_epi8(_mm256_shuffle_epi8(_mm256_broadcastsi128_si256(tables.high0), index),
                                            _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(tables.high1), index), upper);
    hueFirst = std::bit_cast<WidePixelVector>(_mm256_unpacklo_epi8(low, high));
    hueSecond = std::bit_cast<WidePixelVector>(_mm256_unpackhi_epi8(low, high));
}
#endif

/// Whether a hued span's result depends on the target pixel or on the source pixel alone.
enum class HueTarget { Read, Ignored };

/// The hued span of a run of at least one vector `V`, two vectors to a lookup; as in `ForEachPixel`, the
/// last vector ends on the run's last pixel. It overlaps the one before it, so where the result depends on
/// the target it is worked out from the old target first; where it does not, it simply takes a lookup's
/// second half.
template <int Shift, typename V, HueTarget Target, typename Combine>
inline void HuedVectorsOf(uint16_t* __restrict target, const uint16_t* __restrict source, int count,
                          const RampShuffleTables& tables, Combine combine) {
    constexpr int lanes = sizeof(V) / sizeof(uint16_t);
    V hueFirst;
    V hueSecond;
    const int last = count - lanes;
    if constexpr (Target == HueTarget::Ignored) {
        int i = 0;
        for (; i + lanes < last; i += 2 * lanes) {
            const V first = LoadPixels<V>(source + i);
            const V second = LoadPixels<V>(source + i + lanes);
            LookupRamp<Shift>(tables, first, second, hueFirst, hueSecond);
            StorePixels(target + i, combine(first, V{}, hueFirst));
            StorePixels(target + i + lanes, combine(second, V{}, hueSecond));
        }
        // What is left: the vector at i when it starts before the last one, and the last one.
        const V first = LoadPixels<V>(source + std::min(i, last));
        const V second = LoadPixels<V>(source + last);
        LookupRamp<Shift>(tables, first, second, hueFirst, hueSecond);
        StorePixels(target + std::min(i, last), combine(first, V{}, hueFirst));
        StorePixels(target + last, combine(second, V{}, hueSecond));
        return;
    }
    const V lastSource = LoadPixels<V>(source + last);
    LookupRamp<Shift>(tables, lastSource, lastSource, hueFirst, hueSecond);
    const V lastVector = combine(lastSource, LoadPixels<V>(target + last), hueFirst);
    int i = 0;
    for (; i + 2 * lanes <= last; i += 2 * lanes) {
        const V first = LoadPixels<V>(source + i);
        const V second = LoadPixels<V>(source + i + lanes);
        LookupRamp<Shift>(tables, first, second, hueFirst, hueSecond);
        StorePixels(target + i, combine(first, LoadPixels<V>(target + i), hueFirst));
        StorePixels(target + i + lanes, combine(second, LoadPixels<V>(target + i + lanes), hueSecond));
    }
    if (i < last) {
        // One vector more (or two, the second ending inside the last vector).
        const V first = LoadPixels<V>(source + i);
        const V second = LoadPixels<V>(source + std::min(i + lanes, last));
        LookupRamp<Shift>(tables, first, second, hueFirst, hueSecond);
        StorePixels(target + i, combine(first, LoadPixels<V>(target + i), hueFirst));
        if (i + lanes < last) StorePixels(target + i + lanes, combine(second, LoadPixels<V>(target + i + lanes), hueSecond));
    }
    StorePixels(target + last, lastVector);
}

template <int Shift, HueTarget Target, typename Combine>
[[gnu::flatten]] __attribute__((target("ssse3"))) inline void HuedVectors(uint16_t* target, const uint16_t* source,
                                                                          int count, const RampShuffleTables& tables,
                                                                          Combine combine) {
    HuedVectorsOf<Shift, PixelVector, Target>(target, source, count, tables, combine);
}
#endif

/// A hue's ramp of 32 colours, with its shuffle tables where the processor looks colours up by shuffles.
struct HueRamp {
    const uint16_t* colours;
#ifdef KZ_SPANS_SHUFFLE_LOOKUP
    RampShuffleTables tables;
    explicit HueRamp(const uint16_t* ramp) : colours(ramp), tables(MakeRampShuffleTables(ramp)) {}
#else
    explicit HueRamp(const uint16_t* ramp) : colours(ramp) {}
#endif
};

#ifdef KZ_SPANS_AVX2_BUILD
/// The vector parameter of the hued run loops built for AVX-512: sixteen pixels at a time, each vector's
/// colours looked up by one two-register permute, the 32-colour ramp filling both registers exactly.
struct PermutedVectors {};
struct RampHalves {
    __m256i low, high;
};
KZ_SPANS_AVX512 inline RampHalves LoadRampHalves(const uint16_t* colours) {
    return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(colours)),
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colours + 16))};
}
/// The permute reads the low five bits of each index: the channel at `Shift`.
template <int Shift>
KZ_SPANS_AVX512 inline WidePixelVector PermuteRamp(const RampHalves& ramp, WidePixelVector pixels) {
    return std::bit_cast<WidePixelVector>(
        _mm256_permutex2var_epi16(ramp.low, std::bit_cast<__m256i>(pixels >> Shift), ramp.high));
}
#endif

/// A hued span: combine(s, d, h) for every pixel, h being the ramp's colour at the channel of s at `Shift`
/// (10 red, 5 green). With sixteen-pixel vectors (code built for AVX2) runs of sixteen or more go 32 pixels
/// to a lookup.
template <int Shift, typename V = PixelVector, HueTarget Target = HueTarget::Read, typename Combine>
inline void HuedSpan(uint16_t* target, const uint16_t* source, int count, const HueRamp& ramp, Combine combine) {
#ifdef KZ_SPANS_AVX2_BUILD
    if constexpr (std::is_same_v<V, PermutedVectors>) {
        if (count >= kWideLanes) {
            const RampHalves halves = LoadRampHalves(ramp.colours);
            ForEachVector<WidePixelVector>(target, source, count, [&halves, combine](auto s, auto d) {
                return combine(s, d, PermuteRamp<Shift>(halves, s));
            });
            return;
        }
    }
#endif
#ifdef KZ_SPANS_SHUFFLE_LOOKUP
#ifdef KZ_SPANS_AVX2_BUILD
    if constexpr (sizeof(V) == sizeof(WidePixelVector)) {
        if (count >= kWideLanes) {
            HuedVectorsOf<Shift, V, Target>(target, source, count, ramp.tables, combine);
            return;
        }
    }
#endif
    if (g_shuffleLookup && count >= kLanes) {
        HuedVectors<Shift, Target>(target, source, count, ramp.tables, combine);
        return;
    }
#endif
    for (int i = 0; i < count; ++i) {
        const uint32_t s = source[i];
        target[i] = static_cast<uint16_t>(combine(s, uint32_t{target[i]}, uint32_t{ramp.colours[(s >> Shift) & 31]}));
    }
}

#ifdef KZ_SPANS_AVX2_BUILD
/// True where the processor runs the AVX2 builds (KZ_SPANS_AVX2).
inline bool DetectAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
inline const bool g_avx2 = DetectAvx2();
/// True where the processor runs the AVX-512 builds (KZ_SPANS_AVX512).
inline bool DetectAvx512() {
    __builtin_cpu_init();
    return g_avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl");
}
inline const bool g_avx512 = DetectAvx512();
#endif

constexpr int kRedShift = 10;
constexpr int kGreenShift = 5;

// The run loops of the spans that the art drawer's row walks inline. Each does exactly what its span does,
// `V` pixels at a time (see `ForEachPixel`); a hued one takes the current hue when it is made.

template <typename V>
struct CopyRun {
    void operator()(uint16_t* target, const uint16_t* source, int count) const {
        if (count > 0) std::memcpy(target, source, static_cast<size_t>(count) * sizeof(uint16_t));
    }
};

/// Copies `V`-sized pieces, the last one ending on the run's last pixel (see `ForEachPixel`).
template <typename V = PixelVector>
inline void CopyPixels(uint16_t* __restrict target, const uint16_t* __restrict source, int count) {
    constexpr int lanes = sizeof(V) / sizeof(uint16_t);
    if (lanes > kLanes && count >= lanes) {
        const int last = count - lanes;
        for (int i = 0; i < last; i += lanes) StorePixels(target + i, LoadPixels<V>(source + i));
        StorePixels(target + last, LoadPixels<V>(source + last));
    } else if (count >= kLanes) {
        const int last = count - kLanes;
        for (int i = 0; i < last; i += kLanes) StorePixels(target + i, LoadPixels<PixelVector>(source + i));
        StorePixels(target + last, LoadPixels<PixelVector>(source + last));
    } else {
        for (int i = 0; i < count; ++i) target[i] = source[i];
    }
}

template <typename V>
struct TransparentCopyRun {
    void operator()(uint16_t* target, const uint16_t* source, int count) const {
        ForEachPixel<V>(target, source, count, [](auto s, auto d) { return NonZeroOr(s, d); });
    }
    /// A run known to hold no transparent pixel is a plain copy, which need not read the target.
    void Opaque(uint16_t* target, const uint16_t* source, int count) const { CopyPixels<V>(target, source, count); }
};

template <typename V>
struct Blend75Run {
    void operator()(uint16_t* target, const uint16_t* source, int count) const {
        ForEachPixel<V>(target, source, count, [](auto s, auto d) { return Blend75Of(s, d); });
    }
};

template <typename V>
struct Blend75TransparentRun {
    void operator()(uint16_t* target, const uint16_t* source, int count) const {
        ForEachPixel<V>(target, source, count, [](auto s, auto d) { return Select(s == 0, d, Blend75Of(s, d)); });
    }
};

template <typename V>
struct Blend50TransparentRun {
    void operator()(uint16_t* target, const uint16_t* source, int count) const {
        ForEachPixel<V>(target, source, count, [](auto s, auto d) { return Select(s == 0, d, Blend50Of(s, d)); });
    }
};

template <typename V>
struct HueRun {
    HueRamp ramp{CurrentRamp()};
    void operator()(uint16_t* target, const uint16_t* source, int count) const {
        HuedSpan<kRedShift, V, HueTarget::Ignored>(target, source, count, ramp, [](auto, auto, auto h) { return h; });
    }
};

template <typename V>
struct HueTransparentRun {
    HueRamp ramp{CurrentRamp()};
    void operator()(uint16_t* target, const uint16_t* source, int count) const {
        HuedSpan<kRedShift, V>(target, source, count, ramp, [](auto s, auto d, auto h) {
            using T = decltype(s);
            return Select(s == 0, d, Select(s == 1, Splat<T>(1), h));
        });
    }
};

template <typename V>
struct PartialHueRun {
    HueRamp ramp{CurrentRamp()};
    void operator()(uint16_t* target, const uint16_t* source, int count) const {
        HuedSpan<kRedShift, V, HueTarget::Ignored>(target, source, count, ramp,
                                                   [](auto s, auto, auto h) { return Select(IsGreyOf(s), h, s); });
    }
};

#ifdef KZ_SPANS_AVX2_BUILD
/// The run loops that look colours up in the hue's ramp, which take `PermutedVectors` with AVX-512.
template <template <typename> class Run>
inline constexpr bool kHuedRun = std::is_same_v<Run<PixelVector>, HueRun<PixelVector>> ||
                                 std::is_same_v<Run<PixelVector>, HueTransparentRun<PixelVector>> ||
                                 std::is_same_v<Run<PixelVector>, PartialHueRun<PixelVector>>;
#endif

}  // namespace SpanKernels
