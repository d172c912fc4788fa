// CCorpse: the corpse shell (its drawing, rectangle and place in the grid are in mobile_draw.cpp).
#include "world/corpse.h"

CCorpse::CCorpse(uint32_t corpseSerial, uint16_t corpseGraphic, uint16_t body)
    : CContainer(corpseSerial, corpseGraphic, 0, true), CKZAssetAnimation(body) {
    amount = body;
    direction = 0;
}

CCorpse::~CCorpse() {
    // Unplaced here, while the object is still a corpse that knows its shifted cell.
    if (placed != 0) CCorpse::Unplace();
}
