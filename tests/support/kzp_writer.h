// Test fixture writer of ".kzp" package archives: native or byte-swapped, stored or zlib entries, any block size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace TestSupport {

/// One entry to write.
struct KzpEntry {
    std::string name;                ///< inner path; hashed as written (pass it lower case with "/")
    std::string data;                ///< the content before compression
    uint16_t compression = 0;        ///< 0 stored, 1 zlib; any other value stores the bytes as they are
    uint64_t fileTime = 0;           ///< record 3 of the data header; no record 3 when 0
    bool withName = true;            ///< record 1 (the inner path) in the data header
};

struct KzpOptions {
    uint32_t magic = 0x5A4B5046;     ///< the format magic at offset 0 (the reader ignores it)
    uint32_t version = 5;
    bool swapped = false;            ///< every field byte-swapped, the signature included (not the magic)
    uint32_t slotsPerBlock = 100;    ///< slot count written in each block head (above 100 is allowed)
    uint32_t freeSlotsFirst = 0;     ///< free slots (offset 0) written before the used ones of each block
    int64_t entryCount = -1;         ///< header entry count; -1 writes the number of entries
};

/// Where the writer put things, for tests that damage an archive on purpose.
struct KzpLayout {
    std::vector<uint64_t> blockOffsets;   ///< file offset of every block, in chain order
    std::vector<uint64_t> dataOffsets;    ///< file offset of every entry's data header, in entry order
    std::vector<uint32_t> storedSizes;    ///< bytes stored for every entry
};

/// Entries go first (data header + stored bytes each, right after the 40-byte header), then the chain of
/// blocks: every block holds `slotsPerBlock` slots, the unused ones free; the last block's next offset is 0.
std::string BuildKzp(const std::vector<KzpEntry>& entries, const KzpOptions& options = {},
                     KzpLayout* layout = nullptr);
/// Writes `BuildKzp` to a file; false when the file cannot be written.
bool WriteKzp(const std::filesystem::path& path, const std::vector<KzpEntry>& entries,
              const KzpOptions& options = {}, KzpLayout* layout = nullptr);

/// Overwrites `size` little-endian bytes of a built archive at `offset` (a test's deliberate damage).
void PatchLittleEndian(std::string& bytes, uint64_t offset, uint64_t value, int size);

}  // namespace TestSupport
