// CCorpse: the corpse shell and its place in the cell grid.
#include "world/corpse.h"

#include "world/cell_grid.h"

CCorpse::CCorpse(uint32_t corpseSerial, uint16_t corpseGraphic, uint16_t body)
    : CContainer(corpseSerial, corpseGraphic, 0, true), CKZAssetAnimation(body) {
    amount = body;
    direction = 0;
}

CCorpse::~CCorpse() {
    // Unplaced here, while the object is still a corpse that knows its shifted cell.
    if (placed != 0) CCorpse::Unplace();
}

void CCorpse::Place() {
    if (placed != 0) Unplace();
    if (!IsInWorld()) return;
    SetSortKeys(CorpseSortZ(z));
    int32_t cellX = x;
    int32_t cellY = y;
    InsertIntoCellShifted(this, cellX, cellY);
}

void CCorpse::Unplace() {
    if (placed == 0) return;
    if (!IsHidden()) Invalidate();
    RemoveFromCell(this, x + cellOffset, y - cellOffset);
}
