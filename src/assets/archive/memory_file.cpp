// Memory files: whole-file buffers read from disk or from a package entry.
#include "assets/archive/memory_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "assets/archive/zan_archive.h"
#include "base/files/path_resolver.h"

MemoryFile::MemoryFile(HeapBytes buffer, uint32_t size) { Reset(std::move(buffer), size); }

MemoryFile::~MemoryFile() = default;

void MemoryFile::Reset(HeapBytes buffer, uint32_t size) {
    buffer_ = std::move(buffer);
    // A null buffer forces the size to 0 whatever the caller passed, so the bounds used by `Seek`
    // and `Read` hold for an empty file too.
    size_ = buffer_ ? size : 0;
    cursor_ = 0;
}

void MemoryFile::Close() { Reset(nullptr, 0); }

bool MemoryFile::IsAtEnd() const { return !buffer_ || cursor_ >= size_; }

bool MemoryFile::Seek(int64_t offset, int base) {
    const int64_t size = size_;
    // Limiting the offset before the addition keeps the sum from overflowing. With size 100 and
    // cursor 40, an offset of 500 from the cursor becomes 100, the target 140, and the second
    // clamp stops at 100.
    offset = std::clamp<int64_t>(offset, -size, size);
    int64_t target = offset;
    if (base == kFromCurrent) target = static_cast<int64_t>(cursor_) + offset;
    else if (base == kFromEnd) target = size + offset;
    cursor_ = static_cast<uint64_t>(std::clamp<int64_t>(target, 0, size));
    return true;
}

size_t MemoryFile::Read(void* buffer, size_t size, size_t count) {
    if (IsAtEnd() || size == 0 || count == 0) return 0;
    // `IsAtEnd` has ruled out a cursor at or past the size, so this cannot wrap. With 10 bytes
    // left, 3 items of 4 bytes exceed 10 / 4 = 2, and all 10 bytes are copied, the last item in
    // part.
    const size_t left = size_ - cursor_;
    // size * count is compared by division so that a huge request cannot wrap round.
    const size_t wanted = count > left / size ? left : size * count;
    std::memcpy(buffer, buffer_.get() + cursor_, wanted);
    cursor_ += wanted;
    return wanted;
}

HeapBytes MemoryFile::Detach() {
    // The size goes with the buffer, so a caller that needs it must read it before this call.
    HeapBytes taken = std::move(buffer_);
    size_ = 0;
    cursor_ = 0;
    return taken;
}

PackedMemoryFile::PackedMemoryFile(ZanArchive& archive, int32_t entryIndex) {
    HeapBytes content = archive.ReadEntryAlloc(entryIndex);
    // On null the members keep their initial empty state, which is how a failed read shows.
    if (content) Reset(std::move(content), archive.GetEntrySize(entryIndex));
}

DiskMemoryFile::DiskMemoryFile(const std::string& diskPath) {
    std::error_code error;
    const std::string nativePath = PathResolver::Resolve(diskPath);
    if (!std::filesystem::is_regular_file(nativePath, error)) return;
    const uintmax_t fileSize = std::filesystem::file_size(nativePath, error);
    // On failure `file_size` answers the largest value of its type, so the error is tested before
    // the size is used.
    if (error) return;
    const auto size = static_cast<uint32_t>(fileSize);  // the low 32 bits, as the layer sizes files
    std::FILE* file = std::fopen(nativePath.c_str(), "rb");
    if (file == nullptr) return;
    HeapBytes buffer(static_cast<uint8_t*>(std::malloc(size == 0 ? 1 : size)));
    // The outcome is kept in a flag so that the file is closed on success and failure alike; a
    // failed allocation skips the read.
    const bool complete = buffer && std::fread(buffer.get(), 1, size, file) == size;
    std::fclose(file);
    // A short read leaves the file empty rather than half filled.
    if (complete && size > 0) Reset(std::move(buffer), size);
}
