// The handlers of the book, bulletin board, pick menu, vendor price, buy reply, dye, course map, map pin and
// sign packets.
#include "net/handlers/book_window_handlers.h"

#include <string>
#include <vector>

#include "base/wide_text.h"
#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "gumps/hue_gump.h"
#include "gumps/sign_gump.h"
#include "net/packet_reader.h"
#include "net/window_requests.h"
#include "server_windows/bb_gump.h"
#include "server_windows/course_gump.h"
#include "server_windows/book_gump.h"
#include "server_windows/picker_gumps.h"
#include "server_windows/shop_gump.h"
#include "server_windows/system_message.h"
#include "world/container.h"
#include "world/map_item.h"
#include "world/object_lists.h"

namespace {

// Turns server packets about books, boards, menus, shops, maps and signs into windows or changes
// to open ones. A handler reads its fields in wire order through a PacketReader and checks Ok()
// before acting on them, so a packet cut short normally changes nothing; book pages are the
// exception, taken one by one as they complete. Most handlers then look up the object by serial
// and drop the packet when it is unknown or of the wrong kind. What remains goes to the window
// functions, and prices and pins are also stored on the items themselves.
constexpr uint32_t kBookTitleBytes = 60;
constexpr uint32_t kBookAuthorBytes = 30;
constexpr uint32_t kBoardNameBytes = 30;
constexpr int32_t kSignX = 100;
constexpr int32_t kSignY = 100;

std::u16string FromUtf8(std::string_view bytes) { return Utf8StringToWide(std::string(bytes)); }

/// A u8 length and that many UTF-8 bytes, up to a NUL inside them, kept to `limit` characters.
std::u16string ReadByteLengthUtf8(PacketReader& in, size_t limit) {
    // The length counts bytes on the wire, while the limit counts UTF-16 units after conversion.
    // All the bytes are consumed before the cut, so the next field starts in the right place: with
    // length 40 and limit 29, plain ASCII text keeps 29 characters but the reader moves on by 40.
    const uint8_t length = in.U8();
    std::u16string text = FromUtf8(in.FixedText(length));
    if (text.size() > limit) text.resize(limit);
    return text;
}

void ShowBookHeader(uint32_t serial, uint8_t writable, uint8_t editable, uint16_t pageCount,
                    const std::u16string& title, const std::u16string& author, CBookGump::HeaderFormat format) {
    CItem* item = FindObjBySerial(serial);
    // A header for an item the client doesn't know opens nothing, since the window is built around
    // the item.
    if (item == nullptr) return;
    // A book already open is only drawn again: no second window.
    if (CBookGump* open = FindBookGump(serial)) {
        // The title, author and page count just received are not applied to the open window.
        open->Redraw();
        return;
    }
    CGump::Attach(new CBookGump(0, 0, kBookArt, item, title, author, pageCount, writable, editable, format), nullptr);
}

bool IsSignOpenFor(const CObj* object) {
    // A sign without an owner is not matched against open ones, so each such packet opens another
    // window.
    if (object == nullptr) return false;
    // Walks the top-level windows and compares owner pointers, so one object has at most one sign
    // open through this handler.
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if (gump->IsSignGump() && gump->owner == object) return true;
    return false;
}

void OpenCourseMap(PacketView packet, bool withFacet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint16_t art = in.U16();
    uint16_t values[6] = {};
    // Six values follow in wire order and are passed on as an array. The facet comes after them
    // only in the longer form of the packet; the shorter form uses 0.
    for (uint16_t& value : values) value = in.U16();
    const uint16_t facet = withFacet ? in.U16() : 0;
    if (!in.Ok()) return;
    CItem* map = FindObjBySerial(serial);
    // Needs a known map item and art of at least 5021; art 5020 is ignored.
    if (map == nullptr || !map->IsMapItem() || art < kFirstCourseMapArt) return;
    OpenCourseGump(art, serial, values, facet);
}

}  // namespace

// ---- Books ----

void HandleBookHeaderPacket(PacketView packet) {
    // The layout is fixed: 4 + 1 + 1 + 2 bytes of numbers, then 60 for the title and 30 for the
    // author, 98 in all, whatever the texts' real lengths.
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint8_t flagA = in.U8();
    const uint8_t flagB = in.U8();
    const uint16_t pageCount = in.U16();
    const std::u16string title = FromUtf8(in.FixedText(kBookTitleBytes));
    const std::u16string author = FromUtf8(in.FixedText(kBookAuthorBytes));
    if (!in.Ok()) return;
    ShowBookHeader(serial, flagA, flagB, pageCount, title, author, CBookGump::HeaderFormat::kFixed);
}

void HandleBookHeaderLengthPrefixedPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint8_t flagA = in.U8();
    const uint8_t flagB = in.U8();
    const uint16_t pageCount = in.U16();
    // Each length must be read just before its text, because the author's length lies right behind
    // the title's bytes and is found only once those are consumed.
    const uint16_t titleLength = in.U16();
    const std::u16string title = FromUtf8(in.FixedText(titleLength));
    const uint16_t authorLength = in.U16();
    const std::u16string author = FromUtf8(in.FixedText(authorLength));
    if (!in.Ok()) return;
    ShowBookHeader(serial, flagA, flagB, pageCount, title, author, CBookGump::HeaderFormat::kLengthPrefixed);
}

void HandleBookPagesPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint16_t pageCount = in.U16();
    if (!in.Ok()) return;
    // Pages are accepted only for a known object whose book window is already open, so the header
    // packet has to come first.
    if (FindObjBySerial(serial) == nullptr) return;
    CBookGump* book = FindBookGump(serial);
    if (book == nullptr) return;
    // Each record is read whole before the window takes it; lines past a page's 21 are read and dropped.
    for (uint16_t i = 0; i < pageCount; ++i) {
        const uint16_t page = in.U16();
        const uint16_t lineCount = in.U16();
        std::vector<std::u16string> lines;
        // The Ok() test ends the loop once the packet runs out; a claimed count of 65535 lines
        // would otherwise keep looping over nothing.
        for (uint16_t l = 0; l < lineCount && in.Ok(); ++l) {
            std::u16string line = FromUtf8(in.Text());
            if (lines.size() < static_cast<size_t>(BookPageRecord::kMaxLines)) lines.push_back(std::move(line));
        }
        // A page that is cut short is dropped along with what follows, but pages already handed to
        // the window stay.
        if (!in.Ok()) return;
        book->ReceivePage(page, lines);
    }
}

// ---- Bulletin boards ----

void HandleBulletinBoardPacket(PacketView packet) {
    PacketReader in(packet);
    const uint8_t subCommand = in.U8();
    const uint32_t board = in.U32();
    if (!in.Ok()) return;
    switch (subCommand) {
        case 0: {
            const std::u16string name = FromUtf8(in.FixedText(kBoardNameBytes));
            if (!in.Ok()) return;
            // A board already open is brought forward and keeps its present name; the name
            // received is used only for a new window.
            if (IsBulletinBoardOpen(board)) {
                RaiseBulletinBoard(board);
            } else {
                OpenBulletinBoard(board, name);
            }
            return;
        }
        case 1: {
            const uint32_t message = in.U32();
            const uint32_t parent = in.U32();
            const std::u16string poster = ReadByteLengthUtf8(in, 29);
            const std::u16string subject = ReadByteLengthUtf8(in, 79);
            const std::u16string time = ReadByteLengthUtf8(in, 79);
            if (!in.Ok()) return;
            // A summary is a row in the board's window, so it is dropped when that window is
            // closed.
            if (FindObjBySerial(board) != nullptr && IsBulletinBoardOpen(board))
                AddBulletinSummary(board, message, parent, poster, subject, time);
            return;
        }
        case 2: {
            const uint32_t message = in.U32();
            const std::u16string poster = ReadByteLengthUtf8(in, 29);
            const std::u16string subject = ReadByteLengthUtf8(in, 79);
            const std::u16string time = ReadByteLengthUtf8(in, 79);
            // The two values and the list of 4-byte pairs are not used, but must be passed over to
            // reach the line count: 3 pairs skip 12 bytes.
            in.U16();
            in.U16();
            const uint8_t pairs = in.U8();
            in.Skip(pairs * 4u);
            const uint8_t lineCount = in.U8();
            std::vector<std::u16string> lines;
            for (uint8_t i = 0; i < lineCount && in.Ok(); ++i) {
                std::u16string line = ReadByteLengthUtf8(in, 255);
                // Lines past the 80th are still read, so that Ok() covers the whole message, but
                // they are not kept.
                if (static_cast<int32_t>(lines.size()) < kMaxBulletinBodyLines) lines.push_back(std::move(line));
            }
            if (!in.Ok()) return;
            // Unlike a summary, a full message needs only the board object; the board's window may
            // be closed.
            if (FindObjBySerial(board) == nullptr) return;
            OpenBulletinMessage(board, message, poster, subject, time, lines);
            return;
        }
        default:
            return;
    }
}

// ---- Pick menus, prices, shops, dyes ----

void HandlePickMenuPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint16_t menuId = in.U16();
    const uint8_t titleLength = in.U8();
    const std::string title(in.FixedText(titleLength));
    const uint8_t count = in.U8();
    std::vector<PickMenuEntry> entries;
    // Stops early when the data ends, and the check after the loop then rejects the whole menu,
    // including entries read so far.
    for (uint8_t i = 0; i < count && in.Ok(); ++i) {
        PickMenuEntry entry;
        entry.graphic = in.U16();
        entry.hue = in.U16();
        const uint8_t length = in.U8();
        entry.text = std::string(in.FixedText(length));
        entries.push_back(std::move(entry));
    }
    if (!in.Ok()) return;
    // The first entry alone picks the window for the whole menu: a nonzero graphic gives the
    // picture picker, while a zero graphic or an empty list gives the text picker.
    if (!entries.empty() && entries.front().graphic != 0) {
        OpenObjPickerGump(serial, menuId, title, entries);
    } else {
        OpenStringPickerGump(serial, menuId, title, entries);
    }
}

void HandleVendorPricesPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint8_t count = in.U8();
    struct Price {
        uint32_t price;
        std::string description;
    };
    // Prices are collected before any item is touched, so a truncated packet leaves the old prices
    // in place.
    std::vector<Price> prices;
    for (uint8_t i = 0; i < count && in.Ok(); ++i) {
        const uint32_t price = in.U32();
        const uint8_t length = in.U8();
        // The last byte is the terminator, whatever the server put there.
        std::string_view bytes(in.FixedText(length));
        // Only a text that fills its whole length loses its last byte: length 5 holding "robes"
        // gives "robe". One that already ended at a NUL is shorter than its length and is kept as
        // it is. The length test also keeps remove_suffix away from an empty view, where it would
        // be undefined.
        if (length > 0 && bytes.size() == length) bytes.remove_suffix(1);
        prices.push_back({price, std::string(bytes)});
    }
    if (!in.Ok()) return;
    CItem* found = FindObjBySerial(serial);
    // The cast below is valid only for a container, so the kind is checked first.
    if (found == nullptr || !found->IsContainer()) return;
    auto* container = static_cast<CContainer*>(found);
    // Clears the old offers first, so items beyond the end of the new list don't keep stale ones:
    // with three items and two prices, the third ends with price 0 and no description.
    for (CObj* content = container->firstContent; content != nullptr; content = content->groundNext) {
        if (!content->IsDynamic()) continue;
        auto* item = static_cast<CItem*>(content);
        item->shopPrice = 0;
        item->shopDescription.clear();
    }
    // As many as there are items, in the order of the contents.
    size_t next = 0;
    for (CObj* content = container->firstContent; content != nullptr && next < prices.size();
         content = content->groundNext) {
        // Prices are matched by position and carry no serial. Content that is not dynamic is
        // passed over without using up a price; counting it would shift every later price to the
        // wrong item.
        if (!content->IsDynamic()) continue;
        auto* item = static_cast<CItem*>(content);
        item->shopPrice = prices[next].price;
        item->shopDescription = prices[next].description;
        ++next;
    }
}

void HandleBuyReplyPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t vendor = in.U32();
    const uint8_t flag = in.U8();
    if (!in.Ok()) return;
    // Flag 1 keeps the vendor's shop windows and refreshes them, 0 closes them, and other values
    // do nothing.
    if (flag == 1) RefreshShopGumpsOfVendor(vendor);
    if (flag == 0) CloseShopGumpsOfVendor(vendor);
}

void HandleDyeWindowPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint16_t value = in.U16();
    const uint16_t graphic = in.U16();
    if (!in.Ok()) return;
    // No lookup is made here; the serial goes to the window as received.
    OpenHueGump(serial, value, graphic);
}

// ---- Course maps, pins, signs ----

void HandleCourseMapPacket(PacketView packet) { OpenCourseMap(packet, false); }
void HandleCourseMapWithFacetPacket(PacketView packet) { OpenCourseMap(packet, true); }

void HandleMapPinPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint8_t command = in.U8();
    const uint8_t pin = in.U8();
    // The offsets move the coordinates into the system the map item and its window use, and the
    // cast keeps the sum to 16 bits. Both fields are read for every command, even those that
    // ignore them.
    const uint16_t x = static_cast<uint16_t>(in.U16() + kMapPinOffsetX);
    const uint16_t y = static_cast<uint16_t>(in.U16() + kMapPinOffsetY);
    if (!in.Ok()) return;
    CItem* found = FindObjBySerial(serial);
    // Pin changes apply only while the map's window is open; for a closed map they are not stored
    // on the item either.
    if (found == nullptr || !found->IsMapItem() || !IsCourseGumpOpen(serial)) return;
    auto* map = static_cast<CMapItem*>(found);
    // The item's own pin list is edited first and decides whether the command is valid; the window
    // repeats the edit only then, which keeps the two lists in step.
    if (command >= 1 && command <= 5) {
        // A command that changes nothing (a pin past the map's last, or a full map) redraws nothing.
        if (map->EditPins(command, pin, x, y)) EditCourseGumpPins(serial, command, pin, x, y);
    } else if (command == 7) {
        // For this command the pin byte is a switch: 1 makes the window editable, and any other
        // value makes it read-only.
        SetCourseGumpEditable(serial, pin == 1);
    } else if (command == 8) {
        ShowSystemMessage(0, 3, kEditDeniedText);
    }
}

void HandleSignPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint16_t art = in.U16();
    const uint16_t captionLength = in.U16();
    const std::string caption(in.FixedText(captionLength));
    const uint16_t textLength = in.U16();
    const std::string text(in.FixedText(textLength));
    if (!in.Ok()) return;
    // Serial 0 means a sign with no object. An unknown serial also gives a null owner, and the
    // sign still opens, unlike the books and maps above, which need their object.
    CObj* owner = serial != 0 ? FindObjBySerial(serial) : nullptr;
    if (IsSignOpenFor(owner)) return;
    CGump::Attach(new CSignGump(kSignX, kSignY, art, caption.c_str(), text.c_str(), owner), nullptr);
}
