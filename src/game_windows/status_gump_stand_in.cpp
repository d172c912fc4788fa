// The status bar stand-in: sized like a small bar, dragged by its grab point while pulled.
#include "game_windows/status_gump_stand_in.h"

#include "gumps/mouse_input.h"
#include "world/item.h"

CStatusGumpStandIn::CStatusGumpStandIn(CObj* object) : CGump(0, 0, 0, object, 1, kWidth, kHeight) {
    kindName = "status gump";
    if (object != nullptr) ownerSerial = GetDrawItemSerial(*object);
}

bool CStatusGumpStandIn::HitTest(int px, int py) {
    return hitTestDisabled == 0 && px >= 0 && py >= 0 && px < width && py < height;
}

void CStatusGumpStandIn::OnMouseMove(int px, int py) {
    if (pulling == 0) return;
    // Local point minus the grab point: how far the bar must move to keep the grab point under the pointer.
    x += px - grabX;
    y += py - grabY;
}

void CStatusGumpStandIn::OnLeftUp(int, int) {
    pulling = 0;
    ReleaseCaptureIfGump(this);
}
