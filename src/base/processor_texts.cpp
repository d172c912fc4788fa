// The brand-index and cache-descriptor text tables.
#include "base/processor_texts.h"

#include <algorithm>
#include <cstdint>

#include "base/threads/text_utils.h"

namespace {

// By brand index; the indices the manufacturer left free are empty.
constexpr char kBrandIndexTexts[][kBrandIndexTextSize] = {
    "This processor does not support the brand identification feature",
    "Intel(R) Celeron(R) processor",
    "Intel(R) Pentium(R) III processor",
    "Intel(R) Pentium(R) III Xeon(R) processor",
    "Intel(R) Pentium(R) III processor",
    "",
    "Mobile Intel(R) Pentium(R) III processor-M",
    "Mobile Intel(R) Celeron(R) processor",
    "Intel(R) Pentium(R) 4 processor",
    "Intel(R) Pentium(R) 4 processor",
    "Intel(R) Celeron(R) processor",
    "Intel(R) Xeon(R) processor",
    "Intel(R) Xeon(R) processor MP",
    "",
    "Mobile Intel(R) Pentium(R) 4 processor-M",
    "Mobile Intel(R) Celeron(R) processor",
    "",
    "Mobile Genuine Intel(R) processor",
    "Intel(R) Celeron(R) M processor",
    "Mobile Intel(R) Celeron(R) processor",
    "Intel(R) Celeron(R) processor",
    "Mobile Genuine Intel(R) processor",
    "Intel(R) Pentium(R) M processor",
    "Mobile Intel(R) Celeron(R) processor",
};

// The index is the type number itself, so the rows must stay in the order of the type values.
constexpr char kCacheTypeTexts[kCacheTypeCount][kCacheDescriptorTextSize] = {
    "No more caches",
    "Data cache",
    "Instruction cache",
    "Unified cache",
};

// The rows must keep the order of CacheDescriptorKind, whose values are the indices: Level2Cache
// is 4 and picks "Level 2 cache". A kind added to the count without its text here would copy the
// empty text and still answer true.
constexpr char kCacheDescriptorKindTexts[kCacheDescriptorKindCount][kCacheDescriptorTextSize] = {
    "Instruction TLB",    "Data TLB",      "Level 1 instruction cache",
    "Level 1 data cache", "Level 2 cache", "Level 3 cache",
};

// The row count is deduced from the table, so the bound follows when a table grows.
template <size_t kCount, size_t kWidth>
bool CopyEntry(char* buffer, size_t size, const char (&table)[kCount][kWidth], uint32_t index) {
    // The size is limited before the cast because a value above INT32_MAX would not survive the
    // conversion to a signed 32-bit length.
    CopyString(buffer, static_cast<int32_t>(std::min<size_t>(size, INT32_MAX)),
               index < kCount ? table[index] : "");
    // The answer tells whether the index has a row, not whether the text fitted: brand index 5
    // copies an empty row and gives true, 24 is past the last row and gives false.
    return index < kCount;
}

}  // namespace

bool CopyBrandIndexText(char* buffer, size_t size, uint32_t index) {
    return CopyEntry(buffer, size, kBrandIndexTexts, index);
}

bool CopyCacheTypeText(char* buffer, size_t size, uint32_t type) {
    return CopyEntry(buffer, size, kCacheTypeTexts, type);
}

bool CopyCacheDescriptorKindText(char* buffer, size_t size, uint32_t kind) {
    return CopyEntry(buffer, size, kCacheDescriptorKindTexts, kind);
}
