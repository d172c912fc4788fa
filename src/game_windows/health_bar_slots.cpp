// The health-bar slots: filing, eviction, moves between the two ranges and the release of a serial.
#include "game_windows/health_bar_slots.h"

#include "assets/legacy/localisation.h"
#include "base/wide_text.h"
#include "game_windows/status_gump.h"
#include "game_windows/target_markers.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "net/general_info_requests.h"
#include "net/packet_codec.h"
#include "world/character_records.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/player.h"

uint32_t HealthBarSlots[kHealthBarSlotCount] = {};

namespace {

constexpr uint32_t kEvictedText = 1158463;

/// The first slot of [first, first + 10) that is empty or already holds the serial, or -1.
int32_t FreeSlotIn(int32_t first, uint32_t serial) {
    for (int32_t i = first; i < first + 10; ++i)
        if (HealthBarSlots[i] == 0 || HealthBarSlots[i] == serial) return i;
    return -1;
}

int32_t EmptySlotIn(int32_t first) {
    for (int32_t i = first; i < first + 10; ++i)
        if (HealthBarSlots[i] == 0) return i;
    return -1;
}

void ShowEvictionText() {
    CWideString text;
    CliLocLookup(text, kEvictedText, 0, 1);
    char narrow[256] = {};
    WideStrToBytesBounded(narrow, sizeof narrow, text.c_str() != nullptr ? text.c_str() : u"");
    GetGumpBoundary().showSystemMessage(0, 3, narrow);
}

/// Closes every top-level status bar of the serial.
void CloseStatusBarsOf(uint32_t serial) {
    for (CStatusGump* bar = FindStatusGumpBySerial(serial); bar != nullptr; bar = FindStatusGumpBySerial(serial))
        delete bar;
}

}  // namespace

int32_t FindHealthBarSlot(uint32_t serial) {
    if (serial == 0) return -1;
    for (int32_t i = 0; i < kHealthBarSlotCount; ++i)
        if (HealthBarSlots[i] == serial) return i;
    return -1;
}

bool FileHealthBarSerial(uint32_t serial) {
    if (serial == 0) return false;
    if (PartyHasMember(serial)) {
        if (MoveSerialToPartySlot(serial)) return true;
        const int32_t slot = FreeSlotIn(kPartySlotFirst, serial);
        if (slot < 0) return false;
        // A serial that sits in the other range while a party slot takes it is held once only.
        if (const int32_t old = FindHealthBarSlot(serial); old >= 0 && old != slot) HealthBarSlots[old] = 0;
        HealthBarSlots[slot] = serial;
        return true;
    }
    if (g_player != nullptr && serial == g_player->serial) return false;
    if (FindHealthBarSlot(serial) >= 0) return true;
    if (const int32_t slot = FreeSlotIn(kOtherSlotFirst, serial); slot >= 0) {
        HealthBarSlots[slot] = serial;
        return true;
    }
    // The range is full: the first serial that no target bar shows gives its slot up.
    for (int32_t i = kOtherSlotFirst; i < kOtherSlotFirst + 10; ++i) {
        const uint32_t old = HealthBarSlots[i];
        if (FindTargetGumpBySerial(old) != nullptr) continue;
        // The slot changes hands first, so that the old serial's closing bars find nothing to release.
        HealthBarSlots[i] = serial;
        CloseStatusBarsOf(old);
        SendStatusBarClosed(old);
        ShowEvictionText();
        return true;
    }
    return false;
}

void ReleaseHealthBarSerial(uint32_t serial) {
    if (serial == 0 || FindTargetGumpBySerial(serial) != nullptr) return;
    if (FindStatusGumpBySerial(serial) != nullptr) return;
    bool held = false;
    for (uint32_t& slot : HealthBarSlots) {
        if (slot != serial) continue;
        slot = 0;
        held = true;
    }
    if (held) SendStatusBarClosed(serial);
}

bool MoveSerialToPartySlot(uint32_t serial) {
    if (serial == 0 || !PartyHasMember(serial)) return false;
    const int32_t from = FindHealthBarSlot(serial);
    if (from < kOtherSlotFirst) return false;
    const int32_t to = EmptySlotIn(kPartySlotFirst);
    if (to < 0) return false;
    HealthBarSlots[from] = 0;
    HealthBarSlots[to] = serial;
    return true;
}

bool MoveSerialToOtherSlot(uint32_t serial) {
    if (serial == 0 || PartyHasMember(serial)) return false;
    const int32_t from = FindHealthBarSlot(serial);
    if (from < 0 || from >= kOtherSlotFirst) return false;
    const int32_t to = EmptySlotIn(kOtherSlotFirst);
    if (to < 0) return false;
    HealthBarSlots[from] = 0;
    HealthBarSlots[to] = serial;
    return true;
}

void ClearHealthBarSlots() {
    for (uint32_t& slot : HealthBarSlots) slot = 0;
}

bool HasHealthBarState(uint32_t serial, int32_t state) {
    const CItem* object = FindObjBySerial(serial);
    if (object == nullptr || !object->IsMobile()) return false;
    const auto found = object->objectStates.find(static_cast<uint16_t>(state));
    return found != object->objectStates.end() && found->second != 0;
}
