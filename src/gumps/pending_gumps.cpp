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
bool RaiseContextHelpWindow() { return false; }
void OpenContextHelpWindow(const char*) {}


namespace {
// World session: whether the help window double is open.
bool g_helpGumpOpen = false;
}  // namespace
bool IsHelpGumpOpen() { return g_helpGumpOpen; }
void CloseHelpGump() {
    if (g_helpGumpOpen) ReportPendingCall("CloseHelpGump");
    g_helpGumpOpen = false;
}
void OpenHelpGump(int32_t x, int32_t y, int32_t width, int32_t height, const char16_t* text) {
    std::string narrow;
    for (const char16_t* p = text; p != nullptr && *p != 0; ++p) narrow.push_back(*p < 0x80 ? static_cast<char>(*p) : '?');
    g_helpGumpOpen = true;
    ReportPendingCall("HelpGump", {x, y, width, height}, narrow);
}

void ShowHelpTopic(int32_t topic, int32_t openFlag) { ReportPendingCall("ShowHelpTopic", {topic, openFlag}); }

void HandleHelpLink(const char16_t* href) {
    std::string narrow;
    for (const char16_t* p = href; p != nullptr && *p != 0; ++p) narrow.push_back(*p < 0x80 ? static_cast<char>(*p) : '?');
    ReportPendingCall("HandleHelpLink", {}, narrow);
}
