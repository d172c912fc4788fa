// The cache of object labels that the name plates show, and the pool of pointer arrows the server places.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "base/wide_string.h"

class CGump;

/// A decoded label message: its kind (6 is the label kind), four 16-bit values in the order the message
/// delivers them, a byte value, and the text.
struct ObjectLabel {
    uint32_t serial = 0;
    uint8_t kind = 0;
    uint16_t values[4] = {};
    uint8_t byteValue = 0;
    CWideString text;
};
inline constexpr uint8_t kLabelMessageKind = 6;

/// `StoreObjectLabel`: a label message of kind 6 replaces the object's entry; any other kind is not kept.
void StoreObjectLabel(const ObjectLabel& label);
/// `ForgetObjectLabel`: the object's entry goes.
void ForgetObjectLabel(uint32_t serial);
/// The object's cached label, or null.
const ObjectLabel* FindObjectLabel(uint32_t serial);
/// Empties the cache (logout, shut-down).
void ClearObjectLabels();

/// `ShowPointGump`: the arrow of a key comes to (x, y) and shows, or hides and goes back to the free list;
/// the arrow, made or reused.
CGump* ShowPointGump(int32_t x, int32_t y, bool show, int32_t key);
/// `FindPointGump`: the active arrow of a key, or null.
CGump* FindPointGump(int32_t key);
/// `ClearPointGumps`: every arrow destroyed, active ones last first, then the free ones.
void ClearPointGumps();
/// How many arrows are active and free (tests).
size_t ActivePointGumpCount();
size_t FreePointGumpCount();
