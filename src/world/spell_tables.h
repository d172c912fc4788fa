// The spells the client can show (names, reagents, power words, schools, circles, costs, icons, texts),
// the mastery groups, the contents of spellbooks, the server's toggle states of spells, and the cast and
// open-spellbook requests.
#pragma once

#include <cstdint>
#include <string>

#include "base/wide_string.h"

class PacketReader;

// Spell ids are grouped by school: 1-64 school 1, 101-117 school 2, 201-210 school 3, 401-406 school 5,
// 501-508 school 6, 601-616 school 7, 678-693 school 8 and 701-748 school 9 (the masteries); there is no
// school 4, and every other id has none (-1). The table is filled once at start-up (`SpellTable`) and
// read by the spellbook windows, spell icons and macros. Main thread only.

/// One entry of the spell table: reagents are separated by "\n"; a spell without reagents or words has
/// empty texts.
struct SpellDefinition {
    const char* name = "";
    const char* reagents = "";
    const char* powerWords = "";
};

/// Fills the table with its 182 entries (a second call changes nothing). The table lives until the
/// process ends: start-up registers no clean-up for it.
void SpellTable();

int32_t GetSpellTableSize();
/// The id of the n-th entry in id order; 0 for an n outside the table.
int32_t GetSpellIdAt(int32_t n);
/// The texts of an id, or "Bad Spell" when the id is not in the table.
const char* GetSpellName(int32_t id);
const char* GetSpellReagents(int32_t id);
const char* GetSpellPowerWords(int32_t id);

/// The school of an id (1-3, 5-9), -1 for none.
int32_t GetSpellSchool(int32_t id);
/// The school of a spellbook graphic; 0 for a graphic that is not a spellbook.
int32_t GetSpellbookType(int32_t graphic);
/// Costs and requirements; 0 for an id without one.
int32_t GetSpellManaCost(int32_t id);
int32_t GetSpellRequiredSkill(int32_t id);
int32_t GetSpellTithingCost(int32_t id);
int32_t GetSpellExtraCost(int32_t id);
/// The circle by school (masteries by their own table); 1 for an id without a school.
int32_t GetSpellCircle(int32_t id);
/// The spell's icon art; 0 without a school.
int32_t GetSpellIconId(int32_t id);
/// The art the spell icon window draws: the icon, plus 32 for schools 5 and 6.
int32_t GetSpellIconGumpArt(int32_t id);
/// The localised name's number; 0 without a school.
uint32_t GetSpellNameCliloc(int32_t id);
/// The localised name in one shared buffer, or "Bad Spell" when the id has no name number.
const char16_t* GetSpellNameText(int32_t id);
uint32_t GetSpellDescriptionCliloc(int32_t id);

/// The spells of a mastery, by the mastery's number; 0 for any other number.
int32_t GetMasteryPrimarySpell(uint32_t masteryCliloc);
int32_t GetMasterySecondarySpell(uint32_t masteryCliloc);
int32_t GetMasteryPassiveSpell(uint32_t masteryCliloc);
/// The icons of those spells; 0 when the number is not a mastery. The client never calls these: the
/// spellbook takes a mastery's spells and then each spell's own icon.
int32_t GetMasteryPrimaryIcon(uint32_t masteryCliloc);
int32_t GetMasterySecondaryIcon(uint32_t masteryCliloc);
int32_t GetMasteryPassiveIcon(uint32_t masteryCliloc);

bool IsPassiveMasterySpell(int32_t id);
/// The skill a mastery spell belongs to; the empty text for other ids.
const char* GetMasterySkillName(int32_t id);
/// What the spellbook window stores when it opens: 8 for school 1, 4 for school 2, 11 for school 9, else 2.
int32_t GetSpellbookLayoutCount(int32_t school);

/// The 0xBF sub-command 0x1B body (the reader stands after the sub-command): u16, u32 book serial, u16,
/// u16 first spell, 8 bytes of bits. A present spellbook's list becomes the set bits' spells (bit 0 of
/// byte 0 first); the open spellbook windows are rebuilt. False when the body was cut short.
bool ReadSpellbookContents(PacketReader& reader);
/// The 0xBF sub-command 0x25 body: u16 spell, u8 state (stored as 0 or 1). False when cut short.
bool ReadSpellToggleState(PacketReader& reader);
/// The stored toggle byte; an id not yet known is entered with 0.
uint8_t GetSpellToggleState(int32_t id);
/// Serves tests: forgets every toggle state.
void ClearSpellToggleStates();

/// The last spell cast with `remember` (0 before any).
extern int32_t lastCastSpell;
/// Sends the cast request: 0xBF sub-command 0x1C in the newer spellbook form, else the text command 0x12
/// (type 0x27 "spell book" with a book, 0x56 "spell" without). A book serial of 0 means none.
void CastSpell(int32_t id, uint32_t bookSerial, bool remember);
/// Asks the server to open the player's book of a school (text command 0x43 with the digit "1"-"7");
/// nothing for a school without a book.
void RequestOpenSpellbook(int32_t school);
