// The staff help queue's packets.
#include "net/handlers/help_queue_handlers.h"

#include "chat/help_queue.h"
#include "net/packet_reader.h"

namespace {

/// A u8 length and its bytes; the text up to its first NUL, at most `kept` bytes of it.
std::string ReadShortText(PacketReader& reader, size_t kept) {
    const uint8_t length = reader.U8();
    // All the stated bytes are taken even when fewer are kept, so the next field starts in the
    // right place: length 40 with `kept` 30 moves on 40 bytes.
    const std::span<const uint8_t> bytes = reader.Take(length);
    std::string text;
    for (uint8_t byte : bytes) {
        if (byte == 0 || text.size() == kept) break;
        text.push_back(static_cast<char>(byte));
    }
    return text;
}

}  // namespace

bool ReadHelpPage(PacketReader& reader, HelpPage& page) {
    page.pageNumber = reader.S32();
    page.numberB = reader.U32();
    page.numberA = reader.U32();
    page.callerSerial = reader.U32();
    // These three fields are present for this page number only, and they shift every later field,
    // so the number must be read first.
    if (page.pageNumber == kHelpMessagePage) {
        page.idText = ReadShortText(reader, kHelpIdTextBytes);
        page.showFlag = reader.U8();
        page.typeText = ReadShortText(reader, kHelpTypeTextBytes);
    }
    page.name = ReadShortText(reader, kHelpNameBytes);
    // Read only to step over two unused bytes before the shard.
    reader.U16();
    page.shard = ReadShortText(reader, kHelpShardBytes);
    page.callTime = reader.U32();
    page.facet = reader.U16();
    page.x = reader.U32();
    page.y = reader.U32();
    page.z = reader.U32();
    page.volume = reader.U32();
    page.rank = reader.U32();
    page.further = reader.U32();
    page.typeCode = reader.U32();
    page.follow = reader.U8();
    // A fixed three bytes without a length; a shorter code ends at its NUL.
    const std::span<const uint8_t> language = reader.Take(3);
    page.language.clear();
    for (uint8_t byte : language) {
        if (byte == 0) break;
        page.language.push_back(static_cast<char>(byte));
    }
    const uint16_t units = reader.U16();
    page.text.clear();
    bool ended = false;
    // Units after the first 0 are still read but not kept. The `Ok` test stops a stated count, up
    // to 65535, from looping on past the packet's end.
    for (uint16_t i = 0; i < units && reader.Ok(); ++i) {
        const uint16_t unit = reader.U16Little();
        if (unit == 0) ended = true;
        if (!ended) page.text.push_back(static_cast<char16_t>(unit));
    }
    // On false the page may be partly filled, so the caller must check before using it.
    return reader.Ok();
}

void HandleQueueCountPacket(PacketView packet) {
    PacketReader reader(packet);
    reader.Skip(2);
    const uint32_t count = reader.U32();
    if (!reader.Ok()) return;
    ShowHelpQueueCount(count);
}

void HandleQueuePagePacket(PacketView packet) {
    PacketReader reader(packet);
    // These 4 bytes and the 4 of the page number make the 8 tested below.
    reader.Skip(4);
    HelpPage page;
    const bool complete = ReadHelpPage(reader, page);
    // An empty queue is known from its page number alone.
    if (reader.Position() >= 8 && page.pageNumber == kNoHelpPage) {
        // A blank page is handed on, because the later fields of the one read may be missing.
        ReceiveHelpPage(HelpPage{});
        return;
    }
    if (!complete) return;
    ReceiveHelpPage(page);
}
