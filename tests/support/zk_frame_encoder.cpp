// The test side's Zk frame encoder.
#include "support/zk_frame_encoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include "audio/zk_block_coding.h"

namespace ZkTest {

namespace {

using namespace ZkBlocks;

// Writes the low byte first and keeps just the low 16 bits, so a count of 65536 would come out as
// 0.
void PutU16(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// ---- Key-frame compression ----

// Emits pending literals in runs of four (up to 112) until at most three remain.
void FlushLiteralRuns(std::vector<uint8_t>& out, std::span<const uint8_t> data, size_t& literalStart, size_t end) {
    while (end - literalStart > 3) {
        const size_t run = std::min<size_t>(112, (end - literalStart) & ~size_t{3});
        // A run of 4 gives 0xE0 and the longest, 112, gives 0xFB, so 0xFC to 0xFF stay free for
        // the closing command.
        out.push_back(static_cast<uint8_t>(0xE0 + run / 4 - 1));
        out.insert(out.end(), data.begin() + literalStart, data.begin() + literalStart + run);
        literalStart += run;
    }
}

}  // namespace

// Greedy matching: at each position it takes the longest earlier match found, or leaves the byte
// pending as a literal. Pending bytes go out with the next copy command or with the closing one.
// The size field has three bytes, high byte first, so at most 0xFFFFFF input bytes are encoded.
// Empty input gives the five header bytes and a lone 0xFC.
std::vector<uint8_t> CompressLz(std::span<const uint8_t> data) {
    std::vector<uint8_t> out = {0x10, 0xFB};
    const size_t size = std::min<size_t>(data.size(), 0xFFFFFF);
    out.push_back(static_cast<uint8_t>(size >> 16));
    out.push_back(static_cast<uint8_t>(size >> 8));
    out.push_back(static_cast<uint8_t>(size));
    // Hash chains over three-byte keys, searched a few links deep.
    constexpr size_t kWindow = 131072;
    constexpr int kDepth = 24;
    // `head` holds the latest position entered for a key and `chain[i]` the position entered
    // before `i` under the same key; -1 ends a chain.
    std::vector<int64_t> head(1 << 15, -1);
    std::vector<int64_t> chain(size, -1);
    // Reads three bytes, so each use is guarded by `i + 3 <= size`. Different triples can share a
    // key, which is why the search compares from the first byte instead of trusting it.
    const auto key = [&data](size_t i) {
        return ((data[i] << 10) ^ (data[i + 1] << 5) ^ data[i + 2]) & 0x7FFF;
    };
    size_t literalStart = 0;
    size_t i = 0;
    while (i < size) {
        size_t bestLength = 0;
        size_t bestDistance = 0;
        if (i + 3 <= size) {
            int64_t candidate = head[key(i)];
            // The chain runs from near to far, so once one candidate is out of the window the rest
            // are too. `candidate >= 0` has to be tested before the subtraction, which is done in
            // unsigned arithmetic.
            for (int depth = 0; depth < kDepth && candidate >= 0 && i - candidate <= kWindow; ++depth) {
                size_t length = 0;
                // 1028 is the longest length the four-byte form can carry (5 + 1023). A match may
                // run past `i` into the bytes it is itself producing: in five equal bytes,
                // position 1 matches position 0 for a length of 4 at distance 1, which works when
                // the copy goes byte by byte.
                const size_t limit = std::min<size_t>(1028, size - i);
                while (length < limit && data[candidate + length] == data[i + length]) ++length;
                // The strict comparison keeps the nearest of equally long matches, and a small
                // distance is what admits the shorter forms.
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = i - static_cast<size_t>(candidate);
                }
                candidate = chain[candidate];
            }
        }
        // The forms: 2 bytes for 3-10 from up to 1024 back, 3 for 4-67 from up to 16384, 4 for 5-1028.
        int form = 0;
        // A match that is too short for its distance gets no form and stays literal, such as 3
        // bytes from 2000 back or 4 bytes from 20000 back.
        if (bestLength >= 3 && bestLength <= 10 && bestDistance <= 1024) {
            form = 2;
        } else if (bestLength >= 4 && bestLength <= 67 && bestDistance <= 16384) {
            form = 3;
        } else if (bestLength >= 5) {
            form = 4;
        }
        if (form == 0) {
            // A literal position is entered in the chains as well, so later data can match against
            // it.
            if (i + 3 <= size) {
                chain[i] = head[key(i)];
                head[key(i)] = static_cast<int64_t>(i);
            }
            ++i;
            continue;
        }
        // Must come before `p` is taken: `p` fills a two-bit field, and only after the flush is it
        // at most 3.
        FlushLiteralRuns(out, data, literalStart, i);
        const size_t p = i - literalStart;
        const size_t d = bestDistance - 1;
        const size_t n = bestLength;
        if (form == 2) {
            // The top bits of the first byte tell the commands apart: 0 here, 10 for the
            // three-byte form, 110 for the four-byte form and 111 for literal runs and the end.
            // Length 4 from 5 back with one pending literal gives 0x05, 0x04.
            out.push_back(static_cast<uint8_t>(((d >> 8) << 5) | ((n - 3) << 2) | p));
            out.push_back(static_cast<uint8_t>(d & 0xFF));
        } else if (form == 3) {
            // For example, length 20 from 3000 back with two pending literals: n - 4 = 16 and d =
            // 2999, giving 0x90, 0x8B, 0xB7.
            out.push_back(static_cast<uint8_t>(0x80 | (n - 4)));
            out.push_back(static_cast<uint8_t>((p << 6) | (d >> 8)));
            out.push_back(static_cast<uint8_t>(d & 0xFF));
        } else {
            // The 17-bit distance puts its top bit in bit 4, and the 10-bit length its top two
            // bits in bits 2 and 3. Length 300 from 70000 back without literals gives 0xD4, 0x11,
            // 0x6F, 0x27.
            out.push_back(static_cast<uint8_t>(0xC0 | ((d >> 16) << 4) | (((n - 5) >> 8) << 2) | p));
            out.push_back(static_cast<uint8_t>((d >> 8) & 0xFF));
            out.push_back(static_cast<uint8_t>(d & 0xFF));
            out.push_back(static_cast<uint8_t>((n - 5) & 0xFF));
        }
        // The pending literals follow the command bytes, though in the unpacked data they stand
        // before the copied bytes.
        out.insert(out.end(), data.begin() + literalStart, data.begin() + i);
        // Enters every position the match covers, so that a later match can begin inside it, and
        // moves `i` to the first byte after it.
        for (size_t k = 0; k < n; ++k, ++i) {
            if (i + 3 <= size) {
                chain[i] = head[key(i)];
                head[key(i)] = static_cast<int64_t>(i);
            }
        }
        literalStart = i;
    }
    FlushLiteralRuns(out, data, literalStart, size);
    // The closing command carries the last 0 to 3 literals in its low two bits, so it is written
    // even when none are left.
    out.push_back(static_cast<uint8_t>(0xFC | (size - literalStart)));
    out.insert(out.end(), data.begin() + literalStart, data.begin() + size);
    return out;
}

// Bits of `value` above `bits` are ignored. Writing 5 in three bits and then 1 in two gives the
// byte 0x0D. The position is kept apart from `bytes`, so padding that a caller adds to `bytes`
// must come after the last write; a later write would carry on inside it.
LowFirstBitWriter& LowFirstBitWriter::Write(uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i, ++position_) {
        if ((position_ >> 3) >= bytes.size()) bytes.push_back(0);
        if ((value >> i) & 1) bytes[position_ >> 3] |= static_cast<uint8_t>(1u << (position_ & 7));
    }
    return *this;
}

// Starts a new word whenever the position reaches a multiple of 32, so one value may be split over
// two words. Writing 5 in three bits into an empty writer makes the word 0xA0000000.
WordBitWriter& WordBitWriter::Write(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i, ++position_) {
        if (position_ % 32 == 0) words_.push_back(0);
        if ((value >> i) & 1) words_.back() |= 1u << (31 - position_ % 32);
    }
    return *this;
}

// The last word goes out whole, with zeros in its unused low bits, so the length is always a
// multiple of four. The word 0xA0000000 becomes 00 00 00 A0.
std::vector<uint8_t> WordBitWriter::Bytes() const {
    std::vector<uint8_t> out;
    for (uint32_t w : words_) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
    }
    return out;
}

// ---- Palette frames ----

std::vector<uint8_t> FrameEncoder::KeyFrame(const IndexedImage& image, int paletteCount) {
    std::vector<uint8_t> out;
    PutU16(out, image.width);
    PutU16(out, image.height);
    PutU16(out, 0);
    PutU16(out, paletteCount);
    out.insert(out.end(), 4, 0);
    for (int i = 0; i < paletteCount; ++i) {
        out.push_back(image.palette[i].red);
        out.push_back(image.palette[i].green);
        out.push_back(image.palette[i].blue);
    }
    const std::vector<uint8_t> packed = CompressLz(image.pixels);
    out.insert(out.end(), packed.begin(), packed.end());
    lastIndexed_ = image;
    return out;
}


// Gives each 4 × 4 block an entry in one of three tables (motion vectors, literal blocks,
// four-colour blocks), then writes the tables and one index per block. The tables are numbered
// through in that order, so the indices can be formed only once all blocks are chosen and the
// table sizes are known.
std::vector<uint8_t> FrameEncoder::DeltaFrame(const IndexedImage& image) {
    const IndexedImage& previous = lastIndexed_;
    const int width = image.width;
    const int height = image.height;
    // Rounds up, so a width of 10 makes three blocks across; `pixelAt` fills the part beyond the
    // edge by repeating the last column or row.
    const int across = (width + 3) / 4;
    const int down = (height + 3) / 4;
    const auto pixelAt = [](const IndexedImage& im, int x, int y) {
        return im.pixels[static_cast<size_t>(std::clamp(y, 0, im.height - 1)) * im.width + std::clamp(x, 0, im.width - 1)];
    };
    // Holds each vector once, however many blocks use it. Reusing vectors keeps the table small
    // and the indices short.
    std::vector<std::pair<int, int>> motions;
    std::vector<std::array<uint8_t, 16>> literals;
    std::vector<std::array<uint8_t, 8>> fourColours;
    enum class Kind { Motion, Literal, FourColour };
    std::vector<std::pair<Kind, size_t>> choices;
    for (int by = 0; by < down; ++by) {
        for (int bx = 0; bx < across; ++bx) {
            std::array<uint8_t, 16> block;
            for (int i = 0; i < 16; ++i) block[i] = pixelAt(image, bx * 4 + i % 4, by * 4 + i / 4);
            // An exact copy from the previous frame within 8 pixels, whole inside it: the offsets already
            // used first, then every other.
            const auto matches = [&](int dx, int dy) {
                // The vector points from the block to its source, so content that moved right by 3
                // has dx = -3. `MotionBlocksFrame` uses the opposite sign.
                const int sx = bx * 4 + dx;
                const int sy = by * 4 + dy;
                if (sx < 0 || sy < 0 || sx + 4 > width || sy + 4 > previous.height) return false;
                for (int i = 0; i < 16; ++i) {
                    if (previous.pixels[static_cast<size_t>(sy + i / 4) * width + sx + i % 4] != block[i]) return false;
                }
                return true;
            };
            int found = -1;
            // Blocks that reach over the right or bottom edge are never copied, and a previous
            // frame of another size rules out copies altogether.
            if (previous.width == width && previous.height == height && bx * 4 + 4 <= width && by * 4 + 4 <= height) {
                for (size_t m = 0; m < motions.size() && found < 0; ++m) {
                    if (matches(motions[m].first, motions[m].second)) found = static_cast<int>(m);
                }
                for (int dy = -8; dy <= 8 && found < 0; ++dy) {
                    for (int dx = -8; dx <= 8 && found < 0; ++dx) {
                        if (!matches(dx, dy)) continue;
                        motions.emplace_back(dx, dy);
                        found = static_cast<int>(motions.size() - 1);
                    }
                }
            }
            if (found >= 0) {
                choices.emplace_back(Kind::Motion, found);
                continue;
            }
            std::vector<uint8_t> colours;
            for (uint8_t c : block) {
                if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
            }
            if (colours.size() <= 4) {
                // Fills up with the first colour. The search below returns the first hit, so the
                // filled entries are never selected.
                colours.resize(4, colours[0]);
                std::array<uint8_t, 8> fc{};
                uint32_t selectors = 0;
                // Pixel 15 takes the lowest two bits and pixel 0 the highest. A block of colour 7
                // with 9 in its last pixel becomes 7 9 7 7 followed by 1 0 0 0.
                for (int j = 0; j < 16; ++j) {
                    const uint32_t s = static_cast<uint32_t>(std::find(colours.begin(), colours.end(), block[15 - j]) - colours.begin());
                    selectors |= s << (2 * j);
                }
                for (int c = 0; c < 4; ++c) fc[c] = colours[c];
                for (int c = 0; c < 4; ++c) fc[4 + c] = static_cast<uint8_t>(selectors >> (8 * c));
                fourColours.push_back(fc);
                choices.emplace_back(Kind::FourColour, fourColours.size() - 1);
            } else {
                literals.push_back(block);
                choices.emplace_back(Kind::Literal, literals.size() - 1);
            }
        }
    }
    const size_t n = motions.size();
    const size_t r = literals.size();
    const size_t q = fourColours.size();
    // The fewest bits, but at least one, that can number all table entries: 5 entries need 3 bits.
    int indexBits = 1;
    while ((size_t{1} << indexBits) < n + r + q) ++indexBits;

    std::vector<uint8_t> out;
    PutU16(out, static_cast<int>(n));
    PutU16(out, static_cast<int>(r));
    PutU16(out, static_cast<int>(q));
    PutU16(out, indexBits);
    out.insert(out.end(), 4, 0);
    LowFirstBitWriter motionBits;
    for (const auto& [dx, dy] : motions) {
        // Ten-bit two's complement, so -8 is written as 0x3F8.
        motionBits.Write(static_cast<uint32_t>(dx) & 0x3FF, 10);
        motionBits.Write(static_cast<uint32_t>(dy) & 0x3FF, 10);
    }
    // Pads the vectors to a multiple of four bytes before the block tables: one vector takes 20
    // bits, which is 3 bytes, and is padded to 4.
    motionBits.bytes.resize((motionBits.bytes.size() + 3) & ~size_t{3}, 0);
    out.insert(out.end(), motionBits.bytes.begin(), motionBits.bytes.end());
    for (const auto& block : literals) out.insert(out.end(), block.begin(), block.end());
    for (const auto& block : fourColours) out.insert(out.end(), block.begin(), block.end());
    LowFirstBitWriter indices;
    for (const auto& [kind, at] : choices) {
        // With 2 vectors and 3 literal blocks, the first literal block is index 2 and the first
        // four-colour block index 5.
        const size_t index = kind == Kind::Motion ? at : (kind == Kind::Literal ? n + at : n + r + at);
        indices.Write(static_cast<uint32_t>(index), indexBits);
    }
    out.insert(out.end(), indices.bytes.begin(), indices.bytes.end());
    // This kind of frame is exact, so the source image itself can be the next reference and
    // nothing needs decoding, unlike the colour frames.
    lastIndexed_ = image;
    return out;
}

// ---- Colour frames ----

namespace {

struct Planes {
    int width = 0;
    int height = 0;
    // Luma as the signed sample (Y - 128), chroma as the offset from 128, chroma at full resolution.
    std::vector<double> y, cb, cr;
};

// Works in doubles without rounding, leaving the loss to the quantisation. White has luma 127 in
// full range and 107 in studio range; black has -128 and -112.
Planes ToPlanes(const RgbImage& image, bool studio) {
    Planes p;
    p.width = image.width;
    p.height = image.height;
    const size_t count = static_cast<size_t>(image.width) * image.height;
    p.y.resize(count);
    p.cb.resize(count);
    p.cr.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const double r = image.rgb[3 * i];
        const double g = image.rgb[3 * i + 1];
        const double b = image.rgb[3 * i + 2];
        if (studio) {
            p.y[i] = 16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255 - 128;
            p.cb[i] = (-37.797 * r - 74.203 * g + 112.0 * b) / 255;
            p.cr[i] = (112.0 * r - 93.786 * g - 18.214 * b) / 255;
        } else {
            p.y[i] = 0.299 * r + 0.587 * g + 0.114 * b - 128;
            p.cb[i] = -0.168736 * r - 0.331264 * g + 0.5 * b;
            p.cr[i] = 0.5 * r - 0.418688 * g - 0.081312 * b;
        }
    }
    return p;
}

// Clamps the coordinates, which gives macroblocks that reach past the right or bottom edge
// repeated samples instead of a read outside the plane.
double At(const std::vector<double>& plane, const Planes& p, int x, int y) {
    return plane[static_cast<size_t>(std::clamp(y, 0, p.height - 1)) * p.width + std::clamp(x, 0, p.width - 1)];
}

// The six 8 × 8 sample blocks of the macroblock at (x0, y0) (edges repeated), chroma averaged 2 × 2.
std::array<std::array<double, 64>, 6> MacroblockBlocks(const Planes& p, int x0, int y0) {
    std::array<std::array<double, 64>, 6> blocks{};
    for (int b = 0; b < 4; ++b) {
        for (int i = 0; i < 64; ++i) {
            blocks[b][i] = At(p.y, p, x0 + (b % 2) * 8 + i % 8, y0 + (b / 2) * 8 + i / 8);
        }
    }
    for (int i = 0; i < 64; ++i) {
        const int x = x0 + 2 * (i % 8);
        const int y = y0 + 2 * (i / 8);
        blocks[4][i] = (At(p.cb, p, x, y) + At(p.cb, p, x + 1, y) + At(p.cb, p, x, y + 1) + At(p.cb, p, x + 1, y + 1)) / 4;
        blocks[5][i] = (At(p.cr, p, x, y) + At(p.cr, p, x + 1, y) + At(p.cr, p, x, y + 1) + At(p.cr, p, x + 1, y + 1)) / 4;
    }
    return blocks;
}

// The forward transform matching the decoder's inverse: coefficient 8a + b (horizontal frequency a,
// vertical b) in sample units, DC the block's mean.
std::array<double, 64> ForwardTransform(const std::array<double, 64>& samples) {
    static const auto basis = [] {
        std::array<std::array<double, 8>, 8> c{};
        for (int f = 0; f < 8; ++f) {
            // The factor √2 for the frequencies above 0 goes with the division by 64 below: a
            // block with 50 in every sample gives 50 at index 0 and, apart from rounding, 0
            // elsewhere.
            for (int x = 0; x < 8; ++x) c[f][x] = std::cos((2 * x + 1) * f * M_PI / 16) * (f == 0 ? 1.0 : std::sqrt(2.0));
        }
        return c;
    }();
    std::array<double, 64> out{};
    for (int a = 0; a < 8; ++a) {
        for (int b = 0; b < 8; ++b) {
            double sum = 0;
            for (int row = 0; row < 8; ++row) {
                for (int col = 0; col < 8; ++col) sum += samples[8 * row + col] * basis[a][col] * basis[b][row];
            }
            out[8 * a + b] = sum / 64;
        }
    }
    return out;
}

// Levels in scan order (position 0 the DC) for a quantisation table.
std::array<int, 64> Quantise(const std::array<double, 64>& coefficients, const std::array<int32_t, 64>& quant) {
    std::array<int, 64> levels{};
    for (int position = 0; position < 64; ++position) {
        const int k = kScan[position];
        levels[position] = static_cast<int>(std::lround(coefficients[k] * 65536.0 / quant[k]));
    }
    return levels;
}

// The DC level is written whole, without prediction. There is no end-of-block code, so the zeros
// up to position 63 have to be written too.
void WriteKind3Block(LowFirstBitWriter& out, const std::array<int, 64>& levels) {
    out.Write(static_cast<uint32_t>(std::clamp(levels[0], -128, 127)) & 0xFF, 8);
    int position = 1;
    while (position < 64) {
        if (levels[position] == 0) {
            int zeros = 0;
            while (position + zeros < 64 && levels[position + zeros] == 0) ++zeros;
            position += zeros;
            while (zeros > 0) {
                if (zeros >= 3) {
                    // A run code covers 2n + 1 zeros, always an odd number, up to 63. Eight zeros
                    // become a run of 7 (n = 3) and a single zero.
                    const int n = std::min(31, (zeros - 1) / 2);
                    out.Write(kForm3ZeroRun, 3);
                    out.Write(static_cast<uint32_t>(n), 5);
                    zeros -= 2 * n + 1;
                } else if (zeros == 2) {
                    out.Write(kForm3TwoZeros, 3);
                    zeros = 0;
                } else {
                    out.Write(kForm3Zero, 3);
                    zeros = 0;
                }
            }
            continue;
        }
        const int level = std::clamp(levels[position], -128, 127);
        if (level == 1) {
            out.Write(kForm3PlusOne, 3);
        } else if (level == -1) {
            out.Write(kForm3MinusOne, 3);
        } else if (level >= -32 && level <= 31) {
            out.Write(kForm3Level, 2);
            out.Write(static_cast<uint32_t>(level) & 0x3F, 6);
        } else {
            out.Write(kForm3Level, 2);
            // Six one bits would be the level -1, which has a code of its own, so the pattern is
            // free to announce a full 8-bit level. Level 40 is written as 0x3F and then 0x28.
            out.Write(0x3F, 6);
            out.Write(static_cast<uint32_t>(level) & 0xFF, 8);
        }
        ++position;
    }
}

// The number of bits in the magnitude: 0 for 0, 3 for -5, 8 for 255.
int SizeOf(int value) {
    int size = 0;
    for (int v = std::abs(value); v > 0; v >>= 1) ++size;
    return size;
}

// Writes the DC level as a difference from `predictor`, then each nonzero level together with the
// count of zeros before it. Zeros after the last nonzero level are not written; the end code
// stands for them.
void WriteKind4Block(WordBitWriter& out, const std::array<int, 64>& levels, bool chroma, int& predictor) {
    static const auto codes = [] {
        std::map<std::pair<int, int>, Code> m;
        for (const RunLevelCode& c : kRunLevelCodes) m[{c.run, c.level}] = c.code;
        return m;
    }();
    const int dc = std::clamp(levels[0], -255, 255);
    const int diff = std::clamp(dc - predictor, -255, 255);
    const int size = SizeOf(diff);
    out.Write((chroma ? kChromaDcSizeCodes : kLumaDcSizeCodes)[size]);
    // A negative difference is raised by 2^size - 1, which clears its top bit and so marks the
    // sign: in three bits, 5 is 101 and -5 becomes 2, or 010.
    if (size > 0) out.Write(static_cast<uint32_t>(diff > 0 ? diff : diff + (1 << size) - 1), size);
    // Adds the difference as written, not the wanted level, so the prediction stays what a reader
    // of the stream can compute even after clamping. Going from -200 to 200 writes 255 and leaves
    // 55.
    predictor += diff;
    int run = 0;
    for (int position = 1; position < 64; ++position) {
        const int level = std::clamp(levels[position], -255, 255);
        if (level == 0) {
            ++run;
            continue;
        }
        const auto code = codes.find({run, std::abs(level)});
        if (code != codes.end()) {
            out.Write(code->second);
            out.Write(level < 0 ? 1 : 0, 1);
        } else {
            out.Write(kEscape);
            // A pair without a code of its own is spelled out. Magnitudes up to 127 take one byte;
            // larger ones take a prefix byte, 0x00 for positive or 0x80 for negative, and then the
            // low byte. So 200 is 0x00 0xC8 and -200 is 0x80 0x38.
            out.Write(static_cast<uint32_t>(run), 6);
            if (level >= 1 && level <= 127) {
                out.Write(static_cast<uint32_t>(level), 8);
            } else if (level <= -1 && level >= -127) {
                out.Write(static_cast<uint32_t>(level + 256), 8);
            } else if (level > 0) {
                out.Write(0x00, 8);
                out.Write(static_cast<uint32_t>(level), 8);
            } else {
                out.Write(0x80, 8);
                out.Write(static_cast<uint32_t>(level + 256), 8);
            }
        }
        run = 0;
    }
    out.Write(kEndOfBlock);
}

// Writes five bytes; each caller adds three more, the last of which carries the flags in a motion
// frame.
void PutColourHeader(std::vector<uint8_t>& out, const RgbImage& image, int quality) {
    PutU16(out, image.width);
    PutU16(out, image.height);
    out.push_back(static_cast<uint8_t>(quality));
}

}  // namespace

std::vector<uint8_t> FrameEncoder::BlocksFrame(const RgbImage& image, int quality) {
    std::vector<uint8_t> out;
    PutColourHeader(out, image, quality);
    out.insert(out.end(), 3, 0);
    const Planes planes = ToPlanes(image, false);
    const std::array<int32_t, 64> quant = Kind3Quantisation(quality);
    for (int y0 = 0; y0 < image.height; y0 += 16) {
        for (int x0 = 0; x0 < image.width; x0 += 16) {
            const auto blocks = MacroblockBlocks(planes, x0, y0);
            // A macroblock of one colour takes the short form.
            bool flat = true;
            for (const auto& block : blocks) {
                for (double v : block) flat = flat && std::abs(v - block[0]) < 1e-9;
            }
            if (flat) {
                // The transform of a constant block is nothing but its mean, so the DC level can
                // be taken straight from a sample.
                const auto value = [&quant](double sample) {
                    return static_cast<uint8_t>(std::clamp<long>(std::lround(sample * 65536.0 / quant[0]), -128, 127));
                };
                out.insert(out.end(), {3, value(blocks[0][0]), value(blocks[4][0]), value(blocks[5][0])});
                continue;
            }
            std::array<std::array<int, 64>, 6> levels;
            for (int b = 0; b < 6; ++b) levels[b] = Quantise(ForwardTransform(blocks[b]), quant);
            // A coded macroblock holds at most 255 bytes: drop the highest frequencies until it fits.
            for (int keep = 64;; keep -= 4) {
                LowFirstBitWriter bits;
                for (auto block : levels) {
                    std::fill(block.begin() + std::max(keep, 1), block.end(), 0);
                    WriteKind3Block(bits, block);
                }
                if (bits.bytes.size() > 255 && keep > 4) continue;
                // With at least 13 bytes, the length byte of a coded macroblock never equals the 3
                // that opens the short form.
                bits.bytes.resize(std::max<size_t>(bits.bytes.size(), 13), 0);
                out.push_back(static_cast<uint8_t>(bits.bytes.size()));
                out.insert(out.end(), bits.bytes.begin(), bits.bytes.end());
                break;
            }
        }
    }
    // Keeps the decoded picture up to date, so a motion frame that follows can copy from this one.
    Reconstruct(3, out);
    return out;
}

// Runs on one decoder state that lasts from frame to frame, so the colour frames must be encoded
// in the order they will be played.
void FrameEncoder::Reconstruct(int kind, const std::vector<uint8_t>& body) {
    if (!reconstruction_) {
        reconstructionTarget_.Create(16, 16, ZkPixelFormat::Xrgb8888());
        ZkVideoSetup setup;
        setup.destination = &reconstructionTarget_;
        reconstruction_ = ZkInitVideo(setup);
    }
    // Cleared first, so after a failed decode the size is 0 × 0 and the next motion frame finds no
    // reference and codes all its macroblocks.
    lastRgb_ = {};
    if (!ZkDecodeFrame(*reconstruction_, kind, body)) return;
    lastRgb_ = SurfaceToRgb(*ZkCurrentWorkSurface(*reconstruction_));
    ZkSwapWorkSurfaces(*reconstruction_);
}

// Each macroblock is either a copy from the last decoded colour frame or six coded blocks. The DC
// predictors, one per component, and the last vector run through the whole frame; a copy leaves
// the predictors as they are.
std::vector<uint8_t> FrameEncoder::MotionBlocksFrame(const RgbImage& image, int quality, uint8_t flags) {
    std::vector<uint8_t> out;
    PutColourHeader(out, image, quality);
    out.insert(out.end(), 2, 0);
    out.push_back(flags);
    const Planes planes = ToPlanes(image, (flags & 2) != 0);
    const std::array<int32_t, 64> quant = Kind4Quantisation(quality);
    // Without flag bit 0 every macroblock starts with its motion bit; copies need a last frame of this size.
    const bool motionBits = (flags & 1) == 0;
    const bool motion = motionBits && lastRgb_.width == image.width && lastRgb_.height == image.height;
    WordBitWriter bits;
    int predictors[3] = {0, 0, 0};
    std::pair<int, int> lastVector{0, 0};
    for (int y0 = 0; y0 < image.height; y0 += 16) {
        for (int x0 = 0; x0 < image.width; x0 += 16) {
            if (motion) {
                // A copy from the last frame when some displacement matches closely (edges repeated, as
                // the decoder copies them): the last vector and no motion first, then all others.
                const int columns = std::min(16, image.width - x0);
                const int rows = std::min(16, image.height - y0);
                // Allows an average difference of 2 per colour byte: 1536 for a full 16 × 16
                // macroblock, less for one cut by the edge.
                const long limit = 2L * 3 * columns * rows;
                const auto cost = [&](int dx, int dy) {
                    long sum = 0;
                    // Stops once the sum is over the limit; the result is then too low but still
                    // enough to reject the displacement.
                    for (int py = 0; py < rows && sum <= limit; ++py) {
                        // The source lies at the position minus the vector, so content that moved
                        // right by 3 has dx = 3.
                        const int sy = std::clamp(y0 + py - dy, 0, image.height - 1);
                        for (int px = 0; px < columns; ++px) {
                            const int sx = std::clamp(x0 + px - dx, 0, image.width - 1);
                            const uint8_t* a = &image.rgb[3 * (static_cast<size_t>(y0 + py) * image.width + x0 + px)];
                            const uint8_t* b = &lastRgb_.rgb[3 * (static_cast<size_t>(sy) * image.width + sx)];
                            sum += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
                        }
                    }
                    return sum;
                };
                // 99 lies outside the -8 to 7 that can be found, so it stands for "nothing yet".
                // The first displacement within the limit is taken, not the best one.
                std::pair<int, int> found{99, 99};
                for (const auto& v : {lastVector, std::pair<int, int>{0, 0}}) {
                    if (found.first == 99 && cost(v.first, v.second) <= limit) found = v;
                }
                for (int dy = -8; dy <= 7 && found.first == 99; ++dy) {
                    for (int dx = -8; dx <= 7 && found.first == 99; ++dx) {
                        if (cost(dx, dy) <= limit) found = {dx, dy};
                    }
                }
                if (found.first != 99) {
                    bits.Write(1, 1);
                    bits.Write(0, 1);
                    // Four-bit two's complement, which is why the search stops at 7: -8 is written
                    // as 8 and -1 as 15.
                    bits.Write(static_cast<uint32_t>(found.first) & 15, 4);
                    bits.Write(static_cast<uint32_t>(found.second) & 15, 4);
                    lastVector = found;
                    continue;
                }
            }
            // Needed even when there is no usable last frame, since the flags alone decide whether
            // the bit is present.
            if (motionBits) bits.Write(0, 1);
            const auto blocks = MacroblockBlocks(planes, x0, y0);
            for (int b = 0; b < 6; ++b) {
                // Maps the four luma blocks to predictor 0, cb to 1 and cr to 2.
                const int component = b < 4 ? 0 : b - 3;
                WriteKind4Block(bits, Quantise(ForwardTransform(blocks[b]), quant), component != 0,
                                predictors[component]);
            }
        }
    }
    const std::vector<uint8_t> stream = bits.Bytes();
    out.insert(out.end(), stream.begin(), stream.end());
    Reconstruct(4, out);
    return out;
}

// ---- Measuring ----

double Psnr(const RgbImage& original, const RgbImage& decoded) {
    double sum = 0;
    for (size_t i = 0; i < original.rgb.size(); ++i) {
        const double d = static_cast<double>(original.rgb[i]) - decoded.rgb[i];
        sum += d * d;
    }
    // Avoids a division by zero for equal images, and gives 99 for empty ones too. A difference of
    // 1 in every byte gives about 48.1 dB.
    if (sum == 0) return 99;
    const double mse = sum / static_cast<double>(original.rgb.size());
    return 10 * std::log10(255.0 * 255.0 / mse);
}

RgbImage SurfaceToRgb(const ZkSurface& surface) {
    RgbImage image;
    image.width = surface.Width();
    image.height = surface.Height();
    image.rgb.reserve(static_cast<size_t>(image.width) * image.height * 3);
    const ZkPixelFormat& f = surface.Format();
    const auto field = [](uint32_t pixel, int bits, int shift) {
        const uint32_t v = (pixel >> shift) & ((1u << bits) - 1);
        // Widens short fields by repeating their top bits in the free low ones, so that full
        // intensity reaches 255: in five bits, 31 gives 248 | 7 = 255 and 16 gives 128 | 4 = 132.
        // Fields wider than eight bits keep their top eight.
        return static_cast<uint8_t>(bits >= 8 ? v >> (bits - 8) : (v << (8 - bits)) | (v >> (2 * bits - 8 > 0 ? 2 * bits - 8 : 0)));
    };
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint32_t pixel = surface.Pixel(x, y);
            if (f.bitsPerPixel == 8) {
                const ZkPaletteEntry& e = surface.Palette()[pixel];
                image.rgb.insert(image.rgb.end(), {e.red, e.green, e.blue});
            } else {
                image.rgb.push_back(field(pixel, f.redBits, f.redShift));
                image.rgb.push_back(field(pixel, f.greenBits, f.greenShift));
                image.rgb.push_back(field(pixel, f.blueBits, f.blueShift));
            }
        }
    }
    return image;
}

}  // namespace ZkTest
