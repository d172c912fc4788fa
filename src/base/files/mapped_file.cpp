// Whole data files as one block of memory: a read-only mapping (or a heap copy) and a read-write mapping.
#include "base/files/mapped_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>

#include "base/files/data_paths.h"
#include "base/files/path_resolver.h"
#include "base/log.h"
#include "platform/message_box.h"

namespace {

constexpr const char* kFileErrorCaption = "File Error";

/// The size of an open stream from its end position; -1 when it cannot be told.
long StreamSize(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long size = std::ftell(file);
    if (std::fseek(file, 0, SEEK_SET) != 0) return -1;
    return size;
}

/// Why a file did not open, in words: a folder standing in its place, else the system's text of the error.
std::string OpenFailureCause(const std::string& nativePath, int error) {
    std::error_code ignored;
    if (!nativePath.empty() && std::filesystem::is_directory(nativePath, ignored)) return "is a folder";
    if (error == 0) return "it could not be read";
    return std::string(std::strerror(error)) + " (error " + std::to_string(error) + ")";
}

}  // namespace

// --- CMappedFile ---------------------------------------------------------------------------------------

CMappedFile::CMappedFile(const char* path) { SetPath(path); }

CMappedFile::CMappedFile() = default;

CMappedFile::~CMappedFile() { Close(); }

void CMappedFile::SetPath(const char* path) {
    if (path == nullptr) LogFatal("CMappedFile::SetPath(): null path");
    path_.assign(path);  // keeps the old buffer when it is large enough
    hasPath_ = true;
}

bool CMappedFile::MeasureSize() {
    if (!hasPath_ || path_.empty()) return false;
    size_ = 0;
    std::FILE* file = PathResolver::OpenFile(path_, "rb");
    if (file == nullptr) {
        if (!mapping_.IsMapped() && heapCopy_ == nullptr) data_ = nullptr;
        return true;
    }
    const long size = StreamSize(file);
    std::fclose(file);
    // The size is a 32-bit count: a larger file is treated as one that cannot be opened.
    if (size > 0 && size <= std::numeric_limits<int32_t>::max()) size_ = static_cast<int32_t>(size);
    return true;
}

const uint8_t* CMappedFile::Open(bool showError) {
    // 1. No path: nothing to open.
    if (!hasPath_ || path_.empty()) return nullptr;
    // 2. Measure, then 3. map the whole file.
    MeasureSize();
    bool outOfMemory = false;
    int error = 0;
    const std::string nativePath = PathResolver::Resolve(path_);
    if (size_ > 0 && mapping_.MapReadOnly(nativePath) && mapping_.Size() == static_cast<uint64_t>(size_)) {
        data_ = mapping_.Data();
        return data_;
    }
    if (mapping_.IsMapped()) {
        // The file changed size between measuring and mapping: take neither view nor stale size.
        mapping_.Unmap();
    } else {
        // 4. Only a failure for want of memory sets the mark.
        error = mapping_.LastError();
        outOfMemory = mapping_.LastFailure() == Platform::MapFailure::OutOfMemory;
    }

    // 5. No view: read the whole file into the heap.
    size_ = 0;
    data_ = nullptr;
    bool empty = false;
    if (std::FILE* file = PathResolver::OpenFile(path_, "rb")) {
        const long size = StreamSize(file);
        empty = size == 0;
        if (size > 0 && size <= std::numeric_limits<int32_t>::max()) {
            auto* buffer = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
            if (buffer == nullptr) {
                outOfMemory = true;
            } else if (std::fread(buffer, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size)) {
                data_ = buffer;
                size_ = static_cast<int32_t>(size);
                heapCopy_ = buffer;
            } else {
                std::free(buffer);  // a short read gives no data rather than a partly filled buffer
            }
        }
        std::fclose(file);
    } else if (error == 0) {
        error = errno;
    }

    // 6. Still nothing: tell the user when asked; memory exhaustion ends the program.
    if (data_ == nullptr) {
        if (showError && empty) {
            // The file opened: no system error explains it, its being empty does.
            ShowEmptyFileError();
        } else if (showError) {
            ShowOpenError(error);
        }
        if (outOfMemory) ReportOutOfMemory();
    }
    return data_;
}

void CMappedFile::Close() {
    std::free(heapCopy_);
    heapCopy_ = nullptr;
    mapping_.Unmap();
    data_ = nullptr;
    size_ = 0;
}

void CMappedFile::SetData(uint8_t* data, int32_t size) {
    data_ = data;
    size_ = data != nullptr && size > 0 ? size : 0;
}

void CMappedFile::SetFileHandle(Platform::FileHandle file) { mapping_.SetFileHandle(std::move(file)); }

void CMappedFile::SetMappingHandle(Platform::MappingHandle view) {
    // Here the view is the mapping: releasing the old one unmaps whatever data pointed into it.
    if (mapping_.View().Holds(data_, 0)) {
        data_ = nullptr;
        size_ = 0;
    }
    mapping_.SetMappingHandle(std::move(view));
}

bool CMappedFile::CopyAt(size_t offset, size_t count, void* destination) const {
    const size_t size = static_cast<size_t>(size_);
    if (data_ == nullptr || destination == nullptr || offset > size || count > size - offset) return false;
    std::memcpy(destination, data_ + offset, count);
    return true;
}

void CMappedFile::ShowOpenError(int error) const {
    char text[1200];
    const std::string cause = OpenFailureCause(PathResolver::Resolve(path_), error);
    const std::string shown = PathResolver::ShownPath(path_);
    std::snprintf(text, sizeof text, "Failed to open file %s: %s.", shown.c_str(), cause.c_str());
    Platform::MessageBox(kFileErrorCaption, text, Platform::MessageBoxButtons::Ok);
}

void CMappedFile::ShowEmptyFileError() const {
    char text[1200];
    const std::string shown = PathResolver::ShownPath(path_);
    std::snprintf(text, sizeof text, "Failed to open file %s: the file is empty.", shown.c_str());
    Platform::MessageBox(kFileErrorCaption, text, Platform::MessageBoxButtons::Ok);
}

// --- CWritableMappedFile -------------------------------------------------------------------------------

CWritableMappedFile::CWritableMappedFile(const char* path) : CMappedFile(path) { MeasureSize(); }

CWritableMappedFile::~CWritableMappedFile() { Close(); }

const uint8_t* CWritableMappedFile::Open(bool /*ignored*/) {
    if (!hasPath_ || path_.empty()) return nullptr;
    // The size measured at construction bounds the view, even when the file has grown since.
    if (mapping_.MapReadWrite(PathResolver::Resolve(path_), static_cast<uint64_t>(size_))) {
        data_ = mapping_.Data();
        return data_;
    }
    data_ = nullptr;
    if (mapping_.LastFailure() == Platform::MapFailure::OutOfMemory) ReportOutOfMemory();
    // 1. A failed open is always shown; 2. a failed mapping is not.
    if (mapping_.FailedStep() == Platform::MapStep::Open) ShowOpenError(mapping_.LastError());
    return nullptr;
}

bool CWritableMappedFile::Flush() { return mapping_.Flush(); }
