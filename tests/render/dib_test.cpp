// Tests of stand-alone images: rectangle copies, land tile unpacking and images made from art.
#include "render/dib.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/colors.h"

namespace {

// A refused size must both return null and overwrite the caller's pointer, so a caller that
// ignores the handle still can't write through stale bits.
TEST(Dib, CreateDib16RefusesBadSizesAndRecordsTheMasks) {
    // A non-null start value is needed here: with null, the later check on bits would pass even if
    // a refused call left the pointer untouched.
    uint16_t* bits = reinterpret_cast<uint16_t*>(1);
    EXPECT_EQ(CreateDib16(0, 10, &bits), nullptr);
    EXPECT_EQ(bits, nullptr);
    EXPECT_EQ(CreateDib16(10, -1, &bits), nullptr);
    // Each side is acceptable as an int, but the product is 2^40 pixels, which no 32-bit count
    // holds, so the size check can't rely on an int product.
    EXPECT_EQ(CreateDib16(1 << 20, 1 << 20, &bits), nullptr);

    // The pixel format is global state. It is switched on just for the creation and off again
    // before the first ASSERT, so an early exit can't leak 565 into other tests, and is565 must
    // have been recorded at creation.
    SetUse565(true);
    DibHandle dib = CreateDib16(6, 2, &bits);
    SetUse565(false);
    ASSERT_NE(dib, nullptr);
    EXPECT_TRUE(dib->is565);
    EXPECT_EQ(bits, dib->pixels.data());
    EXPECT_EQ(dib->pixels, std::vector<uint16_t>(12, 0));
    DeleteDib(dib);
    EXPECT_EQ(dib, nullptr);
}

TEST(Dib, BlitDibToDCClipsToTargetAndImage) {
    uint16_t* bits = nullptr;
    DibHandle dib = CreateDib16(4, 3, &bits);
    // Pixel (x, y) holds 0x100 + 4y + x, so each value tells which image pixel was copied.
    for (int i = 0; i < 12; ++i) bits[i] = static_cast<uint16_t>(0x100 + i);

    constexpr int kPitch = 8;
    std::vector<uint16_t> screen(kPitch * 5, 0xEEEE);
    // The target is 6 wide in rows of 8, so columns 6 and 7 are padding that must keep 0xEEEE.
    const PixelTarget target{screen.data(), 6, 5, kPitch};
    // From image (1, 0), 10 x 10 wanted at (-1, 3): column 0 is cut on the left (image column 1 falls on
    // x = -1), the image's right edge and the target's bottom edge cut the rest.
    BlitDibToDC(target, -1, 3, 10, 10, dib.get(), 1, 0);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < kPitch; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const uint16_t value = screen[static_cast<size_t>(y) * kPitch + x];
            if (y >= 3 && x <= 1) {
                // Two columns and two rows survive the clipping. Screen (0, 3) shows image (2, 0)
                // = 0x102 and screen (1, 4) shows image (3, 1) = 0x107.
                EXPECT_EQ(value, 0x100 + (y - 3) * 4 + (x + 2));
            } else {
                EXPECT_EQ(value, 0xEEEE);
            }
        }
    }

    BlitDibToDCInverted(target, 0, 0, 1, 1, dib.get(), 0, 0);
    EXPECT_EQ(screen[0], 0x7FFF ^ 0x100);
    BlitDibToDC(target, 0, 0, 4, 3, nullptr, 0, 0);  // a null image copies nothing
    EXPECT_EQ(screen[1], 0xEEEE);
}

TEST(Dib, UnpackLandArtPlacesTheDiamondRows) {
    std::vector<uint8_t> record(kLandRecordPixels * 2);
    // Pixels are numbered from 1, low byte first, so no record pixel can be mistaken for a cleared
    // 0.
    for (int i = 0; i < kLandRecordPixels; ++i) {
        record[2 * i] = static_cast<uint8_t>((i + 1) & 0xFF);
        record[2 * i + 1] = static_cast<uint8_t>((i + 1) >> 8);
    }
    constexpr int kPitch = 50;
    std::vector<uint16_t> image(kPitch * kLandArtSize, 0xEEEE);
    UnpackLandArt(record.data(), image.data(), kPitch);

    int next = 1;
    for (int k = 0; k < kLandArtSize; ++k) {
        // Rows widen by two pixels to the full 44 and then narrow again: row 0 starts at column 21
        // with 2 pixels, rows 21 and 22 are both full, row 23 starts at column 1 with 42.
        const int first = k <= 21 ? 21 - k : (k == 22 ? 0 : k - 22);
        const int count = k <= 21 ? 2 * k + 2 : (k == 22 ? 44 : 88 - 2 * k);
        for (int x = 0; x < kPitch; ++x) {
            const uint16_t value = image[static_cast<size_t>(k) * kPitch + x];
            if (x >= kLandArtSize) {
                ASSERT_EQ(value, 0xEEEE) << "beyond the image, row " << k;
            } else if (x >= first && x < first + count) {
                ASSERT_EQ(value, next++) << "row " << k << " column " << x;
            } else {
                ASSERT_EQ(value, 0) << "row " << k << " column " << x;
            }
        }
    }
    EXPECT_EQ(next - 1, kLandRecordPixels) << "every record pixel lands once";
}

TEST(Dib, ArtWithoutAnyRecordGivesAClearedLandImage) {
    const bool dibFlags[] = {false, true};
    for (bool asDib : dibFlags) {
        for (bool land : dibFlags) {
            SCOPED_TRACE(testing::Message() << "DIB " << asDib << ", land " << land);
            ArtDib art = CreateDibFromArt(0x1234, /*grey=*/true, land, asDib);
            ASSERT_NE(art.pixels, nullptr);
            EXPECT_EQ(art.width, kLandArtSize);
            EXPECT_EQ(art.height, kLandArtSize);
            // The pixels are there in both modes; the handle is set just when a DIB was asked for.
            EXPECT_EQ(art.dib != nullptr, asDib);
            for (int i = 0; i < kLandArtSize * kLandArtSize; ++i) ASSERT_EQ(art.pixels[i], 0);
        }
    }
}

}  // namespace
