// The game link's remaining small packets.
#include "net/handlers/minor_packet_handlers.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "assets/legacy/data_files.h"
#include "assets/legacy/localisation.h"
#include "base/wide_string.h"
#include "gumps/label_cache.h"
#include "net/game_connection.h"
#include "net/handlers/handler_boundary.h"
#include "net/net_boundary.h"
#include "net/net_options.h"
#include "net/packet_reader.h"
#include "server_windows/system_message.h"
#include "world/facet_map.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"

namespace {

// Decodes small server packets and passes their fields on to other modules: system messages, the
// settings store, the object label cache, the radar and the tile and art writers. Handlers that
// use fields read them in wire order through a PacketReader and check Ok() before acting, so a cut
// packet changes nothing. The label handlers share the label cache and rebuild the radar after
// touching it. The handlers that write tile, art or indexed records first require direct server
// mode and return without reading otherwise.
inline constexpr uint16_t kDebugHue = 0x21;
inline constexpr uint16_t kDebugFont = 3;
// Compared with the length read as signed, so the wire value 0xFFFFFFFF matches it.
inline constexpr int32_t kEraseArtRecord = -1;
inline constexpr uint32_t kMostArtPatchBytes = 65536;
inline constexpr int kDevelopmentIndexRow = 10;
inline constexpr int kDevelopmentDataRow = 11;

/// UTF-16 little-endian bytes to the first 0 unit.
std::u16string LittleEndianText(std::span<const uint8_t> raw) {
    std::u16string text;
    // Testing i + 1 keeps both bytes of a unit inside the span; an odd last byte is ignored, so 5
    // bytes give at most 2 units.
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        // The low byte comes first: 0x34 0x12 becomes 0x1234, whatever the byte order of the
        // machine.
        const char16_t unit = static_cast<char16_t>(raw[i] | raw[i + 1] << 8);
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

/// Reads a fixed packet's fields and keeps nothing: the framing has already checked the length.
void ReadAndIgnore(PacketView packet) {
    PacketReader in(packet);
    in.Skip(in.Remaining());
}

}  // namespace

void HandleServerSettingsFilePacket(PacketView packet) {
    PacketReader in(packet);
    const uint8_t file = in.U8();
    // Only the file number is required; a packet that ends after it carries on with empty data.
    if (!in.Ok()) return;
    const std::span<const uint8_t> data = in.Take(in.Remaining());
    if (RuntimeDebugMsg) {
        char line[64];
        std::snprintf(line, sizeof line, "Got config file packet from server!  File %d.", file);
        ShowSystemMessage(kDebugHue, kDebugFont, line);
    }
    if (GetNetBoundary().usesServerFiles())
        GetHandlerBoundary().storeReceivedSettingsSlot(file, data.data(), static_cast<uint32_t>(data.size()));
}

void HandleEnableMapBlockReportsPacket(PacketView) { EnableMapBlockCheck(); }

void HandleOverviewMapLabelPacket(PacketView packet) {
    PacketReader in(packet);
    ObjectLabel label;
    label.serial = in.U32();
    const uint16_t x = in.U16();
    const uint16_t y = in.U16();
    const uint8_t valueA = in.U8();
    const uint8_t valueB = in.U8();
    const uint16_t kind = in.U16();
    const uint16_t valueC = in.U16();
    const uint32_t number = in.U32();
    // One check covers all eight fixed fields, 18 bytes in total; the argument text after them may
    // be empty.
    if (!in.Ok()) return;
    const std::u16string arguments = LittleEndianText(in.Take(in.Remaining()));
    if (kind == kLabelMessageKind) {
        CWideString text;
        CliLocLookup(text, number);
        // The plain lookup above has already run; this second one works on the same text only when
        // the packet brought arguments.
        if (!arguments.empty()) CliLocLookupWithArgs(text, arguments.c_str(), number, false, false);
        label.text.AssignN(text.GetText(), static_cast<int32_t>(kMostOverviewLabelUnits));
        // The cache keeps the kind, then value C, y, x and value A as its four 16-bit values, and value B.
        label.kind = static_cast<uint8_t>(kind);
        label.values[0] = valueC;
        label.values[1] = y;
        label.values[2] = x;
        label.values[3] = valueA;
        label.byteValue = valueB;
        StoreObjectLabel(label);
    }
    RebuildRadar();
}

void HandleRemoveOverviewMapLabelPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    // A packet too short for the serial leaves both the cache and the radar as they were.
    if (!in.Ok()) return;
    ForgetObjectLabel(serial);
    RebuildRadar();
}

void HandleTripTimeProbePacket(PacketView packet) { ReadAndIgnore(packet); }
void HandleTwoWordPacket(PacketView packet) { ReadAndIgnore(packet); }
void HandleNoEffectPacket(PacketView) {}
void HandleIgnoredE7Packet(PacketView packet) { ReadAndIgnore(packet); }
void HandleIgnoredE9Packet(PacketView packet) { ReadAndIgnore(packet); }
void HandleIgnoredEAPacket(PacketView packet) { ReadAndIgnore(packet); }
void HandleInformationPacket(PacketView packet) { ReadAndIgnore(packet); }
void HandleTwoBytePacket(PacketView packet) { ReadAndIgnore(packet); }

void HandleDevelopmentPacket(PacketView packet) { ReadAndIgnore(packet); }

void HandleTileDataUpdatePacket(PacketView packet) {
    if (!IsDirectServerMode()) return;
    PacketReader in(packet);
    const uint32_t group = in.U32();
    if (!in.Ok()) return;
    // Every byte after the group number goes to the writer, which changes only the records it covers whole.
    const std::span<const uint8_t> data = in.Take(in.Remaining());
    // The group number is passed on unchanged to either writer, so static groups are not
    // renumbered from 0.
    if (group < kFirstStaticGroup) {
        UpdateLandTileGroup(group, data.data(), data.size());
    } else {
        UpdateStaticTileGroup(group, data.data(), data.size());
    }
}

void HandleArtPatchPacket(PacketView packet) {
    if (!IsDirectServerMode()) return;
    PacketReader in(packet);
    const uint32_t art = in.U32();
    const uint32_t value = in.U32();
    const int32_t length = in.S32();
    if (!in.Ok()) return;
    // Tested before the range check below, which would otherwise drop -1 as a negative length. An
    // erase passes no data, and bytes after the length are ignored.
    if (length == kEraseArtRecord) {
        PatchArtRecord(nullptr, art, kEraseArtRecord, value);
        return;
    }
    // A record longer than allowed, or than what arrived, is dropped whole.
    if (length < 0 || static_cast<uint32_t>(length) > kMostArtPatchBytes) return;
    const std::span<const uint8_t> data = in.Take(static_cast<uint32_t>(length));
    // Fails when fewer bytes arrived than announced: a length of 100 with 60 bytes left writes
    // nothing. Bytes beyond the announced length are left unread.
    if (!in.Ok()) return;
    PatchArtRecord(data.data(), art, length, value);
}

void HandleIndexedRecordWritePacket(PacketView packet) {
    if (!IsDirectServerMode()) return;
    PacketReader in(packet);
    const uint8_t value = in.U8();
    const int32_t record = in.S32();
    if (!in.Ok()) return;
    // The packet has no length field of its own, so whatever follows the record number is the
    // record.
    const std::span<const uint8_t> data = in.Take(in.Remaining());
    WriteIndexedRecord(kDevelopmentIndexRow, kDevelopmentDataRow, record, value, data.data(),
                       static_cast<int32_t>(data.size()));
}
