// Rules of the server's pick menus and text query. Saying "menu" brings a picture menu (0x7C whose first
// entry has a graphic: the item picker), "choose" a text menu (0x7C without graphics: the text picker,
// whose third entry cannot be chosen) and "ask" a number question with a Cancel button (0xAB, style 2, at
// most 500). The client's answers (0x7D, 0xAC) are logged and said back over the player.
#include <string>
#include <vector>

#include "client_link.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "support/packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

using TestSupport::Bytes;
using TestSupport::Put16;
using TestSupport::Put32;

constexpr const char* kTopic = "picker";

constexpr uint32_t kPictureMenuSerial = 0x40000E00;
constexpr uint16_t kPictureMenuId = 7;
constexpr uint32_t kTextMenuSerial = 0x40000E02;
constexpr uint16_t kTextMenuId = 8;
constexpr uint32_t kQuerySerial = 0x40000E01;
constexpr uint16_t kQueryId = 3;
constexpr uint32_t kQueryLimit = 500;

struct MenuEntry {
    uint16_t graphic;
    uint16_t hue;
    std::string text;
};

Bytes MenuPacket(uint32_t serial, uint16_t id, const std::string& title, const std::vector<MenuEntry>& entries) {
    Bytes b = {0x7C, 0, 0};
    Put32(b, serial);
    Put16(b, id);
    b.push_back(static_cast<uint8_t>(title.size()));
    b.insert(b.end(), title.begin(), title.end());
    b.push_back(static_cast<uint8_t>(entries.size()));
    for (const MenuEntry& entry : entries) {
        Put16(b, entry.graphic);
        Put16(b, entry.hue);
        b.push_back(static_cast<uint8_t>(entry.text.size()));
        b.insert(b.end(), entry.text.begin(), entry.text.end());
    }
    return TestSupport::Close(b);
}

// The spoken word "menu": pictures of the sample's things, one hued and one named by its tile data.
void SendPictureMenu(RuleContext& context, const std::string&) {
    context.link.Send(MenuPacket(kPictureMenuSerial, kPictureMenuId, "Pick a keepsake",
                                 {{0x0E75, 0, "a backpack"},
                                  {0x0EED, 0x35, "a hued coin"},
                                  {0x0FA6, 0, ""},
                                  {0x0CCA, 0, "a sapling"},
                                  {0x12, 0, "a stone"},
                                  {0x11, 0, "a post"}}));
    context.link.Log("sent the picture menu");
}

// The spoken word "choose": texts with radio buttons; the third entry's id marks it as not to be chosen.
void SendTextMenu(RuleContext& context, const std::string&) {
    context.link.Send(MenuPacket(kTextMenuSerial, kTextMenuId, "Where shall Orla send the parcel?",
                                 {{0, 0, "To the lakeside inn"},
                                  {0, 0, "To the northern watchtower, by the long road over the hills"},
                                  {0xFFFF, 0, "Nowhere (cannot be chosen)"}}));
    context.link.Log("sent the text menu");
}

// The spoken word "ask": a number with a Cancel button.
void SendQuery(RuleContext& context, const std::string&) {
    const std::string question = "How many apples do you want?";
    const std::string description = "At most 500";
    Bytes b = {0xAB, 0, 0};
    Put32(b, kQuerySerial);
    Put16(b, kQueryId);
    Put16(b, static_cast<uint16_t>(question.size()));
    b.insert(b.end(), question.begin(), question.end());
    b.push_back(1);  // a Cancel button
    b.push_back(2);  // a number field
    Put32(b, kQueryLimit);
    Put16(b, static_cast<uint16_t>(description.size()));
    b.insert(b.end(), description.begin(), description.end());
    context.link.Send(TestSupport::Close(b));
    context.link.Log("sent the number query");
}

/// ASCII text as UTF-16.
std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// 0x7D: the menu choice.
void LogMenuChoice(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint16_t menu = in.U16();
    const uint16_t index = in.U16();
    const uint16_t graphic = in.U16();
    const uint16_t hue = in.U16();
    if (!in.Ok()) return;
    const std::string line = "menu " + std::to_string(menu) + " of " + std::to_string(serial) + ": entry " +
                             std::to_string(index) + " graphic " + std::to_string(graphic) + " hue " +
                             std::to_string(hue);
    context.link.Log(line);
    SayOverPlayer(context, Widen(index == 0 ? "No choice." : "Chose entry " + std::to_string(index) + "."));
}

// 0xAC: the query's answer.
void LogQueryAnswer(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint16_t id = in.U16();
    const uint8_t ok = in.U8();
    const uint16_t length = in.U16();
    const std::string text(in.FixedText(length));
    if (!in.Ok()) return;
    context.link.Log("query " + std::to_string(id) + " of " + std::to_string(serial) + ": " +
                     (ok != 0 ? "OK" : "Cancel") + " \"" + text + "\"");
    SayOverPlayer(context, Widen(ok != 0 ? "Answered " + text + "." : "Cancelled."));
}

}  // namespace

void AddPickerRules(RuleBook& rules) {
    rules.OnPacket(0x7D, kTopic, LogMenuChoice);
    rules.OnPacket(0xAC, kTopic, LogQueryAnswer);
    RegisterSpokenWord("menu", SendPictureMenu);
    RegisterSpokenWord("choose", SendTextMenu);
    RegisterSpokenWord("ask", SendQuery);
}

}  // namespace TestShard
