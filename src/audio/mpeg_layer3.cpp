// Layer III: side information, the bit reservoir, scale factors, Huffman decoding, requantisation, stereo
// processing, the hybrid filterbank (alias reduction, IMDCT, overlap) and the fixed-point synthesis.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "audio/mpeg_audio_internal.h"

namespace MpegAudio {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Scale-factor band boundaries (frequency lines) for 44100, 48000, 32000, 22050, 24000 and 16000 Hz.
constexpr uint16_t kLongBands[6][23] = {
    {0, 4, 8, 12, 16, 20, 24, 30, 36, 44, 52, 62, 74, 90, 110, 134, 162, 196, 238, 288, 342, 418, 576},
    {0, 4, 8, 12, 16, 20, 24, 30, 36, 42, 50, 60, 72, 88, 106, 128, 156, 190, 230, 276, 330, 384, 576},
    {0, 4, 8, 12, 16, 20, 24, 30, 36, 44, 54, 66, 82, 102, 126, 156, 194, 240, 296, 364, 448, 550, 576},
    {0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 116, 140, 168, 200, 238, 284, 336, 396, 464, 522, 576},
    {0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 114, 136, 162, 194, 232, 278, 332, 394, 464, 540, 576},
    {0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 116, 140, 168, 200, 238, 284, 336, 396, 464, 522, 576},
};
// Short-block bands, in lines of one window.
constexpr uint16_t kShortBands[6][14] = {
    {0, 4, 8, 12, 16, 22, 30, 40, 52, 66, 84, 106, 136, 192},
    {0, 4, 8, 12, 16, 22, 28, 38, 50, 64, 80, 100, 126, 192},
    {0, 4, 8, 12, 16, 22, 30, 42, 58, 78, 104, 138, 180, 192},
    {0, 4, 8, 12, 18, 24, 32, 42, 56, 74, 100, 132, 174, 192},
    {0, 4, 8, 12, 18, 26, 36, 48, 62, 80, 104, 136, 180, 192},
    {0, 4, 8, 12, 18, 26, 36, 48, 62, 80, 104, 134, 174, 192},
};
// Extra amounts added to the long bands' scale factors when a granule's preflag is set, before the
// scale shift is applied.
constexpr uint8_t kPretab[22] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 3, 3, 3, 2, 0};
// MPEG-1 scale-factor lengths by scalefac_compress: the bands below 11 (or short bands below 6), then above.
constexpr uint8_t kScaleLengths[2][16] = {{0, 0, 0, 0, 3, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4},
                                          {0, 1, 2, 3, 0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 2, 3}};
// Lower sampling frequencies: scale factors per partition, by the row scalefac_compress selects and by
// long, short (in windows) and mixed blocks.
constexpr uint8_t kLsfPartitions[6][3][4] = {
    {{6, 5, 5, 5}, {9, 9, 9, 9}, {6, 9, 9, 9}},      {{6, 5, 7, 3}, {9, 9, 12, 6}, {6, 9, 12, 6}},
    {{11, 10, 0, 0}, {18, 18, 0, 0}, {15, 18, 0, 0}}, {{7, 7, 7, 0}, {12, 12, 12, 0}, {6, 15, 12, 0}},
    {{6, 6, 6, 3}, {12, 9, 9, 6}, {6, 12, 9, 6}},    {{8, 8, 5, 0}, {15, 12, 9, 0}, {6, 18, 9, 0}},
};

// A binary tree of the code words (a child is 0 when absent, a node index when positive and a leaf,
// -(symbol + 1), when negative), with a table of the first 8 bits: a symbol and its length when the code
// is that short (kLeaf set), else the node those bits lead to (kNoCode: none).
struct HuffmanTree {
    // A leaf entry holds the code length in bits 16 to 23 and the symbol in the low 16 bits.
    // Without this flag the entry is a plain node index.
    static constexpr uint32_t kLeaf = 0x80000000u;
    // This value has the kLeaf bit set too, so a reader must compare against it before unpacking a
    // leaf.
    static constexpr uint32_t kNoCode = 0xFFFFFFFFu;
    std::vector<std::array<int16_t, 2>> nodes;
    std::array<uint32_t, 256> first{};
};

struct Tables {
    // Indexed by magnitude: the largest value is 15 plus 13 extra bits, 15 + 8191 = 8206, hence
    // 8207 entries.
    std::array<float, 8207> pow43{};
    // Half the 36 outputs are enough, because the others mirror these with or without a sign
    // change; InverseTransform fills them in.
    float imdctLong[18][18];  // [input][row]; rows 0-8: outputs 0-8; rows 9-17: outputs 18-26
    float imdctShort[12][6];
    float windows[4][36];     // by block type; type 2 is the 12-point window in its first 12 entries
    float aliasCs[8], aliasCa[8];
    std::array<HuffmanTree, 32> bigTrees;
    HuffmanTree quadTree;

    Tables() {
        for (size_t i = 0; i < pow43.size(); ++i) pow43[i] = static_cast<float>(std::pow(double(i), 4.0 / 3.0));
        for (int row = 0; row < 18; ++row) {
            // Rows 9 to 17 jump to outputs 18 to 26, the start of the second half, as outputs 9 to
            // 17 follow from the first nine.
            const int i = row < 9 ? row : row + 9;
            for (int k = 0; k < 18; ++k) imdctLong[k][row] = float(std::cos(kPi / 72.0 * (2 * i + 19) * (2 * k + 1)));
        }
        for (int i = 0; i < 12; ++i) {
            for (int k = 0; k < 6; ++k) imdctShort[i][k] = float(std::cos(kPi / 24.0 * (2 * i + 7) * (2 * k + 1)));
        }
        for (int i = 0; i < 36; ++i) {
            const double normal = std::sin(kPi / 36.0 * (i + 0.5));
            windows[0][i] = float(normal);
            // Type 1 leads from long to short blocks: a long rise over 0-17, flat to 23, a short
            // fall over 24-29, then zeros. Type 3 below is its mirror image in time.
            windows[1][i] = float(i < 18 ? normal : i < 24 ? 1.0 : i < 30 ? std::sin(kPi / 12.0 * (i - 18 + 0.5)) : 0.0);
            windows[3][i] = float(i < 6 ? 0.0 : i < 12 ? std::sin(kPi / 12.0 * (i - 6 + 0.5)) : i < 18 ? 1.0 : normal);
            windows[2][i] = i < 12 ? float(std::sin(kPi / 12.0 * (i + 0.5))) : 0.0f;
        }
        constexpr double kAlias[8] = {-0.6, -0.535, -0.33, -0.185, -0.095, -0.041, -0.0142, -0.0037};
        for (int i = 0; i < 8; ++i) {
            // Dividing by this root makes cs squared plus ca squared equal 1, so each butterfly is
            // a rotation and keeps the energy of its two lines.
            const double root = std::sqrt(1.0 + kAlias[i] * kAlias[i]);
            aliasCs[i] = float(1.0 / root);
            aliasCa[i] = float(kAlias[i] / root);
        }
        // A table of size 0 yields a lone root without children, and all its prefixes then read as
        // kNoCode.
        for (size_t t = 0; t < 32; ++t) bigTrees[t] = Build(kBigValueTables[t]);
        // Only the first quadruple table needs a tree; ReadSpectrum reads the second one directly
        // as four inverted bits.
        quadTree = Build(kQuadTables[0]);
    }

    // Adds each code word from its highest bit down, creating nodes on the way, then walks the
    // finished tree once for each of the 256 possible leading bytes. A one-bit code therefore
    // fills 128 entries of `first`.
    static HuffmanTree Build(const HuffmanCodeTable& table) {
        HuffmanTree tree;
        // The root sits at index 0, and since no child ever points back to it, 0 is free to mean
        // an absent child.
        tree.nodes.assign(1, {0, 0});
        const int symbols = table.size * table.size;
        for (int symbol = 0; symbol < symbols; ++symbol) {
            size_t node = 0;
            for (int bit = table.lengths[symbol] - 1; bit >= 0; --bit) {
                auto& child = tree.nodes[node][static_cast<size_t>((table.codes[symbol] >> bit) & 1)];
                if (bit == 0) {
                    // The offset of one keeps symbol 0 apart from an absent child: it is stored as
                    // -1.
                    child = static_cast<int16_t>(-(symbol + 1));
                } else {
                    if (child <= 0) {
                        // The index is stored before push_back, which may move the vector's
                        // storage and leave `child` dangling. For the same reason the descent
                        // below looks the child up again instead of using the reference.
                        child = static_cast<int16_t>(tree.nodes.size());
                        tree.nodes.push_back({0, 0});
                    }
                    node = static_cast<size_t>(tree.nodes[node][static_cast<size_t>((table.codes[symbol] >> bit) & 1)]);
                }
            }
        }
        for (uint32_t prefix = 0; prefix < 256; ++prefix) {
            size_t node = 0;
            uint32_t entry = 0;
            for (int used = 1; used <= 8; ++used) {
                const int16_t child = tree.nodes[node][(prefix >> (8 - used)) & 1];
                if (child < 0) {
                    entry = HuffmanTree::kLeaf | (static_cast<uint32_t>(used) << 16) | static_cast<uint32_t>(-child - 1);
                    break;
                }
                if (child == 0) {
                    entry = HuffmanTree::kNoCode;
                    break;
                }
                node = static_cast<size_t>(child);
                // If all eight bits pass without a leaf, this holds the node they reached, where
                // ReadSymbol resumes with the ninth bit.
                entry = static_cast<uint32_t>(node);
            }
            tree.first[prefix] = entry;
        }
        return tree;
    }
};

const Tables& Layer3Tables() {
    // Built once by the first call. The constructor does many sine, cosine and power calculations,
    // so PrepareLayer3Tables triggers it ahead of decoding.
    static const Tables tables;
    return tables;
}

// Reads one code word; -1 when the bits match none (the tables are complete codes, so only past the end).
int ReadSymbol(BitReader& in, const HuffmanTree& tree) {
    // Peeked bits beyond the reader's limit are zero, so a code may still match there; the
    // position then passes the limit, and callers detect that with Overran.
    uint32_t bits = in.Peek32();
    const uint32_t entry = tree.first[bits >> 24];
    if (entry & HuffmanTree::kLeaf) {
        if (entry == HuffmanTree::kNoCode) {
            in.Skip(32);
            return -1;
        }
        in.Skip((entry >> 16) & 0xFF);
        return static_cast<int>(entry & 0xFFFF);
    }
    size_t node = entry;
    // Eight of the 32 peeked bits are used up and 24 remain, enough for the walk, which ends at a
    // code length of 24.
    bits <<= 8;
    for (int used = 9; used <= 24; ++used) {
        const int16_t child = tree.nodes[node][bits >> 31];
        bits <<= 1;
        if (child < 0) {
            in.Skip(static_cast<uint64_t>(used));
            return -child - 1;
        }
        if (child == 0) break;
        node = static_cast<size_t>(child);
    }
    in.Skip(32);
    return -1;
}

struct Granule {
    // Bits of main data taken by this granule's scale factors and spectrum together; the sum of
    // these lengths locates the next granule.
    uint32_t part23Length = 0;
    // Counts pairs of lines, so the decoded range is twice this and at most 288 pairs fit the 576
    // lines.
    uint32_t bigValues = 0;
    int globalGain = 0;
    uint32_t scaleCompress = 0;
    int blockType = 0;
    bool mixed = false;
    int table[3] = {};
    // Each step lowers one window by eight quarter powers of two, a factor of 4.
    int subblockGain[3] = {};
    // Region boundaries are line numbers and, in a granule that is not bad, satisfy region1Start
    // <= region2Start <= 2 * bigValues.
    uint32_t region1Start = 0;
    uint32_t region2Start = 0;
    bool preflag = false;
    // 1 or 2: a scale factor step then divides by the square root of 2 or by 2.
    int scaleShift = 0;
    int quadTable = 0;
    bool bad = false;
};

struct SideInfo {
    // How many bytes before this frame's own main data the first granule begins, counted back from
    // the reservoir's end.
    uint32_t mainDataBegin = 0;
    uint32_t scfsi[2] = {};
    // Indexed by granule, then channel. The lower sampling frequencies fill only the first
    // granule.
    Granule granules[2][2];
};

struct ScaleSet {
    // Scale factors are read for long bands 0 to 20 and short bands 0 to 11; the last band of each
    // kind keeps the zero set here.
    uint8_t longs[22] = {};
    uint8_t shorts[13][3] = {};
    // Lower sampling frequencies: the intensity position that marks a band as not intensity-coded.
    uint8_t longLimit[22] = {};
    uint8_t shortLimit[13] = {};
    int intensityScale = 0;
};

// The first three rows of the band tables are MPEG-1's, the next three the lower sampling
// frequencies'. ParseHeader refuses rate index 3, so the row stays within 0 to 5.
int BandRow(const FrameHeader& header) { return header.mpeg1 ? header.rateIndex : 3 + header.rateIndex; }

// Reads one granule's side information and checks it: a granule that names a table that does not exist,
// more big values than lines or a window switch without a block type is marked bad.
void ReadGranule(BitReader& in, const FrameHeader& header, Granule& g) {
    const uint16_t* longs = kLongBands[BandRow(header)];
    g.part23Length = in.Read(12);
    g.bigValues = in.Read(9);
    g.globalGain = static_cast<int>(in.Read(8));
    g.scaleCompress = in.Read(header.mpeg1 ? 4 : 9);
    if (in.Read(1) != 0) {
        g.blockType = static_cast<int>(in.Read(2));
        // The read stands on the left of && so that the bit is consumed for every block type;
        // swapping the operands would misalign all later fields.
        g.mixed = in.Read(1) != 0 && g.blockType == 2;
        g.table[0] = static_cast<int>(in.Read(5));
        g.table[1] = static_cast<int>(in.Read(5));
        for (int& gain : g.subblockGain) gain = static_cast<int>(in.Read(3));
        if (g.blockType == 0) g.bad = true;
        g.region1Start = (g.blockType == 2 && !g.mixed) ? 36u : longs[8];
        g.region2Start = 576;
    } else {
        for (int& table : g.table) table = static_cast<int>(in.Read(5));
        const uint32_t region0 = in.Read(4);
        const uint32_t region1 = in.Read(3);
        g.region1Start = longs[region0 + 1];
        // The index can reach 15 + 7 + 2 = 24, while the last boundary is entry 22.
        g.region2Start = longs[std::min<uint32_t>(region0 + region1 + 2, 22)];
    }
    // The lower sampling frequencies have no such bit; ReadScalesLsf derives the flag from
    // scaleCompress.
    g.preflag = header.mpeg1 ? in.Read(1) != 0 : false;
    g.scaleShift = static_cast<int>(in.Read(1)) + 1;
    g.quadTable = static_cast<int>(in.Read(1));
    if (g.bigValues > 288) {
        g.bad = true;
        return;
    }
    const uint32_t bigEnd = g.bigValues * 2;
    // This cut must come before the clamp below, since std::clamp needs its lower bound to be no
    // greater than its upper one.
    g.region1Start = std::min(g.region1Start, bigEnd);
    g.region2Start = std::clamp(g.region2Start, g.region1Start, bigEnd);
    const uint32_t starts[4] = {0, g.region1Start, g.region2Start, bigEnd};
    for (int r = 0; r < 3; ++r) {
        // Table 0 is valid although its size is 0: it codes pairs of zeros without using bits. An
        // empty region may name whatever table it likes.
        if (starts[r] < starts[r + 1] && g.table[r] != 0 && kBigValueTables[g.table[r]].size == 0) g.bad = true;
    }
}

void ReadSideInfo(BitReader& in, const FrameHeader& header, SideInfo& side) {
    const int channels = header.channels;
    side.mainDataBegin = in.Read(header.mpeg1 ? 9 : 8);
    // Skips the private bits, which bring the side information to whole bytes: MPEG-1 stereo takes
    // 9 + 3 + 8 + 4 * 59 = 256 bits, or 32 bytes. DecodeLayer3 relies on this when it turns the
    // position into a byte offset.
    in.Skip(header.mpeg1 ? (channels == 1 ? 5 : 3) : static_cast<uint64_t>(channels));
    if (header.mpeg1) {
        for (int ch = 0; ch < channels; ++ch) side.scfsi[ch] = in.Read(4);
    }
    const int granules = header.mpeg1 ? 2 : 1;
    for (int gr = 0; gr < granules; ++gr) {
        for (int ch = 0; ch < channels; ++ch) ReadGranule(in, header, side.granules[gr][ch]);
    }
}

void ReadScalesMpeg1(BitReader& in, const Granule& g, int granule, uint32_t scfsi, uint8_t* keptLongs, ScaleSet& s) {
    const int low = kScaleLengths[0][g.scaleCompress];
    const int high = kScaleLengths[1][g.scaleCompress];
    if (g.blockType == 2) {
        int sfb = 0;
        if (g.mixed) {
            for (; sfb < 8; ++sfb) s.longs[sfb] = static_cast<uint8_t>(in.Read(low));
            sfb = 3;
        }
        for (; sfb < 12; ++sfb) {
            for (auto& value : s.shorts[sfb]) value = static_cast<uint8_t>(in.Read(sfb < 6 ? low : high));
        }
        return;
    }
    constexpr int kGroupStarts[5] = {0, 6, 11, 16, 21};
    for (int group = 0; group < 4; ++group) {
        // Only the second granule may reuse factors, and the highest scfsi bit belongs to the
        // first group: 8 reuses bands 0 to 5 and reads the rest.
        const bool reuse = granule == 1 && ((scfsi >> (3 - group)) & 1) != 0;
        for (int sfb = kGroupStarts[group]; sfb < kGroupStarts[group + 1]; ++sfb) {
            s.longs[sfb] = reuse ? keptLongs[sfb] : static_cast<uint8_t>(in.Read(group < 2 ? low : high));
        }
    }
    // Saves the complete set, reused bands included, for the next granule to draw on.
    std::memcpy(keptLongs, s.longs, 22);
}

// One number encodes up to four field widths and the partition row. The factors are first read
// into a flat list in stream order, then dealt out to long bands, short bands or both, with each
// band's limit kept beside it.
void ReadScalesLsf(BitReader& in, const Granule& g, bool intensityRight, ScaleSet& s, bool* preflag) {
    uint32_t compress = g.scaleCompress;
    int lengths[4] = {};
    int row = 0;
    *preflag = false;
    if (intensityRight) {
        // The lowest bit chooses the intensity step size, and the remaining eight bits encode the
        // widths.
        s.intensityScale = static_cast<int>(compress & 1);
        compress >>= 1;
        if (compress < 180) {
            // A mixed-radix split: 100 gives 100 / 36 = 2, then 28 / 6 = 4 and 28 % 6 = 4.
            lengths[0] = int(compress / 36), lengths[1] = int(compress % 36 / 6), lengths[2] = int(compress % 6);
            row = 3;
        } else if (compress < 244) {
            compress -= 180;
            lengths[0] = int(compress % 64 >> 4), lengths[1] = int(compress % 16 >> 2), lengths[2] = int(compress % 4);
            row = 4;
        } else {
            compress -= 244;
            lengths[0] = int(compress / 3), lengths[1] = int(compress % 3);
            row = 5;
        }
    } else if (compress < 400) {
        // For 300, the upper part 18 splits into 3 and 3, and the low four bits, 12, into 3 and 0,
        // so the widths are 3, 3, 3 and 0.
        lengths[0] = int(compress >> 4) / 5, lengths[1] = int(compress >> 4) % 5;
        lengths[2] = int(compress & 15) >> 2, lengths[3] = int(compress & 3);
    } else if (compress < 500) {
        compress -= 400;
        lengths[0] = int(compress >> 2) / 5, lengths[1] = int(compress >> 2) % 5, lengths[2] = int(compress & 3);
        row = 1;
    } else {
        compress -= 500;
        lengths[0] = int(compress / 3), lengths[1] = int(compress % 3);
        row = 2;
        *preflag = true;
    }
    const int kind = g.blockType == 2 ? (g.mixed ? 2 : 1) : 0;
    // The longest partition row adds up to 36 values (12 short bands of three windows), so 40
    // entries are enough.
    uint8_t values[40] = {};
    uint8_t limits[40] = {};
    int count = 0;
    for (int part = 0; part < 4; ++part) {
        for (int i = 0; i < kLsfPartitions[row][kind][part]; ++i, ++count) {
            values[count] = static_cast<uint8_t>(in.Read(lengths[part]));
            // The largest value a width can hold marks a band without intensity coding: 7 for
            // three bits, and 0 when the width is 0.
            limits[count] = static_cast<uint8_t>((1 << lengths[part]) - 1);
        }
    }
    int at = 0;
    if (kind == 0) {
        for (int sfb = 0; sfb < 21; ++sfb, ++at) s.longs[sfb] = values[at], s.longLimit[sfb] = limits[at];
        return;
    }
    int sfb = 0;
    if (kind == 2) {
        for (; sfb < 6; ++sfb, ++at) s.longs[sfb] = values[at], s.longLimit[sfb] = limits[at];
        sfb = 3;
    }
    for (; sfb < 12; ++sfb) {
        for (int w = 0; w < 3; ++w, ++at) s.shorts[sfb][w] = values[at];
        // Partition boundaries never split a short band's three windows, so the last window's
        // limit holds for all of them.
        s.shortLimit[sfb] = limits[at - 1];
    }
}

// Huffman decoding of one granule's spectrum; false when the big values run past the granule's bits.
bool ReadSpectrum(BitReader& in, const Granule& g, int32_t* values, uint32_t* nonzeroEnd) {
    const Tables& tables = Layer3Tables();
    std::fill(values, values + 576, 0);
    const uint32_t bigEnd = g.bigValues * 2;
    uint32_t last = 0;
    for (uint32_t i = 0; i < bigEnd; i += 2) {
        const int region = i < g.region1Start ? 0 : (i < g.region2Start ? 1 : 2);
        const int t = g.table[region];
        const HuffmanCodeTable& table = kBigValueTables[t];
        // Table 0: the pair keeps the zeros filled in above and no bits are read.
        if (table.size == 0) continue;
        const int symbol = ReadSymbol(in, tables.bigTrees[static_cast<size_t>(t)]);
        if (symbol < 0) return false;
        // The symbol packs both values: with 16 per axis, 35 is the pair 2 and 3.
        int32_t pair[2] = {symbol / table.size, symbol % table.size};
        for (int32_t& v : pair) {
            // The extra bits come before the sign, and the first value's extra bits and sign come
            // before the second's. A zero has no sign bit.
            if (table.linBits != 0 && v == 15) v += static_cast<int32_t>(in.Read(table.linBits));
            if (v != 0 && in.Read(1) != 0) v = -v;
        }
        values[i] = pair[0];
        values[i + 1] = pair[1];
        if (pair[0] != 0 || pair[1] != 0) last = i + 2;
    }
    if (in.Overran()) return false;
    // No count of quadruples is stored; they run until the granule's bits or the 576 lines are
    // used up.
    for (uint32_t i = bigEnd; i + 4 <= 576 && in.Position() < in.Limit(); i += 4) {
        int symbol = 0;
        if (g.quadTable == 0) {
            symbol = ReadSymbol(in, tables.quadTree);
        } else {
            symbol = static_cast<int>(in.Read(4) ^ 15u);
        }
        int32_t quad[4] = {(symbol >> 3) & 1, (symbol >> 2) & 1, (symbol >> 1) & 1, symbol & 1};
        for (int32_t& v : quad) {
            if (v != 0 && in.Read(1) != 0) v = -v;
        }
        // A failed symbol of -1 has by now been expanded into a quadruple of ones, so this test
        // has to come before the copy. Ending here is not an error and the lines already decoded
        // are kept.
        if (symbol < 0 || in.Overran()) break;  // a quadruple that runs past the end is not taken
        std::copy(quad, quad + 4, values + i);
        if (quad[0] != 0 || quad[1] != 0 || quad[2] != 0 || quad[3] != 0) last = i + 4;
    }
    *nonzeroEnd = last;
    return true;
}

float QuarterPower(int q) {
    constexpr float kQuarters[4] = {1.0f, 1.18920712f, 1.41421356f, 1.68179283f};
    // Computes 2^(q/4), with the shift rounding down and the mask giving a remainder of 0 to 3.
    // For q = -3 that is 1.189 * 2^-1, about 0.595.
    return std::ldexp(kQuarters[q & 3], q >> 2);
}

void RequantiseRange(const int32_t* values, float* xr, uint32_t begin, uint32_t end, float gain) {
    const Tables& tables = Layer3Tables();
    for (uint32_t i = begin; i < end; ++i) {
        const int32_t v = values[i];
        const float magnitude = tables.pow43[static_cast<size_t>(v < 0 ? -v : v)] * gain;
        xr[i] = v < 0 ? -magnitude : magnitude;
    }
}

// Requantisation into the lines' decoded order (short bands window by window).
void Requantise(const int32_t* values, const Granule& g, const ScaleSet& s, bool mpeg1, int row, uint32_t nonzeroEnd,
                float* xr) {
    std::fill(xr, xr + 576, 0.0f);
    // A global gain of 210 is unity, and each step is a quarter power of two.
    const int base = g.globalGain - 210;
    const uint16_t* longs = kLongBands[row];
    const uint16_t* shorts = kShortBands[row];
    int firstShort = 0;
    int longCount = 22;
    if (g.blockType == 2) {
        longCount = g.mixed ? (mpeg1 ? 8 : 6) : 0;
        firstShort = g.mixed ? 3 : 0;
    }
    for (int sfb = 0; sfb < longCount && longs[sfb] < nonzeroEnd; ++sfb) {
        // With a base of 0, a scale factor of 3 and a shift of 1 the exponent is -6, a gain of
        // 2^-1.5 or about 0.354.
        const int scale = s.longs[sfb] + (g.preflag ? kPretab[sfb] : 0);
        RequantiseRange(values, xr, longs[sfb], std::min<uint32_t>(longs[sfb + 1], nonzeroEnd),
                        QuarterPower(base - (scale << g.scaleShift)));
    }
    if (g.blockType != 2) return;
    for (int sfb = firstShort; sfb < 13; ++sfb) {
        const uint32_t width = shorts[sfb + 1] - shorts[sfb];
        const uint32_t start = 3u * shorts[sfb];
        if (start >= nonzeroEnd) break;
        for (int w = 0; w < 3; ++w) {
            const int q = base - 8 * g.subblockGain[w] - (s.shorts[sfb][w] << g.scaleShift);
            const uint32_t begin = start + static_cast<uint32_t>(w) * width;
            // When nonzeroEnd lies before this window the range is empty, and its lines keep the
            // zeros set at the top.
            RequantiseRange(values, xr, begin, std::min(begin + width, nonzeroEnd), QuarterPower(q));
        }
    }
}

// Intensity stereo of one band's lines, given its position; false when the position marks the band as not
// intensity-coded, which leaves it to middle/side or plain stereo.
bool ApplyIntensity(float* left, float* right, uint32_t begin, uint32_t end, uint32_t stride, int position, int limit,
                    bool mpeg1, int intensityScale) {
    float toLeft = 1.0f, toRight = 1.0f;
    if (mpeg1) {
        if (position >= 7) return false;
        const double angle = position * kPi / 12.0;
        // Dividing by the sum avoids a tangent that would grow without bound at position 6.
        // Position 0 sends everything to the right, 3 gives each side half, and 6 sends everything
        // to the left.
        const double sum = std::sin(angle) + std::cos(angle);
        toLeft = float(std::sin(angle) / sum);
        toRight = float(std::cos(angle) / sum);
    } else {
        if (position == limit) return false;
        const double step = intensityScale != 0 ? std::sqrt(0.5) : std::pow(2.0, -0.25);
        // Odd positions attenuate the left side, even ones the right. Position 3 with a step of
        // 0.7071 gives the left 0.7071 squared, or 0.5, and leaves the right at 1.
        if (position % 2 == 1) {
            toLeft = float(std::pow(step, (position + 1) / 2));
        } else {
            toRight = float(std::pow(step, position / 2));
        }
    }
    for (uint32_t i = begin; i < end; i += stride) {
        const float value = left[i];
        left[i] = value * toLeft;
        right[i] = value * toRight;
    }
    return true;
}

void MiddleSide(float* left, float* right, uint32_t begin, uint32_t end, uint32_t stride = 1) {
    constexpr float kRoot = 0.70710678f;
    for (uint32_t i = begin; i < end; i += stride) {
        // Both inputs are copied first because the results overwrite them in place.
        const float m = left[i], s = right[i];
        left[i] = (m + s) * kRoot;
        right[i] = (m - s) * kRoot;
    }
}

// Joint stereo on the reordered lines: middle/side and intensity, the latter above the right channel's last
// non-zero line (per window in short blocks, whose lines lie three apart after reordering). `rightValues` are
// the right channel's values in their decoded order.
void JointStereo(float (*xr)[576], const FrameHeader& header, const Granule& right, const ScaleSet& s,
                 const int32_t* rightValues, uint32_t processEnd) {
    const bool ms = (header.modeExtension & 2) != 0;
    const bool intensity = (header.modeExtension & 1) != 0;
    if (!intensity) {
        // Lines from processEnd up are zero in both channels, so they can be left out.
        if (ms) MiddleSide(xr[0], xr[1], 0, processEnd);
        return;
    }
    const int row = BandRow(header);
    const uint16_t* longs = kLongBands[row];
    const uint16_t* shorts = kShortBands[row];
    auto plain = [&](uint32_t begin, uint32_t end, uint32_t stride) {
        if (ms) MiddleSide(xr[0], xr[1], begin, end, stride);
    };
    const int longCount = right.blockType == 2 ? (right.mixed ? (header.mpeg1 ? 8 : 6) : 0) : 22;
    bool nonzeroAboveLong = false;
    if (right.blockType == 2) {
        for (int w = 0; w < 3; ++w) {
            int lastBand = -1;
            const int first = right.mixed ? 3 : 0;
            for (int sfb = first; sfb < 13; ++sfb) {
                const uint32_t width = shorts[sfb + 1] - shorts[sfb];
                // rightValues is still ordered window by window, so one window's lines are
                // contiguous here, whereas the xr ranges below step by three.
                const uint32_t begin = 3u * shorts[sfb] + static_cast<uint32_t>(w) * width;
                for (uint32_t i = begin; i < begin + width; ++i) {
                    if (rightValues[i] != 0) lastBand = sfb;
                }
            }
            if (lastBand >= 0) nonzeroAboveLong = true;
            for (int sfb = first; sfb < 13; ++sfb) {
                const uint32_t begin = 3u * shorts[sfb] + static_cast<uint32_t>(w);
                const uint32_t end = 3u * shorts[sfb + 1];
                // Band 12 has no scale factor of its own and borrows the position of band 11, just
                // as long band 21 borrows from band 20 further down.
                const int positionBand = sfb == 12 ? 11 : sfb;
                const bool coded = sfb > lastBand &&
                                   ApplyIntensity(xr[0], xr[1], begin, end, 3, s.shorts[positionBand][w],
                                                  s.shortLimit[positionBand], header.mpeg1, s.intensityScale);
                if (!coded) plain(begin, end, 3);
            }
        }
    }
    if (longCount == 0) return;
    int lastBand = -1;
    for (int sfb = 0; sfb < longCount; ++sfb) {
        for (uint32_t i = longs[sfb]; i < longs[sfb + 1]; ++i) {
            if (rightValues[i] != 0) lastBand = sfb;
        }
    }
    // A non-zero short line lies above all long bands of a mixed block, so this value rules out
    // intensity for every one of them.
    if (nonzeroAboveLong) lastBand = longCount;
    for (int sfb = 0; sfb < longCount; ++sfb) {
        const int positionBand = sfb == 21 ? 20 : sfb;
        const bool coded = sfb > lastBand && ApplyIntensity(xr[0], xr[1], longs[sfb], longs[sfb + 1], 1,
                                                            s.longs[positionBand], s.longLimit[positionBand],
                                                            header.mpeg1, s.intensityScale);
        if (!coded) plain(longs[sfb], longs[sfb + 1], 1);
    }
}

// From the decoded order of short bands (window by window) to the order the IMDCT reads: line f of window w
// at 3f + w.
void ReorderShort(float* xr, const Granule& g, int row) {
    const uint16_t* shorts = kShortBands[row];
    float reordered[576];
    const int first = g.mixed ? 3 : 0;
    const uint32_t from = 3u * shorts[first];
    std::copy(xr, xr + 576, reordered);
    for (int sfb = first; sfb < 13; ++sfb) {
        const uint32_t width = shorts[sfb + 1] - shorts[sfb];
        const uint32_t start = 3u * shorts[sfb];
        for (uint32_t w = 0; w < 3; ++w) {
            for (uint32_t i = 0; i < width; ++i) reordered[start + 3 * i + w] = xr[start + w * width + i];
        }
    }
    std::copy(reordered + from, reordered + 576, xr + from);
}

void AliasReduce(float* xr, int boundaries) {
    const Tables& tables = Layer3Tables();
    for (int sb = 1; sb <= boundaries; ++sb) {
        // The pair starts on either side of the subband boundary and moves apart, mixing the lower
        // subband's last eight lines with the upper one's first eight.
        float* up = xr + 18 * sb - 1;
        float* down = xr + 18 * sb;
        for (int i = 0; i < 8; ++i) {
            const float bu = up[-i], bd = down[i];
            up[-i] = bu * tables.aliasCs[i] - bd * tables.aliasCa[i];
            down[i] = bd * tables.aliasCs[i] + bu * tables.aliasCa[i];
        }
    }
}

// One subband through the IMDCT and its window; the first half plus the previous overlap is the output.
void InverseTransform(const float* in, int blockType, float* overlap, float* out) {
    const Tables& tables = Layer3Tables();
    float z[36] = {};
    if (blockType != 2) {
        float sums[18] = {};
        for (int k = 0; k < 18; ++k) {
            const float value = in[k];
            if (value == 0.0f) continue;
            for (int row = 0; row < 18; ++row) sums[row] += tables.imdctLong[k][row] * value;
        }
        // The first 18 outputs are antisymmetric about their middle and the last 18 symmetric, so
        // 18 computed rows give all 36.
        for (int row = 0; row < 9; ++row) {
            z[row] = sums[row];
            z[17 - row] = -sums[row];
            z[row + 18] = sums[row + 9];
            z[35 - row] = sums[row + 9];
        }
        const float* window = tables.windows[blockType];
        for (int i = 0; i < 36; ++i) z[i] *= window[i];
    } else {
        for (int w = 0; w < 3; ++w) {
            for (int i = 0; i < 12; ++i) {
                float sum = 0.0f;
                for (int k = 0; k < 6; ++k) sum += tables.imdctShort[i][k] * in[3 * k + w];
                // The three 12-point windows start at 6, 12 and 18 and overlap by half, hence the
                // addition. The input index relies on ReorderShort having interleaved the windows.
                z[6 + 6 * w + i] += sum * tables.windows[2][i];
            }
        }
    }
    for (int i = 0; i < 18; ++i) {
        // The old overlap has to be added before the next line replaces it with this granule's
        // second half.
        out[i] = z[i] + overlap[i];
        overlap[i] = z[18 + i];
    }
}

}  // namespace

void PrepareLayer3Tables() { Layer3Tables(); }

void Layer3State::Reset() {
    // Clearing the fill level is enough, since the reservoir's bytes are read only up to it.
    reservoirFill = 0;
    for (auto& channel : overlap) channel.fill(0.0f);
    overlapSubbands.fill(0);
    for (auto& channel : longScaleFactors) channel.fill(0);
    synthesis.Reset();
}

// The main data may begin in earlier frames, so it is first joined into one buffer. Every granule
// then passes through the filterbank, even a silent one, so that the previous overlap is played
// out and the histories keep pace.
void DecodeLayer3(BitReader& in, const FrameHeader& header, Layer3State& state, FramePcm& pcm) {
    const int channels = header.channels;
    const int row = BandRow(header);
    SideInfo side;
    ReadSideInfo(in, header, side);
    // 1. Gather this granule's main data: the reservoir's last main_data_begin bytes, then the frame's own.
    const uint64_t mainStart = in.Position() >> 3;
    const uint64_t mainEnd = in.Limit() >> 3;
    const size_t mainBytes = mainStart < mainEnd ? static_cast<size_t>(mainEnd - mainStart) : 0;
    const uint8_t* frameMain = in.Bytes() + mainStart;
    // Fails when the needed earlier bytes are not held, for instance in the first frames after
    // Rewind or a damaged header, both of which empty the reservoir.
    const bool reachable = side.mainDataBegin <= state.reservoirFill && mainBytes <= Layer3State::kReservoirBytes;
    std::vector<uint8_t> main;
    if (reachable) {
        // This copy has to be taken before the reservoir is shifted and extended below.
        main.assign(state.reservoir.begin() + static_cast<std::ptrdiff_t>(state.reservoirFill - side.mainDataBegin),
                    state.reservoir.begin() + static_cast<std::ptrdiff_t>(state.reservoirFill));
        main.insert(main.end(), frameMain, frameMain + mainBytes);
    }
    // The frame's bytes are stored even when it cannot be decoded itself, because later frames may
    // reach back into them.
    const size_t keep = std::min(mainBytes, Layer3State::kReservoirBytes);
    if (state.reservoirFill + keep > Layer3State::kReservoirBytes) {
        // The oldest bytes go first: a fill of 3900 plus 400 new bytes drops 204 and leaves the
        // reservoir full at 4096.
        const size_t drop = state.reservoirFill + keep - Layer3State::kReservoirBytes;
        std::memmove(state.reservoir.data(), state.reservoir.data() + drop, state.reservoirFill - drop);
        state.reservoirFill -= drop;
    }
    std::memcpy(state.reservoir.data() + state.reservoirFill, frameMain + (mainBytes - keep), keep);
    state.reservoirFill += keep;

    // 2. Each granule: scale factors and spectrum per channel, stereo, then the hybrid filterbank.
    const uint64_t mainBits = 8ull * main.size();
    uint64_t granuleStart = 0;
    const int granules = header.mpeg1 ? 2 : 1;
    for (int gr = 0; gr < granules; ++gr) {
        float xr[2][576];
        int32_t values[2][576];
        ScaleSet scales[2];
        uint32_t nonzero[2] = {0, 0};
        for (int ch = 0; ch < channels; ++ch) {
            Granule& g = side.granules[gr][ch];
            const uint64_t start = granuleStart;
            // Advanced before any check, so that a rejected granule does not move the start of the
            // next one.
            granuleStart += g.part23Length;
            // The last condition keeps the reader's limit inside `main`.
            bool good = reachable && !g.bad && granuleStart <= mainBits;
            if (good) {
                BitReader bits(main.data(), start, granuleStart);
                if (header.mpeg1) {
                    ReadScalesMpeg1(bits, g, gr, side.scfsi[ch], state.longScaleFactors[ch].data(), scales[ch]);
                } else {
                    // Only the right channel of a joint stereo frame with intensity on uses the
                    // other encoding, in which its scale factors serve as positions.
                    const bool intensityRight = ch == 1 && header.mode == 1 && (header.modeExtension & 1) != 0;
                    bool preflag = false;
                    ReadScalesLsf(bits, g, intensityRight, scales[ch], &preflag);
                    g.preflag = preflag;
                }
                good = !bits.Overran() && ReadSpectrum(bits, g, values[ch], &nonzero[ch]);
            }
            if (!good) {
                // The arrays start out uninitialised and ReadSpectrum may have stopped halfway.
                // The zeros matter beyond this channel, as JointStereo searches the right
                // channel's values for its last non-zero line.
                std::fill(values[ch], values[ch] + 576, 0);
                nonzero[ch] = 0;
                g.blockType = 0;
                g.mixed = false;
            }
            Requantise(values[ch], g, scales[ch], header.mpeg1, row, nonzero[ch], xr[ch]);
        }
        for (int ch = 0; ch < channels; ++ch) {
            const Granule& g = side.granules[gr][ch];
            if (g.blockType != 2) continue;
            ReorderShort(xr[ch], g, row);
            // Reordering spreads a short band's lines over the whole band.
            const uint16_t* shorts = kShortBands[row];
            for (int sfb = 0; sfb < 13 && nonzero[ch] > 0; ++sfb) {
                if (3u * shorts[sfb + 1] >= nonzero[ch]) {
                    // Rounds up to the end of the short band: at 44100 Hz a last line of 40 lies
                    // in the band from 36 to 48 and becomes 48.
                    nonzero[ch] = 3u * shorts[sfb + 1];
                    break;
                }
            }
        }
        if (channels == 2 && header.mode == 1) {
            const uint32_t end = std::max(nonzero[0], nonzero[1]);
            JointStereo(xr, header, side.granules[gr][1], scales[1], values[1], end);
            // Either channel may now hold energy up to the larger end, so both take it before the
            // active subbands are counted.
            nonzero[0] = nonzero[1] = end;
        }
        for (int ch = 0; ch < channels; ++ch) {
            const Granule& g = side.granules[gr][ch];
            float* lines = xr[ch];
            // Subbands holding decoded lines, rounded up: 40 lines give 57 / 18 = 3.
            const int used = std::min(32, static_cast<int>((nonzero[ch] + 17) / 18));
            if (g.blockType != 2) {
                // The last boundary treated spills energy into the subband above, which is why one
                // more than `used` is transformed below.
                AliasReduce(lines, std::min(31, used));
            } else if (g.mixed) {
                // Only the two long subbands of a mixed block share a treated boundary; short
                // blocks get no alias reduction.
                AliasReduce(lines, 1);
            }
            // Subbands above both this granule's last line and the previous overlap stay silent.
            const int active = std::max({used + 1 <= 32 ? used + 1 : 32, state.overlapSubbands[ch]});
            float* overlap = state.overlap[ch].data();
            float output[32][18] = {};
            for (int sb = 0; sb < active; ++sb) {
                // A mixed block's 36 long lines are exactly its two lowest subbands, which take
                // the normal window.
                const int type = (g.mixed && sb < 2) ? 0 : g.blockType;
                InverseTransform(lines + 18 * sb, type, overlap + 18 * sb, output[sb]);
                if (sb & 1) {
                    // Negating the odd time samples of odd subbands undoes the frequency inversion
                    // that the polyphase filterbank gives them.
                    for (int i = 1; i < 18; i += 2) output[sb][i] = -output[sb][i];
                }
            }
            // Subbands above this received only zeros and so have an empty overlap; the next
            // granule may skip them.
            state.overlapSubbands[ch] = std::min(32, used + 1);
            int16_t* out = pcm[static_cast<size_t>(ch)].data() + 576 * gr;
            for (int t = 0; t < 18; ++t) {
                float subbands[32];
                // Turns the subband-by-time layout into one row of 32 subbands per time slot; 18
                // slots of 32 samples make up the granule's 576.
                for (int sb = 0; sb < 32; ++sb) subbands[sb] = output[sb][t];
                state.synthesis.Run(ch, subbands, out + 32 * t);
            }
        }
    }
}

}  // namespace MpegAudio
