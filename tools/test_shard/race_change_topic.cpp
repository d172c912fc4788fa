// Rules of the race change: a mirror stands north-west of the player after world entry. Using it (0x06,
// handed on by the container topic) asks the client to restyle the player (0xBF 0x2A with the player's sex
// and race); the client's answer (0xBF 0x2A with the five styles and colours, or the bare sub-command when
// cancelled) is logged.
#include <cstdio>
#include <string>

#include "client_link.h"
#include "creation_data.h"
#include "general_info_rule.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "sample_map_data.h"
#include "support/packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "race change";

constexpr uint32_t kMirror = 0x40000000 | 0xA80;
constexpr uint16_t kRaceChangeSub = 0x2A;
/// The player as the world topic makes every character: a male (sex 0) human (race 1).
constexpr uint8_t kPlayerSex = 0;
constexpr uint8_t kPlayerRace = 1;

/// Two tiles north and two west of the start, straight above the player on the screen: south-west of the
/// start the stony slope rises in front of anything on the ground there and would hide the mirror from the
/// pointer.
void PlaceMirror(RuleContext& context) {
    TestSupport::WorldItemFields mirror;
    mirror.serial = kMirror;
    mirror.graphic = SampleData::kMirrorGraphic;
    mirror.x = static_cast<uint16_t>(SampleData::kStartX - 2);
    mirror.y = static_cast<uint16_t>(SampleData::kStartY - 2);
    mirror.z = 0;
    context.link.Send(TestSupport::WorldItemPacket(mirror));
}

bool UseMirror(RuleContext& context, uint32_t serial) {
    if (serial != kMirror) return false;
    TestSupport::Bytes packet = {0xBF, 0, 0, 0x00, static_cast<uint8_t>(kRaceChangeSub), kPlayerSex, kPlayerRace};
    TestSupport::Close(packet);
    context.link.Send(packet);
    context.link.Log("the mirror asks for a race change (sex 0, race 1)");
    return true;
}

// 0xBF 0x2A from the client: the chosen styles and colours, or nothing when cancelled. The packet comes
// as the rule book hands it, from the sub-command on.
void LogAnswer(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    in.U16();
    uint16_t values[5] = {};
    for (uint16_t& value : values) value = in.U16();
    if (!in.Ok()) {
        context.link.Log("the race change was cancelled");
        return;
    }
    char line[160];
    std::snprintf(line, sizeof(line),
                  "race change chosen: skin hue %u, hair %u in hue %u, facial hair %u in hue %u", values[0],
                  values[1], values[2], values[3], values[4]);
    context.link.Log(line);
}

}  // namespace

void AddRaceChangeRules(RuleBook& rules) {
    rules.AfterWorldEntry(kTopic, PlaceMirror);
    HandOverUseOf(kMirror, UseMirror);
    OnGeneralInfo(rules, kRaceChangeSub, kTopic, LogAnswer);
}

}  // namespace TestShard
