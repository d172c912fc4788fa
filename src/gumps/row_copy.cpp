// The row copy of gump surfaces: the baseline takes the span kernels' transparent copy and the AVX2 form
// does the same sixteen pixels at a time (the source, or the target where the source is zero: no branch
// per vector); the AVX-512 form stores the opaque lanes alone and never reads the target.
#include "gumps/row_copy.h"

#include <cstddef>

#include "render/span_kernels.h"

// The wide forms are written with the processor's own operations, which both compilers build for a
// function marked for the processor; they run where the processor has them. GCC builds take that answer
// from the span kernels' dispatch; clang builds, for which the renderer builds no wide code, ask the
// processor the same questions here.
#if defined(__x86_64__) && defined(__GNUC__)
#define KZ_ROW_COPY_WIDE 1
#define KZ_ROW_COPY_AVX2 __attribute__((target("avx2")))
#define KZ_ROW_COPY_AVX512 __attribute__((target("avx2,avx512f,avx512bw,avx512vl")))
#endif

namespace GumpRowCopy {

namespace {

template <typename V>
inline void CopyRowsOf(int rows, int count, uint16_t* target, const uint16_t* source, int targetPitch,
                       int sourcePitch) {
    const SpanKernels::TransparentCopyRun<V> run;
    for (int row = 0; row < rows; ++row)
        run(target + static_cast<ptrdiff_t>(row) * targetPitch, source + static_cast<ptrdiff_t>(row) * sourcePitch,
            count);
}

[[gnu::flatten]] void CopyRowsBaseline(int rows, int count, uint16_t* target, const uint16_t* source, int targetPitch,
                                       int sourcePitch) {
    CopyRowsOf<SpanKernels::PixelVector>(rows, count, target, source, targetPitch, sourcePitch);
}

#ifdef KZ_ROW_COPY_WIDE
/// Sixteen pixels at a time: the source where it is not zero, else the target. The row's last sixteen
/// pixels are worked out from the target as it was and stored last, overlapping the vector before them,
/// so no pixel is left for a slow tail; a row shorter than sixteen goes to the baseline.
KZ_ROW_COPY_AVX2 void CopyRowAvx2(uint16_t* target, const uint16_t* source, int count) {
    constexpr int kLanes = 16;
    const int last = count - kLanes;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lastSource = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + last));
    const __m256i lastTarget = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + last));
    const __m256i lastMixed = _mm256_blendv_epi8(lastSource, lastTarget, _mm256_cmpeq_epi16(lastSource, zero));
    for (int i = 0; i < last; i += kLanes) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i), _mm256_blendv_epi8(s, d, _mm256_cmpeq_epi16(s, zero)));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + last), lastMixed);
}

KZ_ROW_COPY_AVX2 void CopyRowsAvx2(int rows, int count, uint16_t* target, const uint16_t* source, int targetPitch,
                                   int sourcePitch) {
    if (count < 16) {
        CopyRowsBaseline(rows, count, target, source, targetPitch, sourcePitch);
        return;
    }
    for (int row = 0; row < rows; ++row)
        CopyRowAvx2(target + static_cast<ptrdiff_t>(row) * targetPitch, source + static_cast<ptrdiff_t>(row) * sourcePitch,
                    count);
}

/// Sixteen pixels at a time: a lane is stored where its pixel is not zero. The row's last pixels go through
/// the same masked load and store, cut to the row, so nothing past it is read or written.
KZ_ROW_COPY_AVX512 void CopyRowAvx512(uint16_t* target, const uint16_t* source, int count) {
    constexpr int kLanes = 16;
    int i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        _mm256_mask_storeu_epi16(target + i, _mm256_test_epi16_mask(s, s), s);
    }
    if (i < count) {
        const auto inside = static_cast<__mmask16>((1u << (count - i)) - 1);
        const __m256i s = _mm256_maskz_loadu_epi16(inside, source + i);
        _mm256_mask_storeu_epi16(target + i, _mm256_test_epi16_mask(s, s), s);
    }
}

KZ_ROW_COPY_AVX512 void CopyRowsAvx512(int rows, int count, uint16_t* target, const uint16_t* source, int targetPitch,
                                       int sourcePitch) {
    for (int row = 0; row < rows; ++row)
        CopyRowAvx512(target + static_cast<ptrdiff_t>(row) * targetPitch,
                      source + static_cast<ptrdiff_t>(row) * sourcePitch, count);
}

bool HasAvx2() {
#ifdef KZ_SPANS_AVX2_BUILD
    return SpanKernels::g_avx2;
#else
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return avx2;
#endif
}

bool HasAvx512() {
#ifdef KZ_SPANS_AVX2_BUILD
    return SpanKernels::g_avx512;
#else
    static const bool avx512 = [] {
        __builtin_cpu_init();
        return HasAvx2() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vl");
    }();
    return avx512;
#endif
}
#endif

}  // namespace

bool Available(Form form) {
    switch (form) {
        case Form::Baseline:
            return true;
#ifdef KZ_ROW_COPY_WIDE
        case Form::Avx2:
            return HasAvx2();
        case Form::Avx512:
            return HasAvx512();
#endif
        default:
            return false;
    }
}

Form BestForm() {
    if (Available(Form::Avx512)) return Form::Avx512;
    if (Available(Form::Avx2)) return Form::Avx2;
    return Form::Baseline;
}

void CopyRowsWith(Form form, int rows, int count, uint16_t* target, const uint16_t* source, int targetPitch,
                  int sourcePitch) {
    if (rows <= 0 || count <= 0) return;
#ifdef KZ_ROW_COPY_WIDE
    if (form == Form::Avx512 && HasAvx512()) {
        CopyRowsAvx512(rows, count, target, source, targetPitch, sourcePitch);
        return;
    }
    if (form == Form::Avx2 && HasAvx2()) {
        CopyRowsAvx2(rows, count, target, source, targetPitch, sourcePitch);
        return;
    }
#endif
    (void)form;
    CopyRowsBaseline(rows, count, target, source, targetPitch, sourcePitch);
}

void CopyRows(int rows, int count, uint16_t* target, const uint16_t* source, int targetPitch, int sourcePitch) {
    // The processor does not change while the program runs: the choice is made once.
    static const Form best = BestForm();
    CopyRowsWith(best, rows, count, target, source, targetPitch, sourcePitch);
}

}  // namespace GumpRowCopy
