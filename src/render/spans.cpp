// Span functions: plain, transparent, hued, blended, dithered, shadow and blood-censor runs.
#include "render/spans.h"

#include "render/blend_tables.h"
#include "render/hues/hues.h"
#include "render/shade_table.h"
#include "render/span_kernels.h"

// Each span turns one run of source pixels into target pixels, and most hand the per-pixel rule to
// a kernel that runs it over the whole count. Rules written here as lambdas receive the source
// pixel, the target pixel and, for the hued spans, the hue's colour. Hue, blend table,
// checkerboard phase and blood colour are shared globals read when a span runs, so a caller must
// set them before drawing, and a value left by one draw carries into the next.
int g_spanHueIndex = 0;
uint32_t g_checkerboardPhase = 0;

// 992 is 31 << 5, which in 555 is full green with no red or blue.
int32_t CensoredBloodColor = 992;

void SetSpanHueIndex(int hueIndex) { g_spanHueIndex = hueIndex; }

using namespace SpanKernels;

void CopySpan(uint16_t* target, const uint16_t* source, int count) { CopyRun<PixelVector>{}(target, source, count); }

void CopySpanTransparent(uint16_t* target, const uint16_t* source, int count) {
    TransparentCopyRun<PixelVector>{}(target, source, count);
}

void HueSpan(uint16_t* target, const uint16_t* source, int count) { HueRun<PixelVector>{}(target, source, count); }

void HueSpanByGreen(uint16_t* target, const uint16_t* source, int count) {
    // The level comes from the green channel, unlike the red used by the other hued kernels here.
    // The lambda returns only the hue colour, so the target's old pixel has no part in the result.
    HuedSpan<kGreenShift, PixelVector, HueTarget::Ignored>(target, source, count, HueRamp(CurrentRamp()),
                                                           [](auto, auto, auto h) { return h; });
}

void PartialHueSpan(uint16_t* target, const uint16_t* source, int count) { PartialHueRun<PixelVector>{}(target, source, count); }

void HueTransparentSpan(uint16_t* target, const uint16_t* source, int count) {
    HueTransparentRun<PixelVector>{}(target, source, count);
}

void PartialHueTransparentSpan(uint16_t* target, const uint16_t* source, int count) {
    // The zero test must stay outermost: 0 has three equal channels and so counts as grey, and
    // would otherwise be hued instead of left clear. For example 0x4210 (16, 16, 16) becomes the
    // ramp's colour 16, while 0x4200 (16, 16, 0) is copied.
    HuedSpan<kRedShift>(target, source, count, HueRamp(CurrentRamp()),
                        [](auto s, auto d, auto h) { return Select(s == 0, d, Select(IsGreyOf(s), h, s)); });
}

void Blend75Span(uint16_t* target, const uint16_t* source, int count) { Blend75Run<PixelVector>{}(target, source, count); }

void Blend25Span(uint16_t* target, const uint16_t* source, int count) {
    ForEachPixel(target, source, count, [](auto s, auto d) { return Blend25Of(s, d); });
}

void Blend75TransparentSpan(uint16_t* target, const uint16_t* source, int count) {
    Blend75TransparentRun<PixelVector>{}(target, source, count);
}

void Blend50TransparentSpan(uint16_t* target, const uint16_t* source, int count) {
    Blend50TransparentRun<PixelVector>{}(target, source, count);
}

void HueBlend75Span(uint16_t* target, const uint16_t* source, int count) {
    HuedSpan<kRedShift>(target, source, count, HueRamp(CurrentRamp()), [](auto, auto d, auto h) { return Blend75Of(h, d); });
}

void PartialHueBlend75Span(uint16_t* target, const uint16_t* source, int count) {
    // Only grey pixels are mixed with the target; a coloured pixel replaces it outright.
    HuedSpan<kRedShift>(target, source, count, HueRamp(CurrentRamp()),
                        [](auto s, auto d, auto h) { return Select(IsGreyOf(s), Blend75Of(h, d), s); });
}

void HueBlend75TransparentSpan(uint16_t* target, const uint16_t* source, int count) {
    HuedSpan<kRedShift>(target, source, count, HueRamp(CurrentRamp()),
                        [](auto s, auto d, auto h) { return Select(s == 0, d, Blend75Of(h, d)); });
}

void PartialHueBlend75TransparentSpan(uint16_t* target, const uint16_t* source, int count) {
    HuedSpan<kRedShift>(target, source, count, HueRamp(CurrentRamp()), [](auto s, auto d, auto h) {
        return Select(s == 0, d, Select(IsGreyOf(s), Blend75Of(h, d), s));
    });
}

void BlendSpan(uint16_t* target, const uint16_t* source, int count) {
    // The table is dereferenced even for a count of 0, so a current table must be set first. The
    // target pixel is the first index and the source the second; swapping them changes the result
    // unless the table is symmetric.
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

void CopySpanCheckerboard(uint16_t* target, const uint16_t* source, int count) {
    // From the initial 0, the first call draws pixels 1, 3, 5 and the second 0, 2, 4. Only the
    // values 0 and all ones alternate this way. An image with an odd number of rows leaves the
    // phase flipped for the next draw.
    const bool wasAllOnes = g_checkerboardPhase == 0xFFFFFFFFu;
    g_checkerboardPhase = ~g_checkerboardPhase;
    for (int i = wasAllOnes ? 0 : 1; i < count; i += 2)
        if (source[i] != 0) target[i] = source[i];
}

void BloodCensorSpan(uint16_t* target, const uint16_t* source, int count) {
    // The option is a 32-bit value; the mask keeps its fifteen 555 bits.
    const uint16_t blood = static_cast<uint16_t>(CensoredBloodColor & 0x7FFF);
    for (int i = 0; i < count; ++i) {
        const uint16_t s = source[i];
        const uint32_t red = Red(s);
        // The comparison is strict, so black (0 > 0) is copied, as are all clear pixels: this span
        // is not transparent. A pixel of red 20, green 2, blue 2 passes (20 > 4) and takes level
        // 11.
        target[i] = red > Green(s) + Blue(s) ? ShadeColor(blood, static_cast<int>(31 - red)) : s;
    }
}

void NullSpan(uint16_t*, const uint16_t*, int) {}

void CopySpanReversed(uint16_t* target, const uint16_t* source, int count) {
    // With a count of 3 this reads source[-1], source[-2] and source[-3]; source[0] is not
    // touched.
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
        // A source pixel of 0 is grey too and writes the ramp's colour 0, so clear pixels do not
        // stay clear here.
        target[i] = IsGrey(s) ? ramp[Red(s)] : s;
    }
}

void ShadowHalveSpan(uint16_t* target, const uint16_t* source, int count) {
    // The source serves only as a mask; its colour is never used. A white target 0x7FFF under a
    // non-zero source pixel becomes 0x3DEF, 15 in each channel.
    ForEachPixel(target, source, count, [](auto s, auto d) { return Select(s == 0, d, HalveOf(d)); });
}

void ShadowHalveSpanReversed(uint16_t* target, const uint16_t* source, int count) {
    for (int i = 0; i < count; ++i) {
        const uint16_t d = target[i];
        target[i] = source[-1 - i] != 0 ? static_cast<uint16_t>(HalveOf(uint32_t{d})) : d;
    }
}

