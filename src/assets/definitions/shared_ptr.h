// The reference-counted pointer of the asset code.
#pragma once

#include <memory>

/// Holds blobs, assets and the objects inside them. Its counts change atomically, so references may
/// be copied and released on any thread.
template <typename T>
using SharedPtr = std::shared_ptr<T>;
