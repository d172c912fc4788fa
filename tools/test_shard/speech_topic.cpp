// Rules of speech: after world entry the shard says two short lines over the player (0xAE), so that a
// newcomer sees speech over a mobile at once. Short, so that they stay clear of the backpack's window, which
// the client opens at the game area's top-left corner. A single click on an object (0x09) is answered with
// its name as a label (0xAE mode 6), which the client shows where the click was.
#include <string>

#include "client_link.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "shard_state.h"
#include "support/packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "speech";

constexpr uint16_t kHumanBody = 400;
constexpr uint8_t kSpeechModeRegular = 0;
constexpr uint8_t kSpeechModeLabel = 6;
constexpr uint16_t kLabelHue = 0x03B2;
constexpr uint16_t kSpeechHue = 0x0035;
constexpr uint16_t kSpeechFont = 3;
constexpr const char* kGreeting[] = {"Welcome, traveller!", "Right button: walk."};

/// 0xAE: serial, body, mode, hue, font, language, the speaker's name in 30 bytes, the UTF-16 text and its
/// terminator.
TestSupport::Bytes UnicodeSpeechPacket(uint32_t serial, const std::string& name, const std::string& text,
                                       uint8_t mode = kSpeechModeRegular, uint16_t hue = kSpeechHue) {
    TestSupport::Bytes b = {0xAE, 0, 0};
    TestSupport::Put32(b, serial);
    TestSupport::Put16(b, kHumanBody);
    b.push_back(mode);
    TestSupport::Put16(b, hue);
    TestSupport::Put16(b, kSpeechFont);
    TestSupport::PutText(b, "ENU", 4);
    TestSupport::PutText(b, name, 30);
    for (char c : text) TestSupport::Put16(b, static_cast<uint8_t>(c));
    TestSupport::Put16(b, 0);
    return TestSupport::Close(b);
}

void SayGreeting(RuleContext& context) {
    const Session& session = context.link.State();
    std::string name;
    if (session.character >= 0 && static_cast<size_t>(session.character) < context.shard.characters.size())
        name = context.shard.characters[static_cast<size_t>(session.character)].name;
    for (const char* line : kGreeting) context.link.Send(UnicodeSpeechPacket(session.playerSerial, name, line));
    context.link.Log("said a greeting over the player");
}

/// The names of the player, the scene's mobiles (world_topic.cpp) and the items a player is likely to
/// click (world_topic.cpp, container_topic.cpp, trade_topic.cpp); any other object is "something".
std::string NameOf(const RuleContext& context, uint32_t serial) {
    if (std::string mobile = SceneMobileName(context, serial); !mobile.empty()) return mobile;
    switch (serial) {
        case 0x40000105: return "a torch";
        case 0x40000110: return "stones";
        case 0x40000111: return "120 gold coins";
        case 0x40000112: return "3 gold coins";
        case 0x40000113: return "a pouch";
        case kTraderOfferSerial: return "the trader's offer";
        default: return "something";
    }
}

// 0x09: the object's name as its label (with --old-item-labels a thing of the scene gets its old-style
// description from the buff topic instead).
void AnswerSingleClick(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    if (!in.Ok()) return;
    if (DescribeOldStyle(context, serial)) return;
    const std::string name = NameOf(context, serial);
    context.link.Send(UnicodeSpeechPacket(serial, name, name, kSpeechModeLabel, kLabelHue));
    context.link.Log("named object " + std::to_string(serial));
}

}  // namespace

void AddSpeechRules(RuleBook& rules) {
    rules.AfterWorldEntry(kTopic, SayGreeting);
    rules.OnPacket(0x09, kTopic, AnswerSingleClick);
}

}  // namespace TestShard
