// Handlers of the property-list packets.
#include "net/handlers/property_list_handlers.h"

#include <string>

#include "assets/legacy/localisation.h"
#include "game_windows/item_prop_gump.h"
#include "game_windows/new_item_prop_gump.h"
#include "gumps/gump_manager.h"
#include "mahjong/mahjong_messages.h"
#include "net/feature_flags.h"
#include "net/handlers/status_handlers.h"
#include "net/net_options.h"
#include "net/packet_reader.h"
#include "render/text/unicode_speech.h"
#include "server_windows/container_gump.h"
#include "server_windows/shop_gump.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/property_cache.h"
#include "world/property_requests.h"

namespace {

constexpr uint16_t kNewestListFormat = 1;
constexpr uint16_t kDebugHue = 0x21;
constexpr uint16_t kDebugFont = 3;

/// The argument text of one entry: n bytes of UTF-16 little-endian, at most 511 units kept (an odd last
/// byte is dropped).
std::u16string ReadArguments(PacketReader& reader, uint16_t bytes) {
    const auto raw = reader.Take(bytes);
    std::u16string text;
    const size_t units = std::min<size_t>(raw.size() / 2, kMostPropertyArgumentUnits);
    text.reserve(units);
    for (size_t i = 0; i < units; ++i) {
        const char16_t unit = static_cast<char16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

void ShowDebugEntry(uint32_t number, const std::u16string& arguments) {
    CWideString text;
    CliLocLookup(text, number);
    if (!arguments.empty()) CliLocLookupWithArgs(text, arguments.c_str(), number, false, false);
    ShowSystemMessageW(kDebugHue, kDebugFont, text.GetText() != nullptr ? text.GetText() : u"", "enu");
}

}  // namespace

void HandleObjectPropertyListPacket(PacketView packet) {
    PacketReader reader(packet);
    const uint16_t format = reader.U16();
    const uint32_t serial = reader.U32();
    reader.Skip(2);
    const int32_t revision = reader.S32();
    if (!reader.Ok() || format > kNewestListFormat) return;

    ObjectPropertyCache& cache = GetPropertyCache();
    cache.RemovePropertyList(serial);
    // Entries run until a number 0 or the end of the packet; an entry cut short is dropped.
    for (;;) {
        const uint32_t number = reader.U32();
        if (!reader.Ok() || number == 0) break;
        const uint16_t bytes = reader.U16();
        std::u16string arguments = ReadArguments(reader, bytes);
        if (!reader.Ok()) break;
        if (RuntimeDebugMsg) ShowDebugEntry(number, arguments);
        cache.AddPropertyEntry(serial, revision, number, arguments.c_str());
    }
    PropertyListReceived(serial);
}

void HandlePropertyListRevisionPacket(PacketView packet) {
    PacketReader reader(packet);
    const uint32_t serial = reader.U32();
    const int32_t revision = reader.S32();
    if (!reader.Ok()) return;
    OnPropertyListRevision(serial, revision, true);
}

void HandleGeneralPropertyNotice(PacketReader& reader) {
    if (!IsFeature5Enabled()) {
        HandleObjectDescription(reader);
        return;
    }
    const uint32_t serial = reader.U32();
    const int32_t revision = reader.S32();
    if (!reader.Ok()) return;
    OnPropertyListRevision(serial, revision, false);
}

void PropertyListReceived(uint32_t serial) {
    ErasePropertyRequest(serial);
    RefreshItemPropsFor(serial);
    // The shop windows' rows and their bills may show the new title.
    RedrawShopWindowsForProperties();
    // The open mahjong game redraws its board when it holds the serial.
    MahjongPropertyListReceived(serial);
    // The first container window that shows an item of the serial redraws.
    const CItem* item = FindObjBySerial(serial);
    if (item == nullptr || item->parent == nullptr) return;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) return;
        if (!gump->IsContainerGump()) continue;
        auto* window = static_cast<CContainerGump*>(gump);
        if (window->ContainerSerial() == item->parent->serial) {
            window->Redraw();
            return;
        }
    }
}
