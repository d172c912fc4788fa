// The world view gump: its button gestures, hover record, drags and the notoriety checks with their boxes.
#include "game_windows/map_gump.h"

#include <cstdlib>
#include <cstring>

#include "game_windows/game_area_edge_gump.h"
#include "game_windows/game_window_boundary.h"
#include "game_windows/game_window_options.h"
#include "game_windows/new_item_prop_gump.h"
#include "game_windows/paperdoll_gump.h"
#include "game_windows/status_bars.h"
#include "game_windows/target_system.h"
#include "gumps/double_click_time.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/mouse_input.h"
#include "gumps/context_menu.h"
#include "net/facet_table.h"
#include "net/feature_flags.h"
#include "net/game_connection.h"
#include "net/target_cursor.h"
#include "net/world_requests.h"
#include "platform/clock.h"
#include "render/cursor.h"
#include "render/game_view.h"
#include "render/mount_tables.h"
#include "world/character_records.h"
#include "world/mobile.h"
#include "world/mobile_draw.h"
#include "world/object_actions.h"
#include "world/object_lists.h"
#include "world/object_names.h"
#include "world/path_search.h"
#include "world/placement_preview.h"
#include "world/world_boundary.h"
#include "world/picking.h"
#include "world/property_cache.h"
#include "world/player.h"
#include "world/walk_queue.h"
#include "world/walking.h"
#include "world/world_boundary.h"
#include "world/world_options.h"
#include "world/world_view.h"

namespace {

constexpr uint32_t kVirtualKeyControl = 0x11;
constexpr uint32_t kVirtualKeyAlt = 0x12;

constexpr uint32_t kItemSerialBit = 0x40000000;
constexpr int32_t kClilocDismountBlocked = 1158783;
constexpr int32_t kClilocWarBlocked = 1158784;
constexpr int32_t kInnocentHue = 89;
constexpr uint8_t kContextMenuFlagBit = 3;  // character-list flag 0x08

const char* const kCriminalWarning = "This may flag you criminal!";
const char* const kNotorietyWarning = "This will lower notoriety !";

constexpr MapGumpSeams kClientCalls{
    PickDrawItemAtScreenPoint, PickObjAtScreenPoint,     FindPath,           IsTargetCursorActive,
    GetTargetCursorType,       TargetCursorAsksLocation, AnswerTargetCursor,
};

// Program lifetime: the client's calls, unless a test stood its own in.
MapGumpSeams g_seams = kClientCalls;
CMapGump* g_worldView = nullptr;
uint32_t g_criminalTargetSerial = 0;
uint32_t g_attackWarningSerial = 0;

bool KeyDown(uint32_t key) {
    const GumpBoundary& boundary = GetGumpBoundary();
    return boundary.isKeyDown(key);
}

bool TargetUp() { return g_seams.targetCursorUp(); }

CObj* PickObject(int x, int y) { return g_seams.pickObject(x, y, false); }

bool IsLive(const void* object) { return object != nullptr && IsValidObject(object); }

uint32_t SerialOf(const CDrawItem* item) { return item != nullptr ? GetDrawItemSerial(*item) : 0; }

/// The item on the player's mount layer.
const CItem* PlayerMountItem() {
    return g_player != nullptr ? g_player->GetEquipment(CMobile::kMountLayer) : nullptr;
}
bool PlayerMounted() {
    const CItem* mount = PlayerMountItem();
    return mount != nullptr && IsMountItemGraphic(mount->graphic);
}
bool PlayerSteering() {
    const CItem* mount = PlayerMountItem();
    return mount != nullptr && IsSpecialMountLayerItem(mount->graphic);
}

void ShowOverPlayer(const char* text) {
    if (g_player != nullptr) ShowObjectOverheadText(g_player->serial, text, 0, CMapGump::kOverheadFont);
}

/// Drops the route being walked: its search lists freed, the path inactive.
void DropActivePath() {
    PathState& path = GetPathState();
    if (path.active == 0) return;
    FreePathLists();
    path.active = 0;
}

bool ContextMenusEnabled() { return IsCharacterListFlagSet(kContextMenuFlagBit) || IsDirectServerMode(); }

bool DoubleClickTimedOut(uint32_t since) {
    return Platform::TickMs() - since > kDoubleClickTimeMs;
}

// World directions 0 north ... 7 north-west as one-tile steps.
constexpr int32_t kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

void CloseBox(CGump* box) {
    if (IsLive(box)) delete box;
}

void OpenYesNo(const char* question, ButtonCallback yes, ButtonCallback no) {
    GetGameWindowBoundary().openYesNoBox(question, yes, no);
}

void OnCriminalTargetYes(CGump* box) {
    CloseBox(box);
    if (CItem* object = FindObjBySerial(g_criminalTargetSerial)) {
        g_seams.answerTarget(object);
    }
}
void OnCriminalTargetNo(CGump* box) {
    CloseBox(box);
    CancelTargetCursor();
}
void OnAttackWarningYes(CGump* box) {
    CloseBox(box);
    SendAttackRequest(g_attackWarningSerial);
}
void OnAttackWarningNo(CGump* box) { CloseBox(box); }

/// Uses every corpse of the cell list that lies at exactly the corpse's x, y and z.
void UseStackedCorpses(CObj* corpse) {
    if (corpse->placed == 0) {
        UseObject(corpse);
        return;
    }
    CDrawItem* head = corpse;
    while (head->prevInCell != nullptr)
        head = head->prevInCell;
    for (CDrawItem* item = head; item != nullptr;) {
        CDrawItem* next = item->nextInCell;  // a use may change the list
        if (item->IsObj() && static_cast<CObj*>(item)->IsCorpse() && item->x == corpse->x &&
            item->y == corpse->y && item->z == corpse->z)
            UseObject(static_cast<CObj*>(item));
        item = next;
    }
}

/// The target answer with the notoriety check, for any picked item (land and statics included).
void TargetDrawItemWithCheck(CDrawItem* item) {
    if (NotorietyQuery && item != nullptr && item->IsMobile()) {
        auto* mobile = static_cast<CMobile*>(item);
        const int type = g_seams.targetCursorType();
        const int32_t notoriety = mobile->GetNotoriety();
        const int32_t own = g_player != nullptr ? g_player->GetNotoriety() : 0;
        const bool harmful = type == 1 && notoriety == 1 && own != 4;
        const bool helpful = type == 2 && notoriety >= 4 && notoriety <= 6;
        if (harmful || helpful) {
            EndTargetCursor();
            SetCursorOverride(0);
            if (g_worldView != nullptr) g_worldView->highlightedMobile = nullptr;
            mobile->Invalidate();
            ShowCriminalTargetWarning(mobile->serial);
            return;
        }
    }
    g_seams.answerTarget(item);
    if (IsLive(item)) item->Invalidate();
}

}  // namespace

MapGumpSeams& GetMapGumpSeams() { return g_seams; }
void ResetMapGumpSeams() { g_seams = kClientCalls; }

// ---- The gump ----

CMapGump::CMapGump() : CGump(0, 0, 0, nullptr, 1, 0, 0) {
    kindName = "map gump";
    hitTestDisabled = 1;
    // The borders that drag the game view exist only while the window may be resized.
    if (GetGameWindowBoundary().allowWindowResize()) CreateGameAreaEdgeGumps();
}

CMapGump::~CMapGump() {
    highlightedMobile = nullptr;
    hoveredObject = nullptr;
    if (g_worldView == this) g_worldView = nullptr;
}

bool CMapGump::HitTest(int px, int py) {
    if (hitTestDisabled != 0) return false;
    return px >= 0 && py >= 0 && px < GetGameViewWidth() && py < GetGameViewHeight();
}

void CMapGump::OnLeftDown(int px, int py) {
    CommitFocusGump();
    if (IsPlacementPreviewActive() && PlacementPreviewTakesPress()) return;
    leftDown = 1;
    if (leftClickState == 1) {
        leftClickState = 2;
    } else {
        leftClickState = 1;
        leftPressTime = Platform::TickMs();
    }
    pressX = px;
    pressY = py;
    // The house design mode acts on presses at once.
    if (TargetUp() && IsDesignToolTargetOnPress()) g_seams.answerTarget(nullptr);
}

void CMapGump::OnMouseMove(int px, int py) {
    if (dragging != 0 && TargetUp() && IsDesignToolTargetOnPress()) g_seams.answerTarget(nullptr);
    if (rightDown != 0 && rightClickState != 0 &&
        (std::abs(px - rightPressX) > kDragThreshold || std::abs(py - rightPressY) > kDragThreshold))
        rightClickState = 0;
    if (leftDown != 0 && leftClickState != 0 &&
        (std::abs(px - pressX) > kDragThreshold || std::abs(py - pressY) > kDragThreshold)) {
        dragging = 1;
        leftClickState = 0;
        BeginDrag(pressX, pressY);
    }
    pointerX = px;
    pointerY = py;
}

void CMapGump::LeftTimeout() {
    leftClickState = 0;
    if (leftDown != 0) {
        dragging = 1;
        BeginDrag(pressX, pressY);
    } else {
        SingleClick(pressX, pressY);
    }
}

void CMapGump::RightHoverPart() {
    if (rightDown != 0 || rightWalkPending != 0) {
        DropActivePath();
        rightWalkPending = 0;
        WalkOrFollowStep(GetMouseDirection(true), -1);
    }
    if (rightReleased != 0) {
        rightReleased = 0;
        StopSteeringMulti();
    }
    if (rightClickState == 1 && DoubleClickTimedOut(rightPressTime)) rightClickState = 0;
}

void CMapGump::OnHover() {
    RightHoverPart();
    if (leftClickState == 1 && DoubleClickTimedOut(leftPressTime)) LeftTimeout();
}

void CMapGump::OnLeftUp(int px, int py) {
    leftDown = 0;
    if (dragging != 0) {
        dragging = 0;
        leftClickState = 0;
        dragHandled = 0;
    } else if (leftClickState == 2) {
        leftClickState = 0;
        DoubleClickAt(px, py);
    } else if ((dragHandled == 0 && leftClickState == 0) || GetCursorOverride() == kTargetCursor) {
        // A target cursor does not wait for a double click.
        leftClickState = 0;
        SingleClick(px, py);
    }
    dragHandled = 0;
    ReleaseCaptureIfGump(this);
}

void CMapGump::OnMouseLeave() {
    SetHighlightedMobile(nullptr);
    if (hoveredObject != nullptr) {
        SetHoveredObject(nullptr);
        HideItemPropGump(1);
    }
    GetGameWindowBoundary().houseDesignHover();
    if (leftClickState == 1) LeftTimeout();
}

void CMapGump::OnRightDown(int px, int py) {
    rightDown = 1;
    if (rightClickState != 0) {
        rightClickState = 2;
    } else {
        rightClickState = 1;
        rightPressTime = Platform::TickMs();
    }
    rightPressX = px;
    rightPressY = py;
    rightWalkPending = 1;
    rightReleased = 0;
}

void CMapGump::OnRightUp(int px, int py) {
    rightDown = 0;
    rightReleased = 1;
    if (rightClickState == 2) {
        rightClickState = 0;
        PathfindToPoint(px, py);
        return;
    }
    if (rightWalkPending != 0 && rightClickState == 0) {
        // A release before any hover tick still takes its one step, unless steps wait to be shown.
        const WalkQueue& queue = GetWalkQueue();
        if (!PlayerSteering() && queue.shownIndex >= queue.count) {
            DropActivePath();
            rightWalkPending = 0;
            WalkOrFollowStep(GetMouseDirection(false), -1);
        }
    }
    // The drag gump of a held item keeps its capture (it forwards right presses here).
    ReleaseCaptureIfGump(this);
}

void CMapGump::OnWheel(int, int, int) { SetMouseCaptureGump(this); }

void CMapGump::OnMouseOver(int px, int py) { UpdateHover(px, py); }

void CMapGump::SetHighlightedMobile(CMobile* mobile) {
    if (highlightedMobile != nullptr && !IsLive(highlightedMobile)) highlightedMobile = nullptr;
    if (mobile == highlightedMobile) return;
    CMobile* old = highlightedMobile;
    highlightedMobile = mobile;
    if (old != nullptr) old->Invalidate();
    if (mobile != nullptr) mobile->Invalidate();
}

void CMapGump::SetHoveredObject(CObj* object) {
    if (hoveredObject != nullptr && !IsLive(hoveredObject)) hoveredObject = nullptr;
    if (object == hoveredObject) return;
    CObj* old = hoveredObject;
    hoveredObject = object;
    if (old != nullptr) old->Invalidate();
    if (object != nullptr) object->Invalidate();
}

void CMapGump::UpdateHover(int px, int py) {
    // 1. A highlighted mobile that is gone is forgotten; the pointer shows the target cursor while targeting.
    if (highlightedMobile != nullptr && !IsLive(highlightedMobile)) highlightedMobile = nullptr;
    const bool targeting = TargetUp();
    SetCursorOverride(targeting ? kTargetCursor : 0);
    pointerX = px;
    pointerY = py;
    // 2. The mobile to highlight.
    CObj* object = PickObject(px, py);
    if (IsPlayerInWarMode() || targeting) {
        CMobile* candidate =
            object != nullptr && object->IsMobile() && !object->IsPlayer() ? static_cast<CMobile*>(object) : nullptr;
        SetHighlightedMobile(candidate);
    }
    // 3. The property window.
    const bool counts = object != nullptr && object->IsDynamic() &&
                        (object->IsMovable() || object->IsMobile() || object->IsCorpse() ||
                         IsPropertyListGraphic(*object));
    uint32_t shown = 0;
    uint32_t preparing = 0;
    GetItemPropSerials(&shown, &preparing);
    if (counts) {
        const uint32_t serial = SerialOf(object);
        if (serial != shown && serial != preparing) ShowItemPropsOnHover(serial);
    } else if (shown != 0) {
        HideItemPropGump(1);
    }
    // 4. The movable item to highlight.
    SetHoveredObject(counts && object->IsMovable() ? object : nullptr);
    // 5. The house designer hears the pointer left its preview.
    GetGameWindowBoundary().houseDesignHover();
}

void CMapGump::BeginDrag(int px, int py) {
    dragHandled = 1;
    CObj* object = nullptr;
    if (const uint32_t serial = GetMouseDownObject(); serial != 0) object = FindObjBySerial(serial);
    if (object == nullptr) object = PickObject(px, py);
    if (object != nullptr) DragObject(object);
}

void CMapGump::DragObject(CObj* object) {
    if (object == nullptr) return;
    CMobile* mobile = object->IsMobile() ? static_cast<CMobile*>(object) : nullptr;
    // 1. A mobile the server holds in a pose stays.
    if (mobile != nullptr && mobile->serverPoseFlag != 0) {
        dragging = 0;
        leftClickState = 0;
        return;
    }
    // 2.-3. A mobile, or an item made as one, has a status bar; a ghost pulls only a party member's.
    const bool hasStatusBar = mobile != nullptr || (object->IsDynamic() && object->createdAsItem != 0);
    const uint32_t serial = SerialOf(object);
    const bool partyMember = hasStatusBar && PartyHasMember(serial);
    if (g_player != nullptr && g_player->IsGhost() && !partyMember) {
        dragging = 0;
        leftClickState = 0;
        return;
    }
    // 4. The status bar is pulled off.
    if (hasStatusBar) {
        CGump* bar = CGump::FindForObject(object, false, false, TopGumpList, true);
        if (bar == nullptr) {
            bar = CreateStatusGump(object);
            if (bar == nullptr) return;
            CGump::Attach(bar, nullptr);
        }
        if (std::strcmp(bar->kindName, "status gump") != 0) return;
        PlaceStatusGumpInPartySlot(bar);
        bar->visible = 1;
        CGump::ClampToScreen(bar);
        BeginStatusGumpPull(bar);
        SetMouseCaptureGump(bar);
        pulledStatus = bar;
        pulledStatusSerial = serial;
        SendStatusRequest(kStatusRequestStatus, serial);
        // The bar takes the rest of this gesture: the world view's own press is over.
        dragging = 0;
        leftClickState = 0;
        return;
    }
    // 5. A movable object is picked up; an immovable one leaves the flags until the release.
    if (!IsHoldingObject() && object->IsMovable()) {
        PickUpObject(object, 0);
        dragging = 0;
        leftClickState = 0;
    }
}

void CMapGump::SingleClick(int px, int py) {
    // 1. A target cursor takes the object of the press, else whatever lies at the point.
    if (TargetUp()) {
        CDrawItem* item = nullptr;
        if (const uint32_t serial = GetMouseDownObject(); serial != 0) item = FindObjBySerial(serial);
        if (item == nullptr) {
            const bool location = g_seams.targetAsksLocation();
            item = g_seams.pickDrawItem(px, py, !location, false);
        }
        TargetDrawItemWithCheck(item);
        return;
    }
    // 2. The object at the point, if any.
    CObj* object = PickObject(px, py);
    if (object == nullptr) return;
    // 3. Alt-click follows (Alt and Ctrl together is a plain click).
    if (KeyDown(kVirtualKeyAlt) && !KeyDown(kVirtualKeyControl) && object->IsMobile()) {
        if (g_player == nullptr) return;
        if (object == g_player) {
            const bool wasFollowing = g_player->followState[CPlayer::kFollowFlag] != 0;
            ShowOverPlayer(wasFollowing ? "Stopped following." : "Not following.");
            g_player->followState[CPlayer::kFollowFlag] = 0;
            DropActivePath();
        } else {
            ShowOverPlayer("Now following.");
            g_player->followState[CPlayer::kFollowFlag] = 1;
            g_player->followState[CPlayer::kFollowedSerial] = static_cast<int32_t>(SerialOf(object));
            g_player->followState[CPlayer::kFollowOffsetX] = g_player->x - object->x;
            g_player->followState[CPlayer::kFollowOffsetY] = g_player->y - object->y;
        }
        return;
    }
    // 4. A static or land tile says its name locally; a server object is looked at.
    if (!object->IsDynamic()) {
        ShowStaticName(*object);
        return;
    }
    if (WasShiftDownAtLeftRelease() == ShiftForContext && ContextMenusEnabled())
        RequestContextMenu(SerialOf(object));
    SingleClickObject(object);
}

void CMapGump::DoubleClickAt(int px, int py) {
    CObj* object = PickObject(px, py);
    if (object != nullptr && object->IsDynamic() && !TargetUp() && !CurrentStatusGump) {
        CMobile* mobile = object->IsMobile() ? static_cast<CMobile*>(object) : nullptr;
        const bool selectable = (mobile != nullptr && mobile->serverPoseFlag == 0) ||
                                (mobile == nullptr && object->createdAsItem != 0);
        if (selectable) {
            bool select = true;
            if (mobile != nullptr) {
                const bool mounted = PlayerMounted();
                if (IsMountBody(mobile->graphic) && IsInFollowerList(mobile->serial) &&
                    TileDistanceToPlayer(mobile) <= 2)
                    select = mounted;
                if (mobile == g_player && mounted) select = false;
            }
            if (select) SelectTargetObject(object);
        }
    }
    DoubleClickWorldObject(object);
}

void CMapGump::PathfindToPoint(int px, int py) {
    // 1.-2. Only with pathfinding allowed, the player not steering, and an object under the point.
    if (!AllowPathfind || PlayerSteering() || g_player == nullptr) return;
    CDrawItem* goal = g_seams.pickDrawItem(px, py, false, false);
    if (goal == nullptr) return;
    // 3. From the confirmed position along the queued moves the server has not confirmed yet (a confirmed
    // move already moved the confirmed position).
    int32_t sx = GetViewCentreX();
    int32_t sy = GetViewCentreY();
    int32_t sz = GetViewCentreZ();
    const WalkQueue& queue = GetWalkQueue();
    for (int32_t i = 0; i < queue.count && i < kWalkQueueCapacity; ++i) {
        const WalkStep& step = queue.steps[i];
        if (step.direction != step.facingBefore || step.confirmed != 0) continue;
        sx += kStepX[step.direction & 7];
        sy += kStepY[step.direction & 7];
        sz = step.z;
    }
    // 4. On the goal tile, else next to it.
    PathState& path = GetPathState();
    PathNode* node = g_seams.findPath(sx, sy, sz, goal->x, goal->y, goal->z, kPathExpansions, 0);
    if (node == nullptr) node = g_seams.findPath(sx, sy, sz, goal->x, goal->y, goal->z, kPathExpansions, 1);
    if (node == nullptr) {
        ShowOverPlayer("Can't get there");
        path.active = 0;
        return;
    }
    // 5. The path runs from its first node, facing where the player faces.
    path.active = 1;
    path.currentNode = node;
    LinkPathForward();
    PathNode* first = node;
    while (first->parent != nullptr)
        first = first->parent;
    path.currentNode = first;
    path.startNode = first;
    path.x = first->x;
    path.y = first->y;
    path.z = first->z;
    path.direction = g_player->direction & 7;
    first->direction = path.direction;
    // 6. The player says so, and the view lets the pointer go.
    ShowOverPlayer("Pathfinding!");
    ReleaseCaptureIfGump(this);
}

// ---- The global operations ----

void CreateWorldViewGump() {
    if (g_worldView != nullptr && IsLive(g_worldView)) return;
    g_worldView = new CMapGump();
    CGump::Attach(g_worldView, nullptr);
}

const CDrawItem* GetWorldViewHoverObject() {
    return g_worldView != nullptr && IsLive(g_worldView->hoveredObject) ? g_worldView->hoveredObject
                                                                        : nullptr;
}
const CMobile* GetWorldViewHoverMobile() {
    return g_worldView != nullptr && IsLive(g_worldView->highlightedMobile) ? g_worldView->highlightedMobile
                                                                            : nullptr;
}

void DropGameAreaHighlight() {
    CMapGump* view = GetWorldViewGump();
    if (view == nullptr) return;
    CMobile* const old = view->highlightedMobile;
    view->highlightedMobile = nullptr;
    if (old != nullptr && IsLive(old)) old->Invalidate();
}

CMapGump* GetWorldViewGump() { return g_worldView != nullptr && IsLive(g_worldView) ? g_worldView : nullptr; }

void ShowWorldViewGump() {
    if (CMapGump* view = GetWorldViewGump()) view->hitTestDisabled = 0;
}

void HideWorldViewGump() {
    if (CMapGump* view = GetWorldViewGump()) view->hitTestDisabled = 1;
}

void GetWorldViewLastPressPoint(int32_t* x, int32_t* y) {
    // The world view lies at the game area's origin: its local points are game-area points.
    const CMapGump* view = GetWorldViewGump();
    *x = view != nullptr ? view->pressX : 0;
    *y = view != nullptr ? view->pressY : 0;
}

void DoubleClickWorldObject(CObj* object) {
    if (object == nullptr || !object->IsDynamic() || TargetUp()) return;
    const uint32_t serial = SerialOf(object);
    const bool war = IsPlayerInWarMode();
    // 1. Oneself: the paperdoll, or a dismount; another mobile in peace: its use.
    if (object->IsPlayer() || (object->IsMobile() && !war)) {
        const bool mounted = PlayerMounted();
        const bool steering = PlayerSteering();
        if (object->IsPlayer() && !mounted && !steering) {
            RequestOwnPaperdoll();
        } else if (object->IsPlayer() && BlockDismountOnWar && (mounted || steering) && war) {
            ShowClilocMessage(kClilocDismountBlocked);
        } else {
            SendDoubleClickRequest(serial);
        }
        return;
    }
    // 2. Items: corpses stacked on one spot all open.
    if ((serial & kItemSerialBit) != 0) {
        if (object->IsCorpse()) {
            UseStackedCorpses(object);
        } else {
            UseObject(object);
        }
        return;
    }
    // 3. A mobile serial in war mode (a kind-3 item is only ever attacked).
    if (!war) return;
    if (!object->IsMobile()) {
        SendAttackRequest(serial);
        return;
    }
    auto* mobile = static_cast<CMobile*>(object);
    if (BlockWarOnPets && IsFollowerMobile(mobile)) {
        SendDoubleClickRequest(serial);
        ShowClilocMessage(kClilocWarBlocked);
        return;
    }
    const int32_t notoriety = mobile->GetNotoriety();
    if ((BlockWarOnParty && PartyHasMember(serial)) || (BlockWarOnFriendly && (notoriety < 3 || notoriety > 6))) {
        ShowClilocMessage(kClilocWarBlocked);
        return;
    }
    if (IsInnocentOnWarningFacet(mobile)) {
        ShowAttackWarning(serial);
        return;
    }
    SendAttackRequest(serial);
}

void TargetWithNotorietyCheck(CObj* object) { TargetDrawItemWithCheck(object); }

void DragObjectFromWorldView(CObj* object) {
    if (CMapGump* view = GetWorldViewGump()) view->DragObject(object);
}

void ShowCriminalTargetWarning(uint32_t serial) {
    g_criminalTargetSerial = serial;
    OpenYesNo(kCriminalWarning, OnCriminalTargetYes, OnCriminalTargetNo);
}

void ShowAttackWarning(uint32_t serial) {
    g_attackWarningSerial = serial;
    OpenYesNo(g_criminalWording ? kCriminalWarning : kNotorietyWarning, OnAttackWarningYes, OnAttackWarningNo);
}

bool IsInnocentOnWarningFacet(const CMobile* mobile) {
    return GetCurrentFacetFlag() != 0 && NotorietyQuery && mobile != nullptr &&
           GetNotorietyHue(mobile) == kInnocentHue;
}

void MovePlacementPreviewToMouse() {
    int mouseX = 0;
    int mouseY = 0;
    GetMousePosition(&mouseX, &mouseY);
    CMapGump* view = GetWorldViewGump();
    if (view == nullptr || GumpAtPoint(mouseX, mouseY, nullptr, true) != view) return;
    // The house designer's placing tools aim at the storey the player stands on, not the ground below it.
    int viewY = mouseY - GameViewPos.y;
    const int32_t mode = GetDesignToolMode();
    if (mode == 0 || mode == 2 || mode == 3 || mode == 4) viewY += GetDesignLevelDeltaPixels();
    int tileX = -1;
    int tileY = -1;
    GetWorldPosAtScreenPoint(mouseX - GameViewPos.x, viewY, &tileX, &tileY);
    if (tileX < 0) return;
    BuildPreviewGhosts(tileX, tileY);
}
