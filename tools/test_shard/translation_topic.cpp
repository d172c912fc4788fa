// Rules of translated speech: the spoken word "hallo" makes the trader (Orla) answer "Guten Tag" in German
// (0xAE with language "DEU"). A client with automatic translation on hands the line to the translation
// program beside the shard, whose answer "[enu] GUTEN TAG" then shows over the trader.
#include <string>

#include "client_link.h"
#include "rule_book.h"
#include "support/packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr uint16_t kHumanBody = 400;
constexpr uint8_t kSpeechModeRegular = 0;
constexpr uint16_t kTraderHue = 0x0035;
constexpr uint16_t kSpeechFont = 3;

void TraderGreetsInGerman(RuleContext& context, const std::string&) {
    TestSupport::Bytes b = {0xAE, 0, 0};
    TestSupport::Put32(b, kTraderSerial);
    TestSupport::Put16(b, kHumanBody);
    b.push_back(kSpeechModeRegular);
    TestSupport::Put16(b, kTraderHue);
    TestSupport::Put16(b, kSpeechFont);
    TestSupport::PutText(b, "DEU", 4);
    TestSupport::PutText(b, "Orla", 30);
    for (char16_t unit : std::u16string(u"Guten Tag")) TestSupport::Put16(b, unit);
    TestSupport::Put16(b, 0);
    context.link.Send(TestSupport::Close(b));
    context.link.Log("the trader said \"Guten Tag\" in German");
}

}  // namespace

void AddTranslationRules(RuleBook&) { RegisterSpokenWord("hallo", TraderGreetsInGerman); }

}  // namespace TestShard
