// The object handles: showing and hiding the plates, their registry by serial, and deferred destruction.
#include "gumps/object_handles.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager_internal.h"
#include "gumps/gump_options.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/world_object.h"

namespace {

// Virtual keys read for the plates.
constexpr uint32_t kVirtualKeyShift = 0x10;
constexpr uint32_t kVirtualKeyControl = 0x11;
/// Object flag that asks for a plate whatever the object is.
constexpr uint64_t kObjFlagHandle = 0x20000000;

// Program lifetime: emptied at logout and shut-down.
std::map<uint32_t, CGump*> g_handles;
bool g_shown = false;
std::vector<CGump*> g_pendingDestruction;

bool KeyDown(uint32_t key) {
    const GumpBoundary& boundary = GetGumpBoundary();
    return boundary.isKeyDown(key);
}

/// The object's screen rectangle meets the world view (edges included).
bool MeetsView(const CItem& item) {
    const WorldRect& rect = item.screenRect;
    return rect.right >= ViewCorner.x && rect.left <= ViewCorner.x + GetGameViewWidth() &&
           rect.bottom >= ViewCorner.y && rect.top <= ViewCorner.y + GetGameViewHeight();
}

bool TakesHandle(const CItem& item, bool mobilesOnly) {
    const bool mobile = item.IsMobile();
    if (mobilesOnly ? !mobile
                    : !(item.IsMovable() || mobile || item.IsContainer() || (item.objectFlags & kObjFlagHandle) != 0))
        return false;
    if ((item.statusFlags & CItem::kStatusHidden) != 0) return false;
    if (item.graphic == 0 && !mobile) return false;
    if (item.parent != nullptr) return false;
    if (!mobile && IsNoDrawGraphic(item.graphic)) return false;
    if (item.IsListedGraphic()) return false;
    return MeetsView(item);
}

void DestroyAllHandles() {
    // Deleting a plate may reach back into the table: empty it first.
    const std::map<uint32_t, CGump*> plates = std::exchange(g_handles, {});
    for (const auto& [serial, plate] : plates)
        if (IsValidObject(plate)) delete plate;
}

void ShowHandles(bool mobilesOnly) {
    const GumpBoundary& boundary = GetGumpBoundary();
    int made = 0;
    for (CItem* item = ObjectListHead; item != nullptr && made < kMostObjectHandles; item = item->objectNext) {
        if (!TakesHandle(*item, mobilesOnly) || g_handles.count(item->serial) != 0) continue;
        CGump* plate = boundary.createObjectHandle(item);
        if (plate == nullptr) continue;
        ++made;
        // Centred above the object, in world view coordinates; the world view gump lies at the game
        // view's origin, so the screen position adds the game view's.
        const WorldRect& rect = item->screenRect;
        plate->x = (rect.left + rect.right) / 2 - plate->width / 2 - ViewCorner.x + GameViewPos.x;
        plate->y = rect.top - plate->height - ViewCorner.y + GameViewPos.y;
        CGump::Attach(plate, nullptr);
        g_handles[item->serial] = plate;
    }
}

}  // namespace

bool ObjectHandlesWanted() {
    // In the game: world entry proper sets the login flow's mark, the completion message the entered flag.
    const bool inGame = g_worldEntered || GetLoginFlow().inWorld;
    return ObjectHandles && inGame && KeyDown(kVirtualKeyControl) && KeyDown(kVirtualKeyShift);
}

void UpdateObjectHandles(bool show, bool mobilesOnly) {
    // 1. Only a change does something.
    if (show == g_shown) return;
    g_shown = show;
    // 2.-3. Hiding destroys them all; showing makes them.
    if (!show) {
        DestroyAllHandles();
    } else {
        ShowHandles(mobilesOnly);
    }
}

void ObjectHandleTick() {
    UpdateObjectHandles(ObjectHandlesWanted(), false);
    const GumpBoundary& boundary = GetGumpBoundary();
    if (!g_handles.empty()) {
        // A plate may end itself while it is placed: the walk goes over a copy and the ends wait.
        std::vector<CGump*> plates;
        plates.reserve(g_handles.size());
        for (const auto& [serial, plate] : g_handles) plates.push_back(plate);
        // Every plate moves: one walk finds the texts attached to windows for all of them.
        const AttachedTextBatch batch;
        for (CGump* plate : plates)
            if (IsValidObject(plate)) boundary.placeObjectHandle(plate, false);
    }
    DestroyPendingObjectHandles();
}

CGump* FindObjectHandleGump(uint32_t serial) {
    const auto it = g_handles.find(serial);
    return it != g_handles.end() ? it->second : nullptr;
}

void ForgetObjectHandleGump(uint32_t serial, CGump* plate) {
    const auto it = g_handles.find(serial);
    if (it != g_handles.end() && it->second == plate) g_handles.erase(it);
    g_pendingDestruction.erase(std::remove(g_pendingDestruction.begin(), g_pendingDestruction.end(), plate),
                               g_pendingDestruction.end());
}

void ClearObjectHandleRegistry() {
    g_handles.clear();
    g_pendingDestruction.clear();
    g_shown = false;
}

size_t GetObjectHandleCount() { return g_handles.size(); }

void SetNamePlateName(uint32_t serial, const char* name) {
    CGump* plate = FindObjectHandleGump(serial);
    const GumpBoundary& boundary = GetGumpBoundary();
    if (plate != nullptr && IsValidObject(plate))
        boundary.setObjectHandleText(plate, name != nullptr ? name : "");
}

void DestroyObjectHandleLater(CGump* plate) {
    if (plate == nullptr) return;
    plate->visible = 0;
    if (std::find(g_pendingDestruction.begin(), g_pendingDestruction.end(), plate) == g_pendingDestruction.end())
        g_pendingDestruction.push_back(plate);
}

void DestroyPendingObjectHandles() {
    // Each destruction takes its own entry out (`ForgetObjectHandleGump`).
    while (!g_pendingDestruction.empty()) {
        CGump* plate = g_pendingDestruction.back();
        g_pendingDestruction.pop_back();
        if (IsValidObject(plate)) delete plate;
    }
}
