// The list of the shard's topics.
#include "topics.h"

#include <cstdio>
#include <map>

namespace TestShard {

// The order also settles ownership of serials: a topic that claims one while adding its rules, as
// AddStatusRules does for the skull and the spellbook, keeps it against any topic further down the
// list.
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
    AddMessengerRules(rules);
    AddDiagnosticsRules(rules);
    AddHelpQueueRules(rules);
    AddHelpRules(rules);
    AddShardChatRules(rules);
    AddMahjongRules(rules);
    AddSecondShardRules(rules);
}

namespace {
// Program lifetime: the serials whose use another topic answers.
std::map<uint32_t, UseHandOver> g_useOwners;
}  // namespace

bool HandOverUseOf(uint32_t serial, UseHandOver handler) {
    // emplace leaves an existing entry untouched and reports false in second, so a repeated claim
    // cannot replace the handler, even when the same topic makes it again.
    if (!g_useOwners.emplace(serial, handler).second) {
        std::fprintf(stderr, "test_shard: the use of serial 0x%08X is claimed twice; the first claim stands\n",
                     static_cast<unsigned>(serial));
        return false;
    }
    return true;
}

// False can also come from the owner itself, when its handler declines the serial. For the skull,
// 0x40000A01, the lookup finds UseStatusTopicObject, which sends the death screen and returns
// true.
bool HandUseToOwner(RuleContext& context, uint32_t serial) {
    const auto it = g_useOwners.find(serial);
    // The end check must come first, since an unclaimed serial has no entry to call through.
    return it != g_useOwners.end() && it->second(context, serial);
}

}  // namespace TestShard
