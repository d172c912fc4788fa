// Rules of movement: every walk request is acknowledged with its sequence (the shard does not test the
// ground; the client's own test keeps the player on it).
#include "client_link.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "movement";
constexpr uint8_t kInnocentNotoriety = 1;

// 0x02: u8 direction, u8 sequence, u32 key; answered by 0x22 with the sequence.
void AcknowledgeStep(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    in.U8();
    const uint8_t sequence = in.U8();
    in.U32();
    if (!in.Ok()) return;
    context.link.Send({0x22, sequence, kInnocentNotoriety});
}

}  // namespace

void AddMovementRules(RuleBook& rules) { rules.OnPacket(0x02, kTopic, AcknowledgeStep); }

}  // namespace TestShard
