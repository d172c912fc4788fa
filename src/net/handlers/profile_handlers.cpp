// The character profile display: its three texts read up to their terminators or the packet's end.
#include "net/handlers/profile_handlers.h"

#include <string>

#include "game_windows/prof_gump.h"
#include "net/packet_reader.h"

namespace {

/// 8-bit characters up to a 0 byte or the packet's end, each widened to one unit; units past the field's
/// size are read and dropped.
std::u16string ReadNarrowText(PacketReader& in) {
    std::u16string text;
    while (in.Remaining() > 0) {
        const uint8_t byte = in.U8();
        if (byte == 0) break;
        if (text.size() < static_cast<size_t>(ProfGump::kMaxTextUnits)) text.push_back(static_cast<char16_t>(byte));
    }
    return text;
}

/// Big-endian UTF-16 units up to a 0 unit or the packet's end (a last odd byte is no unit).
std::u16string ReadWideText(PacketReader& in) {
    std::u16string text;
    while (in.Remaining() >= 2) {
        const uint16_t unit = in.U16();
        if (unit == 0) break;
        if (text.size() < static_cast<size_t>(ProfGump::kMaxTextUnits)) text.push_back(static_cast<char16_t>(unit));
    }
    return text;
}

}  // namespace

void HandleProfilePacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    if (!in.Ok()) return;
    const std::u16string title = ReadNarrowText(in);
    const std::u16string lowerText = ReadWideText(in);
    const std::u16string text = ReadWideText(in);
    ShowProfile(serial, title, lowerText, text);
}
