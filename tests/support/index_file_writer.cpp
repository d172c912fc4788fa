// Test fixture writer of index + data file pairs: 12-byte little-endian index entries {offset, length, extra}.
#include "support/index_file_writer.h"

#include <fstream>

namespace TestSupport {

namespace {

// Keeps index entries and record bytes in memory and turns them into two files at the end. Add
// appends the bytes first and then points the entry at the offset it got, while SetEntry changes
// an entry alone, so entries can share, lack or misstate data. Setting a record number again
// replaces its entry but leaves the earlier bytes in the data.
void PutLittleEndian32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

IndexFileWriter::Entry& IndexFileWriter::EntryFor(int32_t recordNumber) {
    const size_t slot = recordNumber < 0 ? 0 : static_cast<size_t>(recordNumber);
    // Growing fills the gap with absent entries: setting record 3 first makes four entries, with 0
    // to 2 at offset -1.
    if (entries_.size() <= slot) entries_.resize(slot + 1);
    return entries_[slot];
}

void IndexFileWriter::Add(int32_t recordNumber, const std::string& data, uint32_t extra) {
    SetEntry(recordNumber, AppendData(data), static_cast<int32_t>(data.size()), extra);
}

void IndexFileWriter::AddAbsent(int32_t recordNumber, uint32_t extra) { SetEntry(recordNumber, -1, 0, extra); }

void IndexFileWriter::SetEntry(int32_t recordNumber, int32_t offset, int32_t length, uint32_t extra) {
    EntryFor(recordNumber) = Entry{offset, length, extra};
}

int32_t IndexFileWriter::AppendData(const std::string& bytes) {
    // The size before appending is where the new bytes begin.
    const auto offset = static_cast<int32_t>(data_.size());
    data_ += bytes;
    return offset;
}

std::string IndexFileWriter::IndexBytes() const {
    std::string out;
    out.reserve(entries_.size() * 12);
    for (const Entry& entry : entries_) {
        PutLittleEndian32(out, static_cast<uint32_t>(entry.offset));
        PutLittleEndian32(out, static_cast<uint32_t>(entry.length));
        PutLittleEndian32(out, entry.extra);
    }
    return out;
}

bool IndexFileWriter::Write(const std::filesystem::path& indexPath, const std::filesystem::path& dataPath) const {
    return WriteBytesToFile(indexPath, IndexBytes()) && WriteBytesToFile(dataPath, data_);
}

bool WriteBytesToFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // If the open failed, the write does nothing and the stream still converts to false below.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace TestSupport
