// GumpHandle: a window kept across frames, by its address and its id together.
#pragma once

#include <cstdint>

#include "assets/legacy/allocation.h"
#include "gumps/gump.h"

/// A kept reference to a window. The address alone does not name a window for long: once it is destroyed
/// the allocator may hand the same address to the next window made, and `IsValidObject` then answers yes
/// for the newcomer. The handle keeps the window's id with its address; `Get` answers the window only
/// while the address holds a live gump with that id, and null once it is gone or replaced. Main thread
/// only, like the gumps themselves.
template <class T>
class BasicGumpHandle {
public:
    BasicGumpHandle() = default;
    /// Takes the id of a live window; a null, dead or replaced one makes an empty handle.
    BasicGumpHandle(T* gump) noexcept {  // NOLINT(google-explicit-constructor): assigned like the pointer it replaces
        if (gump != nullptr && IsValidObject(gump)) {
            pointer_ = gump;
            id_ = gump->gumpId;
        }
    }

    /// The window, or null when it is gone or its address now holds another object.
    T* Get() const {
        if (pointer_ == nullptr || !IsValidObject(pointer_)) return nullptr;
        // The registry holds live objects of every kind (world objects too): read the id only from a gump.
        const auto* live = static_cast<const LiveObject*>(static_cast<const void*>(pointer_));
        const auto* gump = dynamic_cast<const CGump*>(live);
        return gump != nullptr && gump->gumpId == id_ ? pointer_ : nullptr;
    }
    /// True while `Get` answers a window.
    explicit operator bool() const { return Get() != nullptr; }
    /// True when the handle was given a live window, whether or not it is still there.
    bool IsSet() const { return id_ != 0; }
    /// The id kept (0 for an empty handle): what tests compare to tell one window from another.
    uint64_t Id() const { return id_; }
    /// True when the handle names this very window (same address and id); false for null.
    bool Is(const CGump* gump) const {
        return gump != nullptr && static_cast<const void*>(gump) == static_cast<const void*>(pointer_) &&
               Get() != nullptr;
    }
    void Reset() {
        pointer_ = nullptr;
        id_ = 0;
    }

private:
    T* pointer_ = nullptr;
    uint64_t id_ = 0;
};

using GumpHandle = BasicGumpHandle<CGump>;
