// Rules of speech: after world entry the shard says two short lines over the player (0xAE), so that a
// newcomer sees speech over a mobile at once. Short, so that they stay clear of the backpack's window, which
// the client opens at the game area's top-left corner.
#include <string>

#include "client_link.h"
#include "rule_book.h"
#include "shard_state.h"
#include "support/packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "speech";

constexpr uint16_t kHumanBody = 400;
constexpr uint8_t kSpeechModeRegular = 0;
constexpr uint16_t kSpeechHue = 0x0035;
constexpr uint16_t kSpeechFont = 3;
constexpr const char* kGreeting[] = {"Welcome, traveller!", "Right button: walk."};

/// 0xAE: serial, body, mode, hue, font, language, the speaker's name in 30 bytes, the UTF-16 text and its
/// terminator.
TestSupport::Bytes UnicodeSpeechPacket(uint32_t serial, const std::string& name, const std::string& text) {
    TestSupport::Bytes b = {0xAE, 0, 0};
    TestSupport::Put32(b, serial);
    TestSupport::Put16(b, kHumanBody);
    b.push_back(kSpeechModeRegular);
    TestSupport::Put16(b, kSpeechHue);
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

}  // namespace

void AddSpeechRules(RuleBook& rules) { rules.AfterWorldEntry(kTopic, SayGreeting); }

}  // namespace TestShard
