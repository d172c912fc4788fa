// Rules of movement: a walk request (0x02) is allowed as a server allows it - a turn, or a step onto the
// sample land - and acknowledged with its sequence (0x22); a step off the land is refused (0x21) with the
// place and facing the player keeps, and the client puts the player back there. Each step is logged with the
// tile it reaches. The shard keeps no heights: the land at the sample map's edges is flat.
#include <string>

#include "client_link.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "sample_map_data.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "movement";
constexpr uint8_t kInnocentNotoriety = 1;
constexpr uint8_t kDirectionMask = 0x07;

constexpr int kDelta[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

// 0x02: u8 direction (0x80: running), u8 sequence, u32 key; answered by 0x22 with the sequence, or refused by
// 0x21: u8 sequence, u16 x, u16 y, u8 direction, s8 z.
void AnswerStep(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint8_t direction = in.U8() & kDirectionMask;
    const uint8_t sequence = in.U8();
    in.U32();
    if (!in.Ok()) return;
    ClientLink& link = context.link;
    Session& session = link.State();
    if (!session.inWorld) return;
    if (direction != session.facing) {
        session.facing = direction;  // a turn on the spot
    } else {
        const int x = session.x + kDelta[direction][0];
        const int y = session.y + kDelta[direction][1];
        if (!SampleData::IsOnSampleLand(x, y)) {
            link.Send({0x21, sequence, static_cast<uint8_t>(session.x >> 8), static_cast<uint8_t>(session.x),
                       static_cast<uint8_t>(session.y >> 8), static_cast<uint8_t>(session.y), session.facing,
                       static_cast<uint8_t>(session.z)});
            link.Log("step to " + std::to_string(x) + ", " + std::to_string(y) + " refused: off the land");
            return;
        }
        session.x = static_cast<uint16_t>(x);
        session.y = static_cast<uint16_t>(y);
        link.Log("step to " + std::to_string(x) + ", " + std::to_string(y));
    }
    link.Send({0x22, sequence, kInnocentNotoriety});
}

}  // namespace

void AddMovementRules(RuleBook& rules) { rules.OnPacket(0x02, kTopic, AnswerStep); }

}  // namespace TestShard
