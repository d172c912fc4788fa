// The list of the shard's topics.
#include "topics.h"

#include <map>

namespace TestShard {

void AddAllTopics(RuleBook& rules) {
    AddLoginRules(rules);
    AddSessionRules(rules);
    AddSettingsRules(rules);
    AddWorldRules(rules);
    AddCreationRules(rules);
    AddCombatRules(rules);
    AddMovementRules(rules);
    AddSoundRules(rules);
    AddMusicRules(rules);
    AddSpeechRules(rules);
    AddSpeechLineRules(rules);
    AddGumpRules(rules);
    AddContainerRules(rules);
    AddItemRules(rules);
    AddTradeRules(rules);
    AddShopRules(rules);
    AddPropertyRules(rules);
    AddBoatRules(rules);
    AddWeatherRules(rules);
    AddBuffRules(rules);
    AddStatusRules(rules);
    AddPartyRules(rules);
    AddNoticeRules(rules);
    AddHouseRules(rules);
    AddPaperdollRules(rules);
    AddSkillsRules(rules);
    AddSpellRules(rules);
    AddRaceChangeRules(rules);
    AddChatRules(rules);
    AddPickerRules(rules);
    AddTranslationRules(rules);
    AddDiagnosticsRules(rules);
    AddHelpQueueRules(rules);
    AddHelpRules(rules);
    AddShardChatRules(rules);
    AddMahjongRules(rules);
}

namespace {
// Program lifetime: the serials whose use another topic answers.
std::map<uint32_t, UseHandOver> g_useOwners;
}  // namespace

void HandOverUseOf(uint32_t serial, UseHandOver handler) { g_useOwners[serial] = handler; }

bool HandUseToOwner(RuleContext& context, uint32_t serial) {
    const auto it = g_useOwners.find(serial);
    return it != g_useOwners.end() && it->second(context, serial);
}

}  // namespace TestShard
