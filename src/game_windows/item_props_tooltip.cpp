// The hovered object's property list shown in a tooltip box beside the pointer: what hovering an object
// shows until the item property window comes, with the same calls.
#include <cstdint>

#include "game_windows/pending_game_windows.h"
#include "game_windows/tool_tip_gump.h"
#include "gumps/gump_handle.h"
#include "platform/messages.h"
#include "world/property_cache.h"
#include "world/property_requests.h"

namespace {

/// The box keeps clear of the pointer, so that the pointer never rests on it.
constexpr int32_t kPointerGap = 20;

uint32_t g_shownSerial = 0;
BasicGumpHandle<CGump> g_box;
int32_t g_boxX = 0;
int32_t g_boxY = 0;

void CloseBox() {
    if (CGump* box = g_box.Get()) delete box;
    g_box = BasicGumpHandle<CGump>();
}

/// The title line and the body, or nothing while the list is not there yet.
void OpenBox() {
    CloseBox();
    if (!HasPropertyList(g_shownSerial)) return;
    CWideString text;
    GetObjectTitleMarkup(g_shownSerial, text, false, false);
    CWideString body;
    BuildPropertyListHtml(g_shownSerial, body, false, true);
    if (body.Length() > 0) {
        text += CWideString("<BR>");
        text += body;
    }
    g_box = BasicGumpHandle<CGump>(CreateToolTipGump(g_boxX, g_boxY, text));
}

}  // namespace

void GetItemPropSerials(uint32_t* shown, uint32_t* preparing) {
    if (shown != nullptr) *shown = g_shownSerial;
    if (preparing != nullptr) *preparing = 0;
}

void ShowItemPropsOnHover(uint32_t serial) {
    g_shownSerial = serial;
    int32_t x = 0;
    int32_t y = 0;
    Platform::GetLastMousePosition(x, y);
    g_boxX = x + kPointerGap;
    g_boxY = y + kPointerGap;
    if (GetPropertyCache().IsPropertyListOutdated(serial, 0) && !HasPropertyList(serial)) {
        QueuePropertyListRequest(serial);
    }
    OpenBox();
}

void HideItemPropGump(int32_t) {
    g_shownSerial = 0;
    CloseBox();
}

void RefreshItemPropsFor(uint32_t serial) {
    if (serial != 0 && serial == g_shownSerial) OpenBox();
}
