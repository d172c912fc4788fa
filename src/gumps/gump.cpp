// CGump: construction, destruction, the links of the lists, raising, the child search and the base
// behaviour of the virtual operations.
#include "gumps/gump.h"

#include "gumps/button_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_manager_internal.h"
#include "gumps/gump_seams.h"
#include "gumps/mouse_input.h"
#include "gumps/waiting_gump.h"
#include "render/cursor.h"

uint64_t CGump::TakeGumpId() {
    static uint64_t counter = 0;
    return ++counter;
}

CGump::CGump() {
    validMarker = 0;
    // Every field has its default above; the marker comes last.
    validMarker = kLiveObjectMarker;
}

CGump::CGump(int32_t gx, int32_t gy, int32_t /*unused*/, CObj* ownerObject, int32_t surfaceSlots, int32_t w,
             int32_t h) {
    validMarker = 0;
    x = restoreX = minimizedX = gx;
    y = restoreY = minimizedY = gy;
    width = w;
    height = h;
    stride = GumpStride(w);
    owner = ownerObject;
    surfaceCount = surfaceSlots > 0 ? surfaceSlots : 0;
    surfaces.resize(static_cast<size_t>(surfaceCount));
    if (owner != nullptr && GetGumpSeams().objectIsPlayer(owner)) artId = 0;
    validMarker = kLiveObjectMarker;
}

CGump::~CGump() {
    const GumpBoundary& boundary = GetGumpBoundary();
    // 1. The pointer's reference for cursor drawing.
    if (GetSecondCaptureGump() == this) SetSecondCaptureGump(nullptr);
    // 2. A held cell of the minimised-gump grid. Only an entry the window still holds is freed: after a
    // restore the entry went back and may now belong to another window.
    if (minimizedCellHeld != 0) {
        boundary.freeMinimizedSlot(minimizedCellX, minimizedCellY);
        minimizedCellHeld = 0;
    }
    minimizedCellX = minimizedCellY = 0;
    // 3. Walks in progress step past this gump.
    if (GumpCloserCursor == this) GumpCloserCursor = next;
    if (GumpTickCursor == this) GumpTickCursor = next;
    // 4. Capture, hover and focus; and every other pointer the manager keeps to the gump, so that none is
    // left naming a destroyed gump (a stale modal pointer would leave no gump clickable).
    ReleaseCaptureIfGump(this);
    ForgetGumpUnderPointer(this);
    ForgetGumpInManager(this);
    if (FocusGump == this) CommitFocusGump();
    // 5. Waiting boxes forget it.
    for (CGump* gump = CWaitingGump::LiveCount() > 0 ? TopGumpList : nullptr; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        if (gump != this && gump->IsWaitingGump()) static_cast<CWaitingGump*>(gump)->ForgetReferredGump(this);
    }
    // 6. The owner object's references to it.
    if (owner != nullptr) GetGumpSeams().forgetObjectGump(owner, this);
    // 7. The children, first child first, with the destroying flag set.
    CGump* const savedCursor = GumpCloserCursor;
    const bool savedFlag = GumpDestroyingFlag;
    GumpDestroyingFlag = true;
    for (CGump* child = firstChild; child != nullptr; child = GumpCloserCursor) {
        GumpCloserCursor = child->next;
        delete child;
    }
    GumpCloserCursor = savedCursor;
    GumpDestroyingFlag = savedFlag;
    // 8. Out of its list.
    Unlink();
    // 9. The surfaces and their table.
    surfaces.clear();
    surfaceCount = 0;
    // 10. The marker.
    validMarker = 0;
}

void CGump::Attach(CGump* gump, CGump* newParent) {
    if (gump == nullptr) return;
    gump->Unlink();
    ++GumpManagerInternal::g_listChanges;
    gump->parent = newParent;
    gump->prev = nullptr;
    CGump*& head = newParent != nullptr ? newParent->firstChild : TopGumpList;
    CGump*& tail = newParent != nullptr ? newParent->lastChild : TopGumpTail;
    gump->next = head;
    if (head != nullptr) head->prev = gump;
    head = gump;
    if (tail == nullptr) tail = gump;
}

void CGump::AttachBehindWindows(CGump* gump) {
    if (gump == nullptr) return;
    gump->Unlink();
    ++GumpManagerInternal::g_listChanges;
    CGump* behind = TopGumpList;
    while (behind != nullptr && !behind->IsMapGump()) behind = behind->next;
    gump->parent = nullptr;
    gump->next = behind;
    gump->prev = behind != nullptr ? behind->prev : TopGumpTail;
    if (gump->prev != nullptr) {
        gump->prev->next = gump;
    } else {
        TopGumpList = gump;
    }
    if (behind != nullptr) {
        behind->prev = gump;
    } else {
        TopGumpTail = gump;
    }
}

void CGump::Unlink() {
    CGump*& head = parent != nullptr ? parent->firstChild : TopGumpList;
    CGump*& tail = parent != nullptr ? parent->lastChild : TopGumpTail;
    if (head != this && prev == nullptr) return;  // in no list
    ++GumpManagerInternal::g_listChanges;
    if (prev != nullptr) {
        prev->next = next;
    } else {
        head = next;
    }
    if (next != nullptr) {
        next->prev = prev;
    } else {
        tail = prev;
    }
    next = prev = nullptr;
    parent = nullptr;
}

int CGump::BringToFront(bool keepFocus) {
    // 1. The character creation window stays where it is.
    if (IsCharCreationGump()) return 0;
    // 2. A focus held outside this gump and its children is committed. (The gump's own focus stays: a
    // focused box raised by a click would otherwise lose its keys.)
    if (!keepFocus && FocusGump != nullptr && FocusGump != this && FocusGump->parent != this) CommitFocusGump();
    // 3. To the head of its list.
    int raised = 0;
    if (prev != nullptr) {
        CGump* const holder = parent;
        Unlink();
        parent = holder;
        CGump*& head = holder != nullptr ? holder->firstChild : TopGumpList;
        CGump*& tail = holder != nullptr ? holder->lastChild : TopGumpTail;
        next = head;
        if (head != nullptr) head->prev = this;
        head = this;
        if (tail == nullptr) tail = this;
        raised = 1;
    }
    // 4. The overhead texts attached to it follow, oldest first, so that they stay above their window.
    const GumpBoundary& boundary = GetGumpBoundary();
    if (!IsBarkGump()) {
        for (CGump* gump = TopGumpTail; gump != nullptr && gump != this;) {
            if (!IsValidObject(gump)) break;
            CGump* const above = gump->prev;
            if (gump->IsBarkGump() && boundary.overheadTextWindow(gump) == this) gump->BringToFront(false);
            gump = above;
        }
    }
    // 5. A shop window's companion goes with it.
    if (IsShopGump()) {
        CGump* companion = boundary.shopCompanion(this);
        if (companion != nullptr && IsValidObject(companion)) companion->BringToFront(false);
    }
    return raised;
}

CGump* CGump::ChildAt(int px, int py, const CGump* excluded) {
    // 1. The gump itself must take the point.
    if (!HitTest(px, py)) return nullptr;
    // 2. The first child that takes it; a destroyed child met on the way ends the search.
    int cx = 0;
    int cy = 0;
    bool broken = false;
    CGump* child = ChildTaking(px, py, excluded, cx, cy, broken);
    if (broken) return nullptr;
    // 3. The deepest descendant of that child, or this gump when no child takes the point.
    return child != nullptr ? child->ChildAt(cx, cy, nullptr) : this;
}

CGump* CGump::ChildTaking(int px, int py, const CGump* excluded, int& childX, int& childY, bool& broken) {
    broken = false;
    // The children from the topmost, the point taken through screen coordinates.
    int screenX = px;
    int screenY = py;
    LocalToScreen(this, screenX, screenY);
    for (CGump* child = firstChild; child != nullptr; child = child->next) {
        if (!IsValidObject(child)) {
            broken = true;
            return nullptr;
        }
        // Hidden children, buttons of the other page, other groups and the excluded gump are passed.
        if (child->visible == 0) continue;
        if (child->IsButton() && static_cast<const CButtonGump*>(child)->page != minimized) continue;
        if (child->group != 0 && child->group != group) continue;
        if (child == excluded) continue;
        childX = screenX;
        childY = screenY;
        ScreenToLocal(child, childX, childY);
        if (child->HitTest(childX, childY)) return child;
    }
    return nullptr;
}

// The client never calls slot 3: every caller reads the surface it needs directly.
uint16_t* CGump::GetPixels() {
    if (surfaces.empty() || !surfaces[0].surface) return nullptr;
    return surfaces[0].surface->Pixels();
}

GumpSurface* CGump::CurrentSurface() {
    if (currentSurface < 0 || static_cast<size_t>(currentSurface) >= surfaces.size()) return nullptr;
    return surfaces[static_cast<size_t>(currentSurface)].surface.get();
}

bool CGump::MakeSurface(int slot, int w, int h) {
    if (slot < 0 || static_cast<size_t>(slot) >= surfaces.size()) return false;
    surfaces[static_cast<size_t>(slot)].surface = std::make_unique<GumpSurface>(w, h, uint16_t{0});
    return true;
}

CWideString CGump::GetTooltipText(int, int) {
    const int32_t id = tooltipId != kTooltipNotSet ? tooltipId : artId;
    if (id != kTooltipNotSet && id != -1) {
        if (const CWideString* text = GetGumpTooltipText(id)) return *text;
    }
    return CWideString();
}

void CGump::OnMouseOver(int, int) {
    const GumpBoundary& boundary = GetGumpBoundary();
    boundary.setDefaultCursor(0);
}

void CGump::OnMouseLeave() {
    SetCursorType(0);
    const GumpBoundary& boundary = GetGumpBoundary();
    boundary.hideItemPropGump(1);
}

// The base behaviour of the remaining slots: nothing, or the answer noted in the header.
void CGump::OnLeftDown(int, int) {}
void CGump::OnLeftUp(int, int) {}
void CGump::OnRightDown(int, int) {}
void CGump::OnRightUp(int, int) {}
// The client never calls slot 11: it keeps the table's order, and no class gives it behaviour.
void CGump::UnnamedSlot11(int, int) {}
void CGump::OnDoubleClick(int, int) {}
void CGump::OnWheel(int, int, int) {}
void CGump::OnMouseMove(int, int) {}
void CGump::OnHover() {}
void CGump::OnThumbMoved(int, int, CGump*) {}
void CGump::OnThumbReleased(int, int, CGump*) {}
void CGump::Resize(int, int, int) {}
void CGump::OnDropAt(int, int) {}
void CGump::OnKey(uint32_t) {}
// The client never calls slot 23: it keeps the table's order, and no class gives it behaviour.
void CGump::UnnamedSlot23(int) {}
void CGump::OnChildKey(CGump*) {}
void CGump::OnTab() {}
void CGump::OnEnter() {}
void CGump::OnEscape() {}
void CGump::OnInputClicked(CGump*) {}
void CGump::OnInputDoubleClicked(CGump*) {}
void CGump::Tick() {}
void CGump::OnPopupClosed() {}
bool CGump::OnDialogResult(int, int, int) { return true; }
void CGump::OnDropDownClicked(CGump*) {}
void CGump::OnCommand(int) {}
bool CGump::AcceptsObjects() const { return false; }
bool CGump::IsGameViewRelative() const { return false; }
void CGump::NextPage() {}
void CGump::PrevPage() {}
void CGump::SelectStorey1() {}
void CGump::SelectStorey2() {}
void CGump::SelectStorey3() {}
void CGump::SelectStorey4() {}
void CGump::ShowWallsOverview() {}
void CGump::ShowFloors() {}
void CGump::ShowDoors() {}
void CGump::ShowStairs() {}
void CGump::ShowMiscOverview() {}
// The client never calls it: no caller sends this command to a window.
void CGump::ShowTeleporters() {}
void CGump::ShowRoofOverview() {}
void CGump::PickTool() {}
void CGump::ShowMenu() {}
void CGump::BackToOverview() {}
void CGump::CycleView4() {}
void CGump::CycleView3() {}
void CGump::CycleView2() {}
void CGump::CycleView1() {}
void CGump::ShowHelp() {}
void CGump::Backup() {}
void CGump::Commit() {}
void CGump::Restore() {}
void CGump::Synch() {}
void CGump::Clear() {}
void CGump::Revert() {}
void CGump::RoofUp() {}
void CGump::RoofDown() {}
void CGump::OnMinimize() {}

bool CGump::IsGenericGump() const { return false; }
bool CGump::IsMapGump() const { return false; }
bool CGump::IsGameAreaEdgeGump() const { return false; }
bool CGump::IsInputGump() const { return false; }
bool CGump::IsPaperdollGump() const { return false; }
bool CGump::IsPartyGump() const { return false; }
bool CGump::IsContextHelpInterface() const { return false; }
bool CGump::UsesTransparency() const { return true; }
bool CGump::CloseWithAll() const { return true; }
bool CGump::IsBarkGump() const { return false; }
bool CGump::IsDamageNumbersGump() const { return false; }
// The client never calls it: a type test no class answers and no caller asks.
bool CGump::IsUnusedTypeTest79() const { return false; }
bool CGump::IsDragGump() const { return false; }
bool CGump::IsChatGump() const { return false; }
bool CGump::IsChannelSelectGump() const { return false; }
// The client never calls it: a type test no class answers and no caller asks.
bool CGump::IsUnusedTypeTest83() const { return false; }
bool CGump::IsGMChatGump() const { return false; }
bool CGump::IsGMChatControl() const { return false; }
bool CGump::IsHTMLBaseGump() const { return false; }
// The client never calls it: a type test no class answers and no caller asks.
bool CGump::IsUnusedTypeTest87() const { return false; }
bool CGump::IsHTMLMailList() const { return false; }
// The client never calls it: a type test no class answers and no caller asks.
bool CGump::IsUnusedTypeTest89() const { return false; }
bool CGump::IsChatControl() const { return false; }
bool CGump::IsContainerGump() const { return false; }
bool CGump::IsTextGump() const { return false; }
bool CGump::IsShardChatGump() const { return false; }
bool CGump::IsShardChatContactsGump() const { return false; }
bool CGump::IsThumb() const { return false; }
bool CGump::IsStackGump() const { return false; }
bool CGump::IsShopGump() const { return false; }
bool CGump::IsBillGump() const { return false; }
bool CGump::IsButton() const { return false; }
bool CGump::IsStatusGump() const { return false; }
bool CGump::IsTargetGump() const { return false; }
bool CGump::IsSkillGump() const { return false; }
bool CGump::IsCourseGump() const { return false; }
bool CGump::IsCharCreationGump() const { return false; }
bool CGump::IsRaceChangeGump() const { return false; }
bool CGump::IsCharStatGump() const { return false; }
bool CGump::IsClientCfgGump() const { return false; }
bool CGump::IsOptionsGump() const { return false; }
// The client never calls it: the text picker keeps its toggles in a list of its own.
bool CGump::IsToggleControl() const { return false; }
bool CGump::IsInputControl() const { return false; }
bool CGump::IsUnicodeInputControl() const { return false; }
bool CGump::IsBookGump() const { return false; }
bool CGump::IsSpellBookGump() const { return false; }
bool CGump::IsAbilityBookGump() const { return false; }
bool CGump::IsRacialBookGump() const { return false; }
// The client never calls it: a type test no class answers and no caller asks.
bool CGump::IsUnusedTypeTest116() const { return false; }
bool CGump::IsMacroCmdGump() const { return false; }
bool CGump::IsBBGump() const { return false; }
bool CGump::IsBBLineGump() const { return false; }
bool CGump::IsBBMsgGump() const { return false; }
bool CGump::IsFightingGump() const { return false; }
// The client never calls it: a type test no class answers and no caller asks.
bool CGump::IsUnusedTypeTest122() const { return false; }
bool CGump::IsMissileGump() const { return false; }
// The client never calls it: a type test no class answers and no caller asks.
bool CGump::IsUnusedTypeTest124() const { return false; }
bool CGump::IsSignGump() const { return false; }
bool CGump::IsHueGump() const { return false; }
bool CGump::IsEditListGump() const { return false; }
bool CGump::IsUnicodeEditListGump() const { return false; }
bool CGump::IsSpellIconGump() const { return false; }
bool CGump::IsSkillIconGump() const { return false; }
bool CGump::IsAbilityIconGump() const { return false; }
bool CGump::IsRacialAbilityIconGump() const { return false; }
bool CGump::IsWaitingGump() const { return false; }
bool CGump::IsRadarGump() const { return false; }
bool CGump::IsTradeGump() const { return false; }
bool CGump::IsToolTipGump() const { return false; }
bool CGump::IsProfGump() const { return false; }
bool CGump::IsEscalateGump() const { return false; }
bool CGump::IsPointGump() const { return false; }
// The client never calls it: no caller asks for the skill window's state buttons.
bool CGump::IsSkillStateButton() const { return false; }
bool CGump::IsItemPropGump() const { return false; }
bool CGump::IsHouseComponentsGump() const { return false; }
bool CGump::IsNewItemPropGump() const { return false; }
// The client never calls it: no caller asks for a list box among the children.
bool CGump::IsListBoxControl() const { return false; }
bool CGump::IsMahjongBoardGump() const { return false; }
bool CGump::IsMahjongTextGump() const { return false; }
bool CGump::IsObjectHandleGump() const { return false; }
bool CGump::IsBuffIconsGump() const { return false; }
bool CGump::IsReticleGump() const { return false; }
bool CGump::IsTargetStatusGump() const { return false; }
bool CGump::IsAcctLoginGump() const { return false; }
