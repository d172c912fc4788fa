// Replacing a file's whole contents: a temporary file beside the target, synced and renamed over it.
#include "platform/file_replace.h"

#include <cerrno>
#include <cctype>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// Links that point at links are followed this many times at most, as the system itself does.
constexpr int kMaxLinkHops = 40;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

/// The path the writes land on: the target of a symbolic link (followed to the end), else the path.
/// False for a loop of links or a link that cannot be read.
bool FollowLinks(std::string& path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info{};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        if (length <= 0) return false;
        target[length] = '\0';
        // A relative target is relative to the link's own folder.
        path = target[0] == '/' ? std::string(target) : FolderOf(path) + "/" + target;
    }
    return false;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(fd, bytes + done, size - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

constexpr size_t kTemporaryDigits = 8;

/// True for "<file name>.<8 hex digits>.tmp": a temporary of this target, as CreateTemporary names them.
bool IsTemporaryOf(const std::string& entry, const std::string& fileName) {
    const std::string tail = ".tmp";
    if (entry.size() != fileName.size() + 1 + kTemporaryDigits + tail.size()) return false;
    if (entry.compare(0, fileName.size(), fileName) != 0 || entry[fileName.size()] != '.') return false;
    for (size_t i = 0; i < kTemporaryDigits; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(entry[fileName.size() + 1 + i]))) return false;
    }
    return entry.compare(entry.size() - tail.size(), tail.size(), tail) == 0;
}

/// Removes the temporaries of this target that an earlier save left behind when it was killed between
/// creating and renaming one. A save in progress holds a lock on its temporary, so a temporary another
/// process is still writing is left alone.
void RemoveStaleTemporaries(const std::string& target) {
    const std::string folder = FolderOf(target);
    const size_t slash = target.rfind('/');
    const std::string fileName = slash == std::string::npos ? target : target.substr(slash + 1);
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (!IsTemporaryOf(name, fileName)) continue;
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat info{};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path.c_str());
        }
        ::close(fd);
    }
    ::closedir(listing);
}

/// A new file of our own beside the target, locked while it is written; -1 when none can be made.
int CreateTemporary(const std::string& target, std::string& temporary) {
    static std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
        temporary = target + suffix;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            // Tells a save running beside this one that the temporary is not stale.
            ::flock(fd, LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

ReplaceResult ReplaceFileContents(const std::string& nativePath, const void* data, size_t size) {
    if (nativePath.empty() || (size != 0 && data == nullptr)) return ReplaceResult::Failed;
    std::string target = nativePath;
    if (!FollowLinks(target)) return ReplaceResult::Failed;

    // 1. An existing target must be a regular file that may be written.
    struct stat info{};
    if (::stat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) return ReplaceResult::NotAFile;
        if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0) {
            return ReplaceResult::ReadOnly;
        }
    } else if (errno != ENOENT) {
        return ReplaceResult::Failed;
    }

    // 2. The new contents, on the disk before the name points at them.
    RemoveStaleTemporaries(target);
    std::string temporary;
    const int fd = CreateTemporary(target, temporary);
    if (fd < 0) return ReplaceResult::Failed;
    // The lock lives with this second descriptor until the rename is done.
    const int lockHolder = ::dup(fd);
    bool ok = WriteAll(fd, data, size) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temporary.c_str(), target.c_str()) != 0) {
        // The caller may say why: the removal of the temporary file keeps the first error.
        const int error = errno;
        ::unlink(temporary.c_str());
        if (lockHolder >= 0) ::close(lockHolder);
        errno = error;
        return ReplaceResult::Failed;
    }
    if (lockHolder >= 0) ::close(lockHolder);
    // 3. The rename itself, on the disk too.
    const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return ReplaceResult::Written;
}

}  // namespace Platform
