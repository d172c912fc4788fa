// Tests of the surfaces' row copy: every form this build and processor run gives the pixels of the plain
// eight-pixel copy it replaced, for every start and length of a cut row, on random pictures, and writes
// nothing outside the rows.
#include "gumps/row_copy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "gumps/gump.h"

namespace {

using GumpRowCopy::Form;

// The copy as it stood before the wide forms: eight pixels at a time, stored whole where none is zero.
using PixelLanes = uint16_t __attribute__((vector_size(16)));
void OldCopyRowSkippingZero(uint16_t* __restrict target, const uint16_t* __restrict source, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        PixelLanes s;
        std::memcpy(&s, source + i, sizeof s);
        const PixelLanes zero = reinterpret_cast<PixelLanes>(s == PixelLanes{});
        uint64_t halves[2];
        std::memcpy(halves, &zero, sizeof halves);
        if ((halves[0] | halves[1]) == 0) {
            std::memcpy(target + i, &s, sizeof s);
            continue;
        }
        PixelLanes d;
        std::memcpy(&d, target + i, sizeof d);
        const PixelLanes mixed = (s & ~zero) | (d & zero);
        std::memcpy(target + i, &mixed, sizeof mixed);
    }
    for (; i < count; ++i)
        if (source[i] != 0) target[i] = source[i];
}

constexpr int kPitch = 80;
constexpr int kRows = 3;

/// A picture where about one pixel in `oneIn` is transparent (runs of them as well as single ones).
std::vector<uint16_t> RandomPicture(std::mt19937& random, int oneIn) {
    std::vector<uint16_t> pixels(static_cast<size_t>(kPitch) * kRows);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const bool run = i > 0 && pixels[i - 1] == 0 && random() % 2 == 0;
        pixels[i] = run || random() % static_cast<unsigned>(oneIn) == 0 ? 0 : static_cast<uint16_t>(random() | 1);
    }
    return pixels;
}

std::vector<Form> FormsHere() {
    std::vector<Form> forms;
    for (Form form : {Form::Baseline, Form::Avx2, Form::Avx512})
        if (GumpRowCopy::Available(form)) forms.push_back(form);
    return forms;
}

TEST(GumpRowCopy, EveryFormGivesTheOldPixelsForEveryCutOfARow) {
    std::mt19937 random(79);
    for (Form form : FormsHere()) {
        for (int oneIn : {1000, 12, 2}) {
            const std::vector<uint16_t> source = RandomPicture(random, oneIn);
            const std::vector<uint16_t> below = RandomPicture(random, 1000);
            // Every first column and every length up to the row's end: the cuts a clip makes.
            for (int first = 0; first < 40; ++first) {
                for (int count = 0; first + count <= kPitch - 8; ++count) {
                    std::vector<uint16_t> expected = below;
                    std::vector<uint16_t> actual = below;
                    for (int row = 0; row < kRows; ++row)
                        OldCopyRowSkippingZero(expected.data() + row * kPitch + first,
                                               source.data() + row * kPitch + first, count);
                    GumpRowCopy::CopyRowsWith(form, kRows, count, actual.data() + first, source.data() + first,
                                              kPitch, kPitch);
                    ASSERT_EQ(actual, expected) << "form " << static_cast<int>(form) << ", one in " << oneIn
                                                << ", from " << first << ", " << count << " pixels";
                }
            }
        }
    }
}

TEST(GumpRowCopy, TheBestFormServesTheBlitWithDifferentPitches) {
    std::mt19937 random(7);
    // A surface 24 wide blitted 21 pixels wide into an 80-wide target: each row reads and writes its own.
    std::vector<uint16_t> surface(24 * 4);
    for (uint16_t& p : surface) p = random() % 5 == 0 ? 0 : static_cast<uint16_t>(random() | 1);
    std::vector<uint16_t> target(static_cast<size_t>(kPitch) * 4, 0x1234);
    std::vector<uint16_t> expected = target;
    for (int row = 0; row < 4; ++row)
        OldCopyRowSkippingZero(expected.data() + row * kPitch + 3, surface.data() + row * 24 + 1, 21);
    CGump::BlitRows16(4, 21, target.data() + 3, surface.data() + 1, kPitch, 24);
    EXPECT_EQ(target, expected);
    EXPECT_TRUE(GumpRowCopy::Available(GumpRowCopy::BestForm()));
}

}  // namespace
