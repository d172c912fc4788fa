// The sample account, its characters and the listed shards.
#include "shard_state.h"

#include <random>

namespace TestShard {

ShardState::ShardState(const ShardSettings& shardSettings)
    : settings(shardSettings), account(shardSettings.account), password(shardSettings.password) {
    // Only the first shard's address has a socket that echoes probes; the other two stay silent.
    shards = {
        {1, "Lakeside", 25, 0, settings.address},
        {2, "Northwatch", 60, -5, 0x7F000002u},
        {3, "Far Isles", 90, 50, 0x7F000003u},
    };
    // One character asks for its character password in the play dialog.
    characters = {{"Rowan", ""}, {"Mira", ""}, {"Tobias", "sesame"}};
    startLocations = {
        {0, "Orskavel", "The Old Well", 6, 6, 0, 0, 0},
        {1, "Orskavel", "The Stone Wall", 5, 9, 0, 0, 0},
    };
    std::random_device random;
    nextRelayKey = random() | 1;  // never 0: 0 marks a link without a relay
}

}  // namespace TestShard
