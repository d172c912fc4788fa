// Blobs and the bounded blob read.
#include "assets/definitions/blob.h"

#include <cstdlib>
#include <limits>

// Manages a blob's buffer and the bounded reads from it. The size is set together with the buffer
// and is 0 when there is none, which lets the reads check against the size alone.
void Blob::Allocate(uint32_t size) {
    data_.reset(size != 0 ? static_cast<uint8_t*>(std::calloc(size, 1)) : nullptr);
    size_ = data_ ? size : 0;
}

void Blob::TakeFromStream(std::unique_ptr<MemoryFile> file) {
    data_.reset();
    size_ = 0;
    if (!file) return;
    const uint32_t size = file->Size32();
    data_ = file->Detach();
    size_ = data_ ? size : 0;
}

bool Blob::NullTerminate() {
    if (size_ == std::numeric_limits<uint32_t>::max()) return false;
    HeapBytes grown(static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size_) + 1)));
    if (!grown) return false;
    // The old buffer stays in place until the copy is complete, so a failed allocation changes
    // nothing. An empty blob may have no buffer to copy from.
    if (size_ != 0) std::memcpy(grown.get(), data_.get(), size_);
    grown[size_] = 0;
    data_ = std::move(grown);
    ++size_;
    return true;
}

bool ReadFromBlob(const Blob& blob, uint32_t& cursor, uint32_t count, void* destination, ErrorText* errorText) {
    if (static_cast<uint64_t>(cursor) + count > blob.Size()) {
        ReportDefinitionError(errorText, "Size Overflown when reading the Blob buffer\n");
        return false;
    }
    if (count != 0) std::memcpy(destination, blob.Data() + cursor, count);
    cursor += count;
    return true;
}

bool BlobReader::Bytes(void* destination, uint32_t count) {
    if (ReadFromBlob(blob_, cursor_, count, destination, errorText_)) return true;
    if (count != 0) std::memset(destination, 0, count);
    ok_ = false;
    return false;
}

const std::string* ReadStringReference(BlobReader& reader, const std::vector<std::string>& dictionary) {
    uint32_t index = 0;
    // A failed read leaves the index at 0, so without this return it would pass for a reference to
    // the first string.
    if (!reader.Bytes(&index, sizeof index)) return nullptr;
    return index < dictionary.size() ? &dictionary[index] : nullptr;
}
