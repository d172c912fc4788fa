// The texts that name what the identification instruction reports by number: the brand index of older
// processors (leaf 1), the kind of cache a deterministic cache leaf describes (leaf 4) and the kind of
// cache or translation buffer a descriptor byte describes (leaf 2). Each copy cuts the text to fit the
// buffer and terminates it; a number past its table copies the empty text and answers false.
#pragma once

#include <cstddef>
#include <cstdint>

/// The widest text of each table, terminator included.
inline constexpr size_t kBrandIndexTextSize = 96;
inline constexpr size_t kCacheDescriptorTextSize = 64;

/// The kinds a cache descriptor byte describes, in the order of their texts.
enum class CacheDescriptorKind : uint32_t {
    InstructionTlb = 0,
    DataTlb = 1,
    Level1InstructionCache = 2,
    Level1DataCache = 3,
    Level2Cache = 4,
    Level3Cache = 5,
};
inline constexpr uint32_t kCacheDescriptorKindCount = 6;
/// Leaf 4's cache type field: 0 ends the list, 1 data, 2 instruction, 3 unified.
inline constexpr uint32_t kCacheTypeCount = 4;

// The client never calls these: the processor identification fills its record with numbers, and no
// window or report shows their names.
/// The processor family the brand index names ("Intel(R) Pentium(R) 4 processor" for 8). Indices the
/// table keeps free copy the empty text and answer true.
bool CopyBrandIndexText(char* buffer, size_t size, uint32_t index);
/// The name of leaf 4's cache type ("Unified cache" for 3).
bool CopyCacheTypeText(char* buffer, size_t size, uint32_t type);
/// The name of a descriptor kind ("Level 2 cache").
bool CopyCacheDescriptorKindText(char* buffer, size_t size, uint32_t kind);
