// The sample account, its characters and the listed shards.
#include "shard_state.h"

#include "start_location_data.h"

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
    // One character asks for its character password in the play dialog; a new account has none.
    if (!settings.newAccount) characters = {{"Rowan", ""}, {"Mira", ""}, {"Tobias", "sesame"}};
    for (const SampleData::StartCity& city : SampleData::kStartCities)
        startLocations.push_back({city.index, city.city, city.building, city.x, city.y, 0, city.facet, city.description});
    std::random_device random;
    nextRelayKey = random() | 1;  // never 0: 0 marks a link without a relay
}

std::string ShardState::CharacterName(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= characters.size()) return {};
    return characters[static_cast<size_t>(index)].name;
}

}  // namespace TestShard
