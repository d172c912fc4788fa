// The paperdoll stand-in: a plain rectangle with a table of slots.
#include "game_windows/paperdoll_gump_stand_in.h"

// Backs a paperdoll window with a plain slot table and answers free functions that take a bare
// CGump pointer. Each of them goes through AsPaperdoll first, so a null, invalid or other gump
// gets a neutral result and not a bad cast. Points are compared in the window's own coordinates.
CPaperdollGumpStandIn::CPaperdollGumpStandIn(int32_t gx, int32_t gy, uint32_t serial)
    : CGump(gx, gy, 0, nullptr, 1, kWidth, kHeight), mobileSerial(serial) {
    kindName = "paperdoll gump";
    ownerSerial = serial;
}

bool CPaperdollGumpStandIn::HitTest(int px, int py) {
    return hitTestDisabled == 0 && px >= 0 && py >= 0 && px < width && py < height;
}

namespace {

CPaperdollGumpStandIn* AsPaperdoll(CGump* gump) {
    return gump != nullptr && IsValidObject(gump) && gump->IsPaperdollGump()
               ? static_cast<CPaperdollGumpStandIn*>(gump)
               : nullptr;
}

}  // namespace

int32_t PaperdollLayerAtPoint(CGump* paperdoll, int32_t x, int32_t y) {
    const CPaperdollGumpStandIn* window = AsPaperdoll(paperdoll);
    if (window == nullptr) return -1;
    // Slots are tried in table order, so where two overlap the earlier one wins; right and bottom
    // edges are outside.
    for (const CPaperdollGumpStandIn::Slot& slot : window->slots)
        if (x >= slot.rect.left && x < slot.rect.right && y >= slot.rect.top && y < slot.rect.bottom)
            return slot.layer;
    return -1;
}

uint32_t PaperdollMobileSerial(CGump* paperdoll) {
    const CPaperdollGumpStandIn* window = AsPaperdoll(paperdoll);
    return window != nullptr ? window->mobileSerial : 0;
}

void HighlightPaperdollLayer(CGump* paperdoll, int32_t layer) {
    CPaperdollGumpStandIn* window = AsPaperdoll(paperdoll);
    if (window == nullptr) return;
    window->highlightedLayer = layer;
    // Layer 0 still lights; a negative layer puts it out.
    window->highlightOn = layer >= 0 ? 1 : 0;
    window->Invalidate();
}
