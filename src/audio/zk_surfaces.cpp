// Memory surfaces of the Zk movie player and the blit that presents a frame.
#include "audio/zk_surfaces.h"

#include <algorithm>
#include <cstring>

int ZkPixelFormat::BytesPerPixel() const {
    switch (bitsPerPixel) {
    case 8: return 1;
    case 16: return 2;
    case 32: return 4;
    default: return 0;
    }
}

uint32_t ZkPixelFormat::Pack(int red, int green, int blue) const {
    if (bitsPerPixel == 8) return 0;
    const auto field = [](int value, int bits, int shift) {
        const uint32_t v = static_cast<uint32_t>(std::clamp(value, 0, 255));
        return bits >= 8 ? (v << (bits - 8)) << shift : (v >> (8 - bits)) << shift;
    };
    return field(red, redBits, redShift) | field(green, greenBits, greenShift) | field(blue, blueBits, blueShift);
}

bool ZkSurface::Create(int width, int height, ZkPixelFormat format) {
    Release();
    const int bytesPerPixel = format.BytesPerPixel();
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || bytesPerPixel == 0) return false;
    width_ = width;
    height_ = height;
    pitch_ = width * bytesPerPixel;
    format_ = format;
    bytes_.assign(static_cast<size_t>(pitch_) * static_cast<size_t>(height), 0);
    return true;
}

void ZkSurface::Release() {
    bytes_.clear();
    bytes_.shrink_to_fit();
    width_ = height_ = pitch_ = 0;
}

uint32_t ZkSurface::Pixel(int x, int y) const {
    const uint8_t* p = Row(y) + static_cast<size_t>(x) * static_cast<size_t>(format_.BytesPerPixel());
    switch (format_.BytesPerPixel()) {
    case 1: return p[0];
    case 2: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    default: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    }
}

void ZkSurface::Fill(uint32_t value) {
    const int bytesPerPixel = format_.BytesPerPixel();
    for (int y = 0; y < height_; ++y) {
        uint8_t* row = Row(y);
        for (int x = 0; x < width_; ++x) std::memcpy(row + x * bytesPerPixel, &value, bytesPerPixel);
    }
}

ZkRect ZkPresentRect(const ZkPlacement& placement, int frameWidth, int frameHeight, int destinationWidth,
                     int destinationHeight) {
    const uint32_t flags = placement.flags;
    ZkRect rect;
    rect.width = (flags & 0x80) ? placement.targetWidth : frameWidth;
    rect.height = (flags & 0x100) ? placement.targetHeight : frameHeight;
    if (flags & 0x40) rect.width *= 2;
    if (flags & (0x10 | 0x20)) rect.height *= 2;
    if (flags & 0x4) rect.x = (destinationWidth - rect.width) / 2;
    if (flags & 0x8) rect.y = (destinationHeight - rect.height) / 2;
    if (flags & 0x1) rect.x += placement.xOffset;
    if (flags & 0x2) rect.y += placement.yOffset;
    return rect;
}

namespace {

// Stretches source rows [sourceTop, sourceTop + sourceRows) of the work surface over destination rows
// [top, top + rows) and columns [left, left + width), nearest pixel, clipped to the destination.
void StretchRows(const ZkSurface& work, int sourceTop, int sourceRows, ZkSurface& destination, int left, int top,
                 int width, int rows) {
    if (width <= 0 || rows <= 0 || sourceRows <= 0) return;
    const int bytesPerPixel = work.Format().BytesPerPixel();
    const int x0 = std::max(left, 0);
    const int x1 = std::min<int64_t>(static_cast<int64_t>(left) + width, destination.Width());
    const int y0 = std::max(top, 0);
    const int y1 = std::min<int64_t>(static_cast<int64_t>(top) + rows, destination.Height());
    if (x0 >= x1 || y0 >= y1) return;
    const bool sameWidth = width == work.Width();
    for (int y = y0; y < y1; ++y) {
        const int sourceY = sourceTop + static_cast<int>(static_cast<int64_t>(y - top) * sourceRows / rows);
        const uint8_t* source = work.Row(sourceY);
        uint8_t* target = destination.Row(y);
        if (sameWidth) {
            std::memcpy(target + x0 * bytesPerPixel, source + (x0 - left) * bytesPerPixel,
                        static_cast<size_t>(x1 - x0) * bytesPerPixel);
            continue;
        }
        for (int x = x0; x < x1; ++x) {
            const int sourceX = static_cast<int>(static_cast<int64_t>(x - left) * work.Width() / width);
            std::memcpy(target + x * bytesPerPixel, source + sourceX * bytesPerPixel, bytesPerPixel);
        }
    }
}

}  // namespace

bool ZkBlitFrame(const ZkSurface& work, int frameWidth, int frameHeight, const ZkPlacement& placement,
                 ZkSurface& destination) {
    if (work.Empty() || destination.Empty() || !(work.Format() == destination.Format())) return false;
    const ZkRect rect = ZkPresentRect(placement, frameWidth, frameHeight, destination.Width(), destination.Height());
    // The frame occupies the top rows of the work surface; a frame smaller than the surface is not expected,
    // but the blit never reads outside either.
    const int rows = std::min(frameHeight, work.Height());
    if (rows <= 0 || rect.width <= 0 || rect.height <= 0) return true;
    if ((placement.flags & (0x10 | 0x20)) && rect.height == 2 * rows) {
        // Each frame row covers two destination rows: row i goes to rows y + 2i and y + 2i + 1, blitted
        // twice (0x10) or stretched once over both (0x20). A target height unlike the frame's takes the
        // single stretch below, which doubles the rows just the same.
        for (int i = 0; i < rows; ++i) {
            if (placement.flags & 0x20) {
                StretchRows(work, i, 1, destination, rect.x, rect.y + 2 * i, rect.width, 2);
            } else {
                StretchRows(work, i, 1, destination, rect.x, rect.y + 2 * i, rect.width, 1);
                StretchRows(work, i, 1, destination, rect.x, rect.y + 2 * i + 1, rect.width, 1);
            }
        }
        return true;
    }
    StretchRows(work, 0, rows, destination, rect.x, rect.y, rect.width, rect.height);
    return true;
}
