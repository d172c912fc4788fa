// Tests of the package archive: layouts written by the fixture writer, damaged archives and entry reads.
#include "assets/archive/zan_archive.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "support/kzp_writer.h"
#include "support/test_support.h"

namespace {

using TestSupport::BuildKzp;
using TestSupport::KzpEntry;
using TestSupport::KzpLayout;
using TestSupport::KzpOptions;
using TestSupport::PatchLittleEndian;
using TestSupport::TempDir;

/// Distinct entries: short and long, repetitive (so zlib shrinks them) and not, with and without times.
std::vector<KzpEntry> SampleEntries(size_t count, uint16_t compression) {
    // Entry i holds 1 + (i × 37) % 900 bytes, so entry 0 has 1 byte, entry 1 has 38 and entry 2
    // has 75. Entry 24 reaches 889, and entry 25 drops back to 26.
    std::vector<KzpEntry> entries;
    for (size_t i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "build/map0legacymul/%08zu.dat", i);
        std::string data;
        // Each byte value repeats for five positions, which gives zlib its runs. The start value i
        // × 7 sets neighbouring entries apart, so content served from the wrong entry shows up as
        // a mismatch.
        for (size_t j = 0; j < 1 + (i * 37) % 900; ++j) data += static_cast<char>((i * 7 + j / 5) & 0xFF);
        // Even entries carry a nonzero time and odd ones 0. The damaged-stream test counts on
        // this: entry 1 has no time record between its name and its data.
        entries.push_back({name, data, compression, i % 2 == 0 ? 0x01D0000000000000ull + i : 0});
    }
    return entries;
}

// Fixture that turns archive bytes from the writer into a file in a temporary directory and opens
// a ZanArchive on it. Tests either compare the archive with the entries it was built from through
// ExpectServes, or patch the bytes first and check what still works.
class ZanArchiveTest : public ::testing::Test {
protected:
    /// Writes the bytes to a file and opens an archive on it.
    std::unique_ptr<ZanArchive> Open(const std::string& bytes) {
        // Each call takes a new file name, so two archives can be open in one test without one
        // overwriting the other's file.
        const auto path = dir_.WriteFile("test" + std::to_string(files_++) + ".kzp", bytes);
        return std::make_unique<ZanArchive>(path.string(), nullptr, false);
    }

    /// Every entry is found by its name and reads back whole, with its name and time.
    static void ExpectServes(ZanArchive& archive, const std::vector<KzpEntry>& entries) {
        ASSERT_TRUE(archive.IsOpen());
        ASSERT_EQ(archive.GetEntryCount(), entries.size());
        for (const KzpEntry& entry : entries) {
            SCOPED_TRACE(entry.name);
            // Entries are looked up by the hash of their name, not by position, so the check holds
            // even if the archive numbers them differently from the vector.
            const int32_t index = archive.FindEntry(HashEntryName(entry.name));
            ASSERT_GE(index, 0);
            EXPECT_EQ(archive.GetEntrySize(index), entry.data.size());
            EXPECT_EQ(archive.GetCompression(index), entry.compression);
            const HeapBytes content = archive.ReadEntryAlloc(index);
            ASSERT_TRUE(content);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(content.get()), entry.data.size()), entry.data);
            char name[260];
            archive.GetEntryName(index, name, sizeof name);
            EXPECT_EQ(std::string(name), entry.name);
            EXPECT_EQ(archive.GetEntryFileTime(index), entry.fileTime);
        }
    }

    TempDir dir_;
    // Number of the next file to be written. GoogleTest builds a new fixture for each test, so
    // numbering starts at 0 in each; the damaged-archive test reads it before calling Open to
    // predict the file's name.
    int files_ = 0;
};

// One row of the layout test: the entries to generate and how the writer arranges them. The label
// goes into the failure trace.
struct LayoutCase {
    const char* label;
    size_t entryCount;
    uint16_t compression;
    KzpOptions options;
};

TEST_F(ZanArchiveTest, RoundTripsThroughEveryLayout) {
    auto with = [](bool swapped, uint32_t slotsPerBlock, uint32_t freeSlotsFirst) {
        KzpOptions options;
        options.swapped = swapped;
        options.slotsPerBlock = slotsPerBlock;
        options.freeSlotsFirst = freeSlotsFirst;
        return options;
    };
    // The rows cross byte order and compression with the shape of the block chain. Eleven entries
    // at 3 slots a block need four blocks, 205 entries in 100-slot blocks need three, and 230
    // entries fit one 250-slot block.
    const LayoutCase cases[] = {
        {"native, one block", 7, 0, with(false, 100, 0)},
        {"swapped, one block", 7, 0, with(true, 100, 0)},
        {"native, zlib", 7, 1, with(false, 100, 0)},
        {"swapped, zlib", 7, 1, with(true, 100, 0)},
        {"native, chain of small blocks", 11, 0, with(false, 3, 0)},
        {"swapped, chain with free slots", 11, 1, with(true, 4, 2)},
        {"native, 250-slot block read in pieces", 230, 0, with(false, 250, 0)},
        {"swapped, 250-slot blocks with free slots", 260, 1, with(true, 250, 30)},
        {"native, version 4, full chain of 100-slot blocks", 205, 0, [] { KzpOptions o; o.version = 4; return o; }()},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto entries = SampleEntries(c.entryCount, c.compression);
        auto archive = Open(BuildKzp(entries, c.options));
        ExpectServes(*archive, entries);
        EXPECT_EQ(archive->IsSwapped(), c.options.swapped);
        // The generated names stop far below this number, so the lookup has to miss and give -1 in
        // a table that is otherwise filled.
        EXPECT_EQ(archive->FindEntry(HashEntryName("build/map0legacymul/99999999.dat")), -1);
    }
}

// Both archives are built from the same entries, so position i must mean the same entry in both.
// The table is compared field by field, which shows that swapping covers each listed field at its
// own width.
TEST_F(ZanArchiveTest, SwappedArchiveYieldsTheEntryTableOfItsNativeTwin) {
    const auto entries = SampleEntries(9, 1);
    KzpOptions swappedOptions;
    swappedOptions.swapped = true;
    auto native = Open(BuildKzp(entries));
    auto swapped = Open(BuildKzp(entries, swappedOptions));
    ASSERT_EQ(native->GetEntryCount(), swapped->GetEntryCount());
    for (int32_t i = 0; i < static_cast<int32_t>(native->GetEntryCount()); ++i) {
        ArchiveEntry a;
        ArchiveEntry b;
        ASSERT_TRUE(native->GetEntry(i, a));
        ASSERT_TRUE(swapped->GetEntry(i, b));
        // std::tie holds references into the entry, so the tuples may only be used while both
        // entries are alive, as they are in the comparison below.
        auto fields = [](const ArchiveEntry& e) {
            return std::tie(e.offset, e.headerLength, e.storedSize, e.size, e.key1, e.key2, e.contentHash, e.compression);
        };
        EXPECT_EQ(fields(a), fields(b));
    }
    EXPECT_EQ(native->GetHeader().magic, swapped->GetHeader().magic);
    // The header is handed out in native order even for a swapped file, so the signature compares
    // equal to the plain constant.
    EXPECT_EQ(swapped->GetHeader().signature, ZanArchive::kSignature);
}

TEST_F(ZanArchiveTest, OnlyVersionsFourAndFiveOpen) {
    const auto entries = SampleEntries(3, 0);
    struct Case {
        uint32_t version;
        bool swapped;
        bool breakSignature;
        bool opens;
    };
    const Case cases[] = {
        {3, false, false, false}, {4, false, false, true}, {5, false, false, true}, {6, false, false, false},
        {3, true, false, false},  {5, true, false, true},  {6, true, false, false},
        // A signature that matches in neither byte order is not an error: the version decides.
        {5, false, true, true},   {6, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version) + (c.swapped ? " swapped" : "") +
                     (c.breakSignature ? " bad signature" : ""));
        KzpOptions options;
        options.version = c.version;
        options.swapped = c.swapped;
        std::string bytes = BuildKzp(entries, options);
        // The signature is the 4 bytes at offset 8 of the header. Both rows that break it use a
        // native layout, so a little-endian patch writes the value as intended.
        if (c.breakSignature) PatchLittleEndian(bytes, 8, 0x12345678, 4);
        auto archive = Open(bytes);
        EXPECT_EQ(archive->IsOpen(), c.opens);
        EXPECT_EQ(archive->FindEntry(HashEntryName(entries[0].name)) >= 0, c.opens);
        uint8_t buffer[1024];
        // The buffer may be larger than the content: entry 0 holds a single byte and the read
        // still succeeds with 1024 offered. On an archive that did not open, index 0 is refused.
        EXPECT_EQ(archive->ReadEntry(0, buffer, sizeof buffer), c.opens);
    }
}

TEST_F(ZanArchiveTest, MissingAndEmptyFilesAreNotOpen) {
    auto missing = std::make_unique<ZanArchive>((dir_.Path() / "absent.kzp").string(), nullptr, false);
    auto empty = Open("");
    // 39 bytes end inside the header, so this file has some content but no complete header to
    // read.
    auto shortHeader = Open(BuildKzp(SampleEntries(1, 0)).substr(0, 39));
    // The three ways of having nothing to open must look alike to a caller: no entries, no valid
    // index, and lookups and reads that fail quietly. The pointers only borrow; the unique_ptrs
    // above keep ownership.
    for (ZanArchive* archive : {missing.get(), empty.get(), shortHeader.get()}) {
        EXPECT_FALSE(archive->IsOpen());
        EXPECT_FALSE(archive->IsValidIndex(0));
        EXPECT_EQ(archive->GetEntryCount(), 0u);
        EXPECT_EQ(archive->FindEntry(HashEntryName("build/map0legacymul/00000000.dat")), -1);
        EXPECT_EQ(archive->ReadEntryAlloc(0), nullptr);
    }
}

// A damaged archive is skipped with one line that names it and says what was wrong; a good one, or one
// that is missing or empty (the row's opening speaks of those), says nothing.
TEST_F(ZanArchiveTest, ADamagedArchiveIsNamedOnceWithWhatWasWrong) {
    const auto entries = SampleEntries(9, 0);
    KzpOptions looped;
    looped.slotsPerBlock = 3;
    // The good archive carries this count too, so its row also shows that a count above the real
    // number of entries draws no message.
    looped.entryCount = 20;  // more than the chain holds, so only the chain can end the walk
    KzpLayout layout;
    const std::string good = BuildKzp(entries, looped, &layout);
    std::string loop = good;
    // A block starts with 4 bytes of count, then the 8-byte offset of the next block. Nine entries
    // at 3 a block fill three blocks, so this sends the last one back to the first.
    PatchLittleEndian(loop, layout.blockOffsets[2] + 4, layout.blockOffsets[0], 8);
    KzpOptions version7;
    version7.version = 7;
    const struct {
        const char* name;
        std::string bytes;
        const char* said;  ///< what was wrong; null: nothing said
    } cases[] = {
        {"good", good, nullptr},
        {"empty", "", nullptr},
        {"cut inside the header", good.substr(0, 39), "it is shorter than an archive's header"},
        {"an unknown version", BuildKzp(entries, version7), "its version is 7, where 4 or 5 is read"},
        {"a block chain that loops", loop, "its entry table is damaged"},
        {"cut inside the entry table", good.substr(0, good.size() - 1), "its entry table is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be read before Open, which uses the number for the file name and then moves it on.
        const std::string name = "test" + std::to_string(files_) + ".kzp";
        // Capture has to start before Open, because the message is written while the archive is
        // being opened.
        testing::internal::CaptureStderr();
        auto archive = Open(c.bytes);
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string line = c.said == nullptr ? std::string()
                                                   : "error: \"" + (dir_.Path() / name).string() +
                                                         "\" is skipped as a damaged archive: " + c.said + ".\n";
        // Comparing the whole captured text, not searching in it, is what proves the message
        // appears once and that nothing else is printed.
        EXPECT_EQ(err, line);
        // An empty file is the case where silence does not mean success: nothing is said, yet the
        // archive is not open.
        EXPECT_EQ(archive->IsOpen(), c.said == nullptr && !c.bytes.empty());
    }
}

TEST_F(ZanArchiveTest, RawReadsAndRangesStopAtTheStoredSize) {
    const auto entries = SampleEntries(4, 1);
    auto archive = Open(BuildKzp(entries));
    const int32_t index = archive->FindEntry(HashEntryName(entries[3].name));
    const uint32_t stored = archive->GetStoredSize(index);
    ASSERT_GT(stored, 10u);

    std::vector<uint8_t> raw(stored);
    // One byte less than the stored size is refused outright; the read does not hand over a
    // shortened entry.
    EXPECT_FALSE(archive->ReadRawEntry(index, raw.data(), stored - 1));
    ASSERT_TRUE(archive->ReadRawEntry(index, raw.data(), stored));
    std::vector<uint8_t> inflated(entries[3].data.size());
    // In and out for zlib: the room available before the call, the bytes produced after it.
    uLongf length = inflated.size();
    // A raw read gives the bytes as stored. For compression 1 that is a complete zlib stream, so
    // uncompress accepts it without any trimming.
    ASSERT_EQ(uncompress(inflated.data(), &length, raw.data(), stored), Z_OK);
    EXPECT_EQ(std::string(inflated.begin(), inflated.end()), entries[3].data);

    struct Case {
        uint32_t start, length;
        bool ok;
    };
    // An empty range at the very end is allowed, while 5 + (stored - 4) ends one byte too far. The
    // last two rows overflow 32 bits: 0xFFFFFFF0 + 0x20 wraps to 16 and 1 + 0xFFFFFFFF wraps to 0,
    // so a bounds check on a 32-bit sum would let them through.
    const Case cases[] = {
        {0, stored, true},         {5, stored - 5, true},     {stored, 0, true},       {5, stored - 4, false},
        {0, stored + 1, false},    {0xFFFFFFF0u, 0x20, false}, {1, 0xFFFFFFFFu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + "+" + std::to_string(c.length));
        // The extra byte keeps data() pointing at real storage for the zero-length range. A
        // refused range gets one byte only, so the call must not write before it has checked the
        // bounds.
        std::vector<uint8_t> part(c.ok ? c.length + 1 : 1);
        ASSERT_EQ(archive->ReadRawRange(index, c.start, c.length, part.data()), c.ok);
        if (c.ok) {
            EXPECT_TRUE(std::equal(part.begin(), part.begin() + c.length, raw.begin() + c.start));
        }
    }
}

TEST_F(ZanArchiveTest, HeaderRecordsAndNames) {
    // The second entry is written without a name record and with time 0, so it can be found by its
    // hash but has neither a name nor a time to report.
    std::vector<KzpEntry> entries = {{"build/artlegacymul/00000005.tga", "pixels", 0, 0x0123456789ABCDEFull},
                                     {"build/nameless.dat", "x", 0, 0, false}};
    auto archive = Open(BuildKzp(entries));
    const int32_t art = archive->FindEntry(HashEntryName(entries[0].name));
    const int32_t nameless = archive->FindEntry(HashEntryName(entries[1].name));

    // The length pointer is required: with null the call gives no record, even though this header
    // exists.
    EXPECT_EQ(archive->ReadHeaderRecord(art, ZanArchive::kTagWholeHeader, nullptr), nullptr);
    uint16_t length = 0;
    const HeapBytes whole = archive->ReadHeaderRecord(art, ZanArchive::kTagWholeHeader, &length);
    ASSERT_TRUE(whole);
    // The header is a run of records, each with a 4-byte head: the name, then the 8-byte time.
    // With this 31-character name that makes 4 + 31 + 4 + 8 = 47 bytes.
    EXPECT_EQ(length, 4 + entries[0].name.size() + 4 + 8);
    EXPECT_EQ(whole[0], 1);  // the name record leads
    // Asking for a tag that gives no record here yields null, not an empty block.
    EXPECT_EQ(archive->ReadHeaderRecord(art, 2, &length), nullptr);
    EXPECT_EQ(archive->GetEntryFileTime(art), 0x0123456789ABCDEFull);

    // Eight bytes hold seven characters and the terminator, so a long name is cut but stays a
    // valid C string.
    char cut[8];
    archive->GetEntryName(art, cut, sizeof cut);
    EXPECT_STREQ(cut, "build/a");

    char name[32] = "untouched";
    archive->GetEntryName(nameless, name, sizeof name);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(archive->GetEntryFileTime(nameless), 0u);
    // The nameless entry has just cleared the buffer, so it is filled again to tell two results
    // apart: a valid entry without a name writes an empty string, an invalid index writes nothing.
    std::strcpy(name, "untouched");
    archive->GetEntryName(-1, name, sizeof name);
    EXPECT_STREQ(name, "untouched");
}

TEST_F(ZanArchiveTest, CompressionDecidesHowAnEntryIsRead) {
    // Compression 0 is served byte for byte, 1 inflated; any other value has no content to give.
    std::vector<KzpEntry> entries = {{"stored", "plain bytes", 0}, {"packed", std::string(3000, 'z'), 1},
                                     {"unknown", "mystery", 7}};
    auto archive = Open(BuildKzp(entries));
    // The filler shows whether a refused read touched the caller's memory.
    std::string buffer(3000, '#');
    const int32_t unknown = archive->FindEntry(HashEntryName("unknown"));
    EXPECT_FALSE(archive->ReadEntry(unknown, buffer.data(), 3000));
    EXPECT_EQ(archive->ReadEntryAlloc(unknown), nullptr);
    EXPECT_EQ(buffer, std::string(3000, '#'));
    const int32_t packed = archive->FindEntry(HashEntryName("packed"));
    EXPECT_FALSE(archive->ReadEntry(packed, buffer.data(), 2999));  // too short for the content
    EXPECT_TRUE(archive->ReadEntry(packed, buffer.data(), 3000));
    EXPECT_EQ(buffer, entries[1].data);
}

TEST_F(ZanArchiveTest, DamagedEntryDataFailsInsteadOfGivingGarbage) {
    const auto entries = SampleEntries(3, 1);
    KzpLayout layout;
    const std::string good = BuildKzp(entries, {}, &layout);

    std::string badStream = good;  // the zlib stream of entry 1 damaged in its middle
    // The entry's own header lies in front of its data. Entry 1 has only the name record, 4 + 32
    // bytes, so its stream starts 36 bytes after the data offset.
    const uint64_t data1 = layout.dataOffsets[1] + 4 + entries[1].name.size();
    // The range skips the 2-byte zlib header and the 4-byte checksum at the end, so the damage
    // lies in the compressed data itself and can only be noticed while inflating.
    for (uint64_t i = 2; i < layout.storedSizes[1] - 4; ++i) badStream[data1 + i] ^= 0x5A;
    auto archive = Open(badStream);
    EXPECT_EQ(archive->ReadEntryAlloc(archive->FindEntry(HashEntryName(entries[1].name))), nullptr);
    // The damage stays with its entry: the archive opens and the neighbour still reads.
    EXPECT_TRUE(archive->ReadEntryAlloc(archive->FindEntry(HashEntryName(entries[0].name))));

    // Entry 2 claims more bytes than the file holds: every read of it fails, the others still work.
    std::string tooLong = good;
    // Slots follow the 12-byte block head in entry order, so this is the third slot. Within a slot
    // the stored size is at offset 12 and the content size at offset 16.
    const uint64_t slot2 = layout.blockOffsets[0] + 12 + 2 * ZanArchive::kSlotSize;
    PatchLittleEndian(tooLong, slot2 + 12, 0x7FFFFFF0, 4);
    PatchLittleEndian(tooLong, slot2 + 16, 0x7FFFFFF0, 4);
    archive = Open(tooLong);
    const int32_t index = archive->FindEntry(HashEntryName(entries[2].name));
    // Sizes are not checked against the file when the table is read, so the entry is still listed
    // and fails only on reading.
    ASSERT_GE(index, 0);
    uint8_t buffer[64];
    EXPECT_EQ(archive->ReadEntryAlloc(index), nullptr);
    // These 16 bytes do lie in the file, but the range is refused all the same because the entry
    // as a whole runs past the end.
    EXPECT_FALSE(archive->ReadRawRange(index, 0, 16, buffer));
    EXPECT_TRUE(archive->ReadEntryAlloc(archive->FindEntry(HashEntryName(entries[0].name))));
}

TEST_F(ZanArchiveTest, EntryCountBoundsTheTableWalk) {
    const auto entries = SampleEntries(9, 0);
    KzpOptions options;
    options.slotsPerBlock = 3;
    KzpLayout layout;
    std::string bytes = BuildKzp(entries, options, &layout);

    // A count below the entries stops the walk: the third block is never read, so its damage is harmless.
    std::string fewer = bytes;
    // Offset 24 of the header holds the entry count. With 3 slots a block, a count of 5 ends the
    // walk inside the second block, so entry 4 is found and entry 5 is not.
    PatchLittleEndian(fewer, 24, 5, 4);
    // A slot count of 0xFFFFFFFF in the third block would show up as damage if the walk went that
    // far.
    PatchLittleEndian(fewer, layout.blockOffsets[2], 0xFFFFFFFF, 4);
    auto archive = Open(fewer);
    ASSERT_TRUE(archive->IsOpen());
    EXPECT_EQ(archive->GetEntryCount(), 5u);
    EXPECT_GE(archive->FindEntry(HashEntryName(entries[4].name)), 0);
    EXPECT_EQ(archive->FindEntry(HashEntryName(entries[5].name)), -1);

    // A count far above what the file can hold sizes nothing; the chain's end still ends the walk.
    std::string huge = bytes;
    // The largest 32-bit count must not be used to reserve memory or to demand that many entries.
    PatchLittleEndian(huge, 24, 0xFFFFFFFF, 4);
    archive = Open(huge);
    ExpectServes(*archive, entries);
}

TEST_F(ZanArchiveTest, ChainEndsAtTheFileEndAndLoopsAreRejected) {
    const auto entries = SampleEntries(9, 0);
    KzpOptions options;
    options.slotsPerBlock = 3;
    options.entryCount = 20;  // more than the chain holds, so only the chain can end the walk
    KzpLayout layout;
    const std::string bytes = BuildKzp(entries, options, &layout);

    std::string pastEnd = bytes;
    // An offset equal to the file size points just past the last byte. That counts as the end of
    // the chain, not as damage, so the two blocks before it give 3 + 3 = 6 entries.
    PatchLittleEndian(pastEnd, layout.blockOffsets[1] + 4, bytes.size(), 8);
    auto archive = Open(pastEnd);
    ASSERT_TRUE(archive->IsOpen());
    EXPECT_EQ(archive->GetEntryCount(), 6u);

    // Covers a return to the first block, to the middle one, and a last block that points at
    // itself.
    for (size_t target : {size_t{0}, size_t{1}, size_t{2}}) {
        SCOPED_TRACE("last block points back at block " + std::to_string(target));
        std::string loop = bytes;
        PatchLittleEndian(loop, layout.blockOffsets[2] + 4, layout.blockOffsets[target], 8);
        const auto started = std::chrono::steady_clock::now();
        archive = Open(loop);
        EXPECT_FALSE(archive->IsOpen());
        // The three blocks held usable entries before the loop was met, but none of them may be
        // served once the table is rejected.
        EXPECT_EQ(archive->FindEntry(HashEntryName(entries[0].name)), -1);
        // Rejection must also come quickly; a walk that circles for long before giving up fails
        // here.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    }
}

TEST_F(ZanArchiveTest, StoredBytesPastTheEndHideTheContentButNotTheDataHeader) {
    const std::vector<KzpEntry> entries = {{"build/a.dat", "0123456789", 0, 0x01D0000000000007ull},
                                           {"build/b.dat", "abc", 0, 0}};
    KzpLayout layout;
    std::string bytes = BuildKzp(entries, {}, &layout);
    // The first slot's stored size and size claim more than the rest of the file holds.
    const uint64_t slot = layout.blockOffsets[0] + ZanArchive::kBlockHeadSize;
    // The claimed size is that of the whole file. Counted from a data offset inside the file it
    // has to overrun the end, wherever the entry lies.
    PatchLittleEndian(bytes, slot + 12, bytes.size(), 4);
    PatchLittleEndian(bytes, slot + 16, bytes.size(), 4);
    auto archive = Open(bytes);
    ASSERT_TRUE(archive->IsOpen());
    const int32_t index = archive->FindEntry(HashEntryName("build/a.dat"));
    ASSERT_EQ(index, 0);

    // The buffer is as large as the claimed size, so the reads below cannot fail merely for lack
    // of room.
    std::vector<uint8_t> buffer(bytes.size());
    EXPECT_FALSE(archive->ReadEntry(index, buffer.data(), static_cast<uint32_t>(buffer.size())));
    EXPECT_FALSE(archive->ReadRawEntry(index, buffer.data(), static_cast<uint32_t>(buffer.size())));
    EXPECT_FALSE(archive->ReadEntryAlloc(index));
    // Name and time come from the records in front of the content. Those still lie inside the
    // file, so they stay readable although the content does not.
    char name[64];
    archive->GetEntryName(index, name, sizeof name);
    EXPECT_STREQ(name, "build/a.dat");
    EXPECT_EQ(archive->GetEntryFileTime(index), 0x01D0000000000007ull);
    uint16_t length = 0;
    EXPECT_TRUE(archive->ReadHeaderRecord(index, ZanArchive::kTagWholeHeader, &length));
    EXPECT_GT(length, 0);
    // The entry after it reads as before.
    const HeapBytes b = archive->ReadEntryAlloc(archive->FindEntry(HashEntryName("build/b.dat")));
    ASSERT_TRUE(b);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.get()), 3), "abc");
}

TEST_F(ZanArchiveTest, FreeSlotsAndRepeatedKeysTakeNoPosition) {
    // "a" and "A" hash to the same key, so the third entry repeats the first. The earlier one
    // wins, and the later takes no position.
    std::vector<KzpEntry> entries = {{"a", "first a", 0}, {"b", "bee", 0}, {"A", "second a", 0}, {"c", "sea", 0}};
    KzpOptions options;
    options.freeSlotsFirst = 5;
    auto archive = Open(BuildKzp(entries, options));
    ASSERT_TRUE(archive->IsOpen());
    EXPECT_EQ(archive->GetEntryCount(), 3u);
    // Positions count accepted entries, not slots: "c" is the fourth entry written and comes after
    // the free slots, yet its index is 2.
    const char* names[] = {"a", "b", "c"};
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(archive->FindEntry(HashEntryName(names[i])), i);
        EXPECT_TRUE(archive->IsValidIndex(i));
    }
    const HeapBytes a = archive->ReadEntryAlloc(0);
    ASSERT_TRUE(a);
    // The first seven bytes are enough to tell the two apart, since the repeated entry would begin
    // with "second ".
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.get()), 7), "first a");
    EXPECT_FALSE(archive->IsValidIndex(3));
    EXPECT_FALSE(archive->IsValidIndex(-1));
}

TEST_F(ZanArchiveTest, EveryTruncationOpensSafely) {
    // Cut a multi-block archive at every length: nothing crashes, and whatever opens reads only
    // correct content or fails.
    const auto entries = SampleEntries(6, 1);
    KzpOptions options;
    options.slotsPerBlock = 2;
    const std::string bytes = BuildKzp(entries, options);
    // Lengths run 0, 7, 14 and so on, so the cuts fall in the header, in entry data and in the
    // block table at varying alignments.
    for (size_t length = 0; length < bytes.size(); length += 7) {
        SCOPED_TRACE(length);
        auto archive = Open(bytes.substr(0, length));
        for (const KzpEntry& entry : entries) {
            // When the archive did not open, FindEntry gives -1 and the read must turn that into
            // null, so the entry is passed over.
            const HeapBytes content = archive->ReadEntryAlloc(archive->FindEntry(HashEntryName(entry.name)));
            if (content) {
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(content.get()), entry.data.size()), entry.data);
            }
        }
    }
    // The entry table lies at the end: cut into it, the archive does not open.
    EXPECT_FALSE(Open(bytes.substr(0, bytes.size() - 1))->IsOpen());
}

TEST(ArchiveIndex, CapacityAndProbing) {
    struct Case {
        uint32_t count, capacity;
    };
    // Capacities are powers of two with a minimum of 32. The fullest accepted rows, 27 of 32 and
    // 54 of 64, are both 27/32 full, and one entry more doubles the table. 1000 entries would
    // overfill 1024 slots by that measure, hence 2048.
    const Case cases[] = {{0, 32}, {27, 32}, {28, 64}, {54, 64}, {55, 128}, {1000, 2048}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(ArchiveIndex::CapacityFor(c.count), c.capacity);
    }
    // A count of 3 gives 32 slots, so first keys that differ by a multiple of 32 start at the same
    // slot. That is how the inserts below force collisions: 37 lands on slot 5 and moves to 6, 95
    // lands on slot 31 and wraps to 0.
    ArchiveIndex index(3);
    EXPECT_TRUE(index.Insert(5, 1, 0));
    EXPECT_TRUE(index.Insert(5 + 32, 2, 1));  // same first slot: probes on
    EXPECT_TRUE(index.Insert(31, 3, 2));      // last slot: the next probe wraps to the start
    EXPECT_TRUE(index.Insert(31 + 64, 4, 3));
    // The pair (5, 1) is already present. The insert is refused and the position stored first is
    // kept, which is what makes the earlier of two repeated entries win.
    EXPECT_FALSE(index.Insert(5, 1, 9));
    // The pair of two zero keys cannot be stored, and the lookup at the end confirms it is not
    // found, although unused slots lie on its path.
    EXPECT_FALSE(index.Insert(0, 0, 9));
    EXPECT_EQ(index.Count(), 4u);
    EXPECT_EQ(index.Find(5 + 32, 2), 1);
    EXPECT_EQ(index.Find(31 + 64, 4), 3);
    // Both keys must match in the same slot. The probe passes (5, 1) and then (37, 2), each
    // matching in one key only, and ends at the unused slot 7.
    EXPECT_EQ(index.Find(5, 2), -1);
    EXPECT_EQ(index.Find(0, 0), -1);
}

}  // namespace
