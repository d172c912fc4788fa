// The shard's rules: which rule answers each packet a client sends, and what follows world entry. Each topic
// (login, world, session, and later ones: movement, speech, gumps, items...) adds its rules in a file of
// its own (topics.h lists them); the server hands every packet it cuts to `Dispatch`.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/packet_codec.h"

namespace TestShard {

class ClientLink;
class RuleBook;
struct ShardState;

/// What a rule works with: the link the packet came on, the shard's shared state, and the rule book (to
/// run the steps after world entry).
struct RuleContext {
    ClientLink& link;
    ShardState& shard;
    const RuleBook& rules;
};

/// Answers one packet (the whole packet, id at offset 0; read it with the bounded PacketReader).
using PacketRule = std::function<void(RuleContext& context, PacketView packet)>;
/// Sends what a topic adds to the world once the client has entered it (after 0x55).
using WorldEntryStep = std::function<void(RuleContext& context)>;
/// Sends what changes in the world as time passes, for a client in it.
using WorldTick = std::function<void(RuleContext& context)>;

class RuleBook {
public:
    /// Gives a packet id its rule; false (nothing changes) when another topic has it already.
    bool OnPacket(uint8_t id, const std::string& topic, PacketRule rule);
    /// Adds a step that runs after world entry, after the steps added before it.
    void AfterWorldEntry(const std::string& topic, WorldEntryStep step);

    /// Adds a step that runs every `periodMs` on each link whose client is in the world.
    void EveryWhileInWorld(const std::string& topic, uint32_t periodMs, WorldTick tick);
    /// The same, but only on a link whose player has said `word` since world entry (a spoken word registered
    /// with the speech line topic); the first run comes a period after the word.
    void EveryAfterWord(const std::string& topic, const std::string& word, uint32_t periodMs, WorldTick tick);

    /// Runs the rule of the packet's id; false when it has none.
    bool Dispatch(RuleContext& context, PacketView packet) const;
    /// Runs every world-entry step in order.
    void RunWorldEntrySteps(RuleContext& context) const;

    /// Runs the ticks whose period has passed since the link's last run of them (a millisecond tick, taken modulo 2^32).
    void RunWorldTicks(RuleContext& context, uint32_t nowMs) const;

    /// The topic whose rule answers an id, empty when none does.
    std::string TopicOf(uint8_t id) const;

private:
    struct Entry {
        std::string topic;
        PacketRule rule;
    };
    Entry rules_[256];
    std::vector<std::pair<std::string, WorldEntryStep>> worldEntrySteps_;
    struct Tick {
        std::string topic;
        uint32_t periodMs;
        WorldTick step;
        std::string word;  // empty: runs from world entry
    };
    std::vector<Tick> ticks_;
};

}  // namespace TestShard
