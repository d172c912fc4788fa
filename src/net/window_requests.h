// The requests that the text-entry, help, book, board, menu, shop, dye, map, rename and target windows
// send, and the crash report. Each writes one packet into a caller's buffer; the caller sends it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/packet_codec.h"

/// `BuildPacketAC` (0xAC): u32 serial, u16 parent id, u8 button, u16 text length with its NUL, the text
/// and its NUL.
void BuildPacketAC(OutPacket& packet, uint32_t serial, uint16_t parentId, uint8_t button, const char* text);
/// 0x9B (258): u8 value, the text NUL-padded to 256 bytes (cut to 255 so that a NUL ends it).
void BuildHelpQueueRequestPacket(OutPacket& packet, uint8_t value, const char* text);

/// 0x93 out (99): u32 serial, u8 0, u8 0, u16 0, the title in 60 bytes and the author in 30 (UTF-8, cut
/// so that a NUL ends each).
void BuildBookHeaderPacket(OutPacket& packet, uint32_t serial, const std::u16string& title,
                           const std::u16string& author);
/// 0xD4 out: u32 serial, u8 0, u8 0, u16 0, then u16 length + UTF-8 title with its NUL, u16 length +
/// UTF-8 author with its NUL.
void BuildBookHeaderLengthPrefixedPacket(OutPacket& packet, uint32_t serial, const std::u16string& title,
                                         const std::u16string& author);
/// `BuildBookPagePacket` (0x66) as a page request: u32 serial, u16 1, u16 page, u16 0xFFFF.
void BuildBookPageRequestPacket(OutPacket& packet, uint32_t serial, uint16_t page);
/// `BuildBookPagePacket` (0x66) with a page's content: u32 serial, u16 1, u16 page, u16 line count, each
/// line UTF-8 (at most 239 bytes) with its NUL.
void BuildBookPagePacket(OutPacket& packet, uint32_t serial, uint16_t page, const std::vector<std::u16string>& lines);

/// `BuildBulletinBoardPacket` (0x71) as a request: u8 sub-command, u32 board, u32 message.
void BuildBulletinBoardPacket(OutPacket& packet, uint8_t subCommand, uint32_t board, uint32_t message);
/// 0x71 as a post: u8 sub-command, u32 board, u32 message answered (0 for a new thread), the subject as a u8
/// length and the UTF-8 bytes with their terminating zero (a lone 0 when empty), u8 line count, each line as
/// a u8 length and the UTF-8 bytes with their zero (an empty line is 1, 0). Texts are cut to 254 bytes.
void BuildBulletinPostPacket(OutPacket& packet, uint8_t subCommand, uint32_t board, uint32_t answered,
                             const std::u16string& subject, const std::vector<std::u16string>& lines);

/// `BuildMenuChoicePacket` (0x7D, 13): u32 serial, u16 menu id, u16 entry, u16 graphic, u16 hue.
void BuildMenuChoicePacket(OutPacket& packet, uint32_t serial, uint16_t menuId, uint16_t entry, uint16_t graphic,
                           uint16_t hue);

/// One item bought or sold.
struct ShopLine {
    uint8_t layer = 0;
    uint32_t serial = 0;
    uint16_t amount = 0;
};
/// 0x3B out: u32 vendor, u8 flag, then per item u8 layer, u32 serial, u16 amount.
void BuildBuyRequestPacket(OutPacket& packet, uint32_t vendor, uint8_t flag, const std::vector<ShopLine>& items);
/// 0x9F: u32 vendor, u16 count, then per item u32 serial, u16 amount (the layer is not sent).
void BuildSellRequestPacket(OutPacket& packet, uint32_t vendor, const std::vector<ShopLine>& items);
/// 0x95 out (9): u32 serial, u16 the kept value, u16 the chosen hue.
void BuildDyeChoicePacket(OutPacket& packet, uint32_t serial, uint16_t value, uint16_t hue);

/// Map pins travel in map coordinates; a course window draws them this far in.
inline constexpr uint16_t kMapPinOffsetX = 21;
inline constexpr uint16_t kMapPinOffsetY = 29;
/// `BuildMapPlotPacket` (0x56, 11): u32 map serial, u8 command, u8 pin index, u16 x - 21, u16 y - 29 (the
/// window's coordinates back in the map's).
void BuildMapPlotPacket(OutPacket& packet, uint32_t serial, uint8_t command, uint8_t pin, uint16_t x, uint16_t y);
/// `BuildRenamePacket` (0x75, 35): u32 serial, the name in 30 bytes (cut so that a NUL ends it).
void BuildRenamePacket(OutPacket& packet, uint32_t serial, const char* name);

/// What a target answer carries.
struct TargetResponse {
    uint8_t type = 0;
    uint32_t cursorId = 0;
    uint8_t cursorFlags = 0;
    uint32_t serial = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t z = 0;
    uint16_t graphic = 0;
};
/// `BuildTargetResponsePacket` (0x6C, 19): u8 type, u32 cursor id, u8 cursor flags, u32 serial, u16 x,
/// u16 y, u16 z, u16 graphic.
void BuildTargetResponsePacket(OutPacket& packet, const TargetResponse& response);

/// The crash report record: fixed fields only, so that the crash handler fills it without the heap.
struct CrashReport {
    uint8_t version[4] = {};
    uint16_t sessionWords[2] = {};
    uint8_t sessionBytes[2] = {};
    char sessionText[32] = {};
    char characterName[32] = {};
    char address[15] = {};
    uint32_t msSinceWorldEntry = 0;
    uint32_t crashAddress = 0;
    char description[100] = {};
    char message[100] = {};  ///< "CRASH" when empty
    uint8_t savedStackWords = 0;
    uint32_t stackChecksum = 0;
    uint32_t stack[20] = {};
    uint8_t stackCount = 0;  ///< at most 20 are sent
};
/// 0xF4: the report's fields in order, the texts zero-padded to their widths, then the count of stack words
/// and the words (at most 20).
void BuildCrashReportPacket(OutPacket& packet, const CrashReport& report);
