// Tests of memory files: seeking, reading and handing the buffer on.
#include "assets/archive/memory_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks a MemoryFile over a small buffer in memory: how Seek clamps the cursor, how Read stops at
// the end, and how Detach gives the buffer away. MakeFile copies a string into a malloc buffer and
// moves it into the file, which owns it from then on.
MemoryFile MakeFile(const std::string& content) {
    HeapBytes buffer(static_cast<uint8_t*>(std::malloc(content.size())));
    std::memcpy(buffer.get(), content.data(), content.size());
    return MemoryFile(std::move(buffer), static_cast<uint32_t>(content.size()));
}

TEST(MemoryFile, SeekKeepsTheCursorInsideTheContent) {
    struct Case {
        int64_t start;
        int64_t offset;
        int base;
        uint64_t want;
    };
    // Offsets are added to the base and the result is held within 0 to 10: 3 - 9 gives 0, and 0 +
    // 20 gives 10. The INT64_MAX case would overflow if it were added to 5 before clamping.
    const Case cases[] = {
        {0, 4, MemoryFile::kFromStart, 4},   {3, 4, MemoryFile::kFromCurrent, 7},
        {3, -2, MemoryFile::kFromCurrent, 1}, {3, -9, MemoryFile::kFromCurrent, 0},
        {0, 0, MemoryFile::kFromEnd, 10},    {0, -4, MemoryFile::kFromEnd, 6},
        {2, -4, MemoryFile::kFromEnd, 6},    {0, 10, MemoryFile::kFromEnd, 10},
        {0, -40, MemoryFile::kFromEnd, 0},   {0, 20, MemoryFile::kFromStart, 10},
        {5, INT64_MAX, MemoryFile::kFromCurrent, 10}, {5, INT64_MIN, MemoryFile::kFromStart, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.offset) + " base " + std::to_string(c.base));
        MemoryFile file = MakeFile("0123456789");
        file.Seek(c.start, MemoryFile::kFromStart);
        // Seek reports success even when it had to clamp.
        EXPECT_TRUE(file.Seek(c.offset, c.base));
        EXPECT_EQ(file.Tell(), c.want);
    }
}

TEST(MemoryFile, ReadCopiesWhatIsLeftAndNothingAtTheEnd) {
    MemoryFile file = MakeFile("0123456789");
    char out[16] = {};
    file.Seek(-3, MemoryFile::kFromEnd);
    // Asks for 2 * 4 = 8 bytes with 3 left; the result counts bytes, not items. The zeroed array
    // supplies the terminator for the string comparison.
    EXPECT_EQ(file.Read(out, 2, 4), 3u);
    EXPECT_STREQ(out, "789");
    EXPECT_TRUE(file.IsAtEnd());
    file.Seek(10, MemoryFile::kFromCurrent);
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(file.Read(out, 1, 4), 0u);
    EXPECT_EQ(out[0], '#');
    file.Seek(8, MemoryFile::kFromStart);
    EXPECT_EQ(file.Read(out, SIZE_MAX, 2), 2u);  // a request that would wrap round is cut to what is left
}

TEST(MemoryFile, DetachHandsTheBufferOverAndLeavesItEmpty) {
    MemoryFile file = MakeFile("abc");
    const uint8_t* before = file.GetBuffer();
    HeapBytes taken = file.Detach();
    // The same address shows that the buffer was handed over, not copied.
    EXPECT_EQ(taken.get(), before);
    EXPECT_EQ(file.GetBuffer(), nullptr);
    EXPECT_EQ(file.Size(), 0u);
    EXPECT_TRUE(file.IsAtEnd());
    file.Close();  // closing the emptied file frees nothing twice
    EXPECT_EQ(taken[2], 'c');
}

}  // namespace
