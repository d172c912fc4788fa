// Whole-file memory mappings with open(2) and mmap(2).
#include "platform/mapped_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

MapFailure FailureOf(int error) { return error == ENOMEM ? MapFailure::OutOfMemory : MapFailure::Other; }

}  // namespace

FileMapping::~FileMapping() { Unmap(); }

bool FileMapping::Fail(MapStep step, int error) {
    Unmap();
    lastError_ = error;
    lastFailure_ = FailureOf(error);
    failedStep_ = step;
    return false;
}

bool FileMapping::MapReadOnly(const std::string& nativePath) {
    Unmap();
    fd_ = OpenRetrying(nativePath.c_str(), O_RDONLY);
    if (fd_ < 0) return Fail(MapStep::Open, errno);

    struct stat info{};
    if (fstat(fd_, &info) != 0) return Fail(MapStep::Map, errno);
    // Only regular files with content can be mapped; a folder or an empty file is "not mappable".
    if (!S_ISREG(info.st_mode) || info.st_size <= 0) return Fail(MapStep::Map, EINVAL);

    void* view = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_SHARED, fd_, 0);
    if (view == MAP_FAILED) return Fail(MapStep::Map, errno);
    // Records are fetched out of order; read-ahead would only waste the cache.
    madvise(view, static_cast<size_t>(info.st_size), MADV_RANDOM);

    data_ = static_cast<uint8_t*>(view);
    size_ = static_cast<uint64_t>(info.st_size);
    lastError_ = 0;
    lastFailure_ = MapFailure::None;
    failedStep_ = MapStep::None;
    return true;
}

bool FileMapping::MapReadWrite(const std::string& nativePath, uint64_t size) {
    Unmap();
    fd_ = OpenRetrying(nativePath.c_str(), O_RDWR | O_CREAT, 0644);
    if (fd_ < 0) return Fail(MapStep::Open, errno);
    if (size == 0) return Fail(MapStep::Map, EINVAL);

    struct stat info{};
    if (fstat(fd_, &info) != 0) return Fail(MapStep::Map, errno);
    if (!S_ISREG(info.st_mode)) return Fail(MapStep::Map, EINVAL);
    // A view past the end of the file would fault on first touch; grow the file to the mapped size.
    if (static_cast<uint64_t>(info.st_size) < size && ftruncate(fd_, static_cast<off_t>(size)) != 0) {
        return Fail(MapStep::Map, errno);
    }

    void* view = mmap(nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (view == MAP_FAILED) return Fail(MapStep::Map, errno);
    madvise(view, static_cast<size_t>(size), MADV_RANDOM);

    data_ = static_cast<uint8_t*>(view);
    size_ = size;
    lastError_ = 0;
    lastFailure_ = MapFailure::None;
    failedStep_ = MapStep::None;
    return true;
}

bool FileMapping::Flush() {
    if (data_ == nullptr || fd_ < 0) return false;
    const bool viewFlushed = msync(data_, static_cast<size_t>(size_), MS_SYNC) == 0;
    const bool fileFlushed = fsync(fd_) == 0;
    return viewFlushed && fileFlushed;
}

void FileMapping::Unmap() {
    if (data_ != nullptr) munmap(data_, static_cast<size_t>(size_));
    if (fd_ >= 0) close(fd_);
    data_ = nullptr;
    size_ = 0;
    fd_ = -1;
}

}  // namespace Platform
