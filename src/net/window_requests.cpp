// The requests of the text-entry, help, book, board, menu, shop, dye, map, rename and target windows, and
// the crash report.
#include "net/window_requests.h"

#include <algorithm>
#include <cstring>

#include "base/wide_text.h"

namespace {

/// The book's UTF-8 buffers: the title and the author go into zero-filled fields of 60 and 30 bytes, a
/// page line into one of 240, each encoded with a limit one byte below its size.
constexpr int32_t kBookTitleLimit = 59;
constexpr int32_t kBookAuthorLimit = 29;
constexpr int32_t kBookLineLimit = 239;

/// The text in a field of exactly `width` bytes: cut to width - 1 so that a NUL ends it, zero-padded.
void WriteFixedText(OutPacket& packet, const std::string& text, uint32_t width) {
    const uint32_t length = std::min<uint32_t>(static_cast<uint32_t>(text.size()), width - 1);
    PacketWriteBytes(packet, text.data(), length);
    for (uint32_t i = length; i < width; ++i) PacketWriteU8(packet, 0);
}

/// The text as the UTF-8 encoder writes it into a zero-filled buffer of `limit` bytes: whole characters
/// only, and the encoder keeps two bytes free, so at most limit - 2 bytes. Without the terminator.
std::string Utf8Within(const std::u16string& text, int32_t limit) {
    std::vector<char> buffer(static_cast<size_t>(limit), '\0');
    WideToUtf8(buffer.data(), text.c_str(), limit);
    return std::string(buffer.data());
}

/// A board text's limit: three bytes a character and the two the encoder keeps free, so that no character
/// is lost (a limit of three bytes a character alone would drop the last of a line of wide characters,
/// and a one-character subject entirely); at most 256, so that the text and its zero fit the length byte.
int32_t BoardTextLimit(const std::u16string& text) {
    return static_cast<int32_t>(std::min<size_t>(3 * text.size() + 2, 256));
}

/// A u8 length counting the terminating zero, the UTF-8 bytes and the zero (at most 254 bytes of text).
void WriteByteLengthTextWithZero(OutPacket& packet, const std::u16string& text) {
    const std::string bytes = Utf8Within(text, BoardTextLimit(text));
    PacketWriteU8(packet, static_cast<uint8_t>(bytes.size() + 1));
    PacketWriteBytes(packet, bytes.data(), static_cast<uint32_t>(bytes.size()));
    PacketWriteU8(packet, 0);
}

}  // namespace

void BuildPacketAC(OutPacket& packet, uint32_t serial, uint16_t parentId, uint8_t button, const char* text) {
    if (text == nullptr) text = "";
    const auto length = static_cast<uint32_t>(std::min<size_t>(std::strlen(text), 0xFFFE));
    PacketBegin(packet, 0xAC);
    PacketWriteU32(packet, serial);
    PacketWriteU16(packet, parentId);
    PacketWriteU8(packet, button);
    PacketWriteU16(packet, static_cast<uint16_t>(length + 1));
    PacketWriteBytes(packet, text, length);
    PacketWriteU8(packet, 0);
}

void BuildHelpQueueRequestPacket(OutPacket& packet, uint8_t value, const char* text) {
    PacketBegin(packet, 0x9B);
    PacketWriteU8(packet, value);
    WriteFixedText(packet, text != nullptr ? text : "", 256);
}

void BuildBookHeaderPacket(OutPacket& packet, uint32_t serial, const std::u16string& title,
                           const std::u16string& author) {
    PacketBegin(packet, 0x93);
    PacketWriteU32(packet, serial);
    PacketWriteU8(packet, 0);
    PacketWriteU8(packet, 0);
    PacketWriteU16(packet, 0);
    WriteFixedText(packet, Utf8Within(title, kBookTitleLimit), kBookTitleLimit + 1);
    WriteFixedText(packet, Utf8Within(author, kBookAuthorLimit), kBookAuthorLimit + 1);
}

void BuildBookHeaderLengthPrefixedPacket(OutPacket& packet, uint32_t serial, const std::u16string& title,
                                         const std::u16string& author) {
    PacketBegin(packet, 0xD4);
    PacketWriteU32(packet, serial);
    PacketWriteU8(packet, 0);
    PacketWriteU8(packet, 0);
    PacketWriteU16(packet, 0);
    // The same texts as the fixed header carries, each with its length and its zero.
    for (const std::string& bytes : {Utf8Within(title, kBookTitleLimit), Utf8Within(author, kBookAuthorLimit)}) {
        PacketWriteU16(packet, static_cast<uint16_t>(bytes.size() + 1));
        PacketWriteBytes(packet, bytes.data(), static_cast<uint32_t>(bytes.size()));
        PacketWriteU8(packet, 0);
    }
}

void BuildBookPageRequestPacket(OutPacket& packet, uint32_t serial, uint16_t page) {
    PacketBegin(packet, 0x66);
    PacketWriteU32(packet, serial);
    PacketWriteU16(packet, 1);
    PacketWriteU16(packet, page);
    PacketWriteU16(packet, 0xFFFF);
}

void BuildBookPagePacket(OutPacket& packet, uint32_t serial, uint16_t page, const std::vector<std::u16string>& lines) {
    PacketBegin(packet, 0x66);
    PacketWriteU32(packet, serial);
    PacketWriteU16(packet, 1);
    PacketWriteU16(packet, page);
    PacketWriteU16(packet, static_cast<uint16_t>(lines.size()));
    for (const std::u16string& line : lines) {
        const std::string bytes = Utf8Within(line, kBookLineLimit);
        PacketWriteBytes(packet, bytes.data(), static_cast<uint32_t>(bytes.size()));
        PacketWriteU8(packet, 0);
    }
}

void BuildBulletinBoardPacket(OutPacket& packet, uint8_t subCommand, uint32_t board, uint32_t message) {
    PacketBegin(packet, 0x71);
    PacketWriteU8(packet, subCommand);
    PacketWriteU32(packet, board);
    PacketWriteU32(packet, message);
}

void BuildBulletinPostPacket(OutPacket& packet, uint8_t subCommand, uint32_t board, uint32_t answered,
                             const std::u16string& subject, const std::vector<std::u16string>& lines) {
    PacketBegin(packet, 0x71);
    PacketWriteU8(packet, subCommand);
    PacketWriteU32(packet, board);
    PacketWriteU32(packet, answered);
    // An empty subject is a lone zero length; a text counts its terminating zero in its length.
    if (subject.empty()) {
        PacketWriteU8(packet, 0);
    } else {
        WriteByteLengthTextWithZero(packet, subject);
    }
    const size_t count = std::min<size_t>(lines.size(), 255);
    PacketWriteU8(packet, static_cast<uint8_t>(count));
    for (size_t i = 0; i < count; ++i) WriteByteLengthTextWithZero(packet, lines[i]);
}

void BuildMenuChoicePacket(OutPacket& packet, uint32_t serial, uint16_t menuId, uint16_t entry, uint16_t graphic,
                           uint16_t hue) {
    PacketBegin(packet, 0x7D);
    PacketWriteU32(packet, serial);
    PacketWriteU16(packet, menuId);
    PacketWriteU16(packet, entry);
    PacketWriteU16(packet, graphic);
    PacketWriteU16(packet, hue);
}

void BuildBuyRequestPacket(OutPacket& packet, uint32_t vendor, uint8_t flag, const std::vector<ShopLine>& items) {
    PacketBegin(packet, 0x3B);
    PacketWriteU32(packet, vendor);
    PacketWriteU8(packet, flag);
    for (const ShopLine& item : items) {
        PacketWriteU8(packet, item.layer);
        PacketWriteU32(packet, item.serial);
        PacketWriteU16(packet, item.amount);
    }
}

void BuildSellRequestPacket(OutPacket& packet, uint32_t vendor, const std::vector<ShopLine>& items) {
    PacketBegin(packet, 0x9F);
    PacketWriteU32(packet, vendor);
    const size_t count = std::min<size_t>(items.size(), 0xFFFF);
    PacketWriteU16(packet, static_cast<uint16_t>(count));
    for (size_t i = 0; i < count; ++i) {
        PacketWriteU32(packet, items[i].serial);
        PacketWriteU16(packet, items[i].amount);
    }
}

void BuildDyeChoicePacket(OutPacket& packet, uint32_t serial, uint16_t value, uint16_t hue) {
    PacketBegin(packet, 0x95);
    PacketWriteU32(packet, serial);
    PacketWriteU16(packet, value);
    PacketWriteU16(packet, hue);
}

void BuildMapPlotPacket(OutPacket& packet, uint32_t serial, uint8_t command, uint8_t pin, uint16_t x, uint16_t y) {
    PacketBegin(packet, 0x56);
    PacketWriteU32(packet, serial);
    PacketWriteU8(packet, command);
    PacketWriteU8(packet, pin);
    PacketWriteU16(packet, static_cast<uint16_t>(x - kMapPinOffsetX));
    PacketWriteU16(packet, static_cast<uint16_t>(y - kMapPinOffsetY));
}

void BuildRenamePacket(OutPacket& packet, uint32_t serial, const char* name) {
    PacketBegin(packet, 0x75);
    PacketWriteU32(packet, serial);
    WriteFixedText(packet, name != nullptr ? name : "", 30);
}

void BuildTargetResponsePacket(OutPacket& packet, const TargetResponse& response) {
    PacketBegin(packet, 0x6C);
    PacketWriteU8(packet, response.type);
    PacketWriteU32(packet, response.cursorId);
    PacketWriteU8(packet, response.cursorFlags);
    PacketWriteU32(packet, response.serial);
    PacketWriteU16(packet, response.x);
    PacketWriteU16(packet, response.y);
    PacketWriteU16(packet, response.z);
    PacketWriteU16(packet, response.graphic);
}

void BuildCrashReportPacket(OutPacket& packet, const CrashReport& report) {
    PacketBegin(packet, 0xF4);
    for (uint8_t part : report.version) PacketWriteU8(packet, part);
    PacketWriteU16(packet, report.sessionWords[0]);
    PacketWriteU16(packet, report.sessionWords[1]);
    PacketWriteU8(packet, report.sessionBytes[0]);
    PacketWriteU8(packet, report.sessionBytes[1]);
    PacketWriteBytes(packet, report.sessionText, sizeof report.sessionText);
    PacketWriteBytes(packet, report.characterName, sizeof report.characterName);
    PacketWriteBytes(packet, report.address, sizeof report.address);
    PacketWriteU32(packet, report.msSinceWorldEntry);
    PacketWriteU32(packet, report.crashAddress);
    PacketWriteBytes(packet, report.description, sizeof report.description);
    static constexpr char kCrash[sizeof report.message] = "CRASH";
    PacketWriteBytes(packet, report.message[0] != 0 ? report.message : kCrash, sizeof report.message);
    PacketWriteU8(packet, report.savedStackWords);
    PacketWriteU32(packet, report.stackChecksum);
    const uint8_t count = std::min<uint8_t>(report.stackCount, 20);
    PacketWriteU8(packet, count);
    for (uint8_t i = 0; i < count; ++i) PacketWriteU32(packet, report.stack[i]);
}
