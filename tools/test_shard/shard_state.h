// What the local test shard serves: where it listens, the sample account with its characters, the listed
// shards. One object, shared by every link; the rules read it and (for deletions) change it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "login_config_data.h"
#include "support/fake_messenger.h"
#include "support/login_packet_bytes.h"

namespace TestShard {

/// The sample account's defaults (the README gives them); --account and --password replace them.
inline constexpr const char* kSampleAccount = "tester";
inline constexpr const char* kSamplePassword = "veloria";

/// Where the shard listens, all on loopback. Port 0 takes an ephemeral port (the ready line names it).
struct ShardSettings {
    uint32_t address = 0x7F000001u;  // 127.0.0.1: the login and game servers and the pinged shard
    uint16_t loginPort = SampleData::kLocalShardLoginPort;  // the sample "login.cfg" names it
    uint16_t gamePort = 7780;
    uint16_t secondShardPort = 7782;  // the second shard's game server
    uint16_t pingPort = 12000;       // where the client probes each listed shard
    uint16_t translatorPort = 28888; // the stand-in translation program (0: none)
    uint16_t messengerPort = 7781;   // the stand-in messenger service (0: none); the sample "UserCentral"
    bool acceptAgreement = false;    // mark the agreement as accepted for the sample account, then serve
    bool newAccount = false;         // the sample account starts without characters
    bool oldItemLabels = false;      // no property lists: looks get old-style descriptions (0xBF 0x10)
    bool serverSettings = false;     // the client's settings files are kept here (list flag 0x02, 0xD0)
    bool gmAccount = false;          // the player is a staff member: the help queue's calls come on request
    std::string account = kSampleAccount;
    std::string password = kSamplePassword;
};

/// The shared state of one run of the shard.
struct ShardState {
    ShardSettings settings;
    std::string account;
    std::string password;
    /// The shard list: the first answers pings, the second is silent, the third stands at time zone 50.
    std::vector<TestSupport::ShardEntry> shards;
    /// The account's character slots (a deleted character leaves its slot empty, a created one fills its slot,
    /// until the shard restarts).
    std::vector<TestSupport::CharacterSlot> characters;
    /// Where a new character may start: two cities of facet 0 and one of facet 1, each with its description.
    std::vector<TestSupport::StartLocation> startLocations;
    /// The login key byte sent with the shard list.
    uint8_t loginKey = 0x33;
    /// The next relay key; every relay gets a new one.
    uint32_t nextRelayKey = 0;
    /// Keys of relays whose game login has not come yet (the newest last; the oldest go beyond a few).
    std::vector<uint32_t> pendingRelayKeys;
    /// Every relay key given in this run: a link to the second shard logs in with the key of its client's
    /// relay, as a staff member's further link does.
    std::set<uint32_t> relayKeysGiven;
    /// With --server-settings: the last 0xD0 payload of each settings slot, per account and character name.
    std::map<std::string, std::map<uint8_t, std::vector<uint8_t>>> keptSettings;

    /// The stand-in messenger service, while it listens (the spoken word "gm" asks it for a GM's request).
    TestSupport::FakeMessenger* messenger = nullptr;

    explicit ShardState(const ShardSettings& shardSettings);

    /// The name of the character played at the given list index; empty when that slot holds none.
    std::string CharacterName(int index) const;
};

}  // namespace TestShard
