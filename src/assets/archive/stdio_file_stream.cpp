// A write stream over a C runtime file stream.
#include "assets/archive/stdio_file_stream.h"

#include <cstdarg>

// Null is accepted: the stream then counts as not open, and the other methods test for it.
StdioFileStream::StdioFileStream(std::FILE* file) : file_(file) {}

StdioFileStream::~StdioFileStream() { StdioFileStream::Close(); }

int StdioFileStream::Close() {
    if (file_ == nullptr) return 0;
    const int result = std::fclose(file_);
    file_ = nullptr;
    return result;
}

bool StdioFileStream::IsOpen() const { return file_ != nullptr; }

bool StdioFileStream::Seek(int64_t offset, int base) {
    if (file_ == nullptr) return false;
    // The base numbers match those of `FileStream`; any other value counts from the position.
    const int origin = base == 1 ? SEEK_END : base == 2 ? SEEK_SET : SEEK_CUR;
    return std::fseek(file_, static_cast<long>(offset), origin) == 0;
}

int64_t StdioFileStream::Tell32() const { return Tell(); }

// A failed `ftell` also gives -1, where `FileStream::Tell` answers 0.
int64_t StdioFileStream::Tell() const { return file_ != nullptr ? std::ftell(file_) : -1; }

size_t StdioFileStream::Write(const void* buffer, size_t size, size_t count) {
    // Only whole items count, and the bytes may still sit in the C runtime's buffer, so a disk
    // error can first appear in `Flush` or `Close`.
    return file_ != nullptr ? std::fwrite(buffer, size, count, file_) : 0;
}

bool StdioFileStream::Flush() { return file_ != nullptr && std::fflush(file_) == 0; }

void StdioFileStream::Printf(const char* format, ...) {
    if (file_ == nullptr) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(file_, format, args);
    va_end(args);
}
