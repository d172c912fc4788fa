// Fuzz target: the "Multicache.dat" reader. The text is read into the design cache, which must keep to its
// limit, and written back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "world/design_cache.h"
#include "world/world_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GetDesignCache().clear();
    HouseCacheSize = 1 + (size > 0 ? data[0] % 40 : 0);
    ReadMultiCacheText(std::string(reinterpret_cast<const char*>(data), size));
    if (static_cast<int32_t>(GetDesignCache().size()) > HouseCacheSize) std::abort();
    const std::string written = BuildMultiCacheText();
    GetDesignCache().clear();
    ReadMultiCacheText(written);
    if (static_cast<int32_t>(GetDesignCache().size()) > HouseCacheSize) std::abort();
    GetDesignCache().clear();
    return 0;
}
