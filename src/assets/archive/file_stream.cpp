// Seekable file streams over C runtime file handles.
#include "assets/archive/file_stream.h"

#include <cstdarg>
#include <filesystem>
#include <system_error>

#include "base/files/path_resolver.h"

namespace {

/// The size of an open stream, measured once; the position is put back at the start.
uint64_t MeasureSize(std::FILE* handle) {
    // A handle that cannot seek measures 0, and `ZanArchive` takes a size of 0 as "not open".
    if (std::fseek(handle, 0, SEEK_END) != 0) return 0;
    const long end = std::ftell(handle);
    std::fseek(handle, 0, SEEK_SET);
    // `ftell` answers -1 on failure, which the cast would turn into a huge size, so only positive
    // values pass.
    return end > 0 ? static_cast<uint64_t>(end) : 0;
}

/// Opens a client path for the stream; folders and other non-files do not open.
std::FILE* OpenRegularFile(const std::string& path, const char* mode) {
    std::error_code error;
    // This test comes before the open because on POSIX systems `fopen` can succeed on a folder in
    // read mode. With the error code argument, a missing path answers false instead of throwing.
    if (!std::filesystem::is_regular_file(PathResolver::Resolve(path), error)) return nullptr;
    return PathResolver::OpenFile(path, mode);
}

}  // namespace

// A handle that is passed in wins and the path is then not opened. Measuring moves the handle to
// the start of the file, wherever it stood before.
FileStream::FileStream(const std::string& path, std::FILE* handle, const char* mode)
    : handle_(handle != nullptr ? handle : OpenRegularFile(path, mode)) {
    if (handle_ != nullptr) size_ = MeasureSize(handle_);
}

FileStream::~FileStream() { FileStream::Close(); }

int FileStream::Close() {
    if (handle_ == nullptr) return -1;
    const int result = std::fclose(handle_);
    // `fclose` ends the handle even when it reports an error, so it is cleared either way. The
    // destructor's own `Close` then finds null and cannot close it twice.
    handle_ = nullptr;
    return result;
}

bool FileStream::Seek(int64_t offset, int base) {
    if (handle_ == nullptr) return false;
    // Any base other than 1 or 2 counts from the current position.
    int origin = SEEK_CUR;
    if (base == kFromEnd) origin = SEEK_END;
    else if (base == kFromStart) origin = SEEK_SET;
    return std::fseek(handle_, static_cast<long>(offset), origin) == 0;
}

uint32_t FileStream::Tell32() const { return static_cast<uint32_t>(Tell()); }

int64_t FileStream::Tell() const {
    if (handle_ == nullptr) return 0;
    const long position = std::ftell(handle_);
    return position < 0 ? 0 : position;
}

bool FileStream::Read(void* buffer, size_t size, size_t count) {
    if (handle_ == nullptr) return false;
    const size_t total = size * count;
    // A request for no bytes succeeds without touching the buffer, even at the end of the file.
    if (total == 0) return true;
    // An item size of 1 makes `fread` count bytes, so a partly read item shows up: for 100 slots
    // of 34 bytes, 3399 of 3400 bytes is a failure.
    return std::fread(buffer, 1, total, handle_) == total;
}

uint32_t FileStream::Size32() const { return static_cast<uint32_t>(size_); }

uint64_t FileStream::Size() const { return size_; }

void FileStream::SetHandle(std::FILE* handle) { handle_ = handle; }

Win32FileStream::Win32FileStream(const std::string& path, std::FILE* handle)
    : FileStream(path, handle, "rb") {}

Win32FileStream::Win32FileStream(const std::string& path, std::FILE* handle, const char* mode)
    : FileStream(path, handle, mode) {}

Win32FileStream::~Win32FileStream() = default;

bool Win32FileStream::IsAtEnd() const { return static_cast<uint64_t>(Tell()) >= size_; }

Win32FileStreamRW::Win32FileStreamRW(const std::string& path, std::FILE* handle)
    : Win32FileStream(path, handle, "r+b") {}

Win32FileStreamRW::~Win32FileStreamRW() = default;

bool Win32FileStreamRW::IsOpen() const { return handle_ != nullptr; }

bool Win32FileStreamRW::Write(const void* buffer, size_t length, size_t /*count*/) {
    if (handle_ == nullptr) return false;
    if (length == 0) return true;
    // A seek before and a flush after let reads and writes on the one stream follow each other freely.
    std::fseek(handle_, 0, SEEK_CUR);
    const bool written = std::fwrite(buffer, 1, length, handle_) == length;
    // The flush stands first in the condition so that it runs even after a short write; success
    // needs both.
    return std::fflush(handle_) == 0 && written;
}

bool Win32FileStreamRW::Flush() { return handle_ != nullptr && std::fflush(handle_) == 0; }

void Win32FileStreamRW::Printf(const char* format, ...) {
    if (handle_ == nullptr) return;
    char text[1000];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (length <= 0) return;
    // `vsnprintf` answers the length of the uncut text. A text of 1500 bytes gives 1500 while the
    // buffer holds 999 and the closing zero, so 999 are written.
    const size_t written = static_cast<size_t>(length) < sizeof text ? static_cast<size_t>(length) : sizeof text - 1;
    Write(text, written, 1);
}
