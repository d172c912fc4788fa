// Tests of blobs and the bounded blob read every definition reader goes through.
#include "assets/definitions/blob.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/definition_reports.h"

namespace {

using TestSupport::DefinitionReports;

// Compared as a whole, line end included; one copy is expected for each failed read.
constexpr const char* kOverflow = "Size Overflown when reading the Blob buffer\n";

// Copies the bytes by size, not up to a terminator, so embedded zeros survive. An empty string
// skips the copy, because memcpy needs valid pointers even for zero bytes.
SharedPtr<Blob> BlobOf(const std::string& bytes) {
    auto blob = std::make_shared<Blob>();
    blob->Allocate(static_cast<uint32_t>(bytes.size()));
    if (!bytes.empty()) std::memcpy(blob->Data(), bytes.data(), bytes.size());
    return blob;
}

TEST(BlobRead, FieldWidthsAgainstTheBlobSize) {
    struct Case {
        const char* name;
        uint32_t size;
        uint32_t start;
        // Fields are read in this order through one cursor; `succeeded` holds the expected result
        // at the same index, so both lists need the same length.
        std::vector<uint32_t> widths;
        std::vector<bool> succeeded;
        uint32_t end;
    };
    // In the 14-byte case the cursor goes 0, 1, 3, 7, and the last field would need 7 + 8 = 15
    // bytes, so it stays at 7. In the wrapping case 8 + 0xFFFFFFFC is 4 in 32 bits, which looks
    // like a position inside the 16 bytes; the read must still fail, and the next one moves the
    // cursor from 8 to 12. Past the end even a width of 0 fails, while exactly at the end it
    // succeeds.
    const Case cases[] = {
        {"6 bytes: u32 then u16 fill it exactly", 6, 0, {4, 2}, {true, true}, 6},
        {"5 bytes: the u16 fails, a following u8 fits", 5, 0, {4, 2, 1}, {true, false, true}, 5},
        {"one byte short: only the last field fails", 14, 0, {1, 2, 4, 8}, {true, true, true, false}, 7},
        {"a block of 24 and a u64 in 32 bytes", 32, 0, {24, 8}, {true, true}, 32},
        {"0 bytes at the end succeed", 4, 0, {4, 0}, {true, true}, 4},
        {"0 bytes of an empty blob succeed", 0, 0, {0, 1}, {true, false}, 0},
        {"cursor 8 and a count that wraps 32 bits", 16, 8, {0xFFFFFFFC, 4}, {false, true}, 12},
        {"a cursor past the end", 16, 20, {0, 1}, {false, false}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DefinitionReports reports;
        // A non-zero fill tells copied bytes from the zeros the destination starts with.
        const SharedPtr<Blob> blob = BlobOf(std::string(c.size, '\x5A'));
        uint32_t cursor = c.start;
        ErrorText errorText;
        errorText.Begin();
        // Every field is written to the start of this buffer, so it must hold the widest read that
        // succeeds, which is 24 bytes.
        std::vector<uint8_t> destination(64, 0);
        size_t failures = 0;
        for (size_t i = 0; i < c.widths.size(); ++i) {
            const uint32_t width = c.widths[i];
            const uint32_t before = cursor;
            const bool read = ReadFromBlob(*blob, cursor, width, destination.data(), &errorText);
            EXPECT_EQ(read, c.succeeded[i]) << "field " << i;
            if (!read) {
                ++failures;
                EXPECT_EQ(cursor, before) << "a failed read leaves the cursor";
            }
        }
        EXPECT_EQ(cursor, c.end);
        // An empty text is the sign of failure here: after Begin it counts as not empty, and a
        // failed read leaves it empty.
        EXPECT_EQ(errorText.IsEmpty(), failures != 0);
        EXPECT_EQ(reports.Get(), std::vector<std::string>(failures, kOverflow));
        // Nothing was copied past what fitted: the destination holds only blob bytes or zeros.
        for (uint8_t byte : destination) EXPECT_TRUE(byte == 0 || byte == 0x5A);
    }
}

TEST(BlobRead, ReaderGivesZerosForFailedFieldsAndGoesOn) {
    const SharedPtr<Blob> blob = BlobOf(std::string("\x01\x02\x03\x04\x05\x06\x07", 7));
    uint32_t cursor = 0;
    ErrorText errorText;
    errorText.Begin();
    // The reader moves the caller's cursor, which is why `cursor` can be checked at the end. The
    // first U32 takes bytes 0-3, the second fails and leaves the cursor at 4, U16 takes 05 06 with
    // the low byte first, and Bool takes the 07.
    BlobReader reader(*blob, cursor, &errorText);
    EXPECT_EQ(reader.U32(), 0x04030201u);
    EXPECT_EQ(reader.U32(), 0u);  // 3 bytes left
    EXPECT_FALSE(reader.Ok());
    EXPECT_EQ(reader.U16(), 0x0605u);
    EXPECT_TRUE(reader.Bool());
    EXPECT_EQ(cursor, 7u);
    EXPECT_TRUE(errorText.IsEmpty());
}

TEST(BlobRead, StringReferenceOutsideTheDictionaryIsNoString) {
    const std::vector<std::string> dictionary = {"grass", "water"};
    // The length is given because the text holds zero bytes. It is three little-endian indexes, 1,
    // 2 and 0xFFFFFFFF, followed by two bytes that are too few for a fourth.
    const SharedPtr<Blob> blob = BlobOf(std::string("\x01\0\0\0\x02\0\0\0\xFF\xFF\xFF\xFF\x00\x00", 14));
    uint32_t cursor = 0;
    ErrorText errorText;
    errorText.Begin();
    BlobReader reader(*blob, cursor, &errorText);
    const std::string* first = ReadStringReference(reader, dictionary);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, "water");
    EXPECT_EQ(ReadStringReference(reader, dictionary), nullptr);  // index 2 of 2
    EXPECT_EQ(ReadStringReference(reader, dictionary), nullptr);  // 0xFFFFFFFF
    // Null is returned for a bad index and for a failed read alike; only the error text tells the
    // two apart.
    EXPECT_FALSE(errorText.IsEmpty()) << "an index out of range is not a read failure";
    EXPECT_EQ(ReadStringReference(reader, dictionary), nullptr);  // 2 bytes left
    EXPECT_TRUE(errorText.IsEmpty());
}

TEST(Blob, NullTerminateAndTakeFromStream) {
    Blob empty;
    // The terminator counts towards the size, so an empty blob grows to 1 byte and "abc" below to
    // 4.
    EXPECT_TRUE(empty.NullTerminate());
    ASSERT_EQ(empty.Size(), 1u);
    EXPECT_EQ(empty.Data()[0], 0);

    const SharedPtr<Blob> text = BlobOf("abc");
    EXPECT_TRUE(text->NullTerminate());
    EXPECT_EQ(text->Size(), 4u);
    EXPECT_STREQ(reinterpret_cast<const char*>(text->Data()), "abc");

    HeapBytes bytes(static_cast<uint8_t*>(std::malloc(5)));
    std::memcpy(bytes.get(), "hello", 5);
    auto file = std::make_unique<MemoryFile>(std::move(bytes), 5);
    Blob taken;
    // Gives the blob old contents, so the size of 5 below shows that taking a stream replaces them
    // and does not append.
    taken.Allocate(3);
    taken.TakeFromStream(std::move(file));
    ASSERT_EQ(taken.Size(), 5u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(taken.Data()), 5), "hello");
    // A null stream is accepted and empties the blob, dropping the five bytes it held.
    taken.TakeFromStream(nullptr);
    EXPECT_EQ(taken.Size(), 0u);
    EXPECT_EQ(taken.Data(), nullptr);
}

}  // namespace
