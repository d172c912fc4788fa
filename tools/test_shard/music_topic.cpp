// Rules of music: the regular tune once the menu tune's ten-second guard has passed, and a fanfare on the
// word "music" that plays over it and gives it back when it ends.
#include <string>

#include "client_link.h"
#include "rule_book.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "music";

// 0x6D carries the track in its low 12 bits and the status in the high four: status 0 is the regular music,
// status 1 a piece over it.
constexpr uint16_t kRegularTrack = 0x0001;  // track 1: a MIDI tune in the sample install
constexpr uint16_t kFanfare = 0x104E;       // track 78, status 1: digital, allowed without the feature flag
constexpr uint32_t kRegularDelayMs = 12000;

void SendMusic(RuleContext& context, uint16_t value) {
    context.link.Send({0x6D, static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value & 0xFF)});
}

void SendRegularMusicOnce(RuleContext& context) {
    Session& session = context.link.State();
    if (session.regularMusicSent) return;
    session.regularMusicSent = true;
    SendMusic(context, kRegularTrack);
    context.link.Log("music: regular track 1 asked for (0x6D 0x0001)");
}

void SendFanfare(RuleContext& context, const std::string&) {
    SendMusic(context, kFanfare);
    context.link.Log("music: the fanfare, track 78, asked for over the regular track (0x6D 0x104E)");
}

}  // namespace

void AddMusicRules(RuleBook& rules) {
    rules.EveryWhileInWorld(kTopic, kRegularDelayMs, SendRegularMusicOnce);
    RegisterSpokenWord("music", SendFanfare);
}

}  // namespace TestShard
