// Test fixture writer of index + data file pairs: 12-byte little-endian index entries {offset, length, extra}.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace TestSupport {

/// Builds an index file and its data file. Records are appended to the data file in the order they are
/// added; record numbers that nothing set are absent (offset -1, length 0, extra 0).
class IndexFileWriter {
public:
    /// Record n holds the bytes; its entry points at them.
    void Add(int32_t recordNumber, const std::string& data, uint32_t extra = 0);
    /// Record n is absent: offset -1, length 0, with the extra value.
    void AddAbsent(int32_t recordNumber, uint32_t extra = 0);
    /// Writes an entry as given (for damaged fixtures); the data file is not touched.
    void SetEntry(int32_t recordNumber, int32_t offset, int32_t length, uint32_t extra);
    /// Appends bytes to the data file that no entry points at (padding, or a record shared by entries).
    /// Returns their offset.
    int32_t AppendData(const std::string& bytes);

    int32_t RecordCount() const { return static_cast<int32_t>(entries_.size()); }
    std::string IndexBytes() const;
    const std::string& DataBytes() const { return data_; }

    /// Writes both files; false when either cannot be written.
    bool Write(const std::filesystem::path& indexPath, const std::filesystem::path& dataPath) const;

private:
    struct Entry {
        int32_t offset = -1;
        int32_t length = 0;
        uint32_t extra = 0;
    };
    Entry& EntryFor(int32_t recordNumber);

    std::vector<Entry> entries_;
    std::string data_;
};

/// Writes bytes to a file (replacing it); false when it cannot be written.
bool WriteBytesToFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace TestSupport
