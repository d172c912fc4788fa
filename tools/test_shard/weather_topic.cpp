// Rules of weather and effects: the spoken word "weather" brings the time of day, rain, and one effect
// sequence played twice; from then on every 10 s a sparkle beside the player.
#include <cstdint>
#include <vector>

#include "client_link.h"
#include "rule_book.h"
#include "sample_map_data.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "weather";
constexpr uint32_t kSparklePeriodMs = 10000;
/// Effect pictures of the sample install (its weather data): a small bolt; the sparkle is shared.
constexpr uint16_t kBoltGraphic = 0x36D4;
constexpr uint8_t kRain = 0;
constexpr uint8_t kRainParticles = 40;
constexpr uint8_t kStationaryAtPlace = 2;
constexpr uint8_t kSpeed = 10;
constexpr uint8_t kDuration = 30;
/// The sequence's three effects stand in a row east of the player; it plays twice.
constexpr uint8_t kSequenceRepeats = 2;

void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}

}  // namespace

std::vector<uint8_t> StationaryEffect(uint16_t graphic, uint16_t x, uint16_t y, int8_t z, bool hued, uint32_t hue) {
    std::vector<uint8_t> b = {static_cast<uint8_t>(hued ? 0xC0 : 0x70), kStationaryAtPlace};
    b.insert(b.end(), 8, 0);  // no source or target mobile
    Put16(b, graphic);
    for (int end = 0; end < 2; ++end) {
        Put16(b, x);
        Put16(b, y);
        b.push_back(static_cast<uint8_t>(z));
    }
    b.insert(b.end(), {kSpeed, kDuration, 0, 0, 0, 0});
    if (hued) {
        Put16(b, hue >> 16);
        Put16(b, hue);
        b.insert(b.end(), 4, 0);
    }
    return b;
}

namespace {

void SendWeatherAndSequence(RuleContext& context, const std::string&) {
    ClientLink& link = context.link;
    link.Send({0x5B, 12, 30, 0});
    link.Send({0x65, kRain, kRainParticles, 10});
    link.Send({0x7B, 0});
    const Session& at = link.State();
    for (uint16_t step = 1; step <= 3; ++step)
        link.Send(StationaryEffect(kBoltGraphic, static_cast<uint16_t>(at.x + step), at.y, at.z, true, 0));
    link.Send({0x7B, kSequenceRepeats});
    link.Log("rain, and an effect sequence played twice");
}

void SendSparkle(RuleContext& context) {
    const Session& at = context.link.State();
    context.link.Send(StationaryEffect(kSparkleGraphic, static_cast<uint16_t>(at.x + 1), at.y, at.z,
                                       false, 0));
}

}  // namespace

void AddWeatherRules(RuleBook& rules) {
    RegisterSpokenWord("weather", SendWeatherAndSequence);
    rules.EveryAfterWord(kTopic, "weather", kSparklePeriodMs, SendSparkle);
}

}  // namespace TestShard
