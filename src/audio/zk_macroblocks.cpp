// The colour frames of Zk movies: 16 × 16 macroblocks of four luma and two chroma 8 × 8 blocks, without
// (kind 3) and with (kind 4) motion copies from the previous frame.
#include <algorithm>
#include <cstring>

#include "audio/zk_block_coding.h"
#include "audio/zk_frame_internal.h"

namespace {

using namespace ZkBlocks;

// Half samples of one macroblock: four luma blocks (top left, top right, bottom left, bottom right), then
// Cb and Cr at half resolution.
struct MacroblockSamples {
    int32_t luma[4][64];
    int32_t cb[64];
    int32_t cr[64];
};

// The table set a frame converts through.
struct Converter {
    const uint32_t* red;
    const uint32_t* green;
    const uint32_t* blue;
    const int16_t* crRed;
    const int16_t* cbGreen;
    const int16_t* crGreen;
    const int16_t* cbBlue;
};

Converter FullRange(const ZkColourTables& t) {
    return {t.fullRed.data(), t.fullGreen.data(), t.fullBlue.data(), t.fullCrRed.data(),
            t.fullCbGreen.data(), t.fullCrGreen.data(), t.fullCbBlue.data()};
}
Converter StudioRange(const ZkColourTables& t) {
    return {t.studioRed.data(), t.studioGreen.data(), t.studioBlue.data(), t.studioCrRed.data(),
            t.studioCbGreen.data(), t.studioCrGreen.data(), t.studioCbBlue.data()};
}

// Converts a macroblock and stores the part of it inside the frame: each chroma pair serves a 2 × 2 group
// of luma samples; with double width every pixel is stored twice.
template <typename Pixel, bool kDoubled>
void StoreMacroblock(ZkSurface& surface, int x0, int y0, int frameWidth, int frameHeight,
                     const MacroblockSamples& samples, const Converter& c) {
    const int columns = std::min(16, frameWidth - x0);
    const int rows = std::min(16, frameHeight - y0);
    for (int cy = 0; 2 * cy < rows; ++cy) {
        for (int cx = 0; 2 * cx < columns; ++cx) {
            const int cb = ZkChromaIndex(samples.cb[8 * cy + cx]);
            const int cr = ZkChromaIndex(samples.cr[8 * cy + cx]);
            const int redOffset = c.crRed[cr];
            const int greenOffset = c.cbGreen[cb] + c.crGreen[cr];
            const int blueOffset = c.cbBlue[cb];
            for (int dy = 0; dy < 2 && 2 * cy + dy < rows; ++dy) {
                const int py = 2 * cy + dy;
                Pixel* row = reinterpret_cast<Pixel*>(surface.Row(y0 + py));
                const int32_t* luma = samples.luma[(py >> 3) * 2 + (cx >> 2)] + (py & 7) * 8;
                for (int dx = 0; dx < 2 && 2 * cx + dx < columns; ++dx) {
                    const int px = 2 * cx + dx;
                    const int y = ZkLumaIndex(luma[px & 7]);
                    const Pixel pixel =
                        static_cast<Pixel>(c.red[y + redOffset] | c.green[y + greenOffset] | c.blue[y + blueOffset]);
                    if constexpr (kDoubled) {
                        row[2 * (x0 + px)] = pixel;
                        row[2 * (x0 + px) + 1] = pixel;
                    } else {
                        row[x0 + px] = pixel;
                    }
                }
            }
        }
    }
}

using StoreFunction = void (*)(ZkSurface&, int, int, int, int, const MacroblockSamples&, const Converter&);

StoreFunction PickStore(const ZkVideoState& video) {
    const bool doubled = video.Doubled();
    if (video.format.BytesPerPixel() == 2) {
        return doubled ? StoreMacroblock<uint16_t, true> : StoreMacroblock<uint16_t, false>;
    }
    return doubled ? StoreMacroblock<uint32_t, true> : StoreMacroblock<uint32_t, false>;
}

void FillFlat(int32_t* block, int half) { std::fill(block, block + 64, half); }

// A flat value v of kind 3 stands for the sample (v × q0 + 32768) >> 16; the tables take half of it.
int FlatHalf(int8_t v, int32_t q0) { return static_cast<int>(((int64_t{v} * q0 + 32768) >> 16) >> 1); }

struct FrameHeader {
    int width = 0;
    int height = 0;
    int quality = 0;
    uint8_t flags = 0;
};

bool ReadColourHeader(ZkBodyReader& in, bool withFlags, FrameHeader& header) {
    header.width = in.U16();
    header.height = in.U16();
    header.quality = in.U8();
    if (withFlags) {
        in.Skip(2);
        header.flags = in.U8();
    } else {
        in.Skip(3);
    }
    return in.Ok() && header.width > 0 && header.height > 0;
}

size_t MacroblockCount(const FrameHeader& header) {
    return static_cast<size_t>((header.width + 15) / 16) * static_cast<size_t>((header.height + 15) / 16);
}

// Copies a macroblock from the previous frame at (x0 - dx, y0 - dy); source pixels outside the frame are
// taken from its nearest edge.
void CopyMacroblock(ZkVideoState& video, int x0, int y0, int dx, int dy) {
    const ZkSurface& previous = video.Previous();
    ZkSurface& current = video.Current();
    const int unit = video.format.BytesPerPixel() * (video.Doubled() ? 2 : 1);
    const int width = video.frameWidth;
    const int height = video.frameHeight;
    const int columns = std::min(16, width - x0);
    const int rows = std::min(16, height - y0);
    const int sx0 = x0 - dx;
    const int sy0 = y0 - dy;
    const bool inside = sx0 >= 0 && sy0 >= 0 && sx0 + columns <= width && sy0 + rows <= height;
    for (int py = 0; py < rows; ++py) {
        const int sy = std::clamp(sy0 + py, 0, height - 1);
        uint8_t* target = current.Row(y0 + py) + x0 * unit;
        const uint8_t* source = previous.Row(sy);
        if (inside) {
            std::memcpy(target, source + sx0 * unit, static_cast<size_t>(columns) * unit);
            continue;
        }
        for (int px = 0; px < columns; ++px) {
            const int sx = std::clamp(sx0 + px, 0, width - 1);
            std::memcpy(target + px * unit, source + sx * unit, unit);
        }
    }
}

}  // namespace

bool ZkDecodeBlocksFrame(ZkVideoState& video, std::span<const uint8_t> body) {
    if (video.format.bitsPerPixel == 8) return false;  // colour frames need a colour destination
    ZkBodyReader in(body);
    FrameHeader header;
    // Every macroblock takes at least its opcode byte: a body too short for its size is refused before
    // the surfaces are made at that size.
    if (!ReadColourHeader(in, false, header) || in.Remaining() < MacroblockCount(header) ||
        !ZkFitWorkSurfaces(video, header.width, header.height)) {
        return false;
    }
    const std::array<int32_t, 64> quant = Kind3Quantisation(header.quality);
    const Converter converter = FullRange(video.colours);
    const StoreFunction store = PickStore(video);
    ZkSurface& surface = video.Current();
    MacroblockSamples samples;
    int32_t coefficients[64];
    for (int y0 = 0; y0 < header.height; y0 += 16) {
        for (int x0 = 0; x0 < header.width; x0 += 16) {
            const uint8_t size = in.U8();
            const std::span<const uint8_t> payload = in.Take(size);
            if (!in.Ok()) return false;
            const auto flat = [&](int l0, int l1, int l2, int l3, int cb, int cr) {
                const int lumas[4] = {l0, l1, l2, l3};
                for (int q = 0; q < 4; ++q) FillFlat(samples.luma[q], FlatHalf(static_cast<int8_t>(lumas[q]), quant[0]));
                FillFlat(samples.cb, FlatHalf(static_cast<int8_t>(cb), quant[0]));
                FillFlat(samples.cr, FlatHalf(static_cast<int8_t>(cr), quant[0]));
            };
            if (size == 3) {
                flat(payload[0], payload[0], payload[0], payload[0], payload[1], payload[2]);
            } else if (size == 6) {
                flat(payload[0], payload[1], payload[2], payload[3], payload[4], payload[5]);
            } else if (size == 12) {
                flat(payload[0], payload[2], payload[4], payload[6], payload[8], payload[10]);
            } else if (size >= 13) {
                ByteBitReader bits(payload);
                int32_t* outputs[6] = {samples.luma[0], samples.luma[1], samples.luma[2], samples.luma[3], samples.cb,
                                       samples.cr};
                for (int32_t* output : outputs) {
                    if (!ReadKind3Block(bits, quant, coefficients)) return false;
                    InverseTransform(coefficients, output);
                }
            } else {
                continue;  // not a macroblock form: skipped, its pixels stay
            }
            store(surface, x0, y0, header.width, header.height, samples, converter);
        }
    }
    return true;
}

bool ZkDecodeMotionBlocksFrame(ZkVideoState& video, std::span<const uint8_t> body) {
    if (video.format.bitsPerPixel == 8) return false;
    ZkBodyReader in(body);
    FrameHeader header;
    // Every macroblock takes at least one bit.
    if (!ReadColourHeader(in, true, header) || in.Remaining() * 8 < MacroblockCount(header) ||
        !ZkFitWorkSurfaces(video, header.width, header.height)) {
        return false;
    }
    const std::array<int32_t, 64> quant = Kind4Quantisation(header.quality);
    const Converter converter = (header.flags & 2) ? StudioRange(video.colours) : FullRange(video.colours);
    const StoreFunction store = PickStore(video);
    const bool motion = (header.flags & 1) == 0;
    WordBitReader bits(in.Take(in.Remaining()));
    ZkSurface& surface = video.Current();
    MacroblockSamples samples;
    int32_t coefficients[64];
    // The DC predictors of luma, Cb and Cr start at 0 in every frame; motion copies leave them alone.
    int predictors[3] = {0, 0, 0};
    for (int y0 = 0; y0 < header.height; y0 += 16) {
        for (int x0 = 0; x0 < header.width; x0 += 16) {
            if (motion && bits.Read(1)) {
                bits.Skip(1);
                const int dx = SignExtend(bits.Read(4), 4);
                const int dy = SignExtend(bits.Read(4), 4);
                if (!bits.Ok()) return false;
                CopyMacroblock(video, x0, y0, dx, dy);
                continue;
            }
            int32_t* outputs[6] = {samples.luma[0], samples.luma[1], samples.luma[2], samples.luma[3], samples.cb,
                                   samples.cr};
            for (int b = 0; b < 6; ++b) {
                const int component = b < 4 ? 0 : b - 3;
                if (!ReadKind4Block(bits, component != 0, predictors[component], quant, coefficients)) return false;
                InverseTransform(coefficients, outputs[b]);
            }
            store(surface, x0, y0, header.width, header.height, samples, converter);
        }
    }
    return bits.Ok();
}
