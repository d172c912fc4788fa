// CSpellbook: the spellbook shell and the graphics that make one.
#include "world/spellbook.h"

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
