// Rules of notices, signs, books and the target cursor: after world entry a guard stands west of the player,
// drawn in the marked hue (0xC4), and a localised greeting with the character's name goes to the system
// text (0xC1); the spoken word "guard" makes the guard call out in 8-bit speech (0x1C). The client's tip requests (0xA7) are answered with
// the next or previous of three tips (0xA6); the first request (tip 0xFFFF) gets the first, and one tip is
// long enough to scroll. A sign-post, a book and a guest book lie south of the player: using the sign-post opens its sign (0x8B); using the book opens
// its five read-only pages (0x93), which the client asks for a spread at a time (0x66 requests, each logged and
// answered). The guest book (0xD4, writable, eight pages) keeps what the client sends back of it (0x66 pages,
// 0x93 and 0xD4 headers) for as long as the shard runs, and gives it back at the next opening. A bulletin
// board and a map lie beside them (see their rules below). Saying "target" puts up a target cursor (0x6C),
// and the client's answer is logged.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "client_link.h"
#include "net/packet_reader.h"
#include "board_course_data.h"
#include "notice_data.h"
#include "rule_book.h"
#include "sample_map_data.h"
#include "shard_state.h"
#include "support/packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

using TestSupport::Bytes;
using TestSupport::Put16;
using TestSupport::Put32;
using TestSupport::PutText;

constexpr const char* kTopic = "notice";

constexpr uint32_t kGuardSerial = 0x00000210;
constexpr uint32_t kSignPostSerial = 0x40000700;
constexpr uint32_t kBookSerial = 0x40000701;
constexpr uint32_t kGuestBookSerial = 0x40000702;
constexpr uint16_t kGuestBookHue = 0x0059;
constexpr uint32_t kTargetCursorId = 0x00004301;
constexpr uint16_t kHumanBody = 400;
constexpr uint16_t kGuardHue = 0x03EA;
constexpr uint16_t kGreetingHue = 0x0035;
constexpr uint16_t kShoutHue = 0x0026;
constexpr uint16_t kFont = 3;
constexpr const char* kPlace = "Veloria";

Bytes LocalisedGreeting(const std::string& name) {
    Bytes b = {0xC1, 0, 0};
    Put32(b, 0xFFFFFFFF);
    Put16(b, 0xFFFF);
    b.push_back(0);
    Put16(b, kGreetingHue);
    Put16(b, kFont);
    Put32(b, SampleData::kClilocNoticeGreeting);
    PutText(b, "System", 30);
    // The arguments: little-endian UTF-16, separated by a TAB, ended by a 0 unit.
    const std::string arguments = name + "\t" + kPlace;
    for (char c : arguments) {
        b.push_back(static_cast<uint8_t>(c));
        b.push_back(0);
    }
    b.push_back(0);
    b.push_back(0);
    return TestSupport::Close(b);
}

Bytes AsciiSpeech(uint32_t serial, const std::string& name, const std::string& text) {
    Bytes b = {0x1C, 0, 0};
    Put32(b, serial);
    Put16(b, kHumanBody);
    b.push_back(0);
    Put16(b, kShoutHue);
    Put16(b, kFont);
    PutText(b, name, 30);
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
    return TestSupport::Close(b);
}

Bytes Tip(uint32_t number, const std::string& text) {
    Bytes b = {0xA6, 0, 0, 0};
    Put32(b, number);
    Put16(b, static_cast<uint16_t>(text.size()));
    b.insert(b.end(), text.begin(), text.end());
    return TestSupport::Close(b);
}

TestSupport::WorldItemFields GroundItem(uint32_t serial, uint16_t graphic, int dx, int dy) {
    TestSupport::WorldItemFields item;
    item.serial = serial;
    item.graphic = graphic;
    item.x = static_cast<uint16_t>(SampleData::kStartX + dx);
    item.y = static_cast<uint16_t>(SampleData::kStartY + dy);
    return item;
}

void ShowScene(RuleContext& context) {
    ClientLink& link = context.link;
    const Session& session = link.State();
    TestSupport::MobileFields guard;
    guard.serial = kGuardSerial;
    guard.body = kHumanBody;
    guard.x = static_cast<uint16_t>(SampleData::kStartX - 3);
    guard.y = SampleData::kStartY;
    guard.direction = 2;
    guard.hue = kGuardHue;
    guard.notoriety = 1;
    link.Send(TestSupport::MobileIncomingPacket(0x78, guard, {}));
    link.Send({0xC4, 0, 0, 0x02, 0x10, 1});
    link.Send(TestSupport::WorldItemPacket(GroundItem(kSignPostSerial, SampleData::kSignPostGraphic, 1, 2)));
    link.Send(TestSupport::WorldItemPacket(GroundItem(kBookSerial, SampleData::kBookGraphic, 2, 2)));
    TestSupport::WorldItemFields guestBook = GroundItem(kGuestBookSerial, SampleData::kBookGraphic, 3, 2);
    guestBook.hue = kGuestBookHue;
    link.Send(TestSupport::WorldItemPacket(guestBook));
    link.Send(LocalisedGreeting(context.shard.CharacterName(session.character)));
    link.Log("showed the guard, the sign-post, the books and a greeting");
}

// The word "guard": the guard calls out.
void GuardCallsOut(RuleContext& context, const std::string&) {
    context.link.Send(AsciiSpeech(kGuardSerial, "Guard", "Halt! State your business."));
}

void OpenSign(ClientLink& link) {
    const std::string caption = "Sign-post";
    const std::string text = "Veloria: north. The harbour: east. Mind the guard.";
    Bytes b = {0x8B, 0, 0};
    Put32(b, kSignPostSerial);
    Put16(b, SampleData::kSignArt);
    Put16(b, static_cast<uint16_t>(caption.size()));
    b.insert(b.end(), caption.begin(), caption.end());
    Put16(b, static_cast<uint16_t>(text.size()));
    b.insert(b.end(), text.begin(), text.end());
    link.Send(TestSupport::Close(b));
    link.Log("opened the sign-post's sign");
}

// ---- Books ----

/// The read-only book's five pages.
const std::vector<std::vector<std::string>>& BookText() {
    static const std::vector<std::vector<std::string>> text = {
        {"The north road", "climbs to the gate."},
        {"The harbour road", "is flat and busy", "on market days."},
        {"The east road", "runs past the mill."},
        {"The south road", "is closed for", "repairs."},
        {"Safe travels,", "from the surveyor."}};
    return text;
}

/// The guest book as the client last wrote it; it outlives the sessions until the shard stops.
struct GuestBook {
    static constexpr uint16_t kPages = 8;
    std::string title = "Guest book";
    std::string author = "Visitors";
    std::array<std::vector<std::string>, kPages> pages = {
        std::vector<std::string>{"Write your name", "and a greeting."}};
};
GuestBook& TheGuestBook() {
    static GuestBook book;
    return book;
}

/// 0x66 with one page's lines.
Bytes BookPage(uint32_t serial, uint16_t page, const std::vector<std::string>& lines) {
    Bytes b = {0x66, 0, 0};
    Put32(b, serial);
    Put16(b, 1);
    Put16(b, page);
    Put16(b, static_cast<uint16_t>(lines.size()));
    for (const std::string& line : lines) {
        b.insert(b.end(), line.begin(), line.end());
        b.push_back(0);
    }
    return TestSupport::Close(b);
}

void OpenBook(ClientLink& link) {
    Bytes header = {0x93};
    Put32(header, kBookSerial);
    header.push_back(0);
    header.push_back(1);
    Put16(header, static_cast<uint16_t>(BookText().size()));
    PutText(header, "Roads of Veloria", 60);
    PutText(header, "A Surveyor", 30);
    link.Send(header);
    link.Log("opened the book with " + std::to_string(BookText().size()) + " pages");
}

void OpenGuestBook(ClientLink& link) {
    const GuestBook& book = TheGuestBook();
    Bytes header = {0xD4, 0, 0};
    Put32(header, kGuestBookSerial);
    header.push_back(1);
    header.push_back(1);
    Put16(header, GuestBook::kPages);
    for (const std::string* text : {&book.title, &book.author}) {
        Put16(header, static_cast<uint16_t>(text->size() + 1));
        header.insert(header.end(), text->begin(), text->end());
        header.push_back(0);
    }
    link.Send(TestSupport::Close(header));
    // A writable book holds every page: all of them come at once.
    for (uint16_t page = 1; page <= GuestBook::kPages; ++page)
        link.Send(BookPage(kGuestBookSerial, page, book.pages[page - 1u]));
    link.Log("opened the guest book");
}

// 0x66 from the client: a page request (line count 0xFFFF) of the book, or a written page of the guest book.
void AnswerBookPage(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    in.U16();
    const uint16_t page = in.U16();
    const uint16_t lineCount = in.U16();
    if (!in.Ok()) return;
    if (lineCount == 0xFFFF) {
        context.link.Log("page request for page " + std::to_string(page) + " of book " + std::to_string(serial));
        if (serial != kBookSerial || page < 1 || page > BookText().size()) return;
        context.link.Send(BookPage(kBookSerial, page, BookText()[page - 1u]));
        return;
    }
    std::vector<std::string> lines;
    for (uint16_t i = 0; i < lineCount && in.Ok(); ++i) lines.emplace_back(in.Text());
    if (!in.Ok() || serial != kGuestBookSerial || page < 1 || page > GuestBook::kPages) return;
    TheGuestBook().pages[page - 1u] = lines;
    context.link.Log("kept page " + std::to_string(page) + " of the guest book (" + std::to_string(lines.size()) +
                     " lines)");
}

// 0x93 and 0xD4 from the client: a book's new title and author.
void KeepBookHeader(RuleContext& context, PacketView packet, bool lengthPrefixed) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    in.U8();
    in.U8();
    in.U16();
    std::string title;
    std::string author;
    if (lengthPrefixed) {
        const uint16_t titleLength = in.U16();
        title = std::string(in.FixedText(titleLength));
        const uint16_t authorLength = in.U16();
        author = std::string(in.FixedText(authorLength));
    } else {
        title = std::string(in.FixedText(60));
        author = std::string(in.FixedText(30));
    }
    if (!in.Ok() || serial != kGuestBookSerial) return;
    TheGuestBook().title = title.substr(0, title.find('\0'));
    TheGuestBook().author = author.substr(0, author.find('\0'));
    context.link.Log("kept the guest book's title \"" + TheGuestBook().title + "\" by \"" + TheGuestBook().author +
                     "\"");
}

bool UseNoticeObject(RuleContext& context, uint32_t serial) {
    switch (serial) {
        case kSignPostSerial:
            OpenSign(context.link);
            return true;
        case kBookSerial:
            OpenBook(context.link);
            return true;
        case kGuestBookSerial:
            OpenGuestBook(context.link);
            return true;
        default:
            return false;
    }
}

/// The three sample tips; the third has thirty lines.
std::string SampleTip(uint32_t number) {
    if (number == 0)
        return "Double-click the sign-post to read it.\rSay a word to see more: gump, prompt, party, skills, "
               "strength, buffs, fight, weather, arrow, guard or target.";
    if (number == 1) return "The journal keeps every line you see.\rDrag its grip to make it taller.";
    std::string text = "Thirty lines to scroll through:";
    for (int line = 2; line <= 30; ++line) text += "\rLine " + std::to_string(line) + " of the long tip.";
    return text;
}

// 0xA7: the client asks for the tip after (flag 1) or before (flag 0) the one it saw; 0xFFFF for the first.
void AnswerTipRequest(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint16_t last = in.U16();
    const uint8_t flag = in.U8();
    if (!in.Ok()) return;
    constexpr uint32_t kTips = 3;
    uint32_t number = 0;
    if (last != 0xFFFF) number = flag != 0 ? (last + 1u) % kTips : (last % kTips + kTips - 1) % kTips;
    context.link.Send(Tip(number, SampleTip(number)));
    context.link.Log("sent tip " + std::to_string(number) + " for a request after " + std::to_string(last) +
                     " with flag " + std::to_string(flag));
}

// 0x6C: the client's answer to the target cursor.
void LogTargetAnswer(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint8_t type = in.U8();
    const uint32_t cursor = in.U32();
    in.U8();
    const uint32_t serial = in.U32();
    const uint16_t x = in.U16();
    const uint16_t y = in.U16();
    const uint16_t z = in.U16();
    const uint16_t graphic = in.U16();
    if (!in.Ok()) return;
    context.link.Log("target answered: cursor " + std::to_string(cursor) + " type " + std::to_string(type) +
                     " serial " + std::to_string(serial) + " at " + std::to_string(x) + "," + std::to_string(y) +
                     "," + std::to_string(z) + " graphic " + std::to_string(graphic));
}

// The spoken word "target" (handed on by the speech line topic): a target cursor.
void PutUpTargetCursor(RuleContext& context, const std::string&) {
    Bytes b = {0x6C, 1};
    Put32(b, kTargetCursorId);
    b.push_back(0);
    b.resize(19, 0);
    context.link.Send(b);
    context.link.Log("put up a target cursor");
}

// ---- The bulletin board and the course map beside the sign-post ----
//
// Using the board opens it ("Veloria notices", 0x71 sub-command 0) and lays its messages in it (0x3C): a
// post, its reply and a second post. The client asks for each summary (sub-command 4, answered by 1) and
// for whole messages (3, answered by 2); a post (5) becomes a new message item (0x25) whose summary the
// client then asks for. Using the map opens its course window (0xF5, art 5021, the region (0, 0)-(64, 64)
// at 200 x 150) with its pins (0x56 action 1 each); the first request to edit (action 6) is refused (8),
// later ones allow and forbid editing in turn (7 with 1, then 0); the pin actions 1-5 are kept.

constexpr uint32_t kBoardSerial = 0x40000703;
constexpr uint32_t kMapSerial = 0x40000704;
constexpr uint16_t kMessageGraphic = 0x0EB0;

struct BoardMessage {
    uint32_t serial = 0;
    uint32_t parent = 0;
    std::string author;
    std::string subject;
    std::string time;
    std::vector<std::string> lines;
};

// Shard lifetime: the board's messages, the map's pins and how often editing was asked for.
std::vector<BoardMessage> g_boardMessages = {
    {0x40000710, 0, "Orla", "Welcome to Veloria", "morning", {"The market opens at dawn.", "Mind the guard."}},
    {0x40000711, 0x40000710, "Sir Bertram", "RE: Welcome to Veloria", "noon", {"The roads are safe today."}},
    {0x40000712, 0, "Pell", "Lost: a grey cat", "evening", {"Answers to Smoke.", "", "Reward offered."}},
};
uint32_t g_nextMessageSerial = 0x40000720;
std::vector<std::pair<uint16_t, uint16_t>> g_mapPins = {{30, 40}, {120, 60}, {160, 120}};
int g_editRequests = 0;

const BoardMessage* FindBoardMessage(uint32_t serial) {
    for (const BoardMessage& message : g_boardMessages)
        if (message.serial == serial) return &message;
    return nullptr;
}

void PutShortText(Bytes& b, const std::string& text) {
    const size_t length = std::min<size_t>(text.size(), 255);
    b.push_back(static_cast<uint8_t>(length));
    b.insert(b.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

TestSupport::ContentFields MessageRecord(const BoardMessage& message, int index) {
    return {message.serial, kMessageGraphic, 0, 1, static_cast<uint16_t>(20 + 10 * index), 20, kBoardSerial, 0};
}

void ShowBoardAndMap(RuleContext& context) {
    context.link.Send(TestSupport::WorldItemPacket(GroundItem(kBoardSerial, SampleData::kBoardGraphic, 0, 3)));
    context.link.Send(TestSupport::WorldItemPacket(GroundItem(kMapSerial, SampleData::kMapGraphic, 4, 2)));
    context.link.Log("showed the bulletin board and the map");
}

void OpenBoard(ClientLink& link) {
    Bytes b = {0x71, 0, 0, 0};
    Put32(b, kBoardSerial);
    PutText(b, "Veloria notices", 30);
    link.Send(TestSupport::Close(b));
    std::vector<TestSupport::ContentFields> records;
    for (size_t i = 0; i < g_boardMessages.size(); ++i)
        records.push_back(MessageRecord(g_boardMessages[i], static_cast<int>(i)));
    link.Send(TestSupport::ContainerContentsPacket(records));
    link.Log("opened the bulletin board with " + std::to_string(records.size()) + " messages");
}

Bytes BoardMessagePacket(uint8_t sub, const BoardMessage& message) {
    Bytes b = {0x71, 0, 0, sub};
    Put32(b, kBoardSerial);
    Put32(b, message.serial);
    if (sub == 1) Put32(b, message.parent);
    PutShortText(b, message.author);
    PutShortText(b, message.subject);
    PutShortText(b, message.time);
    if (sub == 2) {
        Put16(b, 0);
        Put16(b, 0);
        b.push_back(0);  // no pairs
        b.push_back(static_cast<uint8_t>(std::min<size_t>(message.lines.size(), 255)));
        for (const std::string& line : message.lines) PutShortText(b, line);
    }
    return TestSupport::Close(b);
}

/// A length byte and that many bytes, without the terminating zero the client counts in.
std::string ReadPostText(PacketReader& in) {
    const uint8_t length = in.U8();
    std::string text(in.FixedText(length));
    return text;
}

// 0x71 from the client: summaries (4), whole messages (3) and posts (5).
void AnswerBoard(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint8_t sub = in.U8();
    const uint32_t board = in.U32();
    const uint32_t serial = in.U32();
    if (!in.Ok() || board != kBoardSerial) return;
    if (sub == 3 || sub == 4) {
        const BoardMessage* message = FindBoardMessage(serial);
        if (message == nullptr) return;
        context.link.Send(BoardMessagePacket(sub == 4 ? 1 : 2, *message));
        context.link.Log(std::string(sub == 4 ? "sent the summary of " : "sent the message ") + message->subject);
        return;
    }
    if (sub != 5) return;
    BoardMessage post;
    post.serial = g_nextMessageSerial++;
    post.parent = serial;
    post.subject = ReadPostText(in);
    const uint8_t count = in.U8();
    for (uint8_t i = 0; i < count && in.Ok(); ++i) post.lines.push_back(ReadPostText(in));
    if (!in.Ok()) return;
    post.author = context.shard.CharacterName(context.link.State().character);
    post.time = "just now";
    if (post.subject.empty()) post.subject = "(no subject)";
    g_boardMessages.push_back(post);
    context.link.Send(TestSupport::ItemIntoContainerPacket(
        MessageRecord(post, static_cast<int>(g_boardMessages.size() - 1))));
    context.link.Log("posted \"" + post.subject + "\" with " + std::to_string(post.lines.size()) + " lines");
}

Bytes MapPlot(uint8_t action, uint8_t pin, uint16_t x, uint16_t y) {
    Bytes b = {0x56};
    Put32(b, kMapSerial);
    b.push_back(action);
    b.push_back(pin);
    Put16(b, x);
    Put16(b, y);
    return b;
}

void OpenMap(ClientLink& link) {
    Bytes b = {0xF5};
    Put32(b, kMapSerial);
    Put16(b, SampleData::kCourseMapArt);
    for (uint16_t value : {0, 0, 64, 64, 200, 150, 0}) Put16(b, value);
    link.Send(b);
    for (const auto& [x, y] : g_mapPins) link.Send(MapPlot(1, 0, x, y));
    link.Log("opened the map with " + std::to_string(g_mapPins.size()) + " pins");
}

// 0x56 from the client: editing asked for, and the pin actions kept.
void AnswerMapPlot(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint8_t action = in.U8();
    const uint8_t pin = in.U8();
    const uint16_t x = in.U16();
    const uint16_t y = in.U16();
    if (!in.Ok() || serial != kMapSerial) return;
    const size_t count = g_mapPins.size();
    switch (action) {
        case 1:
            g_mapPins.emplace_back(x, y);
            break;
        case 2:
            if (pin <= count) g_mapPins.insert(g_mapPins.begin() + pin, {x, y});
            break;
        case 3:
            if (pin < count) g_mapPins[pin] = {x, y};
            break;
        case 4:
            if (pin < count) g_mapPins.erase(g_mapPins.begin() + pin);
            break;
        case 5:
            g_mapPins.clear();
            break;
        case 6: {
            // The first request is refused; then editing is allowed and forbidden in turn.
            const int request = g_editRequests++;
            if (request == 0) {
                context.link.Send(MapPlot(8, 0, 0, 0));
            } else {
                context.link.Send(MapPlot(7, request % 2 == 1 ? 1 : 0, 0, 0));
            }
            context.link.Log("answered edit request " + std::to_string(request + 1));
            return;
        }
        default:
            return;
    }
    context.link.Log("map action " + std::to_string(action) + ": " + std::to_string(g_mapPins.size()) + " pins");
}

bool UseBoardOrMap(RuleContext& context, uint32_t serial) {
    if (serial == kBoardSerial) {
        OpenBoard(context.link);
        return true;
    }
    if (serial == kMapSerial) {
        OpenMap(context.link);
        return true;
    }
    return false;
}

}  // namespace

void AddNoticeRules(RuleBook& rules) {
    rules.AfterWorldEntry(kTopic, ShowScene);
    rules.OnPacket(0x6C, kTopic, LogTargetAnswer);
    rules.OnPacket(0xA7, kTopic, AnswerTipRequest);
    HandOverUseOf(kSignPostSerial, UseNoticeObject);
    HandOverUseOf(kBookSerial, UseNoticeObject);
    HandOverUseOf(kGuestBookSerial, UseNoticeObject);
    rules.OnPacket(0x66, kTopic, AnswerBookPage);
    rules.OnPacket(0x93, kTopic, [](RuleContext& context, PacketView packet) { KeepBookHeader(context, packet, false); });
    rules.OnPacket(0xD4, kTopic, [](RuleContext& context, PacketView packet) { KeepBookHeader(context, packet, true); });
    RegisterSpokenWord("target", PutUpTargetCursor);
    RegisterSpokenWord("guard", GuardCallsOut);
    // The bulletin board and the course map.
    rules.AfterWorldEntry(kTopic, ShowBoardAndMap);
    rules.OnPacket(0x71, kTopic, AnswerBoard);
    rules.OnPacket(0x56, kTopic, AnswerMapPlot);
    HandOverUseOf(kBoardSerial, UseBoardOrMap);
    HandOverUseOf(kMapSerial, UseBoardOrMap);
}

}  // namespace TestShard
