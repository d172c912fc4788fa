// Rules of spells: a cast in the newer spellbook form (0xBF sub-command 0x1C: u16 1 with a book's serial, or
// 2 without; then the u16 spell) is logged and answered over the player ("You cast spell 1.") and with a
// sparkle on the player's tile (0x70), so a person sees a cast from a macro, a book or an icon arrive. No
// spell takes effect.
#include <string>

#include "client_link.h"
#include "general_info_rule.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "spells";
constexpr uint16_t kCastSub = 0x1C;
constexpr uint16_t kWithBook = 1;

void AnswerCast(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    in.U16();
    const uint16_t form = in.U16();
    if (form == kWithBook) in.U32();
    const uint16_t spell = in.U16();
    if (!in.Ok()) return;
    const std::string number = std::to_string(spell);
    context.link.Log("spell cast requested: " + number);
    SayOverPlayer(context, u"You cast spell " + std::u16string(number.begin(), number.end()) + u".");
    const Session& at = context.link.State();
    context.link.Send(StationaryEffect(kSparkleGraphic, at.x, at.y, at.z, false, 0));
}

}  // namespace

void AddSpellRules(RuleBook& rules) { OnGeneralInfo(rules, kCastSub, kTopic, AnswerCast); }

}  // namespace TestShard
