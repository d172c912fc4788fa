// CSpellbook: a container whose spells the server sends as a list or as scrolls inside it.
#pragma once

#include <cstdint>
#include <vector>

#include "world/container.h"

// The newer form keeps the spell numbers in an array; the older one keeps one object per spell in the
// contents, its amount the spell number. Main thread only.
class CSpellbook : public CContainer {
public:
    CSpellbook(uint32_t bookSerial, uint16_t bookGraphic, int8_t bookIncrement, bool stayInObjectList);

    bool IsSpellbook() const override { return true; }

    /// The spells: in the newer form (character-list flag 5, or a direct server) the array's length, else
    /// the number of objects inside.
    int32_t GetSpellCount() const;
    /// The spell at an index: the array element, or the amount of the index-th object inside; -1 for an
    /// index outside them.
    int32_t GetSpellAt(int32_t index) const;

    std::vector<uint32_t> spells;
};

/// True while spellbooks use the newer form: character-list flag bit 5 or direct-server mode.
bool UsesNewerSpellbookForm();

/// True for the spellbook graphics: 3643, 3834, 8786, 8787, 8794, 8795, 9100, 9120, 11600 and 11677.
bool IsSpellbookGraphic(int32_t graphic);
