// Pending: empty bodies for the world view and character windows.
#include "game_windows/pending_game_windows.h"

#include <cstdio>

#include "world/character_records.h"

#include "base/pending_calls.h"
#include "gumps/gump_boundary.h"
#include "world/item.h"

#include <algorithm>
#include <cstdlib>

#include "game_windows/paperdoll_gump.h"
#include "game_windows/target_system.h"
#include "net/target_cursor.h"
#include "game_windows/damage_numbers.h"
#include "game_windows/health_bar_slots.h"
#include "game_windows/party_gump.h"
#include "game_windows/status_gump.h"
#include "gumps/gump_manager.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/world_object.h"

bool AutoTargetRequested = false;

void RefreshPlayerStatusGumps() {
    ReportPendingCall("RefreshPlayerStatusGumps");
    if (g_player == nullptr) return;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        if (auto* bar = dynamic_cast<CStatusGump*>(gump); bar != nullptr && bar->serial == g_player->serial)
            bar->UpdateFields(1, 1, 1, 1);
    }
}
bool IsStatusGumpOpen(uint32_t serial) { return FindStatusGumpBySerial(serial) != nullptr; }
void SetPlayerWarButtonArts(uint16_t normal, uint16_t highlighted, uint16_t pressed) {
    // The status gumps' half waits for the status bars; the paperdolls take theirs now.
    ReportPendingCall("SetPlayerWarButtonArts", {normal, highlighted, pressed});
    SetPaperdollWarButtonArts(normal, highlighted, pressed);
}

bool IsPartyMember(uint32_t serial) { return PartyHasMember(serial); }

void SetPartyMemberForTests(int32_t slot, uint32_t serial, const char* name) {
    if (slot < 0 || slot >= kPartySize) return;
    PartyMember& entry = PartyMembers[slot];
    entry.serial = serial;
    std::snprintf(entry.name, sizeof entry.name, "%s", name != nullptr ? name : "");
}
CGump* CreateStatusGump(CObj* object) { return new CStatusGump(object, true); }
void PlaceStatusGumpInPartySlot(CGump* status) {
    if (auto* bar = dynamic_cast<CStatusGump*>(status); bar != nullptr && IsValidObject(status)) bar->MoveToPartySlot();
}
void RequestPlayerPaperdoll() { RequestOwnPaperdoll(); }
void BeginStatusGumpPull(CGump* status) {
    auto* bar = status != nullptr && IsValidObject(status) ? dynamic_cast<CStatusGump*>(status) : nullptr;
    if (bar == nullptr) return;
    const bool small = bar->minimized != 0;
    bar->pressPointX = (small ? bar->smallWidth : bar->largeWidth) / 2;
    bar->pressPointY = (small ? bar->smallHeight : bar->largeHeight) / 2;
    bar->pressed = 1;
    bar->dragging = 1;
    bar->clickCount = 0;
}

void CloseStatusGumpOf(uint32_t serial) {
    if (CStatusGump* bar = FindStatusGumpBySerial(serial)) delete bar;
}
void UpdateStatusGumpFields(CGump* status) {
    ReportPendingCall("UpdateStatusGumpFields", {status != nullptr && IsValidObject(status) ? status->ownerSerial : 0});
    if (auto* bar = status != nullptr && IsValidObject(status) ? dynamic_cast<CStatusGump*>(status) : nullptr)
        bar->UpdateFields(1, 1, 1, 1);
}
bool StatusGroupEdges(CGump* status, int32_t* left, int32_t* right, int32_t* top, int32_t* bottom) {
    auto* bar = status != nullptr && IsValidObject(status) ? dynamic_cast<CStatusGump*>(status) : nullptr;
    if (bar == nullptr || bar->groupHead != bar || bar->leftmost == nullptr) return false;
    const auto width = [](const CStatusGump* b) { return b->minimized != 0 ? b->smallWidth : b->largeWidth; };
    const auto height = [](const CStatusGump* b) { return b->minimized != 0 ? b->smallHeight : b->largeHeight; };
    if (left != nullptr) *left = bar->leftmost->x;
    if (right != nullptr) *right = bar->rightmost->x + width(bar->rightmost);
    if (top != nullptr) *top = bar->topmost->y;
    if (bottom != nullptr) *bottom = bar->bottommost->y + height(bar->bottommost);
    return true;
}
void ClearWindowGlobals() {}
void CommitStackGumpAmount(CGump*) {}



// Status, skill, party and general-information windows.
void UpdateHealthBarGumps(uint32_t serial, int32_t hits, int32_t maxHits) {
    ReportPendingCall("UpdateHealthBarGumps", {serial, hits, maxHits});
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        auto* bar = dynamic_cast<CStatusGump*>(gump);
        if (bar == nullptr || bar->serial != serial) continue;
        bar->record.hits = static_cast<uint16_t>(hits);
        bar->record.maxHits = static_cast<uint16_t>(maxHits);
        bar->UpdateFields(1, 1, 1, 1);
    }
}
void UpdateStatusGumpFields(uint32_t serial) {
    ReportPendingCall("UpdateStatusGumpFields", {serial});
    CStatusGump* bar = FindStatusGumpBySerial(serial);
    CItem* object = FindObjBySerial(serial);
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
void CopyStatusToStatusGumps(uint32_t serial, bool renamable) {
    ReportPendingCall("CopyStatusToStatusGumps", {serial, renamable ? 1 : 0});
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        auto* bar = dynamic_cast<CStatusGump*>(gump);
        if (bar == nullptr || bar->serial != serial) continue;
        bar->record = LastStatus;
        if (renamable) bar->AddNameEntry();
        bar->UpdateFields(1, 1, 1, 1);
    }
}
void SetStatusGumpLocks(uint32_t serial, int32_t strength, int32_t dexterity, int32_t intelligence) {
    ReportPendingCall("SetStatusGumpLocks", {serial, strength, dexterity, intelligence});
    CStatusGump* bar = FindStatusGumpBySerial(serial);
    if (bar == nullptr || strength == 3 || dexterity == 3 || intelligence == 3) return;
    bar->lockStates[0] = strength;
    bar->lockStates[1] = dexterity;
    bar->lockStates[2] = intelligence;
    bar->UpdateStatLockButtons();
}
void MoveStatusGumpToPartySlot(uint32_t serial) {
    ReportPendingCall("MoveStatusGumpToPartySlot", {serial});
    CStatusGump* bar = FindStatusGumpBySerial(serial);
    if (bar == nullptr) return;
    bar->MoveToPartySlot();
    bar->AddPartyButtons();
    bar->visible = 1;
    CGump::ClampToScreen(bar);
}
void MoveStatusGumpOutOfParty(uint32_t serial, bool destroyWhenStuck) {
    ReportPendingCall("MoveStatusGumpOutOfParty", {serial, destroyWhenStuck ? 1 : 0});
    CStatusGump* bar = FindStatusGumpBySerial(serial);
    if (bar == nullptr) return;
    bar->RemovePartyButtons();
    const bool player = g_player != nullptr && serial == g_player->serial;
    const bool moved = !player && bar->MoveToOtherSlot();
    if (!moved && destroyWhenStuck && (player || FindHealthBarSlot(serial) < kOtherSlotFirst)) delete bar;
}
void ShowPartyGumpControls(bool leader) {
    ReportPendingCall("ShowPartyGumpControls", {leader ? 1 : 0});
    if (g_partyGump != nullptr) g_partyGump->ShowLeaderButtons(leader);
}



bool IsTargetCursorUp() { return IsTargetCursorActive(); }

