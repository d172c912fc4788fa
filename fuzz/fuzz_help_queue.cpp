// Fuzz target: the staff help queue's packets (0xCB, 0xC3) through their handlers, and the page box menu's
// choices, by number and through the pop-up menu. Calls are mostly built field by field with texts drawn
// from the characters that make tags and escapes ("<", ">", "\", 0), with lengths that may lie; some are raw
// bytes. After every step: at most one page box, the current page's texts within their kept bytes, and in
// the page's HTML no "<" that the engine would read as a tag except the page's own seven line breaks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "base/files/file_manager.h"
#include "chat/gm_page_menu.h"
#include "chat/help_queue.h"
#include "fuzz_folder.h"
#include "fuzz_input.h"
#include "gumps/gump_manager.h"
#include "gumps/html_box.h"
#include "net/handlers/help_queue_handlers.h"
#include "net/login_flow.h"
#include "world/player.h"

namespace {

// Serial of the one player object, created at start-up and kept for the whole run.
constexpr uint32_t kPlayerSerial = 4660;
// An array rather than a string literal, so the 0 in the middle is a drawable character and
// std::size gives 14 with no terminator counted.
constexpr char kAlphabet[] = {'<', '>', '\\', 0, 'B', 'R', 'A', ' ', 'a', 'L', '"', '/', '=', static_cast<char>(0xE9)};
// The first name equals the shard name set at start-up; the others differ from it in case, in the
// whole word or by being cut short.
constexpr const char* kShards[] = {"Lakeside", "lakeside", "Northwatch", "Lake", ""};
constexpr int32_t kNumbers[] = {1,  3,  5,  20, 21, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33,
                                34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 45, 46, 47, 48, 0,  44};
/// The page's own line breaks.
constexpr int kPageTags = 7;

// Appends the value high byte first: 0x12345678 becomes 12 34 56 78.
void Put32(std::vector<uint8_t>& packet, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) packet.push_back(static_cast<uint8_t>(value >> shift));
}

/// A u8 length (now and then a lie) and bytes from the alphabet.
void PutShortText(std::vector<uint8_t>& packet, FuzzInput& in) {
    const uint8_t length = in.U8();
    // With 5, 0xFF and 9 drawn, the packet claims 5 bytes but up to 9 follow. Any second byte
    // other than 0xFF keeps the claim, though the text still falls short when the input runs out.
    const uint8_t written = in.U8() == 0xFF ? in.U8() : length;
    packet.push_back(length);
    for (uint8_t i = 0; i < written && in.More(); ++i) {
        const uint8_t pick = in.U8();
        // Picks below 0xF0 map onto the alphabet (16 % 14 = 2, a backslash); the remaining 16
        // values take a raw byte from the input.
        packet.push_back(static_cast<uint8_t>(pick < 0xF0 ? kAlphabet[pick % std::size(kAlphabet)] : in.U8()));
    }
}

// Builds one 0xC3 call field by field. Bytes 1 and 2 stay zero until Close fills in the length, so
// the result must pass through it before it is handled.
std::vector<uint8_t> CallPacket(FuzzInput& in) {
    std::vector<uint8_t> packet = {0xC3, 0, 0, 0, 0, 0, 0};
    const uint8_t kind = in.U8();
    // The fixed 7 makes separate calls name the same page again. 0xFFFFFFF0 brings the two extra
    // texts and the flag below, and the last 32 values of the kind byte leave the number to the
    // input.
    const uint32_t page = kind < 0x60 ? 7 : kind < 0xC0 ? 0xFFFFFFF0u : kind < 0xE0 ? 0xFFFFFFFFu : in.U32();
    Put32(packet, page);
    for (int i = 0; i < 3; ++i) Put32(packet, in.U8() < 0x40 ? 0xFFFFFFFFu : in.U32());
    if (page == 0xFFFFFFF0u) {
        PutShortText(packet, in);
        packet.push_back(in.U8() % 2);
        PutShortText(packet, in);
    }
    PutShortText(packet, in);
    packet.insert(packet.end(), {0, 0});
    const uint8_t shard = in.U8();
    // Three draws in four use a listed name with its true length; the rest may carry a false one.
    if (shard < 0xC0) {
        const std::string name = kShards[shard % std::size(kShards)];
        packet.push_back(static_cast<uint8_t>(name.size()));
        packet.insert(packet.end(), name.begin(), name.end());
    } else {
        PutShortText(packet, in);
    }
    Put32(packet, in.U32());  // call time
    const uint16_t facet = in.U8() < 0xF0 ? in.U8() % 6 : in.U16();
    packet.push_back(static_cast<uint8_t>(facet >> 8));
    packet.push_back(static_cast<uint8_t>(facet));
    for (int i = 0; i < 7; ++i) Put32(packet, in.U32());  // x, y, z, volume, rank, not read, type
    packet.push_back(in.U8() % 3 == 0 ? 1 : 0);
    // The last of these three bytes is "<", so even a call with empty texts carries a character
    // that could open a tag.
    packet.insert(packet.end(), {'e', 'n', '<'});
    const uint16_t units = static_cast<uint16_t>(in.U8());
    // The count is in two-byte units, high byte first, while each unit below goes low byte first:
    // "<" is written as 3C 00.
    const uint16_t claimed = in.U8() == 0xFF ? in.U16() : units;
    packet.push_back(static_cast<uint8_t>(claimed >> 8));
    packet.push_back(static_cast<uint8_t>(claimed));
    for (uint16_t i = 0; i < units && in.More(); ++i) {
        const uint8_t pick = in.U8();
        packet.push_back(static_cast<uint8_t>(pick < 0xF0 ? kAlphabet[pick % std::size(kAlphabet)] : in.U8()));
        packet.push_back(pick < 0xF0 ? 0 : in.U8());
    }
    return packet;
}

// Writes the total size into bytes 1 and 2, high byte first, so 300 bytes give 01 2C. The packet
// needs at least three bytes and must not grow afterwards.
void Close(std::vector<uint8_t>& packet) {
    packet[1] = static_cast<uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<uint8_t>(packet.size());
}

// The view borrows the vector's bytes, so the vector must outlive the handler call and stay
// unchanged during it.
PacketView View(const std::vector<uint8_t>& packet) { return {packet.data(), static_cast<uint32_t>(packet.size())}; }

/// The "<" characters the engine reads as tags: those not made ordinary by a backslash.
int CountTags(const std::u16string& html, bool& onlyBreaks) {
    int tags = 0;
    onlyBreaks = true;
    for (size_t i = 0; i < html.size(); ++i) {
        // A backslash consumes the character after it, whatever that is: "\<BR>" counts no tag,
        // while "\\<BR>" counts one because the second backslash is the one consumed.
        if (html[i] == u'\\') {
            ++i;
            continue;
        }
        if (html[i] != u'<') continue;
        ++tags;
        // Compare clips at the end of the text, so a trailing "<BR" is a tag but not a line break.
        if (html.compare(i, 4, u"<BR>") != 0) onlyBreaks = false;
    }
    return tags;
}

void CheckInvariants() {
    int boxes = 0;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if (dynamic_cast<HTMLBox*>(gump) != nullptr) ++boxes;
    if (boxes > 1) std::abort();
    if (GetHelpPageBox() != nullptr && dynamic_cast<HTMLBox*>(GetHelpPageBox()) == nullptr) std::abort();
    // The size limits are checked before the early return, so they hold even while no page is
    // current.
    const HelpPage& page = GetCurrentHelpPage();
    if (page.idText.size() > kHelpIdTextBytes || page.typeText.size() > kHelpTypeTextBytes ||
        page.name.size() > kHelpNameBytes || page.shard.size() > kHelpShardBytes || page.language.size() > 3)
        std::abort();
    if (page.pageNumber == kNoHelpPage) return;
    bool onlyBreaks = false;
    // Both halves are needed: an unescaped "<BR>" from a packet text raises the count to eight,
    // and another tag in place of a break keeps the count at seven but clears the flag.
    if (CountTags(BuildHelpPageHtml(page), onlyBreaks) != kPageTags || !onlyBreaks) std::abort();
}

// Opens the menu over the current page box and makes up to five moves in it.
void PlayMenu(FuzzInput& in) {
    OpenGmPageMenu(GetHelpPageBox(), 120, 140);
    for (int steps = in.U8() % 6; steps > 0; --steps) {
        // Fetched anew at each step, because a move may close the menu and leave the old pointer
        // dangling.
        PopupMenuGump* menu = GetOpenPopupMenu();
        if (menu == nullptr) return;
        const int32_t level = static_cast<int32_t>(in.U8() % menu->Levels().size());
        // Ranges from -1 to 24, so it also covers no entry and numbers past the end of a short
        // level.
        const int32_t entry = static_cast<int32_t>(in.U8() % 26) - 1;
        switch (in.U8() % 4) {
            case 0: menu->Hover(level, entry); break;
            case 1: menu->Activate(level, entry); break;
            case 2: menu->OnKey(in.U8()); break;
            default: {
                // The signed byte times 4 spans -512 to 508, which puts releases off the menu as
                // well as on it.
                const int x = static_cast<int8_t>(in.U8()) * 4;
                const int y = static_cast<int8_t>(in.U8()) * 4;
                menu->OnLeftUp(x, y);
                break;
            }
        }
    }
    ClosePopupMenu();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Comes first, so that relative names used by the later calls resolve inside the temporary
    // folder.
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-help-queue");
    FileManager::init();
    CreatePlayerObject(kPlayerSerial);
    g_loginChoices.shardName = "Lakeside";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    // The player and login choices persist between inputs, but the queue starts afresh; within one
    // input, pages and boxes carry over from step to step.
    ResetHelpQueue();
    while (in.More()) {
        const uint8_t op = in.U8();
        std::vector<uint8_t> packet;
        switch (op % 6) {
            case 0:
            case 1:
                packet = CallPacket(in);
                Close(packet);
                HandleQueuePagePacket(View(packet));
                break;
            case 2:
                // Raw bytes of either id, cut anywhere.
                packet = {static_cast<uint8_t>(in.U8() % 2 == 0 ? 0xC3 : 0xCB)};
                for (size_t n = in.U8() % 80; n > 0; --n) packet.push_back(in.U8());
                if (packet[0] == 0xC3) {
                    // Close writes bytes 1 and 2, so a shorter packet is padded with zeros first.
                    if (packet.size() < 3) packet.resize(3);
                    Close(packet);
                    HandleQueuePagePacket(View(packet));
                } else {
                    HandleQueueCountPacket(View(packet));
                }
                break;
            case 3:
                RunHelpPageCommand(kNumbers[in.U8() % std::size(kNumbers)]);
                break;
            case 4:
                PlayMenu(in);
                break;
            default:
                // Closes the box only one time in four, so that more steps run against an open
                // one.
                if (in.U8() % 4 == 0) CloseHelpPageBox();
                break;
        }
        CheckInvariants();
    }
    // Leaves no menu or page behind for the next input, which runs in the same process.
    ClosePopupMenu();
    ResetHelpQueue();
    return 0;
}
