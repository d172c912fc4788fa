// The world object packets.
#include "net/handlers/world_object_handlers.h"

#include <string>
#include <vector>

#include "game_windows/status_bars.h"
#include "gumps/input_control.h"
#include "gumps/object_handles.h"
#include "net/packet_reader.h"
#include "render/frame_drawing.h"
#include "render/light_level.h"
#include "server_windows/trade_gump.h"
#include "world/corpse.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"

namespace {

// Turns server packets about items, mobiles, corpses, light and names into changes of the client's
// world. Each handler reads its fields in wire order through a PacketReader and tests in.Ok()
// before acting, so a failed read leaves the world untouched. The three object handlers end in
// UpdateWorldObject, except that the player's own object takes a separate path in
// HandleObjectUpdatePacket. The constants with "Follow" in their names are flag bits packed into
// the top of serial, graphic, x and y.
constexpr uint32_t kAmountFollows = 0x80000000;
constexpr uint16_t kIncrementFollows = 0x8000;
constexpr uint16_t kDirectionFollows = 0x8000;
constexpr uint16_t kHueFollows = 0x8000;
constexpr uint16_t kFlagsFollow = 0x4000;
constexpr uint16_t kItemArtGraphic = 0x4000;
constexpr int kMostCorpseEntries = 40;
constexpr uint32_t kNameBytes = 30;
// The world's light message carries levels 0-30; anything above is ignored.
constexpr uint8_t kMostGlobalLight = 30;

// False while there is no player, so a true result also means g_player may be dereferenced.
bool IsPlayerSerial(uint32_t serial) { return g_player != nullptr && g_player->serial == serial; }

}  // namespace

void HandleWorldItemPacket(PacketView packet) {
    // Optional fields follow only when a bit of an earlier field says so.
    PacketReader in(packet);
    uint32_t serial = in.U32();
    // The top bit is a flag, not part of the serial: 0x80001234 means object 0x1234 with an amount
    // following.
    const bool hasAmount = (serial & kAmountFollows) != 0;
    serial &= ~kAmountFollows;
    uint16_t graphic = in.U16();
    const bool hasIncrement = (graphic & kIncrementFollows) != 0;
    graphic &= static_cast<uint16_t>(~kIncrementFollows);
    // The increment byte comes before the amount on the wire, although the amount's flag was read
    // first; swapping these reads would misalign everything after them.
    const uint8_t increment = hasIncrement ? in.U8() : 0;
    const uint16_t amount = hasAmount ? in.U16() : 1;
    uint16_t x = in.U16();
    const bool hasDirection = (x & kDirectionFollows) != 0;
    x &= static_cast<uint16_t>(~kDirectionFollows);
    uint16_t y = in.U16();
    const bool hasHue = (y & kHueFollows) != 0;
    const bool hasFlags = (y & kFlagsFollow) != 0;
    // Two flags share y, leaving 14 bits for the coordinate: 0xC064 announces a hue and flags, and
    // gives y = 100.
    y &= static_cast<uint16_t>(~(kHueFollows | kFlagsFollow));
    const uint8_t direction = hasDirection ? in.U8() : 0;
    const int8_t z = in.S8();
    const uint16_t hue = hasHue ? in.U16() : 0;
    const uint8_t flags = hasFlags ? in.U8() : 0;
    if (!in.Ok()) return;
    uint8_t kind = 0;
    // A graphic of 0x4005 becomes graphic 5 with kind 1; values below 0x4000 stay as they are with
    // kind 0.
    if (graphic >= kItemArtGraphic) {
        graphic = static_cast<uint16_t>(graphic - kItemArtGraphic);
        kind = 1;
    }
    // The player's own serial never comes as a world item.
    if (IsPlayerSerial(serial)) return;
    // This packet has a single amount, so it fills both amount parameters, which 0xF3 reads as
    // separate words.
    UpdateWorldObject(serial, graphic, increment, amount, x, y, z, direction, hue, flags, amount, kind, 1);
}

void HandleWorldObjectPacket(PacketView packet) {
    PacketReader in(packet);
    in.Skip(2);
    const uint8_t kind = in.U8();
    const uint32_t serial = in.U32();
    const uint16_t graphic = in.U16();
    const uint8_t increment = in.U8();
    const uint16_t amount = in.U16();
    const uint16_t secondAmount = in.U16();
    const uint16_t x = in.U16();
    const uint16_t y = in.U16();
    const int8_t z = in.S8();
    const uint8_t direction = in.U8();
    const uint16_t hue = in.U16();
    const uint8_t flags = in.U8();
    // A packet too short for the last word gives 0 for it.
    const int16_t loopAnimation = in.Remaining() >= 2 ? in.S16() : 0;
    if (!in.Ok()) return;
    UpdateWorldObject(serial, graphic, increment, amount, x, y, z, direction, hue, flags, secondAmount, kind,
                      loopAnimation);
}

void HandleObjectUpdatePacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint16_t graphic = in.U16();
    const uint16_t x = in.U16();
    const uint16_t y = in.U16();
    const int8_t z = in.S8();
    const uint8_t direction = in.U8();
    const uint16_t hue = in.U16();
    const uint8_t flags = in.U8();
    const uint8_t notoriety = in.U8();
    if (!in.Ok()) return;
    // 1.-2. Only a known object; a mobile takes its notoriety.
    CItem* object = FindObjBySerial(serial);
    if (object == nullptr) return;
    // This runs before the player is split off below, so the player's notoriety is updated too.
    if (object->IsMobile()) static_cast<CMobile*>(object)->SetNotoriety(notoriety);
    // 3. Another object: back in the world, then brought up to date.
    if (object != g_player) {
        RestoreToWorld(*object);
        // The packet carries no increment, amounts or kind, so zeros are passed for them.
        UpdateWorldObject(serial, graphic, 0, 0, x, y, z, direction, hue, flags, 0, 0, 1);
        return;
    }
    // 4. The player takes only the status flags.
    const bool wasPlaced = g_player->placed != 0;
    // The status changes while the player is unplaced; a player who was not placed beforehand
    // stays that way.
    if (wasPlaced) g_player->Unplace();
    const uint8_t before = g_player->statusFlags;
    g_player->SetStatus(flags);
    if (wasPlaced) g_player->Place();
    if (flags != before) RefreshPlayerStatusGumps();
}

void HandleCorpseEquipmentPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    struct Entry {
        uint8_t layer;
        uint32_t serial;
    };
    // Entries are gathered first and applied only after the whole list has been read, so a list
    // cut short never half-dresses the corpse.
    std::vector<Entry> entries;
    // Up to 40 entries; a layer of 0, or the end of the packet, ends the list.
    while (static_cast<int>(entries.size()) < kMostCorpseEntries && in.Remaining() > 0) {
        const uint8_t layer = in.U8();
        // The terminating 0 has no serial behind it, so the loop must stop before reading one.
        if (layer == 0) break;
        const uint32_t item = in.U32();
        entries.push_back({layer, item});
    }
    if (!in.Ok()) return;
    CItem* object = FindObjBySerial(serial);
    if (object == nullptr || !object->IsCorpse()) return;
    CCorpse& corpse = *static_cast<CCorpse*>(object);
    // Slots that are not listed keep their serial, a repeated layer takes the last one, and layers
    // beyond the slot array are dropped.
    for (const Entry& entry : entries)
        if (entry.layer < CCorpse::kEquipmentSlots) corpse.equipment[entry.layer] = entry.serial;
}

void HandlePersonalLightPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const int8_t level = in.S8();
    if (!in.Ok() || !IsPlayerSerial(serial)) return;
    g_player->SetPersonalLight(level);
}

void HandleGlobalLightPacket(PacketView packet) {
    PacketReader in(packet);
    const uint8_t level = in.U8();
    // Level 30 is accepted and 31 dropped; an unchanged level skips the radar rebuild and redraw.
    if (!in.Ok() || level > kMostGlobalLight || level == GetGlobalLightLevel()) return;
    SetGlobalLightLevel(level);
    RebuildRadar();
    InvalidateWorldView();
}

void HandleNameAnswerPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const std::string name(in.FixedText(kNameBytes));
    if (!in.Ok()) return;
    // The same answer is offered to three places, each given the serial along with the name.
    GiveNameToActivePickField(serial, name.c_str());
    SetNamePlateName(serial, name.c_str());
    SetTradePartnerName(serial, name.c_str());
}
