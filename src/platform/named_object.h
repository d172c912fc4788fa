// Named machine-wide markers: our substitute for named kernel objects and the window-class test.
#pragma once

#include <string>

namespace Platform {

/// A named marker held by a process for as long as the object lives. Other processes can ask
/// whether any process holds a marker of that name. Backed by a lock file (flock) in the runtime
/// folder: $KZ_RUNTIME_DIR, else $XDG_RUNTIME_DIR, else /tmp/kz-client-<uid>.
class NamedObject {
public:
    NamedObject() = default;
    NamedObject(const NamedObject&) = delete;
    NamedObject& operator=(const NamedObject&) = delete;
    NamedObject(NamedObject&& other) noexcept;
    NamedObject& operator=(NamedObject&& other) noexcept;
    ~NamedObject();

    /// Creates or opens the marker and holds it. alreadyExisted tells whether another holder had it.
    /// False when the marker cannot be created at all.
    bool Create(const std::string& name, bool& alreadyExisted);
    /// Releases the marker (true when one was held).
    bool Close();
    bool IsHeld() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

/// True when some process (this one included) holds a marker of that name.
bool NamedObjectExists(const std::string& name);

}  // namespace Platform
