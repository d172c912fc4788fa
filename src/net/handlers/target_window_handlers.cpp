// The server's pointer arrow and current combatant.
#include "net/handlers/target_window_handlers.h"

#include "game_windows/target_markers.h"
#include "gumps/label_cache.h"
#include "net/combat_state.h"
#include "net/packet_reader.h"
#include "world/item.h"
#include "world/object_lists.h"

// Both handlers read all their fields first and test the reader once, so a packet cut short
// changes neither the arrow nor the combatant.
void HandlePointerArrowPacket(PacketView packet) {
    PacketReader reader(packet);
    const uint8_t active = reader.U8();
    const uint16_t x = reader.U16();
    const uint16_t y = reader.U16();
    const uint32_t id = reader.U32();
    if (!reader.Ok()) return;
    ShowPointGump(x, y, active, id);
}

void HandleCurrentCombatantPacket(PacketView packet) {
    PacketReader reader(packet);
    const uint32_t serial = reader.U32();
    if (!reader.Ok()) return;
    // Must run before the new serial is stored, or the former combatant could no longer be found
    // for its redraw.
    if (CItem* previous = FindObjBySerial(GetCombatantSerial())) previous->Invalidate();
    SetCombatantSerial(serial);
    // A zero or unknown serial stays stored as the combatant, but nothing is redrawn for it and no
    // window opens.
    CItem* object = serial != 0 ? FindObjBySerial(serial) : nullptr;
    if (object == nullptr) return;
    object->Invalidate();
    OpenCombatantGump(object);
}
