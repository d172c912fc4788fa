// The status bars as the world packets, the world view and the party reach them.
#include "game_windows/status_bars.h"

#include "game_windows/health_bar_slots.h"
#include "game_windows/status_gump.h"
#include "gumps/gump_manager.h"
#include "world/character_records.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"

namespace {

// Gives outside callers access to open status bars, by mobile serial or by gump pointer. The
// serial calls find bars through TopGumpList, and those that bring new values store them in the
// bar's record and let UpdateFields repaint from it. The gump calls go through AsStatusGump first
// and do nothing when it yields null. Pulling, group edges and party moves work on the same bar
// fields that the mouse handlers use.
int32_t ShownWidth(const CStatusGump& bar) { return bar.minimized != 0 ? bar.smallWidth : bar.largeWidth; }
int32_t ShownHeight(const CStatusGump& bar) { return bar.minimized != 0 ? bar.smallHeight : bar.largeHeight; }

/// Runs `visit` on every top-level status bar of the serial, from the topmost down.
template <typename Visit>
void ForEachBarOf(uint32_t serial, Visit visit) {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        // The next pointer is read after the visitor has run, so a visitor must not delete the bar
        // it is given.
        if (!IsValidObject(gump)) break;
        CStatusGump* bar = AsStatusGump(gump);
        if (bar != nullptr && bar->serial == serial) visit(*bar);
    }
}

}  // namespace

bool IsStatusGumpOpen(uint32_t serial) { return FindStatusGumpBySerial(serial) != nullptr; }

CGump* CreateStatusGump(CObj* object) { return new CStatusGump(object, true); }

void CloseStatusGumpOf(uint32_t serial) {
    if (CStatusGump* bar = FindStatusGumpBySerial(serial)) delete bar;
}

void RefreshPlayerStatusGumps() {
    if (g_player == nullptr) return;
    ForEachBarOf(g_player->serial, [](CStatusGump& bar) { bar.UpdateFields(1, 1, 1, 1); });
}

void UpdateStatusGumpFields(CGump* status) {
    if (CStatusGump* bar = AsStatusGump(status)) bar->UpdateFields(1, 1, 1, 1);
}

void UpdateStatusGumpFields(uint32_t serial) {
    CStatusGump* bar = FindStatusGumpBySerial(serial);
    CItem* object = FindObjBySerial(serial);
    // Either lookup can fail alone: the bar may be closed, or the mobile gone while its bar stays
    // open. In the second case the record keeps its last values.
    if (bar == nullptr || object == nullptr || !object->IsMobile()) return;
    const auto* mobile = static_cast<const CMobile*>(object);
    bar->record.hits = static_cast<uint16_t>(mobile->hits);
    bar->record.maxHits = static_cast<uint16_t>(mobile->maxHits);
    bar->record.mana = static_cast<uint16_t>(mobile->mana);
    bar->record.maxMana = static_cast<uint16_t>(mobile->maxMana);
    bar->record.stamina = static_cast<uint16_t>(mobile->stamina);
    bar->record.maxStamina = static_cast<uint16_t>(mobile->maxStamina);
    bar->UpdateFields(1, 1, 1, 1);
}

void UpdateHealthBarGumps(uint32_t serial, int32_t hits, int32_t maxHits) {
    ForEachBarOf(serial, [hits, maxHits](CStatusGump& bar) {
        bar.record.hits = static_cast<uint16_t>(hits);
        bar.record.maxHits = static_cast<uint16_t>(maxHits);
        bar.UpdateFields(1, 1, 1, 1);
    });
}

void CopyStatusToStatusGumps(uint32_t serial, bool renamable) {
    ForEachBarOf(serial, [renamable](CStatusGump& bar) {
        // The record is copied first because AddNameEntry moves the name out of it into the new
        // field. A bar that already has a field keeps that field's text.
        bar.record = LastStatus;
        if (renamable) bar.AddNameEntry();
        bar.UpdateFields(1, 1, 1, 1);
    });
}

void SetStatusGumpLocks(uint32_t serial, int32_t strength, int32_t dexterity, int32_t intelligence) {
    CStatusGump* bar = FindStatusGumpBySerial(serial);
    if (bar == nullptr || strength == 3 || dexterity == 3 || intelligence == 3) return;
    bar->lockStates[0] = strength;
    bar->lockStates[1] = dexterity;
    bar->lockStates[2] = intelligence;
    bar->UpdateStatLockButtons();
}

void BeginStatusGumpPull(CGump* status) {
    CStatusGump* bar = AsStatusGump(status);
    if (bar == nullptr) return;
    // The grab point uses the size of the layout being shown, so a small bar 150 wide is held at x
    // 75.
    bar->pressPointX = ShownWidth(*bar) / 2;
    bar->pressPointY = ShownHeight(*bar) / 2;
    bar->pressed = 1;
    // Marked as dragging, the bar follows the first mouse move without the drag distance, and its
    // release does not count as a click.
    bar->dragging = 1;
    bar->clickCount = 0;
}

bool StatusGroupEdges(CGump* status, int32_t* left, int32_t* right, int32_t* top, int32_t* bottom) {
    CStatusGump* bar = AsStatusGump(status);
    // The extremes are kept on the group's head, so a bar that is merely a member, or in no group,
    // reports false.
    if (bar == nullptr || bar->groupHead != bar || bar->leftmost == nullptr) return false;
    if (left != nullptr) *left = bar->leftmost->x;
    if (right != nullptr) *right = bar->rightmost->x + ShownWidth(*bar->rightmost);
    if (top != nullptr) *top = bar->topmost->y;
    if (bottom != nullptr) *bottom = bar->bottommost->y + ShownHeight(*bar->bottommost);
    return true;
}

void PlaceStatusGumpInPartySlot(CGump* status) {
    if (CStatusGump* bar = AsStatusGump(status)) bar->MoveToPartySlot();
}

void MoveStatusGumpToPartySlot(uint32_t serial) {
    CStatusGump* bar = FindStatusGumpBySerial(serial);
    if (bar == nullptr) return;
    bar->MoveToPartySlot();
    bar->AddPartyButtons();
    bar->visible = 1;
    CGump::ClampToScreen(bar);
}

void MoveStatusGumpOutOfParty(uint32_t serial, bool destroyWhenStuck) {
    CStatusGump* bar = FindStatusGumpBySerial(serial);
    if (bar == nullptr) return;
    bar->RemovePartyButtons();
    const bool player = g_player != nullptr && serial == g_player->serial;
    // The player's own bar is not tried in the other slots. Another mobile's bar that fails to
    // move is deleted when asked, provided its slot index lies below kOtherSlotFirst.
    const bool moved = !player && bar->MoveToOtherSlot();
    if (!moved && destroyWhenStuck && (player || FindHealthBarSlot(serial) < kOtherSlotFirst)) delete bar;
}
