// The vendor packets as a server writes them and as a server reads the client's bill, for tests and the
// local test shard: prices (0x74), the answer to a bill (0x3B), and the buy (0x3B) and sell (0x9F) bills.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/packet_bytes.h"

namespace TestSupport {

/// One price of 0x74: the price and the name (sent with a terminator, which the client cuts).
struct PriceFields {
    uint32_t price = 0;
    std::string name;
};
/// 0x74: the stock container and one price per item, in the order of its contents.
inline Bytes VendorPricesPacket(uint32_t container, const std::vector<PriceFields>& prices) {
    Bytes b = {0x74, 0, 0};
    Put32(b, container);
    b.push_back(static_cast<uint8_t>(prices.size()));
    for (const PriceFields& p : prices) {
        Put32(b, p.price);
        b.push_back(static_cast<uint8_t>(p.name.size() + 1));
        b.insert(b.end(), p.name.begin(), p.name.end());
        b.push_back(0);
    }
    return Close(b);
}

/// 0x3B from the server (8 bytes): the vendor and the flag (0 done, 1 try again).
inline Bytes BuyAnswerPacket(uint32_t vendor, uint8_t flag) {
    Bytes b = {0x3B, 0, 0};
    Put32(b, vendor);
    b.push_back(flag);
    return Close(b);
}

/// A line of the client's bill: the stock layer (0 in a sale), the item and the quantity.
struct BillRequestLine {
    uint8_t layer = 0;
    uint32_t item = 0;
    uint16_t quantity = 0;
};
/// The client's bill as read: the vendor, the flag (buy only) and the lines; `ok` false when the bytes are
/// not one whole bill.
struct BillRequest {
    bool ok = false;
    uint32_t vendor = 0;
    uint8_t flag = 0;
    std::vector<BillRequestLine> lines;
};

namespace ShopBytesInternal {
inline uint32_t Get32(const Bytes& b, size_t at) {
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}
inline uint16_t Get16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] << 8 | b[at + 1]); }
}  // namespace ShopBytesInternal

/// 0x3B from the client: u16 length, u32 vendor, u8 flag, then per line u8 layer, u32 item, u16 quantity.
inline BillRequest ReadBuyBill(const Bytes& b) {
    using namespace ShopBytesInternal;
    BillRequest bill;
    if (b.size() < 8 || b[0] != 0x3B || Get16(b, 1) != b.size() || (b.size() - 8) % 7 != 0) return bill;
    bill.vendor = Get32(b, 3);
    bill.flag = b[7];
    for (size_t at = 8; at + 7 <= b.size(); at += 7) bill.lines.push_back({b[at], Get32(b, at + 1), Get16(b, at + 5)});
    bill.ok = true;
    return bill;
}

/// 0x9F from the client: u16 length, u32 vendor, u16 count, then per line u32 item, u16 quantity.
inline BillRequest ReadSellBill(const Bytes& b) {
    using namespace ShopBytesInternal;
    BillRequest bill;
    if (b.size() < 9 || b[0] != 0x9F || Get16(b, 1) != b.size()) return bill;
    const uint16_t count = Get16(b, 7);
    if (b.size() != 9 + size_t{count} * 6) return bill;
    bill.vendor = Get32(b, 3);
    for (size_t at = 9; at + 6 <= b.size(); at += 6) bill.lines.push_back({0, Get32(b, at), Get16(b, at + 4)});
    bill.ok = true;
    return bill;
}

}  // namespace TestSupport
