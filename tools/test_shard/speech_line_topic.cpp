// Rules of the speech line: the player's words (0xAD) are said back over the player and echoed by the
// scene's walker in the same mode, so a person sees their words answered; a line that is exactly a word
// a topic registered goes to that topic instead (and starts the topic's ticks that wait for it), and a line
// that starts with a prefix a topic registered goes to that topic as it was said. The word
// "prompt" makes the walker ask for a name with a text prompt (0x9A); the answer (0x9A or 0xC2 from the
// client) is said back.
#include <map>
#include <string>

#include "base/wide_text.h"
#include "client_link.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "shard_state.h"
#include "support/packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "speech line";
constexpr uint16_t kHumanBody = 400;
constexpr uint16_t kSpeechFont = 3;
constexpr uint16_t kWalkerHue = 0x0044;
constexpr const char* kWalkerName = "Orla";
constexpr uint32_t kNamePromptId = 1;
/// Keyword speech: the mode's top two bits, then packed keyword numbers before the UTF-8 text.
constexpr uint8_t kKeywordBits = 0xC0;
constexpr size_t kMostUnits = 512;

std::map<std::string, SpokenWordRule>& SpokenWords() {
    static std::map<std::string, SpokenWordRule> words;
    return words;
}

std::map<std::string, SpokenWordRule>& SpokenPrefixes() {
    static std::map<std::string, SpokenWordRule> prefixes;
    return prefixes;
}

/// The rule of the longest registered prefix the line starts with (a topic's "=tp (" before another's
/// "="), or null.
const SpokenWordRule* PrefixRuleOf(const std::string& line) {
    const SpokenWordRule* found = nullptr;
    size_t foundLength = 0;
    for (const auto& [prefix, rule] : SpokenPrefixes()) {
        if (prefix.size() <= foundLength || line.compare(0, prefix.size(), prefix) != 0) continue;
        found = &rule;
        foundLength = prefix.size();
    }
    return found;
}

/// 0xAE over a speaker: serial, body, mode, hue, font, language, name in 30 bytes, UTF-16 text and 0.
TestSupport::Bytes SpeechOver(uint32_t serial, const std::string& name, const std::u16string& text, uint8_t mode,
                              uint16_t hue) {
    TestSupport::Bytes b = {0xAE, 0, 0};
    TestSupport::Put32(b, serial);
    TestSupport::Put16(b, kHumanBody);
    b.push_back(mode);
    TestSupport::Put16(b, hue);
    TestSupport::Put16(b, kSpeechFont);
    TestSupport::PutText(b, "ENU", 4);
    TestSupport::PutText(b, name, 30);
    for (char16_t unit : text) TestSupport::Put16(b, unit);
    TestSupport::Put16(b, 0);
    return TestSupport::Close(b);
}

std::string PlayerNameOf(const RuleContext& context) {
    const Session& session = context.link.State();
    if (session.character >= 0 && static_cast<size_t>(session.character) < context.shard.characters.size())
        return context.shard.characters[static_cast<size_t>(session.character)].name;
    return "";
}

/// The words of 0xAD: big-endian units up to a 0 unit; keyword speech carries UTF-8 after its numbers.
bool ReadSpokenText(PacketReader& in, uint8_t mode, std::u16string& text) {
    if ((mode & kKeywordBits) == kKeywordBits) {
        const uint8_t first = in.U8();
        const uint8_t second = in.U8();
        const uint32_t count = static_cast<uint32_t>(first) << 4 | second >> 4;
        const uint32_t packed = (count * 12 + 16) / 8;
        if (packed > 2) in.Take(packed - 2);
        std::string utf8;
        while (in.Ok() && in.Remaining() > 0 && utf8.size() < kMostUnits * 3) {
            const uint8_t byte = in.U8();
            if (byte == 0) break;
            utf8.push_back(static_cast<char>(byte));
        }
        text = Utf8StringToWide(utf8);
        return in.Ok();
    }
    while (in.Ok() && in.Remaining() >= 2 && text.size() < kMostUnits) {
        const uint16_t unit = in.U16();
        if (unit == 0) break;
        text.push_back(unit);
    }
    return in.Ok();
}

std::string Lowered(const std::u16string& text) {
    std::string ascii;
    for (char16_t unit : text) {
        if (unit >= 0x80) return "";
        ascii.push_back(static_cast<char>(unit >= u'A' && unit <= u'Z' ? unit - u'A' + u'a' : unit));
    }
    return ascii;
}

// 0xAD: mode, hue, font, language, then the words.
void AnswerSpeech(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint8_t mode = in.U8();
    const uint16_t hue = in.U16();
    in.U16();
    in.Take(4);
    std::u16string text;
    if (!ReadSpokenText(in, mode, text) || text.empty()) return;
    const auto word = SpokenWords().find(Lowered(text));
    if (word != SpokenWords().end()) {
        context.link.State().saidWords.insert(word->first);
        context.link.Log("the word \"" + word->first + "\" was said");
        word->second(context, word->first);
        return;
    }
    std::string line;
    for (char16_t unit : text) line.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    if (const SpokenWordRule* rule = PrefixRuleOf(line)) {
        (*rule)(context, line);
        return;
    }
    const uint8_t plainMode = mode & static_cast<uint8_t>(~kKeywordBits);
    const uint32_t player = context.link.State().playerSerial;
    context.link.Send(SpeechOver(player, PlayerNameOf(context), text, plainMode, hue));
    context.link.Send(SpeechOver(kTraderSerial, kWalkerName, text, plainMode, kWalkerHue));
    context.link.Log("echoed a line of mode " + std::to_string(plainMode));
}

// The word "prompt": the walker asks, and a text prompt waits for the answer.
void AskForName(RuleContext& context, const std::string&) {
    context.link.Send(SpeechOver(kTraderSerial, kWalkerName, u"What is your name? Type it and press Enter.", 0,
                                 kWalkerHue));
    TestSupport::Bytes b = {0x9A, 0, 0};
    TestSupport::Put32(b, kTraderSerial);
    TestSupport::Put32(b, kNamePromptId);
    TestSupport::Put32(b, 0);
    b.push_back(0);
    context.link.Send(TestSupport::Close(b));
    context.link.Log("asked for a name with a prompt");
}

void SayAnswer(RuleContext& context, uint32_t type, const std::u16string& answer) {
    const std::u16string said = type == 0 ? u"Never mind, then." : u"Well met, " + answer + u"!";
    context.link.Send(SpeechOver(kTraderSerial, kWalkerName, said, 0, kWalkerHue));
    context.link.Log(type == 0 ? "the prompt was cancelled" : "the prompt was answered");
}

// 0x9A: serial, prompt id, type, 8-bit text and its terminator.
void AnswerPrompt(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    in.U32();
    in.U32();
    const uint32_t type = in.U32();
    std::u16string answer;
    while (in.Ok() && in.Remaining() > 0 && answer.size() < kMostUnits) {
        const uint8_t byte = in.U8();
        if (byte == 0) break;
        answer.push_back(byte);
    }
    if (in.Ok()) SayAnswer(context, type, answer);
}

// 0xC2: serial, prompt id, type, language, then little-endian units to the end.
void AnswerUnicodePrompt(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    in.U32();
    in.U32();
    const uint32_t type = in.U32();
    in.Take(4);
    std::u16string answer;
    while (in.Ok() && in.Remaining() >= 2 && answer.size() < kMostUnits) answer.push_back(in.U16Little());
    if (in.Ok()) SayAnswer(context, type, answer);
}

}  // namespace

bool RegisterSpokenWord(const std::string& word, SpokenWordRule rule) {
    return SpokenWords().emplace(word, std::move(rule)).second;
}

bool RegisterSpokenPrefix(const std::string& prefix, SpokenWordRule rule) {
    return !prefix.empty() && SpokenPrefixes().emplace(prefix, std::move(rule)).second;
}

void AddSpeechLineRules(RuleBook& rules) {
    rules.OnPacket(0xAD, kTopic, AnswerSpeech);
    rules.OnPacket(0x9A, kTopic, AnswerPrompt);
    rules.OnPacket(0xC2, kTopic, AnswerUnicodePrompt);
    RegisterSpokenWord("prompt", AskForName);
}

void SayOverPlayer(RuleContext& context, const std::u16string& text) {
    const uint32_t player = context.link.State().playerSerial;
    context.link.Send(SpeechOver(player, PlayerNameOf(context), text, 0, 0));
}

void SayOverTrader(RuleContext& context, const std::u16string& text) {
    context.link.Send(SpeechOver(kTraderSerial, kWalkerName, text, 0, kWalkerHue));
}

}  // namespace TestShard
