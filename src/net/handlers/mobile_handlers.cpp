// The mobile packets.
#include "net/handlers/mobile_handlers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/log_limit.h"
#include "game_windows/status_bars.h"
#include "game_windows/target_system.h"
#include "gumps/weather.h"
#include "net/packet_reader.h"
#include "net/world_requests.h"
#include "server_windows/container_gump.h"
#include "server_windows/shop_gump.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/walking.h"
#include "world/world_boundary.h"
#include "world/world_object.h"
#include "world/world_objects.h"
#include "world/world_options.h"
#include "world/world_view.h"

namespace {

constexpr uint8_t kDirectionMask = 0x7F;
constexpr uint16_t kHueFollowsGraphic = 0x8000;
constexpr uint8_t kHiddenFlag = 0x80;
constexpr uint32_t kBatchRecordBytes = 26;
constexpr uint32_t kSellRecordFixedBytes = 14;
constexpr uint8_t kMultiKind = 2;
constexpr uint32_t kItemArtBase = 0x4000;

/// The head of 0x77, 0x78 and 0xD3.
struct MobileHead {
    uint32_t serial = 0;
    uint16_t body = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    int8_t z = 0;
    uint8_t direction = 0;
    uint16_t hue = 0;
    uint8_t flags = 0;
    uint8_t notoriety = 0;
};

MobileHead ReadMobileHead(PacketReader& in) {
    MobileHead h;
    h.serial = in.U32();
    h.body = in.U16();
    h.x = in.U16();
    h.y = in.U16();
    h.z = in.S8();
    h.direction = in.U8();
    h.hue = in.U16();
    h.flags = in.U8();
    h.notoriety = in.U8();
    return h;
}

/// One worn item of an incoming mobile.
struct EquipmentRecord {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint8_t layer = 0;
    uint16_t hue = 0;
};

enum class EquipmentForm { Old, New };

/// The equipment list up to its zero serial (or the end of the packet); false when a record is cut.
bool ReadEquipment(PacketReader& in, EquipmentForm form, std::vector<EquipmentRecord>& records) {
    while (in.Remaining() >= 4) {
        EquipmentRecord r;
        r.serial = in.U32();
        if (r.serial == 0) break;
        r.graphic = in.U16();
        r.layer = in.U8();
        if (form == EquipmentForm::Old) {
            r.hue = in.U16();
        } else if ((r.graphic & kHueFollowsGraphic) != 0) {
            r.graphic = static_cast<uint16_t>(r.graphic & ~kHueFollowsGraphic);
            r.hue = in.U16();
        }
        if (!in.Ok()) return false;
        records.push_back(r);
    }
    return in.Ok();
}

/// The hue of a worn item from the server, and the hue it is drawn with.
void TakeHue(CItem& item, uint16_t hue) {
    item.hue = NormalizeHue(hue);
    item.drawHue = ComputeDrawHue(item.graphic, item.hue);
}

/// The player's body, hue and status from a mobile packet; its position and direction stay.
void UpdatePlayerLooks(uint16_t body, uint16_t hue, uint8_t flags) {
    const bool wasPlaced = g_player->placed != 0;
    if (wasPlaced) g_player->Unplace();
    const uint8_t before = g_player->statusFlags;
    g_player->SetStatus(flags);
    g_player->SetBody(body);
    g_player->hue = NormalizeHue(hue);
    g_player->drawHue = ComputeDrawHue(body, g_player->hue);
    if (wasPlaced) g_player->Place();
    if (flags != before) RefreshPlayerStatusGumps();
}

/// Puts an item found or made for a serial on a mobile; refused records (the mobile itself, one of its
/// holders, the player, a layer outside the table) are dropped with a warning.
/// A layer outside the mobile's 30 slots drops its record; a server that repeats it with new serials writes
/// a few lines a second.
bool IsWearableLayer(uint8_t layer, uint32_t itemSerial, uint32_t mobileSerial) {
    if (layer < CMobile::kLayerCount) return true;
    static LogLineLimit noSuchLayer("items for layers past the table");
    if (noSuchLayer.Allow())
        LogWarning("dropped an item %08x for layer %d of mobile %08x: there is no such layer", itemSerial,
                   layer, mobileSerial);
    return false;
}

void WearItem(CMobile& mobile, const EquipmentRecord& record) {
    if (!IsWearableLayer(record.layer, record.serial, mobile.serial)) return;
    CItem* item = FindObjBySerial(record.serial);
    if (item == nullptr) {
        item = CreateWornItem(record.serial, record.graphic, 0);
    } else {
        if (!CMobile::MayWear(item, &mobile, record.layer)) return;
        item->RemoveFromWorld();
    }
    TakeHue(*item, record.hue);
    CMobile::Equip(item, &mobile, record.layer);
}

void HandleMobileIncoming(PacketView packet, EquipmentForm form) {
    PacketReader in(packet);
    const MobileHead head = ReadMobileHead(in);
    if (form == EquipmentForm::New) in.Skip(6);
    std::vector<EquipmentRecord> equipment;
    if (!in.Ok() || !ReadEquipment(in, form, equipment)) return;
    // 1.-2. The player takes its looks; another mobile is made or brought up to date.
    const bool wasInWorld = FindObjBySerial(head.serial) != nullptr;
    const bool isPlayer = g_player != nullptr && head.serial == g_player->serial;
    if (isPlayer) {
        UpdatePlayerLooks(head.body, head.hue, head.flags);
    } else {
        UpdateWorldObject(head.serial, head.body, 0, 0, head.x, head.y, head.z, head.direction, head.hue,
                          head.flags, 0, 0, 1);
    }
    // 3. The mobile ends its server action, leaves its place and takes its notoriety.
    CItem* object = FindObjBySerial(head.serial);
    if (object == nullptr || !object->IsMobile()) return;
    CMobile& mobile = *static_cast<CMobile*>(object);
    mobile.EndServerAction();
    mobile.Unplace();
    mobile.SetNotoriety(head.notoriety);
    // 4. It wears the listed equipment.
    for (const EquipmentRecord& record : equipment)
        WearItem(mobile, record);
    // 5. Back in the world; a mount whose rider no longer carries it stands on its own again.
    RestoreToWorld(mobile);
    if (mobile.parent != nullptr && mobile.equipment[CMobile::kMountLayer] == nullptr) {
        if (mobile.parent->IsMobile()) {
            CMobile& rider = *static_cast<CMobile*>(mobile.parent);
            rider.mounted = 0;
            rider.silentMount = 0;
        }
        mobile.RemoveFromWorld();
        mobile.MoveTo(mobile.x, mobile.y, mobile.z);
    }
    // 6.-8. An open status window asks again; the player off its mount is no longer mounted; a newcomer's
    // name is asked for when names are shown.
    if (IsStatusGumpOpen(head.serial)) SendStatusRequest(kStatusRequestStatus, head.serial);
    if (g_player != nullptr && g_player->equipment[CMobile::kMountLayer] == nullptr) {
        g_player->mounted = 0;
        g_player->silentMount = 0;
    }
    if (ShowIncomingNames && !wasInWorld && (head.flags & kHiddenFlag) == 0 && head.body != 0 && !isPlayer)
        SendSingleClickRequest(head.serial);
}

/// One record of a batch, laid out as a world-object packet.
struct BatchRecord {
    uint8_t kind = 0;
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint8_t increment = 0;
    uint16_t amount = 0;
    uint16_t secondAmount = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    int8_t z = 0;
    uint8_t direction = 0;
    uint16_t hue = 0;
    uint8_t flags = 0;
    int16_t finalWord = 0;
};

BatchRecord ReadBatchRecord(PacketReader& in) {
    BatchRecord r;
    in.Skip(3);
    r.kind = in.U8();
    r.serial = in.U32();
    r.graphic = in.U16();
    r.increment = in.U8();
    r.amount = in.U16();
    r.secondAmount = in.U16();
    r.x = in.U16();
    r.y = in.U16();
    r.z = in.S8();
    r.direction = in.U8();
    r.hue = in.U16();
    r.flags = in.U8();
    r.finalWord = in.S16();
    return r;
}

/// A multi of the batch whose component list is loaded as the record describes it and that lies in the
/// world: the batch then touches only what is missing or out of the world.
bool IsUnchangedLoadedMulti(const BatchRecord& record) {
    if (record.kind != kMultiKind) return false;
    const CItem* object = FindObjBySerial(record.serial);
    const WorldBoundary& boundary = GetWorldBoundary();
    return object != nullptr && object->detached == 0 &&
           boundary.isMultiLoadedAs(*object, record.graphic, record.hue);
}

}  // namespace

void UpdatePlayerFromServer(uint32_t serial, uint16_t body, uint8_t /*unused*/, uint16_t hue, uint8_t flags,
                            uint16_t x, uint16_t y, uint16_t /*viewWord*/, uint8_t direction, int8_t z) {
    // 1. Only for the player.
    if (g_player == nullptr || serial != g_player->serial) return;
    // 2.-3. The player's backpack window closes and the walk is no longer blocked.
    DestroyPlayerPackWindow();
    ClearWalkBlocked();
    // 4. The player is placed again with its new position, body and direction.
    const bool wasPlaced = g_player->placed != 0;
    if (wasPlaced) g_player->Unplace();
    g_player->x = static_cast<int16_t>(x);
    g_player->y = static_cast<int16_t>(y);
    g_player->z = z;
    g_player->SetBody(body);
    g_player->direction = direction & kDirectionMask;
    g_player->UpdateMovement();
    g_player->Place();
    // 5. The view centres on it.
    SetViewCentre(x, y, z);
    // 6.-7. Its hue, status flags, art graphic and drawn hue.
    g_player->hue = NormalizeHue(hue);
    const uint8_t before = g_player->statusFlags;
    g_player->SetStatus(flags);
    g_player->artGraphic = RemapArtGraphic(body);
    g_player->drawHue = ComputeDrawHue(body, g_player->hue);
    // 8.-10. Target lists refiled, the remembered position reset, the weather cleared, status windows
    // refreshed when the flags changed, the walk's resync request allowed again.
    RefileAllTargetObjects();
    ResetPlayerPosition(-1, -1, -1, -1);
    ClearWeatherEffects();
    if (flags != before) RefreshPlayerStatusGumps();
    ClearWalkResyncSent();
}

void HandlePlayerUpdatePacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint16_t body = in.U16();
    const uint8_t unused = in.U8();
    const uint16_t hue = in.U16();
    const uint8_t flags = in.U8();
    const uint16_t x = in.U16();
    const uint16_t y = in.U16();
    const uint16_t viewWord = in.U16();
    const uint8_t direction = in.U8();
    const int8_t z = in.S8();
    if (!in.Ok()) return;
    UpdatePlayerFromServer(serial, body, unused, hue, flags, x, y, viewWord, direction, z);
}

void HandleMobileMovingPacket(PacketView packet) {
    PacketReader in(packet);
    const MobileHead head = ReadMobileHead(in);
    if (!in.Ok()) return;
    // 1.-2. Only a known object; a mobile takes its notoriety.
    CItem* object = FindObjBySerial(head.serial);
    if (object == nullptr) return;
    if (object->IsMobile()) static_cast<CMobile*>(object)->SetNotoriety(static_cast<int8_t>(head.notoriety));
    // 3. Another object moves; 4. the player keeps its position and direction.
    if (object != g_player) {
        RestoreToWorld(*object);
        UpdateWorldObject(head.serial, head.body, 0, 0, head.x, head.y, head.z, head.direction, head.hue,
                          head.flags, 0, 0, 1);
    } else {
        UpdatePlayerLooks(head.body, head.hue, head.flags);
    }
}

void HandleMobileIncomingOldPacket(PacketView packet) { HandleMobileIncoming(packet, EquipmentForm::Old); }

void HandleMobileIncomingPacket(PacketView packet) { HandleMobileIncoming(packet, EquipmentForm::New); }

void HandleWornItemPacket(PacketView packet) {
    PacketReader in(packet);
    EquipmentRecord record;
    record.serial = in.U32();
    record.graphic = in.U16();
    const uint8_t increment = in.U8();
    record.layer = in.U8();
    const uint32_t wearerSerial = in.U32();
    record.hue = in.U16();
    if (!in.Ok()) return;
    // Only a mobile wears items.
    CItem* wearerObject = FindObjBySerial(wearerSerial);
    if (wearerObject == nullptr || !wearerObject->IsMobile()) return;
    CMobile& wearer = *static_cast<CMobile*>(wearerObject);
    CItem* item = FindObjBySerial(record.serial);
    if (!IsWearableLayer(record.layer, record.serial, wearerSerial)) return;
    if (item == nullptr) {
        item = CreateWornItem(record.serial, record.graphic, increment);
    } else {
        if (!CMobile::MayWear(item, &wearer, record.layer)) return;
        item->RemoveFromWorld();
        // The player's items take the graphic they are sent with (a mobile keeps its body).
        if (&wearer == g_player && !item->IsMobile()) {
            item->graphic = record.graphic;
            item->increment = static_cast<int8_t>(increment);
            item->artGraphic = RemapArtGraphic(record.graphic);
        }
    }
    TakeHue(*item, record.hue);
    const bool wasPlaced = wearer.placed != 0;
    if (wasPlaced) wearer.Unplace();
    const bool worn = CMobile::Equip(item, &wearer, record.layer);
    if (wasPlaced) wearer.Place();
    if (worn) RefileTargetObject(*item);
}

void HandleWorldObjectBatchPacket(PacketView packet) {
    PacketReader in(packet);
    const uint16_t count = in.U16();
    if (!in.Ok()) return;
    // The records the packet holds, at most 1024 of them.
    const uint32_t held = std::min<uint32_t>({count, in.Remaining() / kBatchRecordBytes, kMostBatchRecords});
    std::vector<BatchRecord> records;
    records.reserve(held);
    bool processAll = true;
    for (uint32_t i = 0; i < held; ++i) {
        records.push_back(ReadBatchRecord(in));
        if (IsUnchangedLoadedMulti(records.back())) processAll = false;
    }
    if (!in.Ok()) return;
    for (const BatchRecord& r : records) {
        const CItem* object = FindObjBySerial(r.serial);
        if (!processAll && object != nullptr && object->detached == 0) continue;
        if (g_player != nullptr && r.serial == g_player->serial) {
            UpdatePlayerFromServer(r.serial, r.graphic, r.increment, r.hue, r.flags, r.x, r.y, 0, r.direction,
                                   r.z);
        } else {
            UpdateWorldObject(r.serial, r.graphic, r.increment, r.amount, r.x, r.y, r.z, r.direction, r.hue,
                              r.flags, r.secondAmount, r.kind, r.finalWord);
        }
    }
}

void HandleSellListPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t vendorSerial = in.U32();
    const uint16_t count = in.U16();
    if (!in.Ok() || vendorSerial == 0 || count == 0) return;
    // The records the packet holds; a name is as long as the bytes that are there.
    std::vector<SellRecord> table;
    while (table.size() < count && in.Remaining() >= kSellRecordFixedBytes) {
        SellRecord entry;
        entry.serial = in.U32();
        entry.graphic = in.U16();
        entry.hue = in.U16();
        entry.amount = in.U16();
        entry.price = in.U16();
        const uint16_t nameLength = in.U16();
        const std::span<const uint8_t> name = in.Take(std::min<uint32_t>(nameLength, in.Remaining()));
        entry.name.assign(name.begin(), name.end());
        uint32_t alias = 0;
        if (LookupArtAlias(entry.graphic + kItemArtBase, &alias)) {
            if (entry.hue == 0) entry.hue = LookupArtAliasHue(entry.graphic + kItemArtBase);
            entry.graphic = static_cast<uint16_t>(alias - kItemArtBase);
        }
        table.push_back(std::move(entry));
    }
    if (!in.Ok()) return;
    CItem* vendor = FindObjBySerial(vendorSerial);
    if (vendor == nullptr || !vendor->IsMobile()) return;
    CloseShopGumpsOfVendor(vendorSerial);
    OpenSellWindow(static_cast<CMobile*>(vendor), table);
}
