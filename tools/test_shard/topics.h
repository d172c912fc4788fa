// The topics of the local test shard, one file each. A topic adds its packet rules and its steps after
// world entry to the rule book; a later topic (movement, names, speech, sound, gumps, items...) gets a
// file of its own and a line in AddAllTopics.
#pragma once

#include <cstdint>
#include <string>

namespace TestShard {

class ClientLink;
class RuleBook;
struct RuleContext;

/// login_topic.cpp: the account login and shard list, the shard choice and relay, the game login and
/// character list, character deletion, leaving.
void AddLoginRules(RuleBook& rules);
/// world_topic.cpp: the play request and the sample scene it brings.
void AddWorldRules(RuleBook& rules);
/// session_topic.cpp: keep-alive, logout, the client version.
void AddSessionRules(RuleBook& rules);

/// combat_topic.cpp: war mode requests granted.
void AddCombatRules(RuleBook& rules);
/// movement_topic.cpp: turns and steps on the sample land acknowledged, steps off it refused.
void AddMovementRules(RuleBook& rules);

/// sound_topic.cpp: a sound effect at the player after world entry (0x54).
void AddSoundRules(RuleBook& rules);

/// speech_topic.cpp: a greeting said over the player after world entry (0xAE).
void AddSpeechRules(RuleBook& rules);

/// gump_topic.cpp: the sample server gump after world entry, and the answer to its reply (0xB1).
void AddGumpRules(RuleBook& rules);

/// container_topic.cpp: using the player's backpack, the bag or the corpse opens it (0x24, then 0x3C).
void AddContainerRules(RuleBook& rules);
/// item_topic.cpp: pick-ups granted (part of a pile leaves the rest behind), drops answered where the item
/// lands (or refused), worn items shown.
void AddItemRules(RuleBook& rules);

/// The sample scene's walking mobile doubles as the shard's trader: an item dropped on it opens a secure
/// trade (the item topic's drop rule hands such drops to the trade topic), in which the trader offers a
/// pouch of its own.
inline constexpr uint32_t kTraderSerial = 0x00000200;
inline constexpr uint32_t kTraderOfferSerial = 0x40000F02;
/// What a movable thing of the scene looks like (item_topic.cpp keeps the list).
struct SceneItemLook {
    uint16_t graphic = 0;
    uint16_t hue = 0;
    uint16_t amount = 1;
};
/// The look of a movable thing of a link's scene by its serial; false for a serial the shard does not know.
bool FindSceneItem(const ClientLink& link, uint32_t serial, SceneItemLook& look);

/// trade_topic.cpp: opens a secure trade with the trader for an item the client dropped on it; false when
/// no trade opens (the drop is then refused like any other).
bool StartTradeOnDrop(RuleContext& context, uint32_t itemSerial);
/// trade_topic.cpp: the trader's answers to the client's trade requests (0x6F); a trade both accept moves
/// each side's items into the other's backpack and closes.
void AddTradeRules(RuleBook& rules);

/// A topic that owns a serial answers its use requests: the container topic keeps 0x06 and hands it a serial
/// it does not own itself. The handler answers true when it answered.
using UseHandOver = bool (*)(RuleContext& context, uint32_t serial);
void HandOverUseOf(uint32_t serial, UseHandOver handler);
/// The owner's answer to a use request of a handed-over serial; false when no topic owns it.
bool HandUseToOwner(RuleContext& context, uint32_t serial);

/// notice_topic.cpp: a marked guard, a sign-post and a book south of the player after world entry, a
/// localised greeting, the guard's 8-bit speech and a tip; their signs and pages when used; the spoken word
/// "target" puts up a target cursor (0x6C), whose answer is logged.
void AddNoticeRules(RuleBook& rules);
/// A spoken line the speech topic hands on; true when the notice topic answered it.
bool AnswerSpokenWord(RuleContext& context, const std::string& text);

/// Every topic's rules; world-entry steps run in this order.
void AddAllTopics(RuleBook& rules);

}  // namespace TestShard
