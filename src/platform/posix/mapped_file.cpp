// Whole-file memory mappings with open(2) and mmap(2).
#include "platform/mapped_file.h"

#include <cerrno>
#include <cstdint>
#include <utility>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// Maps a file into memory through two move-only owners, one for the descriptor and one for the
// view. Both map calls drop the old mapping, open the file, check it with fstat, map it and then
// hand the view to its owner. An error on the way goes through Fail, which releases everything and
// records the step and cause, so an object is either fully mapped or empty. The descriptor stays
// open beside the view because Flush needs it.
int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

MapFailure FailureOf(int error) { return error == ENOMEM ? MapFailure::OutOfMemory : MapFailure::Other; }

}  // namespace

// --- FileHandle ---------------------------------------------------------------------------------------

FileHandle::~FileHandle() { Close(); }

// The source is left at -1, so its destructor closes nothing and the descriptor has one owner.
FileHandle::FileHandle(FileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        // The descriptor held so far is released first, or it would leak when overwritten.
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void FileHandle::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

// --- MappingHandle ------------------------------------------------------------------------------------

MappingHandle::~MappingHandle() { Unmap(); }

MappingHandle::MappingHandle(MappingHandle&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappingHandle& MappingHandle::operator=(MappingHandle&& other) noexcept {
    if (this != &other) {
        Unmap();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

bool MappingHandle::Holds(const void* address, uint64_t count) const {
    if (data_ == nullptr || address == nullptr) return false;
    // Compared as numbers: an address from another block is no element of this one.
    const auto first = reinterpret_cast<uintptr_t>(data_);
    const auto at = reinterpret_cast<uintptr_t>(address);
    // Subtracting instead of adding keeps a huge count from wrapping past the check. With a size
    // of 100 and an address 90 bytes in, a count of 10 passes and 11 fails. A count of 0 passes
    // even right at the end.
    return at >= first && at - first <= size_ && count <= size_ - (at - first);
}

void MappingHandle::Unmap() {
    if (data_ != nullptr) munmap(data_, static_cast<size_t>(size_));
    data_ = nullptr;
    // Cleared together with the pointer, so a second call does nothing and Holds refuses every
    // address.
    size_ = 0;
}

// --- FileMapping --------------------------------------------------------------------------------------

FileMapping::~FileMapping() { Unmap(); }

// The error arrives by value, so callers read errno before Unmap runs and its system calls cannot
// overwrite the cause. Returns false so that callers can return the call itself.
bool FileMapping::Fail(MapStep step, int error) {
    Unmap();
    lastError_ = error;
    lastFailure_ = FailureOf(error);
    failedStep_ = step;
    return false;
}

bool FileMapping::MapReadOnly(const std::string& nativePath) {
    // Emptying the handles first also means that the assignment below has no old descriptor to
    // close, which could change errno before it is read.
    Unmap();
    file_ = FileHandle(OpenRetrying(nativePath.c_str(), O_RDONLY));
    if (!file_.IsOpen()) return Fail(MapStep::Open, errno);

    struct stat info{};
    if (fstat(file_.Descriptor(), &info) != 0) return Fail(MapStep::Map, errno);
    // Only regular files with content can be mapped; a folder or an empty file is "not mappable".
    if (!S_ISREG(info.st_mode) || info.st_size <= 0) return Fail(MapStep::Map, EINVAL);

    void* view =
        mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_SHARED, file_.Descriptor(), 0);
    if (view == MAP_FAILED) return Fail(MapStep::Map, errno);
    // Records are fetched out of order; read-ahead would only waste the cache.
    madvise(view, static_cast<size_t>(info.st_size), MADV_RANDOM);

    view_ = MappingHandle(static_cast<uint8_t*>(view), static_cast<uint64_t>(info.st_size));
    lastError_ = 0;
    lastFailure_ = MapFailure::None;
    failedStep_ = MapStep::None;
    return true;
}

bool FileMapping::MapReadWrite(const std::string& nativePath, uint64_t size) {
    Unmap();
    file_ = FileHandle(OpenRetrying(nativePath.c_str(), O_RDWR | O_CREAT, 0644));
    if (!file_.IsOpen()) return Fail(MapStep::Open, errno);
    // Checked after the open, so a missing file has already been created, empty, when this fails.
    if (size == 0) return Fail(MapStep::Map, EINVAL);

    struct stat info{};
    if (fstat(file_.Descriptor(), &info) != 0) return Fail(MapStep::Map, errno);
    if (!S_ISREG(info.st_mode)) return Fail(MapStep::Map, EINVAL);
    // A view past the end of the file would fault on first touch; grow the file to the mapped size.
    if (static_cast<uint64_t>(info.st_size) < size &&
        ftruncate(file_.Descriptor(), static_cast<off_t>(size)) != 0) {
        return Fail(MapStep::Map, errno);
    }

    void* view =
        mmap(nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, file_.Descriptor(), 0);
    if (view == MAP_FAILED) return Fail(MapStep::Map, errno);
    // Only a hint to the kernel, so its result is not checked.
    madvise(view, static_cast<size_t>(size), MADV_RANDOM);

    view_ = MappingHandle(static_cast<uint8_t*>(view), size);
    lastError_ = 0;
    lastFailure_ = MapFailure::None;
    failedStep_ = MapStep::None;
    return true;
}

bool FileMapping::Flush() {
    if (!view_.IsMapped() || !file_.IsOpen()) return false;
    // The result is kept instead of returned at once, so the file is synced even when the view's
    // flush fails.
    const bool viewFlushed = msync(view_.Data(), static_cast<size_t>(view_.Size()), MS_SYNC) == 0;
    const bool fileFlushed = fsync(file_.Descriptor()) == 0;
    return viewFlushed && fileFlushed;
}

void FileMapping::Unmap() {
    // Safe to repeat, as both handles ignore a release when empty. Pointers into the view are dead
    // from here on.
    view_.Unmap();
    file_.Close();
}

}  // namespace Platform
