// The test side's Zk frame encoder: makes the frame bodies of the four kinds (a key frame and delta frames
// of a palette image, colour frames without and with motion copies) that the movie writer wraps in chunks.
// Kinds 1 and 2 are exact; kinds 3 and 4 are lossy at the quality asked for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "audio/zk_block_coding.h"
#include "audio/zk_frame_decoder.h"
#include "audio/zk_surfaces.h"

namespace ZkTest {

/// A palette image: one index per pixel, row by row.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    std::array<ZkPaletteEntry, 256> palette{};
};

/// A colour image: red, green, blue bytes per pixel, row by row.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

/// Packs values of a few bits from bit 0 of the first byte upward (the bit order of delta frames and of
/// the kind-3 stream).
class LowFirstBitWriter {
public:
    LowFirstBitWriter& Write(uint32_t value, int bits);
    std::vector<uint8_t> bytes;

private:
    size_t position_ = 0;
};

/// Packs bits most significant first into 32-bit words stored little-endian (the kind-4 stream).
class WordBitWriter {
public:
    WordBitWriter& Write(uint32_t value, int bits);
    WordBitWriter& Write(ZkBlocks::Code code) { return Write(code.bits, code.length); }
    std::vector<uint8_t> Bytes() const;

private:
    std::vector<uint32_t> words_;
    size_t position_ = 0;
};

/// The key-frame compression: a stream `ZkDecompressLz` unpacks to `data`.
std::vector<uint8_t> CompressLz(std::span<const uint8_t> data);

/// Makes the frame bodies of one movie, remembering what the delta and motion frames refer to.
class FrameEncoder {
public:
    /// Kind 1: the whole image with `paletteCount` palette entries (0 keeps the decoder's palette).
    std::vector<uint8_t> KeyFrame(const IndexedImage& image, int paletteCount = 256);
    /// Kind 2 against the last palette frame (a key frame must come first; same size): blocks that moved
    /// by at most 8 pixels become motion copies, blocks of up to four colours four-colour blocks, the
    /// rest literal blocks. The palette is the key frame's.
    std::vector<uint8_t> DeltaFrame(const IndexedImage& image);
    /// Kind 3 at quality 0-100: flat macroblocks in the short form, the rest coded.
    std::vector<uint8_t> BlocksFrame(const RgbImage& image, int quality);
    /// Kind 4 at quality 0-100 with frame flags `flags` (bit 0: no motion copies; bit 1: studio range).
    /// Without bit 0, a macroblock that the last colour frame (same size, as decoded) holds within 8 pixels
    /// of its place, closely enough, becomes a motion copy.
    std::vector<uint8_t> MotionBlocksFrame(const RgbImage& image, int quality, uint8_t flags = 0);

private:
    /// Decodes a colour frame as the player will, so that motion copies are chosen against the picture
    /// the decoder holds and their errors do not pile up from frame to frame.
    void Reconstruct(int kind, const std::vector<uint8_t>& body);

    IndexedImage lastIndexed_;
    RgbImage lastRgb_;  ///< the last colour frame as decoded
    ZkSurface reconstructionTarget_;
    ZkVideoPtr reconstruction_;
};

/// Peak signal-to-noise ratio in dB of `decoded` against `original` over the three components (99 when
/// they are equal). Both the same size.
double Psnr(const RgbImage& original, const RgbImage& decoded);

/// Reads a surface back as colours (8-bit surfaces through their palette).
RgbImage SurfaceToRgb(const ZkSurface& surface);

}  // namespace ZkTest
