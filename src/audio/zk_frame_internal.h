// Pieces shared inside the Zk frame decoder: the video state, and the colour-frame decoders that the
// palette-frame code hands kinds 3 and 4 to.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "audio/zk_colour_tables.h"
#include "audio/zk_frame_decoder.h"

/// Reads a frame body's little-endian fields in order; the first read that does not fit fails the reader
/// for good and gives zeros, so a header is read straight through and tested once.
class ZkBodyReader {
public:
    explicit ZkBodyReader(std::span<const uint8_t> body) : body_(body) {}
    bool Ok() const { return ok_; }
    size_t Remaining() const { return ok_ ? body_.size() - position_ : 0; }
    std::span<const uint8_t> Take(size_t n) {
        if (!ok_ || n > body_.size() - position_) {
            ok_ = false;
            return {};
        }
        const std::span<const uint8_t> taken = body_.subspan(position_, n);
        position_ += n;
        return taken;
    }
    uint8_t U8() {
        const std::span<const uint8_t> b = Take(1);
        return b.empty() ? 0 : b[0];
    }
    uint16_t U16() {
        const std::span<const uint8_t> b = Take(2);
        return b.empty() ? 0 : static_cast<uint16_t>(b[0] | (b[1] << 8));
    }
    void Skip(size_t n) { Take(n); }

private:
    std::span<const uint8_t> body_;
    size_t position_ = 0;
    bool ok_ = true;
};

struct ZkVideoState {
    ZkVideoSetup setup;
    ZkPixelFormat format;
    int brightness = 100;
    ZkColourTables colours;

    // The work surfaces: the decoder's own, or the caller's two with kZkFlagCallerBuffers.
    ZkSurface ownSurfaces[2];
    ZkSurface* surfaces[2] = {nullptr, nullptr};
    int current = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    bool haveFrame = false;    ///< a frame was decoded since the last dropped one
    bool lastDropped = false;

    // Palette frames: two 8-bit buffers (current and previous), `stride` wide and the height raised to
    // a multiple of 16, with a little slack after the last row for blocks of a width not divisible by 4.
    std::vector<uint8_t> indexed[2];
    int indexedCurrent = 0;
    int indexedWidth = 0;
    int indexedHeight = 0;
    std::array<ZkPaletteEntry, 256> palette{};
    std::array<uint32_t, 256> colourTable{};

    // Scratch of delta frames, kept between frames to spare the allocations.
    std::vector<int64_t> motionOffsets;
    std::vector<uint32_t> blockIndices;

    ZkSurface& Current() { return *surfaces[current]; }
    ZkSurface& Previous() { return *surfaces[current ^ 1]; }
    bool Doubled() const { return (setup.flags & kZkFlagDoubleWidth) != 0; }
};

/// Makes both work surfaces fit a frame of this size (recreated, cleared, when the size differs). False
/// for a size the surfaces refuse.
bool ZkFitWorkSurfaces(ZkVideoState& video, int width, int height);

/// Kinds 3 and 4 into the current work surface; false when the body is refused.
bool ZkDecodeBlocksFrame(ZkVideoState& video, std::span<const uint8_t> body);
bool ZkDecodeMotionBlocksFrame(ZkVideoState& video, std::span<const uint8_t> body);
