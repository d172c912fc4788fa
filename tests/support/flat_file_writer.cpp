// Test fixture writer of flat files of fixed-size records, and of plain little-endian 32-bit word lists.
#include "support/flat_file_writer.h"

#include "support/index_file_writer.h"

namespace TestSupport {

// Places a record at its number times the record size, growing the file with zeros over any gap:
// with size 4, setting record 2 to "ab" in an empty file gives 12 bytes with "ab" at 8. The tail
// is zeroed explicitly so a shorter record leaves nothing of a longer one it replaces.
void FlatFileWriter::Set(size_t recordNumber, const std::string& record) {
    const size_t start = recordNumber * recordSize_;
    if (bytes_.size() < start + recordSize_) bytes_.resize(start + recordSize_, '\0');
    const size_t count = record.size() < recordSize_ ? record.size() : recordSize_;
    bytes_.replace(start, count, record, 0, count);
    if (count < recordSize_) bytes_.replace(start + count, recordSize_ - count, recordSize_ - count, '\0');
}

bool FlatFileWriter::Write(const std::filesystem::path& path) const { return WriteBytesToFile(path, bytes_); }

std::string LittleEndianWords(const std::vector<uint32_t>& words) {
    std::string out;
    out.reserve(words.size() * 4);
    for (uint32_t word : words) {
        // Low byte first: 0x01020304 is written as 04 03 02 01.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((word >> (8 * i)) & 0xFF));
    }
    return out;
}

}  // namespace TestSupport
