// The container, drag and item-flight packets.
#include "net/handlers/container_handlers.h"

#include <algorithm>
#include <vector>

#include "game_windows/radar_gump.h"
#include "gumps/desktop_layout.h"
#include "gumps/effect_queue.h"
#include "gumps/standard_gumps.h"
#include "net/net_options.h"
#include "net/packet_reader.h"
#include "server_windows/container_gump.h"
#include "server_windows/drag_gump.h"
#include "server_windows/system_message.h"
#include "server_windows/shop_gump.h"
#include "server_windows/spellbook_gump.h"
#include "world/container.h"
#include "world/drag_record.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/world_object.h"
#include "world/world_objects.h"

namespace {

constexpr uint32_t kNoObject = 0xFFFFFFFF;
constexpr uint16_t kSpellbookArt = 0xFFFF;
constexpr uint16_t kSystemFont = 3;
constexpr uint8_t kRejectedWithoutRestore = 5;
constexpr uint32_t kContentRecordBytes = 20;
constexpr int32_t kMissileSpeed = 5;

/// One record of 0x25, or one entry of 0x3C.
struct ContentRecord {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint8_t increment = 0;
    uint16_t amount = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    uint32_t container = 0;
    uint16_t hue = 0;
};

ContentRecord ReadContentRecord(PacketReader& in) {
    ContentRecord r;
    r.serial = in.U32();
    r.graphic = in.U16();
    r.increment = in.U8();
    r.amount = in.U16();
    r.x = in.U16();
    r.y = in.U16();
    in.Skip(1);
    r.container = in.U32();
    r.hue = in.U16();
    return r;
}

void ApplyContentRecord(const ContentRecord& r) {
    AddObjectToContainer(r.serial, r.graphic, r.increment, r.amount, static_cast<int16_t>(r.x),
                         static_cast<int16_t>(r.y), r.container, r.hue);
}

bool SamePlace(const CObj& object, int32_t x, int32_t y, int32_t z) {
    return object.x == x && object.y == y && object.z == z;
}

/// The item of the drag record made anew where it came from; nothing when its wearer or container is gone,
/// or when an object of its serial exists again.
void RestoreDraggedItem(const DragRecord& drag) {
    // The server may have sent the item again while it was in hand: its copy stands, and a second object
    // of one serial would leave every look-up by serial finding the wrong one.
    if (FindObjBySerial(drag.serial) != nullptr) return;
    CMobile* wearer = nullptr;
    CItem* container = nullptr;
    // The wearer or the container may have left the world while the item was dragged.
    if (drag.worn) {
        wearer = FindMobileBySerial(drag.wearerSerial);
        if (wearer == nullptr || drag.layer >= CMobile::kLayerCount) return;
    } else if (drag.inContainer) {
        container = FindObjBySerial(drag.containerSerial);
        if (container == nullptr || !container->IsContainer()) return;
    }
    CItem* item = CreateObjectOfGraphic(drag.serial, drag.graphic, drag.increment, drag.amount);
    item->amount = drag.amount;
    item->hue = NormalizeHue(drag.hue);
    item->drawHue = NormalizeHue(drag.drawHue);
    item->SetStatus(drag.statusFlags);
    if (wearer != nullptr) {
        const bool wasPlaced = wearer->placed != 0;
        if (wasPlaced) wearer->Unplace();
        const bool worn = CMobile::Equip(item, wearer, drag.layer);
        if (wasPlaced) wearer->Place();
        if (!worn) item->Release();
    } else if (container != nullptr) {
        AddToContainer(item, container, drag.x, drag.y, drag.z);
    } else {
        item->MoveTo(drag.x, drag.y, drag.z);
    }
}

}  // namespace

const char* PickUpRejectedText(uint8_t reason) {
    switch (reason) {
        case 0:
            return "You can not pick that up.";
        case 1:
            return "That is too far away.";
        case 2:
            return "That is out of sight.";
        case 3:
            return "That item does not belong to you.  You'll have to steal it.";
        case 4:
            return "You are already holding an item.";
        default:
            return nullptr;
    }
}

uint16_t ContainerArtForOption(uint16_t artId, bool newerContainerArt) {
    if (!newerContainerArt) return artId;
    switch (artId) {
        case 62:
            return 1769;
        case 68:
            return 40163;
        case 72:
            return 1768;
        case 73:
            return 40159;
        case 74:
            return 40157;
        case 77:
            return 1770;
        case 78:
            return 1766;
        case 79:
            return 1765;
        case 81:
            return 1767;
        case 40276:
            return 40285;
        default:
            return artId;
    }
}

void HandleOpenGumpForObjectPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint16_t artId = in.U16();
    if (!in.Ok()) return;
    CGump* opened = nullptr;
    if (serial == kNoObject) {
        // 1. A standard gump without an object.
        opened = OpenGumpByArtId(nullptr, artId, 0, 0, 0);
    } else {
        // 2. A gump for an object (the player too).
        CItem* object = FindObjBySerial(serial);
        if (artId == kSpellbookArt) {
            // 3. A spellbook: its open window is brought up to date, or a new one opens.
            if (object == nullptr) return;
            CContainer* book = object->IsContainer() ? static_cast<CContainer*>(object) : nullptr;
            if (book != nullptr && book->openWindow != nullptr) {
                RefreshContainerWindow(book->openWindow);
                opened = book->openWindow;
            } else {
                opened = OpenSpellbookGump(object);
            }
        } else {
            // 4.-5. Art 10 and 48 open for the object; the radar (art 5010, 5011) opens for serial 1 and
            // closes for serial 0.
            if (artId == 10 || artId == 48) OpenGumpByArtId(object, artId, 0, 0, 0);
            if (artId == 5010 || artId == 5011) {
                if (serial == 1)
                    OpenGumpByArtId(object, artId, 0, 0, 0);
                else if (serial == 0)
                    CloseRadarGump();
            }
            // 6. Art 500 and 501 open for any object; the others only for a container.
            const uint16_t shown = ContainerArtForOption(artId, NewerContainerArt);
            if (shown == 500 || shown == 501)
                opened = OpenGumpByArtId(object, shown, 0, 0, 0);
            else if (object != nullptr && object->IsContainer())
                opened = OpenGumpByArtId(object, shown, 0, 1, 0);
        }
    }
    // 7. A window opened while containers are being reopened takes its remembered place.
    if (opened != nullptr && !IsContainerReopenQueueDone()) TakeReopenPlacement(opened, serial);
}

void HandleItemIntoContainerPacket(PacketView packet) {
    PacketReader in(packet);
    const ContentRecord record = ReadContentRecord(in);
    if (!in.Ok()) return;
    g_containerContentMode = false;
    ApplyContentRecord(record);
}

void HandleContainerContentsPacket(PacketView packet) {
    PacketReader in(packet);
    const uint16_t count = in.U16();
    if (!in.Ok()) return;
    // The entries that the packet holds, however large the count.
    const uint32_t present = std::min<uint32_t>(count, in.Remaining() / kContentRecordBytes);
    std::vector<ContentRecord> records;
    records.reserve(present);
    for (uint32_t i = 0; i < present; ++i)
        records.push_back(ReadContentRecord(in));
    if (!in.Ok() || records.empty()) return;
    g_containerContentMode = true;
    // The container is emptied first (a vendor's shop window closes with it).
    CItem* first = FindObjBySerial(records.front().container);
    if (first != nullptr && first->IsContainer()) {
        CItem* holder = first->parent;
        if (holder != nullptr && holder->IsMobile()) CloseShopGumpOf(static_cast<CMobile*>(holder));
        static_cast<CContainer*>(first)->DeleteContents();
    }
    for (const ContentRecord& record : records)
        ApplyContentRecord(record);
    g_containerContentMode = false;
    CItem* last = FindObjBySerial(records.back().container);
    if (last != nullptr && last->IsContainer()) {
        CGump* window = static_cast<CContainer*>(last)->openWindow;
        if (window != nullptr) RedrawContainerAfterContents(window);
    }
}

void HandlePickUpRejectedPacket(PacketView packet) {
    PacketReader in(packet);
    const uint8_t reason = in.U8();
    if (!in.Ok()) return;
    if (reason != kRejectedWithoutRestore && g_dragRecord.active) {
        const DragRecord drag = g_dragRecord;
        g_dragRecord.active = false;
        RestoreDraggedItem(drag);
    }
    DeleteDragGump();
    g_dragPending = false;
    if (const char* text = PickUpRejectedText(reason)) ShowSystemMessage(0, kSystemFont, text);
}

void HandleDragEndWithPositionPacket(PacketView packet) {
    PacketReader in(packet);
    in.U16();
    in.U16();
    if (!in.Ok()) return;
    g_dragPending = false;
}

void HandleDragEndPacket(PacketView) { g_dragPending = false; }

void HandleItemFlightPacket(PacketView packet) {
    PacketReader in(packet);
    const uint16_t graphic = in.U16();
    const uint8_t increment = in.U8();
    in.U16();  // hue, not used
    in.U16();  // amount, not used
    const uint32_t sourceSerial = in.U32();
    const int32_t sourceX = in.U16();
    const int32_t sourceY = in.U16();
    const int32_t sourceZ = in.S8();
    const uint32_t targetSerial = in.U32();
    const int32_t targetX = in.U16();
    const int32_t targetY = in.U16();
    const int32_t targetZ = in.S8();
    if (!in.Ok()) return;
    // Only mobiles count as ends; at most one flight, by the first rule that applies.
    CMobile* source = FindMobileBySerial(sourceSerial);
    CMobile* target = FindMobileBySerial(targetSerial);
    const auto flying = static_cast<uint16_t>(graphic + increment);
    if (source != nullptr && target != nullptr && !SamePlace(*source, target->x, target->y, target->z)) {
        CreateMissileMobileToMobile(source, target, flying, kMissileSpeed, 1, 0);
    } else if (source != nullptr && !SamePlace(*source, targetX, targetY, targetZ)) {
        CreateMissileMobileToPos(source, targetX, targetY, targetZ, flying, kMissileSpeed, 1, 0);
    } else if (target != nullptr && !SamePlace(*target, sourceX, sourceY, sourceZ)) {
        CreateMissilePosToMobile(sourceX, sourceY, sourceZ, target, flying, kMissileSpeed, 1, 0);
    } else if (source == nullptr && target == nullptr &&
               (sourceX != targetX || sourceY != targetY || sourceZ != targetZ)) {
        CreateMissilePosToPos(sourceX, sourceY, sourceZ, targetX, targetY, targetZ, flying, kMissileSpeed, 1,
                              0);
    }
}
