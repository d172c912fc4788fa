// Test fixture writer of flat files of fixed-size records, and of plain little-endian 32-bit word lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace TestSupport {

/// Builds a file of fixed-size records with no header: record n starts at n * record size. Records that
/// nothing set are zero bytes.
class FlatFileWriter {
public:
    explicit FlatFileWriter(size_t recordSize) : recordSize_(recordSize) {}

    /// Sets record n; shorter bytes are padded with zeros, longer ones cut to the record size.
    void Set(size_t recordNumber, const std::string& record);
    /// Appends a record after the last one.
    void Append(const std::string& record) { Set(RecordCount(), record); }
    /// Appends loose bytes at the end (a trailing partial record).
    void AppendBytes(const std::string& bytes) { bytes_ += bytes; }

    size_t RecordCount() const { return recordSize_ == 0 ? 0 : bytes_.size() / recordSize_; }
    const std::string& Bytes() const { return bytes_; }
    bool Write(const std::filesystem::path& path) const;

private:
    size_t recordSize_;
    std::string bytes_;
};

/// Little-endian 32-bit words one after another (the block lists of the difference files).
std::string LittleEndianWords(const std::vector<uint32_t>& words);

}  // namespace TestSupport
