// The staff help queue: the count and call lines, the page in its box, the marked caller, and the commands
// of the page box's pop-up menu.
#include "chat/help_queue.h"

#include <cstdio>

#include "chat/chat_boundary.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/html_box.h"
#include "net/client_state.h"
#include "net/facet_table.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "net/play_requests.h"
#include "net/general_info_requests.h"
#include "render/text/narrow_speech.h"
#include "render/text/unicode_speech.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/player.h"

namespace {

// Keeps one current help page with its box and one marked caller in g_queue, and turns menu
// numbers into staff commands for that page. ReceiveHelpPage fills the box first, then stores the
// page, then either marks the caller or tries to reach the page's shard. RunHelpPageCommand later
// reads the stored page, so its commands refer to the last page that was stored. Closing a call
// clears the mark and deletes the box, but the stored page stays until another replaces it or
// ResetHelpQueue runs.
constexpr uint16_t kQueueHue = 33;
constexpr uint16_t kQueueFont = 3;
/// The page box's view flags: read-only over the small frame's background; its text near black (0 would not
/// show).
constexpr uint32_t kPageBoxFlags = 8194;
constexpr int32_t kPageTextColour = 1;
/// Where a staff member lands on a shard the page came from: a random tile of this square.
constexpr uint32_t kRemoteTeleportX = 6000;
constexpr uint32_t kRemoteTeleportY = 2000;
constexpr int32_t kRemoteTeleportSpread = 15;
/// The action requests of closing a call.
constexpr uint8_t kVisibilityListRequest = 107;
constexpr uint8_t kCloseCallRequest = 219;
// This category hands the call to the escalate gump instead of ending it; menu number 45 maps to
// it.
constexpr int32_t kEscalateCategory = 14;

// The place outlives the box: CloseHelpPageBox writes it and ShowPageBox reads it for the next
// box.
struct HelpQueueState {
    HelpPage page;
    GumpHandle box;
    uint32_t marked = kNoHelpSerial;
    HelpPageBoxPlace place;
};
HelpQueueState g_queue;

void QueueLine(const char* text) { GetGumpBoundary().showSystemMessage(kQueueHue, kQueueFont, text); }

void InvalidateSerial(uint32_t serial) {
    if (serial == kNoHelpSerial) return;
    // The caller may not be among the known objects; then there is nothing to redraw.
    if (CItem* object = FindObjBySerial(serial)) object->Invalidate();
}

/// Marks a caller: the old mark and the new one are redrawn.
void Mark(uint32_t serial) {
    // The same caller again costs no redraw.
    if (serial == g_queue.marked) return;
    InvalidateSerial(g_queue.marked);
    g_queue.marked = serial;
    InvalidateSerial(serial);
}

/// 8-bit text widened byte for byte.
std::u16string Widen(const std::string& text) {
    std::u16string wide;
    wide.reserve(text.size());
    // The step through uint8_t stops sign extension: where char is signed, byte 0xE9 would
    // otherwise widen to 0xFFE9 instead of 0x00E9.
    for (char c : text) wide.push_back(static_cast<char16_t>(static_cast<uint8_t>(c)));
    return wide;
}

// Fields go into the box's HTML, so a "<" or "&" in a name must be escaped or it would be read as
// markup.
std::u16string PlainField(const std::string& text) { return EscapeHtmlText(Widen(text).c_str()); }

std::u16string Decimal(uint32_t value) { return Widen(std::to_string(value)); }

const char* TypeWord(uint32_t code) {
    switch (code) {
        case 0: return "STUCK";
        case 1: return "OTHER";
        case 2: return "HARASSMENT";
        case 3: return "ADVICE";
        case 4: return "TRANSFER";
        case 8: return "HELPME";
        default: return "UNKNOWN";
    }
}

char LowerFacetLetter(int facet) {
    const char* name = GetFacetName(facet);
    // A facet without a name gives "?", which passes through the lowering unchanged.
    const char letter = name != nullptr && name[0] != '\0' ? name[0] : '?';
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    // Whole names must match here, unlike IsCurrentShard, which accepts a page name that is only
    // the start of the current one.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

/// The shard the main game connection plays: its record's server name, else the shard chosen at login.
std::string CurrentShardName() {
    // The loop ends at the first null record. The null socket test matters while there is no main
    // connection: a record without a socket would otherwise equal it.
    for (size_t i = 0; CConnectionRecord* record = GetConnectionRecord(i); ++i) {
        if (record->socket != nullptr && record->socket == GetMainConnection() && record->serverName)
            return *record->serverName;
    }
    return g_loginChoices.shardName;
}

/// The page's shard matches the current one over the page name's length, ignoring case.
bool IsCurrentShard(const std::string& pageShard) {
    const std::string current = CurrentShardName();
    // A longer page name cannot match, and this check also keeps current[i] below inside its
    // string. "Nor" matches a current "North", "Northern" does not, and an empty page name matches
    // every shard.
    if (pageShard.size() > current.size()) return false;
    for (size_t i = 0; i < pageShard.size(); ++i)
        if (LowerAscii(pageShard[i]) != LowerAscii(current[i])) return false;
    return true;
}

CConnectionRecord* FindConnectionTo(const std::string& shard) {
    for (size_t i = 0; CConnectionRecord* record = GetConnectionRecord(i); ++i)
        if (record->serverName && SameNameIgnoringCase(*record->serverName, shard)) return record;
    return nullptr;
}

/// A page from another shard: the staff member is sent into that shard's staff area when a connection to
/// it is open; otherwise the line says there is none.
void ReachOtherShard(const HelpPage& page) {
    // This runs before the connection test, so the state is saved even when the line below reports
    // no connection.
    SaveShardStateToRecord();
    if (FindConnectionTo(page.shard) == nullptr) {
        const std::string line = "You are not connected to " + page.shard + "!";
        QueueLine(line.c_str());
        return;
    }
    const uint32_t x = kRemoteTeleportX + static_cast<uint32_t>(RandomBelow(kRemoteTeleportSpread));
    const uint32_t y = kRemoteTeleportY + static_cast<uint32_t>(RandomBelow(kRemoteTeleportSpread));
    char command[64];
    std::snprintf(command, sizeof command, "=tp (%u %u) %c", x, y, LowerFacetLetter(0));
    GmQueueCommand(command);
}

/// The page box with the page's text: the one box is reused, or made at the kept place.
void ShowPageBox(const std::u16string& html) {
    // A null here means there is no box to reuse, so one is made with the kept place and the flags
    // set below.
    CGump* box = g_queue.box.Get();
    if (box == nullptr) {
        auto* made = new HTMLBox(nullptr, 0, kPageBoxFlags, 0, false);
        CGump::Attach(made, nullptr);
        made->SetRect(g_queue.place.x, g_queue.place.y, g_queue.place.width, g_queue.place.height);
        made->SetText(html.c_str(), kPageTextColour);
        // The staff member moves and sizes the box; its right button opens the menu of staff commands.
        made->movable = 1;
        made->resizable = 1;
        made->gmPage = 1;
        // Only this line fills the handle, and with an HTMLBox, which is what makes the
        // static_cast below valid.
        g_queue.box = made;
        return;
    }
    static_cast<HTMLBox*>(box)->SetText(html.c_str(), kPageTextColour);
}

// Must run while the box still exists; CloseHelpPageBox calls it just before the delete.
void RememberBoxPlace(const CGump& box) {
    g_queue.place.x = box.x;
    g_queue.place.y = box.y;
    g_queue.place.width = box.width;
    g_queue.place.height = box.height;
}

// Without a player the serial is 0, and the command is still sent with it.
uint32_t OwnSerial() { return g_player != nullptr ? GetPlayerSerial(g_player) : 0; }

// The format must hold exactly one %u, since the serial is the only argument passed.
void SayWithSerial(const char* format, uint32_t serial) {
    char command[64];
    std::snprintf(command, sizeof command, format, serial);
    GmQueueCommand(command);
}

/// Closing a call with a category: stop following, then escalate, or end the call and close the box.
void CloseCall(int32_t category) {
    // Following the staff member's own serial is how following the caller stops; menu command 48
    // sends the same line.
    SayWithSerial("=fl #%u", OwnSerial());
    if (category == kEscalateCategory) {
        // Escalating returns here, so the box, the mark and the stored page all stay as they are.
        GetChatBoundary().openEscalateGump(category, g_queue.box.Get());
        return;
    }
    SendTextCommand(kVisibilityListRequest, "vislist 0");
    if (g_queue.marked != kNoHelpSerial) {
        // The redraw needs the old serial, so it comes before the mark is cleared.
        InvalidateSerial(g_queue.marked);
        g_queue.marked = kNoHelpSerial;
    }
    char number[16];
    std::snprintf(number, sizeof number, "%d", category);
    // A message page is closed by a packet that names it by its id text; any other page by an
    // action request that carries just the category. Menu number 23, for example, gives category
    // 22 and sends "22".
    if (g_queue.page.pageNumber == kHelpMessagePage) {
        const std::u16string categoryText = Widen(number);
        PacketBuffer<512> packet;
        BuildEscalationRequestPacket(packet, g_queue.page.idText.c_str(), "CLOSE", categoryText.c_str(),
                                     u"No Details");
        SendPacket(packet);
    } else {
        SendTextCommand(kCloseCallRequest, number);
    }
    CloseHelpPageBox();
}

}  // namespace

// ---- What the server sends ----

void ShowHelpQueueCount(uint32_t count) {
    if (count == 0) {
        QueueLine("There are currently 0 calls in the global queue that you can answer.");
    } else if (count == 1) {
        QueueLine("There is currently 1 call in the global queue that you can answer.");
    } else {
        char line[96];
        std::snprintf(line, sizeof line, "There are currently %u calls in the global queue that you can answer.",
                      count);
        QueueLine(line);
    }
}

void ReceiveHelpPage(const HelpPage& received) {
    // Returning here leaves the box, the stored page and the mark of an earlier call untouched.
    if (received.pageNumber == kNoHelpPage) {
        QueueLine("There is nothing in the queue available to you at this time.");
        return;
    }
    HelpPage page = received;
    // Numbered pages get their number as id text, so the ID line and GetCurrentHelpPageIdText work
    // for both kinds; a message page keeps the id it came with.
    if (page.pageNumber != kHelpMessagePage) page.idText = std::to_string(static_cast<uint32_t>(page.pageNumber));
    // Such a message is only a system line in its own language: it does not become the current
    // page.
    if (page.pageNumber == kHelpMessagePage && page.showFlag == 0) {
        ShowSystemMessageW(kQueueHue, kQueueFont, page.text.c_str(), page.language.c_str());
        return;
    }
    ShowPageBox(BuildHelpPageHtml(page));
    // The move empties the local page, so the HTML is built before it and the code below reads the
    // stored one.
    g_queue.page = std::move(page);
    const HelpPage& current = g_queue.page;
    // A page with the follow flag marks its caller whatever its shard. In the other branch the
    // earlier mark stays.
    if (current.follow != 0 || IsCurrentShard(current.shard)) {
        Mark(current.callerSerial);
    } else {
        ReachOtherShard(current);
    }
}

// ---- The page ----

std::string FormatHelpCallTime(uint32_t seconds) {
    std::string text;
    uint32_t rest = seconds;
    // Both comparisons are strict: 3661 seconds gives "1h 1m 1s", while 3600 gives "60m 0s" and 60
    // gives "60s".
    if (rest > 3600) {
        text += std::to_string(rest / 3600) + "h ";
        rest %= 3600;
    }
    if (rest > 60) {
        text += std::to_string(rest / 60) + "m ";
        rest %= 60;
    }
    return text + std::to_string(rest) + "s";
}

std::u16string BuildHelpPageHtml(const HelpPage& page) {
    std::u16string html;
    // Room for the fixed lines plus an eighth more than the text for escapes; a longer result
    // still grows as needed.
    html.reserve(256 + page.text.size() + page.text.size() / 8);
    html += u"Customer: " + PlainField(page.name) + u" " + Decimal(page.numberA) + u" (" + Decimal(page.numberB) +
            u") " + (page.callerSerial == kNoHelpSerial ? u"Offline" : u"") + u"<BR>";
    html += u"Coords: " + PlainField(page.shard) + u" (" + Decimal(page.x) + u"," + Decimal(page.y) + u"," +
            Widen(std::to_string(static_cast<int32_t>(page.z))) + u") map " + Widen(GetFacetName(page.facet)) +
            u"<BR>";
    html += u"ID: " + PlainField(page.idText) + u"<BR>Rank: " + Decimal(page.rank) + u"  Volume: " +
            Decimal(page.volume) + u"<BR>";
    html += u"Type: ";
    // The server's own type text is escaped; the words of TypeWord are constants without markup.
    html += page.pageNumber == kHelpMessagePage ? PlainField(page.typeText) : Widen(TypeWord(page.typeCode));
    html += u"<BR>Call Time: " + Widen(FormatHelpCallTime(page.callTime)) + u"<BR>";
    html += u"<BR>[" + PlainField(page.language) + u"] " + EscapeHtmlText(page.text.c_str());
    return html;
}

// ---- State ----

CGump* GetHelpPageBox() { return g_queue.box.Get(); }

// Only forgets the box: unlike CloseHelpPageBox it neither deletes it nor keeps its place. The
// next page then makes a new box.
void ClearHelpPageBox() { g_queue.box.Reset(); }

int32_t GetCurrentHelpPageNumber() { return g_queue.page.pageNumber; }

// The pointer goes into the stored page, so it must not be held across the next ReceiveHelpPage or
// ResetHelpQueue.
const char* GetCurrentHelpPageIdText() { return g_queue.page.idText.c_str(); }

const HelpPage& GetCurrentHelpPage() { return g_queue.page; }

uint32_t HelpQueueSelectedSerial() { return g_queue.marked; }

// ---- Commands ----

void GmQueueCommand(const std::string& command) {
    SayNarrowText(command.c_str(), static_cast<int32_t>(command.size()), 0);
}

// Maps a closing entry's menu number to its category, or -1 when the number closes nothing: 27
// gives 36, 45 gives 14, 44 gives -1.
int32_t HelpCallCategory(int32_t number) {
    struct Closing {
        int32_t number;
        int32_t category;
    };
    static constexpr Closing kClosings[] = {
        {23, 22}, {24, 17}, {25, 18}, {26, 19}, {27, 36}, {28, 28}, {29, 24}, {30, 34},
        {31, 32}, {32, 29}, {33, 30}, {34, 23}, {35, 37}, {36, 27}, {37, 35}, {38, 31},
        {39, 33}, {40, 21}, {41, 20}, {42, 26}, {43, 25}, {45, kEscalateCategory},
    };
    for (const Closing& closing : kClosings)
        if (closing.number == number) return closing.category;
    return -1;
}

void RunHelpPageCommand(int32_t number) {
    // The commands work from the stored page and do not check that its box is open.
    const HelpPage& page = g_queue.page;
    const uint32_t serial = page.callerSerial;
    switch (number) {
        case 1: CloseHelpPageBox(); return;
        case 3: SayWithSerial("=ip #%u", serial); return;
        case 5: SayWithSerial("=tr #%u", serial); return;
        case 20: SayWithSerial("=go #%u", serial); return;
        case 21: {
            char command[96];
            std::snprintf(command, sizeof command, "=tp (%u %u %d) %c", page.x, page.y, static_cast<int32_t>(page.z),
                          LowerFacetLetter(page.facet));
            GmQueueCommand(command);
            return;
        }
        case 46: SayWithSerial("=ss %u", serial); return;
        case 47: SayWithSerial("=fl #%u", serial); return;
        case 48: SayWithSerial("=fl #%u", OwnSerial()); return;
        default: break;
    }
    // Numbers that are neither a command above nor a closing entry end here without effect.
    const int32_t category = HelpCallCategory(number);
    if (category >= 0) CloseCall(category);
}

void CloseHelpPageBox() {
    CGump* box = g_queue.box.Get();
    // The handle is emptied before the delete, so the queue no longer names the box while its
    // destructor runs.
    g_queue.box.Reset();
    if (box == nullptr) return;
    RememberBoxPlace(*box);
    delete box;
}

void ResetHelpQueue() {
    // The box goes without its place being remembered, because the next line puts the place back
    // to its default along with the page and the mark.
    if (CGump* box = g_queue.box.Get()) delete box;
    g_queue = HelpQueueState{};
}
