// CSpellbook: the spellbook shell and the graphics that make one.
#include "world/spellbook.h"

#include "net/feature_flags.h"
#include "net/game_connection.h"

// Answers how many spells a book holds and which one stands at an index, choosing anew on each
// call between the `spells` array and the chain of contained objects.
CSpellbook::CSpellbook(uint32_t bookSerial, uint16_t bookGraphic, int8_t bookIncrement, bool stayInObjectList)
    : CContainer(bookSerial, bookGraphic, bookIncrement, stayInObjectList) {}

bool IsSpellbookGraphic(int32_t graphic) {
    switch (graphic) {
        case 3643:
        case 3834:
        case 8786:
        case 8787:
        case 8794:
        case 8795:
        case 9100:
        case 9120:
        case 11600:
        case 11677:
            return true;
        default:
            return false;
    }
}

bool UsesNewerSpellbookForm() { return IsFeature5Enabled() || IsDirectServerMode(); }

int32_t CSpellbook::GetSpellCount() const {
    return UsesNewerSpellbookForm() ? static_cast<int32_t>(spells.size()) : CountContents();
}

int32_t CSpellbook::GetSpellAt(int32_t index) const {
    // Must come first: a negative index would pass the signed upper-bound test below and become a
    // huge position in the cast to size_t.
    if (index < 0) return -1;
    if (UsesNewerSpellbookForm())
        return index < static_cast<int32_t>(spells.size())
                   ? static_cast<int32_t>(spells[static_cast<size_t>(index)])
                   : -1;
    // Counts along the chain from `firstContent`: index 2 gives the third object's amount, and
    // with two objects the walk ends in -1.
    int32_t at = 0;
    for (const CObj* content = firstContent; content != nullptr; content = content->groundNext, ++at)
        if (at == index) return content->amount;
    return -1;
}
