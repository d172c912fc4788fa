// Rules of sound: after world entry a sound effect plays at the player's tile.
#include <string>

#include "client_link.h"
#include "rule_book.h"
#include "sample_map_data.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "sound";

// Sound 1 of the sample install (a short tone), at the tile where the world topic places the player, so
// that it plays at full level and centred.
constexpr uint16_t kSoundId = 1;
constexpr uint16_t kSoundX = SampleData::kStartX;
constexpr uint16_t kSoundY = SampleData::kStartY;
constexpr uint8_t kPlayOnce = 1;

void SendEntrySound(RuleContext& context) {
    context.link.Send({0x54, kPlayOnce, kSoundId >> 8, kSoundId & 0xFF, 0x00, 0x00, kSoundX >> 8, kSoundX & 0xFF,
                       kSoundY >> 8, kSoundY & 0xFF, 0x00, 0x00});
    context.link.Log("sound " + std::to_string(kSoundId) + " played at the player");
}

}  // namespace

void AddSoundRules(RuleBook& rules) { rules.AfterWorldEntry(kTopic, SendEntrySound); }

}  // namespace TestShard
