// Pending: empty bodies for the gump framework.
#include "gumps/pending_gumps.h"

#include <string>

#include "base/pending_calls.h"
#include "gumps/gump_boundary.h"
#include "net/feature_flags.h"
#include "world/property_cache.h"
#include "world/property_requests.h"
#include "render/back_buffer.h"
#include "net/world_requests.h"
#include "world/mobile.h"

bool BuffBarOpenRequested = false;
bool ObjectUseQueuePaused = true;

void ObjectUseQueueTick() {}
void SingleClickObject(CObj* object) {
    const uint32_t serial = object != nullptr ? GetDrawItemSerial(*object) : 0;
    if (serial == 0) return;
    // In the Single Click property mode an object with a list shows it instead of being looked at.
    if (g_itemPropsMode == kItemPropsModeSingleClick && IsFeature5Enabled() && HasPropertyList(serial)) {
        GetGumpBoundary().showItemProps(serial);
        return;
    }
    SendSingleClickRequest(serial);
}


