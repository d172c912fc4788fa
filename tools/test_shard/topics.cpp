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
    AddGumpRules(rules);
    AddContainerRules(rules);
    AddItemRules(rules);
    AddTradeRules(rules);
    AddStatusRules(rules);
}

}  // namespace TestShard
