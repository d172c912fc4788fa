// The general-information packet (0xBF).
#include "net/handlers/general_info_handlers.h"

#include "gumps/context_menu.h"
#include "gumps/gump_manager.h"
#include "net/handlers/property_list_handlers.h"
#include "net/packet_reader.h"

namespace {
constexpr uint16_t kCloseServerGump = 4;
constexpr uint16_t kItemProperties = 0x10;
constexpr uint16_t kContextMenuEntries = 0x14;
}  // namespace

void HandleGeneralInformation(PacketView packet) {
    PacketReader reader(packet);
    const uint16_t subCommand = reader.U16();
    if (!reader.Ok()) return;
    switch (subCommand) {
        case kCloseServerGump: {
            const uint32_t gumpId = reader.U32();
            const uint32_t buttonId = reader.U32();
            if (!reader.Ok()) return;
            CloseGenericGumps(gumpId, static_cast<int32_t>(buttonId));
            return;
        }
        case kItemProperties:
            HandleGeneralPropertyNotice(reader, packet);
            return;
        case kContextMenuEntries:
            ReadContextMenuEntries(reader);
            return;
        default:
            return;
    }
}
