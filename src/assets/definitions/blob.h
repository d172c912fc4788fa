// Blobs: one archive entry in memory, and the single bounded read through which every definition
// reader takes its fields.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "assets/archive/memory_file.h"
#include "assets/definitions/definition_error.h"
#include "assets/definitions/shared_ptr.h"

/// The bytes of one archive entry. A blob is held through a shared pointer; readers take it by
/// reference with a cursor of their own. Destroying it frees its buffer.
class Blob {
public:
    Blob() = default;
    Blob(const Blob&) = delete;
    Blob& operator=(const Blob&) = delete;

    /// Replaces the buffer with a new zero-filled one of `size` bytes. A buffer that cannot be had
    /// leaves the blob empty.
    void Allocate(uint32_t size);
    /// Frees the old buffer and takes the memory file's whole buffer and size; the memory file is
    /// destroyed. A null file leaves the blob empty.
    void TakeFromStream(std::unique_ptr<MemoryFile> file);
    /// Appends one zero byte (an empty blob becomes one zero byte), so that the bytes can be parsed as
    /// text. False, and nothing changed, when the size cannot grow.
    bool NullTerminate();

    const uint8_t* Data() const { return data_.get(); }
    uint8_t* Data() { return data_.get(); }
    uint32_t Size() const { return size_; }

private:
    HeapBytes data_;
    uint32_t size_ = 0;
};

/// Copies `count` bytes at the cursor to the destination and advances the cursor; a read that ends
/// exactly at the end of the blob succeeds, also one of 0 bytes. A read that does not fit copies
/// nothing, leaves the cursor where it was, reports "Size Overflown when reading the Blob buffer\n" and
/// answers false. The end is computed in 64 bits, so no cursor and count can wrap round the size.
bool ReadFromBlob(const Blob& blob, uint32_t& cursor, uint32_t count, void* destination, ErrorText* errorText);

/// Reads the little-endian fields of one definition straight through, each with one `ReadFromBlob`
/// of its width. A field whose read fails reads as zero, and the reader goes on with the next one (the
/// caller's error text shows the failure); `Ok` tells whether every read of this reader fitted, which
/// is what a count loop tests to stop at its first failed read.
class BlobReader {
public:
    BlobReader(const Blob& blob, uint32_t& cursor, ErrorText* errorText)
        : blob_(blob), cursor_(cursor), errorText_(errorText) {}

    template <typename T>
    T Read() {
        static_assert(std::is_trivially_copyable_v<T>);
        static_assert(std::endian::native == std::endian::little, "fields are stored little-endian");
        T value{};
        Bytes(&value, sizeof(T));
        return value;
    }
    uint8_t U8() { return Read<uint8_t>(); }
    int8_t S8() { return Read<int8_t>(); }
    uint16_t U16() { return Read<uint16_t>(); }
    int16_t S16() { return Read<int16_t>(); }
    uint32_t U32() { return Read<uint32_t>(); }
    int32_t S32() { return Read<int32_t>(); }
    uint64_t U64() { return Read<uint64_t>(); }
    float F32() { return Read<float>(); }
    double F64() { return Read<double>(); }
    /// A one-byte boolean: whether the byte is not 0.
    bool Bool() { return U8() != 0; }
    /// `count` bytes in one read; on failure the destination gets zeros.
    bool Bytes(void* destination, uint32_t count);

    bool Ok() const { return ok_; }
    /// Marks this reader failed (for a nested read that failed).
    void Fail() { ok_ = false; }
    uint32_t& Cursor() { return cursor_; }
    const Blob& GetBlob() const { return blob_; }
    ErrorText* GetErrorText() const { return errorText_; }

private:
    const Blob& blob_;
    uint32_t& cursor_;
    ErrorText* errorText_;
    bool ok_ = true;
};

/// A string reference: a u32 index into the string dictionary. An index that the read could not take,
/// or that lies outside the dictionary, is no string (null).
const std::string* ReadStringReference(BlobReader& reader, const std::vector<std::string>& dictionary);
