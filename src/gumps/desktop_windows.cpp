// Stand-ins for the standard windows the desktop layout remembers.
#include "gumps/desktop_windows.h"

#include <set>

#include "gumps/gump_manager.h"

namespace {

/// The stand-ins alive, so that a gump can be recognised as one without a type test of its own.
std::set<const CGump*>& LiveStandIns() {
    static std::set<const CGump*> live;
    return live;
}

/// One name per kind, in the order of `DesktopWindowKind`.
constexpr const char* kKindNames[] = {"skill icon gump", "fighting gump", "buff icons gump", "normal gump"};
static_assert(sizeof(kKindNames) / sizeof(kKindNames[0]) == static_cast<size_t>(DesktopWindowKind::Plain) + 1,
              "one name per kind");

}  // namespace

CDesktopWindowStandIn::CDesktopWindowStandIn(DesktopWindowKind windowKind, int32_t gx, int32_t gy, int32_t w,
                                             int32_t h, int32_t windowNumber)
    : CGump(gx, gy, 0, nullptr, 1, w, h), kind(windowKind), number(windowNumber) {
    kindName = kKindNames[static_cast<int>(windowKind)];
    LiveStandIns().insert(this);
}

CDesktopWindowStandIn::~CDesktopWindowStandIn() { LiveStandIns().erase(this); }

CDesktopWindowStandIn* CDesktopWindowStandIn::Of(CGump* gump) {
    if (gump == nullptr || LiveStandIns().count(gump) == 0 || !IsValidObject(gump)) return nullptr;
    return static_cast<CDesktopWindowStandIn*>(gump);
}

CDesktopWindowStandIn* FindDesktopWindow(DesktopWindowKind kind) {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        CDesktopWindowStandIn* standIn = CDesktopWindowStandIn::Of(gump);
        if (standIn != nullptr && standIn->kind == kind) return standIn;
    }
    return nullptr;
}
