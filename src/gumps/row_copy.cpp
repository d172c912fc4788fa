// The row copy of gump surfaces: the baseline and the AVX2 form take the span kernels' transparent copy (the
// source, or the target where the source is zero: no branch per vector); the AVX-512 form stores the opaque
// lanes alone and never reads the target.
#include "gumps/row_copy.h"

#include <cstddef>

#include "render/span_kernels.h"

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

#ifdef KZ_SPANS_AVX2_BUILD
[[gnu::flatten]] KZ_SPANS_AVX2 void CopyRowsAvx2(int rows, int count, uint16_t* target, const uint16_t* source,
                                                 int targetPitch, int sourcePitch) {
    CopyRowsOf<SpanKernels::WidePixelVector>(rows, count, target, source, targetPitch, sourcePitch);
}

/// Sixteen pixels at a time: a lane is stored where its pixel is not zero. The row's last pixels go through
/// the same masked load and store, cut to the row, so nothing past it is read or written.
KZ_SPANS_AVX512 void CopyRowAvx512(uint16_t* target, const uint16_t* source, int count) {
    constexpr int kLanes = SpanKernels::kWideLanes;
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

KZ_SPANS_AVX512 void CopyRowsAvx512(int rows, int count, uint16_t* target, const uint16_t* source, int targetPitch,
                                    int sourcePitch) {
    for (int row = 0; row < rows; ++row)
        CopyRowAvx512(target + static_cast<ptrdiff_t>(row) * targetPitch,
                      source + static_cast<ptrdiff_t>(row) * sourcePitch, count);
}
#endif

}  // namespace

bool Available(Form form) {
    switch (form) {
        case Form::Baseline:
            return true;
#ifdef KZ_SPANS_AVX2_BUILD
        case Form::Avx2:
            return SpanKernels::g_avx2;
        case Form::Avx512:
            return SpanKernels::g_avx512;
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
#ifdef KZ_SPANS_AVX2_BUILD
    if (form == Form::Avx512 && SpanKernels::g_avx512) {
        CopyRowsAvx512(rows, count, target, source, targetPitch, sourcePitch);
        return;
    }
    if (form == Form::Avx2 && SpanKernels::g_avx2) {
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
