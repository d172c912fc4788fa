// Memory surfaces of the Zk movie player: the two work surfaces a frame is decoded into and the destination
// it is presented on, with the software blit that places a frame (centring, offsets, doubled rows).
//
// The movie code stands on these instead of video-card surfaces: a surface is plain memory in one of four
// pixel formats (8-bit palette indices, 555, 565, 32-bit), so decoding, presenting and the tests that read
// pixels back all run without a display. Each movie player owns its surfaces; one thread at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

/// Where the colour bits of a pixel lie. With 8 bits per pixel a pixel is a palette index and the masks
/// are unused.
struct ZkPixelFormat {
    uint8_t bitsPerPixel = 16;
    uint8_t redBits = 5, redShift = 10;
    uint8_t greenBits = 5, greenShift = 5;
    uint8_t blueBits = 5, blueShift = 0;

    static constexpr ZkPixelFormat Indexed8() { return {8, 0, 0, 0, 0, 0, 0}; }
    static constexpr ZkPixelFormat Rgb555() { return {16, 5, 10, 5, 5, 5, 0}; }
    static constexpr ZkPixelFormat Rgb565() { return {16, 5, 11, 6, 5, 5, 0}; }
    static constexpr ZkPixelFormat Xrgb8888() { return {32, 8, 16, 8, 8, 8, 0}; }

    /// 1, 2 or 4; 0 for a depth the movie code does not draw (anything but 8, 16 and 32 bits).
    int BytesPerPixel() const;
    /// Packs 8-bit components into this format (each cut to its bit count); 0 for 8-bit formats.
    uint32_t Pack(int red, int green, int blue) const;
    bool operator==(const ZkPixelFormat&) const = default;
};

struct ZkPaletteEntry {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const ZkPaletteEntry&) const = default;
};

/// A rectangle of pixels in memory, rows `Pitch()` bytes apart, zero-filled when created. 8-bit surfaces
/// carry the palette their indices refer to.
class ZkSurface {
public:
    /// (Re)creates the surface at this size and format, cleared to 0. False (and an empty surface) for a
    /// size of 0, a side above `kMaxSide` or a format `BytesPerPixel` refuses.
    bool Create(int width, int height, ZkPixelFormat format);
    void Release();

    bool Empty() const { return bytes_.empty(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Pitch() const { return pitch_; }
    const ZkPixelFormat& Format() const { return format_; }
    uint8_t* Row(int y) { return bytes_.data() + static_cast<size_t>(y) * static_cast<size_t>(pitch_); }
    const uint8_t* Row(int y) const {
        return bytes_.data() + static_cast<size_t>(y) * static_cast<size_t>(pitch_);
    }
    /// The pixel value at (x, y): an index, a 16-bit or a 32-bit word. Inside the surface only.
    uint32_t Pixel(int x, int y) const;
    void Fill(uint32_t value);

    std::array<ZkPaletteEntry, 256>& Palette() { return palette_; }
    const std::array<ZkPaletteEntry, 256>& Palette() const { return palette_; }

    static constexpr int kMaxSide = 4096;

private:
    std::vector<uint8_t> bytes_;
    std::array<ZkPaletteEntry, 256> palette_{};
    int width_ = 0;
    int height_ = 0;
    int pitch_ = 0;
    ZkPixelFormat format_;
};

/// How a frame lands on the destination: the movie descriptor's placement flags and values.
struct ZkPlacement {
    uint32_t flags = 0;  ///< the descriptor flags; only the placement bits (0x1-0x100) matter here
    int xOffset = 0;
    int yOffset = 0;
    int targetWidth = 0;
    int targetHeight = 0;
};

/// The destination rectangle of a frame of `frameWidth` × `frameHeight` (before doubling) on a destination
/// of `destinationWidth` × `destinationHeight`: its size is the frame's or the target's (flags 0x80,
/// 0x100), doubled in width with 0x40 and in height with 0x10 or 0x20; its place is 0, or centred with 0x4
/// (x) and 0x8 (y), plus the offsets with 0x1 and 0x2. May reach outside the destination.
struct ZkRect {
    int x = 0, y = 0, width = 0, height = 0;
};
ZkRect ZkPresentRect(const ZkPlacement& placement, int frameWidth, int frameHeight, int destinationWidth,
                     int destinationHeight);

/// Blits the work surface onto the destination rectangle `ZkPresentRect` gives (the work surface's width is
/// already doubled with flag 0x40, so `frameWidth` is the frame's own). With 0x10 each frame row goes to two
/// successive rows, with 0x20 it is stretched over two rows, otherwise the frame is stretched over the
/// rectangle once; a rectangle unlike the surface in size is scaled by nearest pixel. Everything is clipped
/// to the destination. Both surfaces must share a format; false (and nothing drawn) otherwise. With 8 bits
/// per pixel the destination's palette is not touched: the caller loads the frame palette.
bool ZkBlitFrame(const ZkSurface& work, int frameWidth, int frameHeight, const ZkPlacement& placement,
                 ZkSurface& destination);
