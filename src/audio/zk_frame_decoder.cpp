// The video half of a Zk movie player: set-up, the palette frames (kinds 1 and 2), presenting and the
// work-surface swap. The colour frames are in zk_macroblocks.cpp.
#include "audio/zk_frame_decoder.h"

#include <algorithm>
#include <cstring>

#include "audio/zk_block_coding.h"
#include "audio/zk_frame_internal.h"
#include "audio/zk_lz.h"

namespace {

// Turns frame bodies into pictures in one of two work surfaces, then presents that surface and
// swaps the pair. ZkInitVideo settles the pixel format and surfaces first; after that the expected
// order per frame is ZkDecodeFrame, ZkPresentFrame, ZkSwapWorkSurfaces, with lastDropped and
// haveFrame telling the later calls whether there is a picture to use. Palette frames are built in
// a separate pair of 8-bit index buffers and then converted into the current surface. Those
// buffers flip inside delta decoding, independently of the surface swap, so the two "current"
// indices need not agree.
constexpr size_t kIndexedSlack = 16;  // room after the last row for the right-hand blocks of odd widths

// Rounds up to a multiple of 16: 16 stays 16 and 17 gives 32.
int RoundUp16(int v) { return (v + 15) & ~15; }

// Needs format and brightness to be set already. The palette entries were scaled when their key
// frame was read, so they are packed here as they stand; scaling them again would apply the
// brightness twice.
void RebuildColourTables(ZkVideoState& video) {
    ZkBuildColourTables(video.colours, video.format, video.brightness);
    for (int i = 0; i < 256; ++i) {
        const ZkPaletteEntry& p = video.palette[i];
        video.colourTable[i] = video.format.Pack(p.red, p.green, p.blue);
    }
}

// Copies the current 8-bit frame buffer into the current work surface: the indices themselves on 8-bit
// surfaces, the colour table's pixels otherwise; every pixel twice with double width.
template <typename Pixel, bool kDoubled>
void StoreIndexedRows(ZkVideoState& video, const uint8_t* frame, bool indices) {
    // The surface must already fit the frame: with double width the last write of a row is at 2 ×
    // width − 1. Only indexedHeight rows are read, so the buffer's padding rows are not shown.
    ZkSurface& surface = video.Current();
    const int width = video.indexedWidth;
    for (int y = 0; y < video.indexedHeight; ++y) {
        const uint8_t* source = frame + static_cast<size_t>(y) * static_cast<size_t>(width);
        Pixel* target = reinterpret_cast<Pixel*>(surface.Row(y));
        for (int x = 0; x < width; ++x) {
            const Pixel value = indices ? static_cast<Pixel>(source[x]) : static_cast<Pixel>(video.colourTable[source[x]]);
            if constexpr (kDoubled) {
                target[2 * x] = value;
                target[2 * x + 1] = value;
            } else {
                target[x] = value;
            }
        }
    }
}

// Expects indexedCurrent to name the finished frame and the surfaces to be fitted. Pixel type and
// doubling are picked once here as template arguments, which keeps the doubling test out of the
// pixel loop.
void StoreIndexedFrame(ZkVideoState& video) {
    const uint8_t* frame = video.indexed[video.indexedCurrent].data();
    // An 8-bit work surface carries the palette its indices refer to.
    video.Current().Palette() = video.palette;
    const bool doubled = video.Doubled();
    switch (video.format.BytesPerPixel()) {
    case 1:
        if (doubled) StoreIndexedRows<uint8_t, true>(video, frame, true);
        else StoreIndexedRows<uint8_t, false>(video, frame, true);
        break;
    case 2:
        if (doubled) StoreIndexedRows<uint16_t, true>(video, frame, false);
        else StoreIndexedRows<uint16_t, false>(video, frame, false);
        break;
    default:
        if (doubled) StoreIndexedRows<uint32_t, true>(video, frame, false);
        else StoreIndexedRows<uint32_t, false>(video, frame, false);
        break;
    }
}

// The rounded height gives the bottom blocks four full rows. The slack takes what the last
// right-hand block writes past the end: at 5 × 16 its bottom row covers bytes 79 to 82, while the
// rows end at 80.
size_t IndexedBufferSize(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(RoundUp16(height)) + kIndexedSlack;
}

// Kind 1: the palette and the whole image. Everything is read and unpacked before any state changes.
bool DecodeKeyFrame(ZkVideoState& video, std::span<const uint8_t> body) {
    ZkBodyReader in(body);
    const int width = in.U16();
    const int height = in.U16();
    in.Skip(2);
    const int paletteCount = in.U16();
    in.Skip(4);
    if (!in.Ok() || width == 0 || height == 0 || width > ZkSurface::kMaxSide || height > ZkSurface::kMaxSide ||
        paletteCount > 256) {
        return false;
    }
    // Works on a copy, so a later refusal leaves the palette alone, and entries from paletteCount
    // up keep their earlier colours.
    std::array<ZkPaletteEntry, 256> palette = video.palette;
    const std::span<const uint8_t> triples = in.Take(static_cast<size_t>(paletteCount) * 3);
    if (!in.Ok()) return false;
    // Widened to 64 bits and capped before narrowing: 200 at brightness 150 gives 300, stored as
    // 255 rather than wrapping to 44.
    const auto scaled = [&video](uint8_t c) {
        return static_cast<uint8_t>(std::min<int64_t>(int64_t{c} * video.brightness / 100, 255));
    };
    for (int i = 0; i < paletteCount; ++i) {
        palette[i] = {scaled(triples[3 * i]), scaled(triples[3 * i + 1]), scaled(triples[3 * i + 2])};
    }

    // The unpacked size the stream states (after a 2- or 5-byte header) must cover the frame; checked
    // before the buffer is made at this size.
    const std::span<const uint8_t> packed = in.Take(in.Remaining());
    const size_t sizeAt = (!packed.empty() && (packed[0] & 1)) ? 5 : 2;
    if (packed.size() < sizeAt + 3) return false;
    // Three bytes, highest first: 01 2C 00 is 76800, exactly a 320 × 240 frame.
    const size_t stated = (size_t{packed[sizeAt]} << 16) | (size_t{packed[sizeAt + 1]} << 8) | packed[sizeAt + 2];
    if (stated < static_cast<size_t>(width) * static_cast<size_t>(height)) return false;
    std::vector<uint8_t> image(IndexedBufferSize(width, height), 0);
    // The slack is kept out of the output span, so a stream may fill the padding rows but is
    // refused if it states more than that.
    const std::optional<size_t> unpacked =
        ZkDecompressLz(packed, std::span<uint8_t>(image.data(), image.size() - kIndexedSlack));
    if (!unpacked || *unpacked < static_cast<size_t>(width) * static_cast<size_t>(height)) return false;
    // The last step that can refuse the frame; the index buffers and palette change only after it.
    if (!ZkFitWorkSurfaces(video, width, height)) return false;

    // A new size replaces both buffers; the previous one starts black.
    if (width != video.indexedWidth || height != video.indexedHeight || video.indexed[0].empty()) {
        // Both buffers get the same size because delta decoding checks its reads against the size
        // of indexed[0], whichever buffer is current.
        video.indexedWidth = width;
        video.indexedHeight = height;
        video.indexed[0].assign(image.size(), 0);
        video.indexed[1].assign(image.size(), 0);
    }
    // The swap moves no pixels; the replaced picture is freed with `image`. indexedCurrent stays
    // put, and the next delta frame flips it, which makes this picture its source.
    video.indexed[video.indexedCurrent].swap(image);
    video.palette = palette;
    if (video.format.bitsPerPixel != 8) {
        for (int i = 0; i < 256; ++i) {
            video.colourTable[i] = video.format.Pack(palette[i].red, palette[i].green, palette[i].blue);
        }
    }
    StoreIndexedFrame(video);
    return true;
}

// Kind 2: 4 × 4 blocks copied from the previous frame, or taken from the literal and four-colour blocks.
// Every index and every displaced block is checked before the buffers swap, so a refused frame leaves
// both buffers as they were.
bool DecodeDeltaFrame(ZkVideoState& video, std::span<const uint8_t> body) {
    if (video.indexed[0].empty()) return false;  // no key frame yet
    ZkBodyReader in(body);
    const uint32_t motionCount = in.U16();
    const uint32_t literalCount = in.U16();
    const uint32_t fourColourCount = in.U16();
    const int indexBits = in.U16();
    in.Skip(4);
    // A displacement takes 20 bits, and the section is padded to whole 32-bit words: one
    // displacement needs 3 bytes and occupies 4, three need 8 and occupy 8.
    const size_t motionBytes = (static_cast<size_t>(motionCount) * 20 + 7) / 8;
    const std::span<const uint8_t> motion = in.Take((motionBytes + 3) & ~size_t{3});
    const std::span<const uint8_t> literals = in.Take(static_cast<size_t>(literalCount) * 16);
    const std::span<const uint8_t> fourColour = in.Take(static_cast<size_t>(fourColourCount) * 8);
    const int width = video.indexedWidth;
    const int height = video.indexedHeight;
    const int blocksAcross = (width + 3) / 4;
    const int blocksDown = (height + 3) / 4;
    const size_t blockCount = static_cast<size_t>(blocksAcross) * static_cast<size_t>(blocksDown);
    // The index width is bounded before it sizes the next section, as the bit reader gives at most
    // 32 bits at a time. A width of 0 is accepted and gives every block index 0.
    if (!in.Ok() || indexBits > 32) return false;
    const std::span<const uint8_t> indexBytes = in.Take((blockCount * static_cast<size_t>(indexBits) + 7) / 8);
    if (!in.Ok()) return false;

    const int64_t stride = width;
    const int64_t bufferSize = static_cast<int64_t>(video.indexed[0].size());
    video.motionOffsets.resize(motionCount);
    ZkBlocks::ByteBitReader motionBits(motion);
    for (uint32_t i = 0; i < motionCount; ++i) {
        const int dx = ZkBlocks::SignExtend(motionBits.Read(10), 10);
        const int dy = ZkBlocks::SignExtend(motionBits.Read(10), 10);
        // Both parts, each −512 to 511, fold into one byte distance: at width 320, dy −2 and dx 3
        // give −637.
        video.motionOffsets[i] = dy * stride + dx;
    }
    // One index range covers the three sources in turn. With counts 2, 3 and 4, indices 0-1 are
    // displacements, 2-4 literal blocks, 5-8 four-colour blocks, and 9 is refused.
    const uint64_t total = uint64_t{motionCount} + literalCount + fourColourCount;
    video.blockIndices.resize(blockCount);
    ZkBlocks::ByteBitReader indexReader(indexBytes);
    for (size_t b = 0; b < blockCount; ++b) {
        const uint32_t k = indexReader.Read(indexBits);
        if (k >= total) return false;
        if (k < motionCount) {
            // The block's top-left byte: at width 320 there are 80 blocks across, so block 81 is
            // row 1, column 1 and starts at 4 × 320 + 4 = 1284.
            const int64_t place = (static_cast<int64_t>(b / blocksAcross) * 4) * stride + static_cast<int64_t>(b % blocksAcross) * 4;
            const int64_t source = place + video.motionOffsets[k];
            // The fourth row ends 3 × stride + 4 bytes after the start. For 320 × 240 the buffer
            // holds 76816 bytes, so the last start allowed is 75852. The test is on the linear
            // position, not on columns.
            if (source < 0 || source + 3 * stride + 4 > bufferSize) return false;
        }
        video.blockIndices[b] = k;
    }

    // The index buffers keep a size of their own, so the surfaces are fitted to it again before
    // anything is drawn.
    if (!ZkFitWorkSurfaces(video, width, height)) return false;
    // The last good picture becomes the source and the older buffer is overwritten. Displaced
    // blocks therefore read the finished picture, not blocks already written in this pass.
    video.indexedCurrent ^= 1;
    const uint8_t* previous = video.indexed[video.indexedCurrent ^ 1].data();
    uint8_t* frame = video.indexed[video.indexedCurrent].data();
    for (size_t b = 0; b < blockCount; ++b) {
        const uint32_t k = video.blockIndices[b];
        const int64_t place = (static_cast<int64_t>(b / blocksAcross) * 4) * stride + static_cast<int64_t>(b % blocksAcross) * 4;
        uint8_t block[16];
        // Literal and four-colour blocks are 16 packed bytes with rows 4 apart; a displaced block
        // is read in place, with rows a full stride apart. The copy below serves both through
        // rowStep.
        const uint8_t* rows = block;
        int64_t rowStep = 4;
        if (k < motionCount) {
            rows = previous + place + video.motionOffsets[k];
            rowStep = stride;
        } else if (k < motionCount + literalCount) {
            rows = literals.data() + static_cast<size_t>(k - motionCount) * 16;
        } else {
            // Four colours, then sixteen two-bit selectors: selector j picks the colour of byte 15 - j.
            const uint8_t* fc = fourColour.data() + static_cast<size_t>(k - motionCount - literalCount) * 8;
            const uint32_t selectors = fc[4] | (fc[5] << 8) | (fc[6] << 16) | (static_cast<uint32_t>(fc[7]) << 24);
            // The lowest bits belong to the bottom-right pixel. If fc[4] is 0x1B, selectors 0 to 3
            // are 3, 2, 1, 0, so the bottom row reads fc[0], fc[1], fc[2], fc[3] from left to
            // right.
            for (int j = 0; j < 16; ++j) block[15 - j] = fc[(selectors >> (2 * j)) & 3];
        }
        for (int row = 0; row < 4; ++row) std::memcpy(frame + place + row * stride, rows + row * rowStep, 4);
    }
    StoreIndexedFrame(video);
    return true;
}

}  // namespace

// Surfaces that already match keep their pixels, which frames reading the previous picture depend
// on. The size recorded is the frame's own, before doubling, and only once both surfaces fit.
bool ZkFitWorkSurfaces(ZkVideoState& video, int width, int height) {
    const int surfaceWidth = video.Doubled() ? width * 2 : width;
    for (ZkSurface* surface : video.surfaces) {
        if (surface->Width() == surfaceWidth && surface->Height() == height && surface->Format() == video.format &&
            !surface->Empty()) {
            continue;
        }
        if (!surface->Create(surfaceWidth, height, video.format)) return false;
    }
    video.frameWidth = width;
    video.frameHeight = height;
    return true;
}

// Defined here, where ZkVideoState is a complete type, so holders of a ZkVideoPtr can destroy it
// knowing only the forward declaration.
void ZkVideoStateDeleter::operator()(ZkVideoState* video) const { delete video; }

ZkVideoPtr ZkInitVideo(const ZkVideoSetup& setup) {
    ZkVideoPtr video(new ZkVideoState);
    video->setup = setup;
    video->setup.placement.flags = setup.flags;
    if (setup.flags & kZkFlagCallerBuffers) {
        // The two must differ, since one holds the previous picture while the other is being
        // written.
        if (setup.callerBuffers[0] == nullptr || setup.callerBuffers[1] == nullptr ||
            setup.callerBuffers[0] == setup.callerBuffers[1]) {
            return nullptr;
        }
        video->format = setup.callerFormat;
        video->surfaces[0] = setup.callerBuffers[0];
        video->surfaces[1] = setup.callerBuffers[1];
    } else {
        if (setup.destination == nullptr) return nullptr;
        video->format = setup.destination->Format();
        // These pointers lead into the state itself, so a ZkVideoState must not be copied or moved
        // once set up.
        video->surfaces[0] = &video->ownSurfaces[0];
        video->surfaces[1] = &video->ownSurfaces[1];
    }
    if (video->format.BytesPerPixel() == 0) return nullptr;
    video->brightness = (setup.flags & kZkFlagKeepBrightness) ? std::clamp(setup.brightness, 0, 1000) : 100;
    RebuildColourTables(*video);
    return video;
}

void ZkSetBrightness(ZkVideoState& video, int percent) {
    video.brightness = std::clamp(percent, 0, 1000);
    RebuildColourTables(video);
}

// The one place here that sets lastDropped, so an unknown kind counts as a dropped frame too.
// haveFrame is set by the first accepted frame and is not cleared by a later refusal.
bool ZkDecodeFrame(ZkVideoState& video, int kind, std::span<const uint8_t> body) {
    bool ok = false;
    switch (kind) {
    case 1: ok = DecodeKeyFrame(video, body); break;
    case 2: ok = DecodeDeltaFrame(video, body); break;
    case 3: ok = ZkDecodeBlocksFrame(video, body); break;
    case 4: ok = ZkDecodeMotionBlocksFrame(video, body); break;
    default: break;
    }
    video.lastDropped = !ok;
    if (ok) video.haveFrame = true;
    return ok;
}

bool ZkPresentFrame(ZkVideoState& video) {
    // The caller-buffer test must precede the dereference below, because set-up accepts a null
    // destination in that mode.
    if ((video.setup.flags & kZkFlagCallerBuffers) || video.lastDropped || !video.haveFrame) return false;
    ZkSurface& destination = *video.setup.destination;
    if (video.format.bitsPerPixel == 8) destination.Palette() = video.palette;
    return ZkBlitFrame(video.Current(), video.frameWidth, video.frameHeight, video.setup.placement, destination);
}

// Call it once per frame and after presenting, as a second call would flip back. After a dropped
// frame the index stays, so the next frame is decoded into the same surface.
void ZkSwapWorkSurfaces(ZkVideoState& video) {
    if (video.lastDropped || !video.haveFrame) return;
    video.current ^= 1;
}

// Destroys the decoder's own surfaces with the state; the destination and caller buffers are held
// as plain pointers and are left to their owner.
void ZkReleaseVideo(ZkVideoPtr& video) { video.reset(); }

ZkSurface* ZkCurrentWorkSurface(ZkVideoState& video) {
    if (!video.haveFrame || video.Current().Empty()) return nullptr;
    return &video.Current();
}

// The width before doubling: a 320-wide frame reports 320 even when its work surface is 640 wide.
int ZkFrameWidth(const ZkVideoState& video) { return video.frameWidth; }
int ZkFrameHeight(const ZkVideoState& video) { return video.frameHeight; }
const std::array<ZkPaletteEntry, 256>& ZkFramePalette(const ZkVideoState& video) { return video.palette; }
