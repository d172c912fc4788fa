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
// Serves tests: lets a test read an object's cached label.
/// The object's cached label, or null.
const ObjectLabel* FindObjectLabel(uint32_t serial);
/// Empties the cache (logout, shut-down).
void ClearObjectLabels();
/// Calls `visit` with every cached label, in serial order; the visitor must not change the cache.
void ForEachObjectLabel(void (*visit)(const ObjectLabel& label, void* context), void* context);

/// The most pointer arrows that exist at once. A server points at one place or a few; the pool holds no
/// more than this many arrows, active and hidden together.
inline constexpr size_t kMaxPointGumps = 16;
/// `ShowPointGump`: the server's pointer arrow of an id. The active arrow of the id, else the last hidden
/// one, else a new one on top (the frame's `createPointGump`); a non-zero active byte (also the art index of
/// a taken arrow) points it at the tile (x, y) and shows it, 0 hides it into the pool. The arrow, made or
/// reused; null when none can be made. At most kMaxPointGumps arrows are active: a new id past them takes
/// over the arrow shown longest ago.
CGump* ShowPointGump(int32_t x, int32_t y, int32_t active, uint32_t id);
// The client never calls it: nothing looks an arrow up by its key.
/// `FindPointGump`: the active arrow of an id, or null.
CGump* FindPointGump(uint32_t id);
/// `ClearPointGumps`: every arrow destroyed, active ones last first, then the free ones.
void ClearPointGumps();
// Serves tests.
/// How many arrows are active and free (tests).
size_t ActivePointGumpCount();
size_t FreePointGumpCount();
