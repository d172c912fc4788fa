// The target system's keyboard and macro actions.
#include "game_windows/target_macro_actions.h"

#include "game_windows/game_window_options.h"
#include "game_windows/map_gump.h"
#include "game_windows/target_markers.h"
#include "game_windows/target_system.h"
#include "net/target_cursor.h"
#include "net/world_requests.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/world_options.h"

namespace {

constexpr int32_t kClilocNoCurrentTarget = 1075979;
constexpr int32_t kClilocWarBlocked = 1158784;
constexpr int32_t kClilocCannotAttackObject = 1075978;
constexpr int32_t kObjectCategory = 3;
// The notoriety that lets a player target innocents without a warning.
constexpr int32_t kCriminalNotoriety = 4;

}  // namespace

// Next and Previous first step the category's selection and then read the slot it landed on, while
// Nearest gets its entry straight from the call. Without an entry serial stays 0, which doubles as
// the failure result.
uint32_t ChooseTargetOfCategory(TargetChoice choice, int32_t category) {
    uint32_t serial = 0;
    switch (choice) {
    case TargetChoice::Next:
        SelectNextTarget(category);
        if (const TargetEntry* entry = GetSelectedTargetSlot(category)) serial = entry->serial;
        break;
    case TargetChoice::Previous:
        SelectPreviousTarget(category);
        if (const TargetEntry* entry = GetSelectedTargetSlot(category)) serial = entry->serial;
        break;
    case TargetChoice::Nearest:
        if (const TargetEntry* entry = SelectNearestTarget(category)) serial = entry->serial;
        break;
    }
    if (serial == 0) {
        ShowTargetCategoryMessage(category);
        return 0;
    }
    CItem* object = FindObjBySerial(serial);
    // One candidate is tried per call. A rejected one leaves the list and 0 is returned without
    // looking for a substitute, so the current target, health bar and splat stay as they were.
    if (object == nullptr || !IsTargetOnScreen(object, category) ||
        (object->statusFlags & CItem::kStatusHidden) != 0 || object->IsPreview()) {
        RemoveFromTargetLists(serial, category);
        return 0;
    }
    SetCurrentTarget(object);
    ShowTargetHealthBar(serial);
    ShowSplat(serial);
    return serial;
}

// The tests run from cheap to specific, and the request goes out only after all of them pass. No
// target, a blocked war and an object category each show a message; the player itself, a vanished
// object and a negative category end silently.
void AttackCurrentTarget() {
    const uint32_t serial = CurrentTargetSerial();
    if (serial == 0) {
        ShowClilocMessage(kClilocNoCurrentTarget);
        return;
    }
    if (g_player != nullptr && serial == g_player->serial) return;
    CItem* object = FindObjBySerial(serial);
    if (object == nullptr) return;
    const bool plainItem = object->createdAsItem != 0;
    auto* mobile = object->IsMobile() ? static_cast<CMobile*>(object) : nullptr;
    // Objects with createdAsItem set skip these three options and the innocent warning further
    // down, but not the category test. BlockWarOnFriendly is the broadest option: it refuses
    // whatever is not of hostile notoriety.
    if (!plainItem && ((BlockWarOnPets && mobile != nullptr && IsFollowerMobile(mobile)) ||
                       (BlockWarOnParty && IsPartyMobile(object)) ||
                       (BlockWarOnFriendly && !IsHostileNotoriety(object)))) {
        ShowClilocMessage(kClilocWarBlocked);
        return;
    }
    const int32_t category = GetTargetCategory(object);
    if (category < 0) return;
    if (category == kObjectCategory) {
        ShowClilocMessage(kClilocCannotAttackObject);
        return;
    }
    // Nothing is sent on this path; the warning gets the serial and the function ends.
    if (!plainItem && IsInnocentOnWarningFacet(mobile)) {
        ShowAttackWarning(serial);
        return;
    }
    SendAttackRequest(serial);
}

void UseCurrentTarget() {
    const uint32_t serial = CurrentTargetSerial();
    if (serial == 0) {
        ShowClilocMessage(kClilocNoCurrentTarget);
        return;
    }
    if (CItem* object = FindObjBySerial(serial)) DoubleClickWorldObject(object);
}

// The lookup accepts mobiles only, so a current target that is an item leaves the cursor open and
// unanswered.
void TargetCurrentTargetWithWarning() {
    if (!IsTargetCursorActive()) return;
    CMobile* target = FindMobileBySerial(CurrentTargetSerial());
    if (target == nullptr) return;
    if (NotorietyQuery) {
        const int cursor = GetTargetCursorType();
        const bool playerCriminal = g_player != nullptr && g_player->GetNotoriety() == kCriminalNotoriety;
        // Cursor type 1 asks only when the player's notoriety is not 4 and the target does not
        // count as not innocent. Type 2 ignores the player's notoriety. Other types fall through
        // to the direct answer.
        if ((cursor == 1 && !playerCriminal && !target->IsNotInnocent()) ||
            (cursor == 2 && !target->IsNotHostile())) {
            // The cursor is ended before the question appears, so the warning is given the serial
            // to work from.
            EndTargetCursor();
            ShowCriminalTargetWarning(target->serial);
            return;
        }
    }
    AnswerTargetCursor(target);
}
