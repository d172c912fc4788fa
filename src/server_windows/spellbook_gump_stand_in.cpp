// The spellbook stand-in: a plain rectangle that remembers its book's serial.
#include "server_windows/spellbook_gump_stand_in.h"

#include "world/item.h"

CSpellBookGumpStandIn::CSpellBookGumpStandIn(int32_t gx, int32_t gy, CItem* book)
    : CGump(gx, gy, 0, nullptr, 1, kWidth, kHeight) {
    kindName = "spellbook gump";
    if (book != nullptr) ownerSerial = book->serial;
}

bool CSpellBookGumpStandIn::HitTest(int px, int py) {
    return hitTestDisabled == 0 && px >= 0 && py >= 0 && px < width && py < height;
}
