// Helpers that the binary definition readers share: fields read over their defaults, counts from files
// bounded by the bytes left, and bounded skips.
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "assets/definitions/blob.h"

namespace DefinitionReading {

/// The bytes of the blob after the reader's cursor.
inline uint32_t BytesLeft(BlobReader& reader) {
    const uint32_t size = reader.GetBlob().Size();
    return reader.Cursor() < size ? size - reader.Cursor() : 0;
}

/// How many records of at least `smallestRecord` bytes the rest of the blob can hold at most: a count
/// read from a file sizes an allocation only up to this, so that no count can ask for more memory than
/// the file could fill.
inline uint32_t CapCount(BlobReader& reader, uint64_t count, uint32_t smallestRecord) {
    return static_cast<uint32_t>(std::min<uint64_t>(count, BytesLeft(reader) / std::max<uint32_t>(smallestRecord, 1)));
}

/// Reads a field over its current value: a read that does not fit leaves the field as it was (its
/// default), and marks the reader failed.
template <typename T>
bool ReadInto(BlobReader& reader, T& field) {
    static_assert(std::is_trivially_copyable_v<T>);
    T value{};
    if (!reader.Bytes(&value, sizeof value)) return false;
    field = value;
    return true;
}

/// A one-byte boolean over its current value.
inline bool ReadBoolInto(BlobReader& reader, bool& field) {
    uint8_t byte = 0;
    if (!ReadInto(reader, byte)) return false;
    field = byte != 0;
    return true;
}

/// Passes over `count` bytes; a skip that does not fit fails like a read (reported, the cursor kept).
inline bool Skip(BlobReader& reader, uint64_t count) {
    if (count > BytesLeft(reader)) {
        ReportDefinitionError(reader.GetErrorText(), "Size Overflown when reading the Blob buffer\n");
        reader.Fail();
        return false;
    }
    reader.Cursor() += static_cast<uint32_t>(count);
    return true;
}

}  // namespace DefinitionReading
