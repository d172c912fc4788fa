// The factory calls of the thread and lock classes: create and destroy on the heap, or construct and
// destruct in storage the caller provides.
#pragma once

#include <cstddef>
#include <new>

/// A new object made with its default constructor.
template <class T>
T* CreateObject() {
    return new T();
}

/// Destroys an object made by CreateObject (null: nothing).
template <class T>
void DestroyObject(T* object) {
    delete object;
}

/// The storage one object needs; storage for ConstructObjectAt must also be aligned to alignof(T).
template <class T>
constexpr size_t ObjectStorageSize() {
    return sizeof(T);
}

/// Constructs an object with its default constructor in the caller's storage.
template <class T>
T* ConstructObjectAt(void* storage) {
    return ::new (storage) T();
}

/// Destructs an object made by ConstructObjectAt, leaving the storage to the caller (null: nothing).
template <class T>
void DestructObjectAt(T* object) {
    if (object != nullptr) object->~T();
}
