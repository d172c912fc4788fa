// Named machine-wide markers as flock locks on files in the user's runtime folder.
#include "platform/named_object.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// How the locks are used: every holder keeps a shared lock on "<name>.lock". A marker exists
// while anyone holds it, which a test for an exclusive lock reveals. Creating and testing take an
// exclusive lock on "<name>.guard" first, so that nobody tests while a creator briefly holds the
// marker exclusively (flock changes a lock's kind by dropping and retaking it).

namespace Platform {

namespace {

std::string RuntimeFolder() {
    for (const char* variable : {"KZ_RUNTIME_DIR", "XDG_RUNTIME_DIR"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] == '/') {
            std::string folder = value;
            mkdir(folder.c_str(), 0700);  // an existing folder is fine
            return folder;
        }
    }
    // A folder of our own under /tmp: it must be a real folder owned by us and closed to others,
    // or another user could plant or read our markers.
    std::string folder = "/tmp/kz-client-" + std::to_string(static_cast<unsigned long>(getuid()));
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat info{};
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 0077) != 0)
        return {};
    return folder;
}

std::string SanitisedName(const std::string& name) {
    std::string out;
    for (char c : name) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        out += keep ? c : '_';
    }
    return out;
}

int OpenLockFile(const std::string& folder, const std::string& name, const char* suffix) {
    std::string path = folder + "/" + SanitisedName(name) + suffix;
    int fd;
    do {
        fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int Flock(int fd, int operation) {
    int result;
    do {
        result = flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

// Holds the guard lock of a name for the life of the object.
class GuardLock {
public:
    GuardLock(const std::string& folder, const std::string& name) : fd_(OpenLockFile(folder, name, ".guard")) {
        if (fd_ >= 0 && Flock(fd_, LOCK_EX) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~GuardLock() {
        if (fd_ >= 0) close(fd_);  // closing releases the lock
    }
    GuardLock(const GuardLock&) = delete;
    GuardLock& operator=(const GuardLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_;
};

}  // namespace

NamedObject::NamedObject(NamedObject&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

NamedObject& NamedObject::operator=(NamedObject&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

NamedObject::~NamedObject() {
    Close();
}

bool NamedObject::Create(const std::string& name, bool& alreadyExisted) {
    alreadyExisted = false;
    Close();
    if (name.empty()) return false;
    std::string folder = RuntimeFolder();
    if (folder.empty()) return false;

    GuardLock guard(folder, name);
    if (!guard.Held()) return false;
    int fd = OpenLockFile(folder, name, ".lock");
    if (fd < 0) return false;

    if (Flock(fd, LOCK_EX | LOCK_NB) == 0) {
        alreadyExisted = false;  // nobody else holds it
    } else if (errno == EWOULDBLOCK) {
        alreadyExisted = true;
    } else {
        close(fd);
        return false;
    }
    // Holders only ever hold it shared, and the guard keeps testers out, so this cannot block long.
    if (Flock(fd, LOCK_SH) != 0) {
        close(fd);
        alreadyExisted = false;
        return false;
    }
    fd_ = fd;
    return true;
}

bool NamedObject::Close() {
    if (fd_ < 0) return false;
    close(fd_);
    fd_ = -1;
    return true;
}

bool NamedObjectExists(const std::string& name) {
    if (name.empty()) return false;
    std::string folder = RuntimeFolder();
    if (folder.empty()) return false;
    GuardLock guard(folder, name);
    if (!guard.Held()) return false;

    std::string path = folder + "/" + SanitisedName(name) + ".lock";
    int fd;
    do {
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;  // never created: nobody holds it
    // A lock taken on another open file conflicts with this process's own holders too.
    bool held = Flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);  // releases the test lock when it was taken
    return held;
}

}  // namespace Platform
