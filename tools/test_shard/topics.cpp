// The list of the shard's topics.
#include "topics.h"

namespace TestShard {

void AddAllTopics(RuleBook& rules) {
    AddLoginRules(rules);
    AddSessionRules(rules);
    AddWorldRules(rules);
    AddCombatRules(rules);
    AddMovementRules(rules);
    AddSoundRules(rules);
    AddSpeechRules(rules);
    AddSpeechLineRules(rules);
    AddGumpRules(rules);
    AddContainerRules(rules);
    AddItemRules(rules);
    AddTradeRules(rules);
    AddPropertyRules(rules);
    AddBoatRules(rules);
    AddWeatherRules(rules);
    AddStatusRules(rules);
}

}  // namespace TestShard
