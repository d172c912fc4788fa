// The topics of the local test shard, one file each. A topic adds its packet rules and its steps after
// world entry to the rule book; a later topic (movement, names, speech, sound, gumps, items...) gets a
// file of its own and a line in AddAllTopics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/packet_codec.h"

namespace TestShard {

class ClientLink;
class RuleBook;
struct RuleContext;

/// login_topic.cpp: the account login and shard list, the shard choice and relay, the game login and
/// character list, character deletion, leaving.
void AddLoginRules(RuleBook& rules);
/// world_topic.cpp: the play request and the sample scene it brings; the word "vanish" deletes the trader
/// (0x1D with her serial), said again it brings her back as she was (0x78 and her stock containers).
void AddWorldRules(RuleBook& rules);
/// world_topic.cpp: the world entry of the character at a list index: the login confirmation at the sample
/// map's start, the scene, the end of world entry and every topic's steps after it. The play request and
/// the creation of a character enter through it.
void EnterWorldAs(RuleContext& context, size_t index);
/// world_topic.cpp: the name of the player or of one of the scene's mobiles (the second shard's too); empty
/// for any other serial.
std::string SceneMobileName(const RuleContext& context, uint32_t serial);
/// world_topic.cpp: the player's body: a human's, or with --gm-account the staff body 987 (the sample
/// install draws it as a human), for which the client opens its staff command line.
uint16_t PlayerBody(const RuleContext& context);
/// The player's serial on a link follows the list index of the character played.
inline constexpr uint32_t kPlayerSerialBase = 0x00000100;
/// world_topic.cpp: the player's own 0x78 at the link's place, dressed and with a lit torch in hand.
std::vector<uint8_t> PlayerIncoming(const RuleContext& context);
/// world_topic.cpp: the player's own update (0x20) at the link's place.
std::vector<uint8_t> PlayerUpdate(const RuleContext& context);
/// world_topic.cpp: the sample scene, the dusk light and every topic's steps after world entry, as world
/// entry sends them (the player where the link has it), sent again when a teleport brings the player back.
void SendSampleWorld(RuleContext& context);

/// second_shard_topic.cpp: the second shard, a game server on a port of its own (--second-shard-port, 7782
/// by default) with a world of its own far south of the sample scene, beside a pond, in daylight: Brann on
/// a bench and Edda beside a post. A staff member's client reaches it with the staff line's
/// "con 127.0.0.1,7782" and plays the account's first character there; the world comes only with the
/// teleport of a switch, so that nothing of it lands in the sample world while the client plays there. On
/// either shard the staff command "=tp (x y z)" (the form a switch says) moves the player to a tile of the
/// sample land and sends the world around it again; every "=tp (" line is logged as a staff command.
void AddSecondShardRules(RuleBook& rules);
/// second_shard_topic.cpp: the world entry on the second shard: the login confirmation at its place and
/// the end of world entry; no topic's steps follow (they belong to the sample world).
void EnterSecondShardAs(RuleContext& context, size_t index);
/// second_shard_topic.cpp: the name of a mobile of the second shard's world; empty for any other serial.
std::string SecondShardMobileName(uint32_t serial);
/// creation_topic.cpp: a new character (0xF8) takes its slot until the shard restarts and enters the world;
/// a taken slot or an empty name is refused (0x53).
void AddCreationRules(RuleBook& rules);
/// session_topic.cpp: keep-alive, logout, the client version.
void AddSessionRules(RuleBook& rules);
/// settings_topic.cpp: with --server-settings, each settings file the client sends (0xD0) is kept per
/// account and character (held until the link chooses one), and logged.
void AddSettingsRules(RuleBook& rules);
/// settings_topic.cpp: with --server-settings, the kept files of the character entering the world, sent
/// before the login confirmation so that the client writes them before it reads its files; then the files
/// held from the character list are kept for it where it has none of its own.
void SendKeptSettings(RuleContext& context);

/// combat_topic.cpp: war mode requests granted.
void AddCombatRules(RuleBook& rules);
/// movement_topic.cpp: turns and steps on the sample land acknowledged, steps off it refused.
void AddMovementRules(RuleBook& rules);

/// sound_topic.cpp: a sound effect at the player after world entry (0x54).
void AddSoundRules(RuleBook& rules);

/// music_topic.cpp: 12 s after world entry (past the menu tune's guard) the regular track 1 (0x6D 0x0001, a
/// MIDI tune); the word "music" asks for track 78 over it (0x6D 0x104E, a digital fanfare).
void AddMusicRules(RuleBook& rules);

/// weather_topic.cpp: on the word "weather" the time of day, rain and an effect sequence, then a sparkle
/// beside the player every 10 s.
void AddWeatherRules(RuleBook& rules);
/// The sample install's sparkle, the effect that the weather and a cast show.
inline constexpr uint16_t kSparkleGraphic = 0x3728;
/// 0x70 (28 bytes) or, with a hue, 0xC0 (36 bytes): a stationary effect at a tile.
std::vector<uint8_t> StationaryEffect(uint16_t graphic, uint16_t x, uint16_t y, int8_t z, bool hued, uint32_t hue);

/// buff_topic.cpp: on the word "buffs" three buffs (0xDF), one renewed every 20 s, one removed after 45 s.
void AddBuffRules(RuleBook& rules);
/// buff_topic.cpp: with --old-item-labels, the old-style description (0xBF 0x10) of a thing of the scene,
/// sent as the answer to a look at it (the speech topic's 0x09 hands such looks on); false, and nothing
/// sent, without the switch or for a serial the scene lacks.
bool DescribeOldStyle(RuleContext& context, uint32_t serial);

/// speech_topic.cpp: a greeting said over the player after world entry (0xAE).
void AddSpeechRules(RuleBook& rules);

/// speech_line_topic.cpp: the player's words (0xAD) said back over the player and echoed by the walker, a
/// name prompt (0x9A) on the word "prompt" and its answer said back.
void AddSpeechLineRules(RuleBook& rules);
/// A topic that answers a spoken word of its own (the whole line, in lower case) registers it here; the
/// speech line topic then hands such a line to it instead of echoing it, and from then on runs the ticks the
/// topics added for the word (RuleBook::EveryAfterWord). False when the word is taken.
using SpokenWordRule = std::function<void(RuleContext& context, const std::string& line)>;
bool RegisterSpokenWord(const std::string& word, SpokenWordRule rule);
/// A topic that answers lines starting with a prefix of its own (such as staff commands) registers it here;
/// the speech line topic hands it such a line as said (characters above 0x7F as "?") instead of echoing it,
/// to the topic of the longest prefix that fits. False when the prefix is empty or taken.
bool RegisterSpokenPrefix(const std::string& prefix, SpokenWordRule rule);
/// A plain line over the player in the player's name (0xAE), as the topics answer what the player did.
void SayOverPlayer(RuleContext& context, const std::u16string& text);
/// A plain line over the trader in her name and hue (0xAE), as she answers what the player asked of her.
void SayOverTrader(RuleContext& context, const std::u16string& text);

/// spell_topic.cpp: a cast in the newer spellbook form (0xBF sub-command 0x1C) is answered over the player
/// ("You cast spell 1.") and with a sparkle on the player's tile (0x70).
void AddSpellRules(RuleBook& rules);

/// help_topic.cpp: the help request (0x9B) logged and answered with help topic 2 (0xBF 0x17, the window not
/// opened); the word "help" shows topic 3 in the opened window, placed at the bottom right.
void AddHelpRules(RuleBook& rules);

/// gump_topic.cpp: the sample server gump on the word "gump", and the answer to its reply (0xB1).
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
// The scene's item serials come in blocks of 0x100 above 0x40000000, each thing with a serial of its own (a
// serial sent again replaces the client's object of that serial, contents and all): 0x1xx the player's
// things, 0x2xx the trader's, 0x3xx the rider's, 0x4xx the corpse, 0x5xx the bag, 0x6xx loose things, 0x7xx
// the notice topic's, 0x8xx the item topic's, 0x9xx furniture (the chair 0x900, the mahjong table 0x980),
// 0xAxx things beside the player (the spellbook 0xA00, the skull 0xA01, the mirror 0xA80), 0xBxx the boat,
// 0xCxx the house, 0xDxx the shop's stock, 0xExx the pickers' menus and bought goods, 0xFxx the trade, and
// from 0x1000 up the rests of split piles; the second shard's things from 0x10000 up.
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

/// shop_topic.cpp: the trader's stock containers after world entry; her shop on the words "buy" and "sell",
/// the bills (0x3B, 0x9F) answered, paid from and into the player's gold.
void AddShopRules(RuleBook& rules);
/// shop_topic.cpp: the trader's two stock containers, worn (0x2E); sent after world entry and when she
/// comes back (the world topic's word "vanish").
void SendTraderStockContainers(ClientLink& link);
/// shop_topic.cpp: opens the trader's buy window or sends her sell list (the menu's "Buy" and "Sell").
void OpenTraderShop(RuleContext& context, bool sell);
/// status_topic.cpp: the player's gold as its status shows it; a change is kept and the status sent again
/// (0x11). The gold never falls below 0.
uint32_t PlayerGold(const RuleContext& context);
void ChangePlayerGold(RuleContext& context, int64_t delta);

/// property_topic.cpp: revision notices of the scene items after world entry, their two-entry lists on
/// request (0xD6, 0xBF 0x10), the trader's context menu (0xBF 0x13) and the logged choice (0xBF 0x15).
void AddPropertyRules(RuleBook& rules);
/// boat_topic.cpp: a boat with a sailor south of the player, sailing a tile a second (0xF6).
void AddBoatRules(RuleBook& rules);

/// status_topic.cpp: the player's status (its strength growing after the word "strength"), a spellbook, the
/// trader's party invitation on the word "party", status requests answered for any mobile, and the skull
/// whose use brings the death screen.
void AddStatusRules(RuleBook& rules);
/// party_topic.cpp: from the word "fight", every 5 s hits on the trader and the player and a homing bolt from
/// the player to the trader that explodes and flies back; rename requests and stat-lock changes logged.
void AddPartyRules(RuleBook& rules);
/// skills_topic.cpp: the full skill list on request, from the word "skills" one skill growing by 0.1 every
/// 10 s, lock requests (0x3A) and skill uses (0x12) logged.
void AddSkillsRules(RuleBook& rules);
/// A topic that answers action requests (0x12) of a type of its own hands the type over here: the skills
/// topic keeps 0x12 and gives such a request (the whole packet) to its owner.
using ActionHandOver = std::function<void(RuleContext& context, PacketView packet)>;
bool HandOverActionType(uint8_t type, ActionHandOver handler);
/// skills_topic.cpp: the answer to a skills request (0x34 type 5), handed on by the status topic.
void AnswerSkillsRequest(RuleContext& context);
/// status_topic.cpp: the use of an object of the status topic (the skull, handed on by the container
/// topic); false for any other serial.
bool UseStatusTopicObject(RuleContext& context, uint32_t serial);

/// race_change_topic.cpp: a mirror beside the player whose use asks for a race change (0xBF 0x2A); the
/// answer logged.
void AddRaceChangeRules(RuleBook& rules);

/// A topic that owns a serial answers its use requests: the container topic keeps 0x06 and hands it a serial
/// it does not own itself. The handler answers true when it answered. A serial has one owner: a second
/// claim is refused (false, and a line on stderr naming the serial), since two topics sending things of one
/// serial leave the client with only the one sent last.
using UseHandOver = bool (*)(RuleContext& context, uint32_t serial);
bool HandOverUseOf(uint32_t serial, UseHandOver handler);
/// The owner's answer to a use request of a handed-over serial; false when no topic owns it.
bool HandUseToOwner(RuleContext& context, uint32_t serial);

/// notice_topic.cpp: a marked guard, a sign-post and a book south of the player after world entry, a
/// localised greeting and a tip on request; their signs and pages when used; the guard's 8-bit speech on the
/// word "guard"; the spoken word "target" puts up a target cursor (0x6C), whose answer is logged.
void AddNoticeRules(RuleBook& rules);

/// house_topic.cpp: a custom house east of the player with its design revision (0xBF 0x1D), the design as
/// planes on request (0xBF 0x1E, 0xD8) and its acknowledgement (0xD7 command 15) logged; a transfer log (0xDB) and the
/// trader's overview-map label (0xE5) after world entry.
void AddHouseRules(RuleBook& rules);

/// paperdoll_topic.cpp: the player's and the trader's paperdolls (0x88) on use, a pointer arrow ten tiles
/// north-east on the word "arrow" (0xBA), the quest and guild buttons (0xD7 0x32, 0x28) answered with a
/// window each, and the logged 0xFA and 0xBF 7 requests.
void AddPaperdollRules(RuleBook& rules);

/// chat_topic.cpp: the chat channels "General", "Trade" and "Help" announced on the chat name request
/// (0xB5) with a request to rejoin the saved one; joins, leaves, creations and lines in a channel (0xB3)
/// answered, a line in "General" or "Trade" greeted by the channel's member.
void AddChatRules(RuleBook& rules);
/// picker_topic.cpp: the words "menu" (a picture menu, 0x7C), "choose" (a text menu, 0x7C) and "ask" (a
/// number query with Cancel, 0xAB); the answers (0x7D, 0xAC) logged and said back.
void AddPickerRules(RuleBook& rules);

/// translation_topic.cpp: the trader answers the word "hallo" in German (0xAE, language "DEU"), for the
/// client's translation through the stand-in translation program beside the shard.
void AddTranslationRules(RuleBook& rules);
/// messenger_topic.cpp: the word "gm" makes the stand-in messenger service ask the player for a GM chat.
void AddMessengerRules(RuleBook& rules);

/// diagnostics_topic.cpp: the hardware report (0xD9) and the crash report (0xF4) logged ("metrics: ...",
/// "crash report: code ... module ..., n words").
void AddDiagnosticsRules(RuleBook& rules);
/// help_queue_topic.cpp: with --gm-account the player is a staff member: the queue count (0xCB) after world
/// entry; the words "next call" bring the calls in turn (0xC3): the trader's call on this shard, a message
/// page, a call from another shard, then an empty queue; staff commands ("=" lines) and the call closings
/// and escalations (0x12 types 107, 219, 239 and 0xF7) are logged.
void AddHelpQueueRules(RuleBook& rules);

/// mahjong_topic.cpp: a mahjong table two tiles west of the player after world entry; its use seats the
/// player as the dealer in board seat 3 beside Kenji and Mei with a dealt table (0xDA 25, 2, 4, 5); the
/// table's requests (0xDA) answered, a quit logged, the words "leave table" close the board (0xDA 26).
void AddMahjongRules(RuleBook& rules);

/// Every topic's rules; world-entry steps run in this order.
void AddAllTopics(RuleBook& rules);

/// shard_chat_topic.cpp: the roster chat stanzas (0xF9): the own address, the roster and the presences after
/// world entry; presence, message, query and removal requests answered; Iris speaks every 30 s.
void AddShardChatRules(RuleBook& rules);

}  // namespace TestShard
