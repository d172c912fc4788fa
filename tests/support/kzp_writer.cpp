// Test fixture writer of ".kzp" package archives.
#include "support/kzp_writer.h"

#include <zlib.h>

#include <fstream>

#include "assets/archive/file_layer.h"
#include "assets/archive/lookup3.h"

namespace TestSupport {

namespace {

// Builds an archive in memory front to back and optionally saves it to disk. BuildKzp reserves a
// blank header, has AppendEntry add each entry's bytes and return a Slot, lays the slots out in a
// chain of blocks, and fills the header in last, once the first block's offset is known. Put does
// the byte-level writing for these steps, and its offsets count from the start of the string it is
// given. The swapped option must reach each call that writes a field which follows the archive's
// byte order.
constexpr uint32_t kSignature = 0xFD23EC43u;
constexpr uint64_t kHeaderSize = 40;
constexpr uint64_t kSlotSize = 34;

/// Appends or overwrites `size` bytes of a value, little-endian or, for a swapped archive, big-endian.
void Put(std::string& bytes, uint64_t offset, uint64_t value, int size, bool bigEndian) {
    // Passing the current size as the offset appends; an offset inside the string overwrites, and
    // one past the end fills the gap with zeros.
    if (bytes.size() < offset + size) bytes.resize(offset + size, '\0');
    for (int i = 0; i < size; ++i) {
        // The 2-byte value 1 becomes 01 00 little-endian, while big-endian takes shift 8 first and
        // gives 00 01.
        const int shift = 8 * (bigEndian ? size - 1 - i : i);
        bytes[offset + i] = static_cast<char>((value >> shift) & 0xFF);
    }
}

std::string Deflate(const std::string& data) {
    // compressBound gives the worst-case size, so the buffer is large enough; compress2 then
    // replaces length with the real size, and the resize below cuts off the unused tail.
    uLongf length = compressBound(data.size());
    std::string out(length, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(data.data()),
              data.size(), Z_BEST_COMPRESSION);
    out.resize(length);
    return out;
}

// What a block stores about one entry. PutSlot writes it field by field, so padding in this struct
// never reaches the archive.
struct Slot {
    uint64_t offset = 0;
    uint32_t headerLength = 0;
    uint32_t storedSize = 0;
    uint32_t size = 0;
    uint32_t key1 = 0;
    uint32_t key2 = 0;
    uint32_t contentHash = 0;
    uint16_t compression = 0;
};

/// Writes one entry (data header, then stored bytes) at the end of the archive and returns its slot.
Slot AppendEntry(std::string& bytes, const KzpEntry& entry, bool swapped) {
    Slot slot;
    // Taken before anything is appended, so the offset points at the data header; the stored bytes
    // start headerLength further on.
    slot.offset = bytes.size();
    std::string header;
    if (entry.withName) {
        Put(header, header.size(), 1, 2, swapped);
        Put(header, header.size(), entry.name.size(), 2, swapped);
        header += entry.name;
    }
    if (entry.fileTime != 0) {
        Put(header, header.size(), 3, 2, swapped);
        Put(header, header.size(), 8, 2, swapped);
        Put(header, header.size(), entry.fileTime, 8, false);  // record bytes keep their own order
    }
    // Only value 1 compresses. Another value keeps the bytes raw, yet still goes into the slot
    // unchanged.
    const std::string stored = entry.compression == 1 ? Deflate(entry.data) : entry.data;
    bytes += header;
    bytes += stored;
    slot.headerLength = static_cast<uint32_t>(header.size());
    slot.storedSize = static_cast<uint32_t>(stored.size());
    slot.size = static_cast<uint32_t>(entry.data.size());
    // Only the hashed copy is lowered, and only A to Z; the name record above keeps the caller's
    // case.
    std::string lowered = entry.name;
    for (char& ch : lowered) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    // hashlittle2 reads both variables as seeds before overwriting them with the two hashes, so
    // they must start at zero for repeatable keys.
    uint32_t c = 0;
    uint32_t b = 0;
    hashlittle2(lowered.data(), lowered.size(), &c, &b);
    slot.key1 = c;
    slot.key2 = b;
    // Hashes the content before compression, so stored and zlib entries with equal data get equal
    // hashes.
    slot.contentHash = hashlittle(entry.data.data(), entry.data.size(), kContentHashInitval);
    slot.compression = entry.compression;
    return slot;
}

// The field widths add up to 8 + 6 * 4 + 2 = 34 bytes, which must stay equal to kSlotSize.
void PutSlot(std::string& bytes, uint64_t at, const Slot& slot, bool swapped) {
    Put(bytes, at + 0, slot.offset, 8, swapped);
    Put(bytes, at + 8, slot.headerLength, 4, swapped);
    Put(bytes, at + 12, slot.storedSize, 4, swapped);
    Put(bytes, at + 16, slot.size, 4, swapped);
    Put(bytes, at + 20, slot.key1, 4, swapped);
    Put(bytes, at + 24, slot.key2, 4, swapped);
    Put(bytes, at + 28, slot.contentHash, 4, swapped);
    Put(bytes, at + 32, slot.compression, 2, swapped);
}

}  // namespace

std::string BuildKzp(const std::vector<KzpEntry>& entries, const KzpOptions& options, KzpLayout* layout) {
    const bool swapped = options.swapped;
    std::string bytes(kHeaderSize, '\0');
    std::vector<Slot> slots;
    for (const KzpEntry& entry : entries) slots.push_back(AppendEntry(bytes, entry, swapped));

    // Blocks follow the entries; each holds `slotsPerBlock` slots, the leading `freeSlotsFirst` free.
    const uint64_t perBlock = options.slotsPerBlock;
    // The fallback of 1 keeps the division below defined when the free slots take up the whole
    // block.
    const uint64_t usedPerBlock = perBlock > options.freeSlotsFirst ? perBlock - options.freeSlotsFirst : 1;
    // Rounds up: 250 entries with 100 slots per block, 20 of them free, give (250 + 79) / 80 = 4
    // blocks. An empty archive still gets one block.
    const uint64_t blockCount = slots.empty() ? 1 : (slots.size() + usedPerBlock - 1) / usedPerBlock;
    // The 12 bytes are the block head: a 4-byte slot count and the 8-byte offset of the next
    // block.
    const uint64_t blockSize = 12 + kSlotSize * perBlock;
    const uint64_t firstBlock = bytes.size();
    size_t next = 0;
    for (uint64_t block = 0; block < blockCount; ++block) {
        const uint64_t at = firstBlock + block * blockSize;
        // The zero fill is what makes unwritten slots free, since their offset stays 0.
        bytes.resize(at + blockSize, '\0');
        Put(bytes, at, perBlock, 4, swapped);
        Put(bytes, at + 4, block + 1 < blockCount ? at + blockSize : 0, 8, swapped);
        for (uint64_t i = options.freeSlotsFirst; i < perBlock && next < slots.size(); ++i) {
            PutSlot(bytes, at + 12 + i * kSlotSize, slots[next++], swapped);
        }
        // Offsets are appended without clearing, so a layout passed in twice holds both archives'
        // values.
        if (layout != nullptr) layout->blockOffsets.push_back(at);
    }

    Put(bytes, 0, options.magic, 4, false);  // the magic is never swapped
    Put(bytes, 4, options.version, 4, swapped);
    Put(bytes, 8, kSignature, 4, swapped);
    Put(bytes, 12, firstBlock, 8, swapped);
    const uint64_t count = options.entryCount >= 0 ? static_cast<uint64_t>(options.entryCount) : entries.size();
    Put(bytes, 24, count, 4, swapped);
    if (layout != nullptr) {
        for (const Slot& slot : slots) {
            layout->dataOffsets.push_back(slot.offset);
            layout->storedSizes.push_back(slot.storedSize);
        }
    }
    return bytes;
}

bool WriteKzp(const std::filesystem::path& path, const std::vector<KzpEntry>& entries, const KzpOptions& options,
              KzpLayout* layout) {
    const std::string bytes = BuildKzp(entries, options, layout);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Stays little-endian for a swapped archive too, and an offset past the end grows the string.
void PatchLittleEndian(std::string& bytes, uint64_t offset, uint64_t value, int size) {
    Put(bytes, offset, value, size, false);
}

}  // namespace TestSupport
