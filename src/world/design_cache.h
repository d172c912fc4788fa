// The house design cache: the designs of custom houses by serial and position, most recently used first,
// kept in "Multicache.dat" in the character's folder between sessions.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "world/multi.h"

inline constexpr const char* kMultiCacheFileName = "Multicache.dat";
inline constexpr int32_t kMultiCacheVersion = 5;
/// A design's age grows by one per use up to this.
inline constexpr int32_t kMostDesignAge = 50;

/// One cached design. Entry 0 is the house item's own graphic.
struct CachedDesign {
    int32_t age = 1;
    uint32_t serial = 0;
    uint32_t revision = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    std::vector<DesignEntry> entries;
};

/// The cache, front = most recently used; main thread only, loaded with the desktop after entering the
/// world and saved with it. Its limit is `HouseCacheSize`, never below 1. Serves tests: the cache itself,
/// to read and to fill.
std::list<CachedDesign>& GetDesignCache();

/// The design of the serial's object at its current position (a use: age + 1, to the front); null when
/// the object is gone or no design matches.
CachedDesign* FindCachedDesign(uint32_t serial);
/// Inserts at the front (or the end) and shrinks the cache to its limit.
void AddCachedDesign(CachedDesign design, bool atFront);
/// Serial -1 (0xFFFFFFFF): evicts one design among all but the first max(1, limit / 10), the lowest age
/// (the later on a tie), else the last. Any other serial: removes its design at the object's position.
void TrimMultiCache(uint32_t serial);
void ShrinkMultiCacheToLimit();
/// Applies the serial's cached design to its object.
void ApplyCachedDesign(uint32_t serial);
void AddDesignComponent(uint32_t serial, const DesignEntry& entry);
void RemoveDesignComponent(uint32_t serial, const DesignEntry& entry);

/// Reads the file: the newer of the character's copies (its folder below the working folder, or that
/// folder's place below "Desktop/"), else the working folder's own "Multicache.dat". A damaged file is read
/// as far as it can be, with one log line naming it and its first fault.
void ReadMultiCache();
/// Writes the file (ages lowered by one first): with a character chosen, its folder, else its desktop
/// folder (never the working folder's file, which every character would read); without one, the working
/// folder.
void WriteMultiCache();
/// Reads the file's text into the cache (the part of `ReadMultiCache` after opening). The first fault found
/// (a line without numbers, a design of no entries, an old version, a design cut off at the end), or "".
std::string ReadMultiCacheText(const std::string& text);
/// The file's text for the cache, lowering each age by one.
std::string BuildMultiCacheText();

void InitMultiCache();
void FreeMultiCache();
