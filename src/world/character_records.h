// The records the server keeps current for the player and the status windows: the last status, the skill
// table and the skill names, the party table and its state, and the player's race.
#pragma once

#include <cstdint>

#include "net/party_requests.h"

// They sit in the world model because the handlers that fill them and the windows that show them (status
// bars, the skills window, the party window and the target lists) both read them. Main thread only.

// ---- The last status (the status packet's record, copied whole by every status bar) ----

struct StatusRecord {
    char name[30] = {};  ///< at most 29 characters and a NUL
    uint8_t gender = 0;
    uint16_t strength = 0;
    uint16_t dexterity = 0;
    uint16_t intelligence = 0;
    uint16_t hits = 0;
    uint16_t maxHits = 0;
    uint16_t stamina = 0;
    uint16_t maxStamina = 0;
    uint16_t mana = 0;
    uint16_t maxMana = 0;
    uint32_t gold = 0;
    uint16_t weight = 0;
    uint16_t maxWeight = 0;
    int16_t armour = 0;
    int16_t extended1 = 0;
    uint16_t statCap = 0;
    uint8_t followers = 0;
    uint8_t maxFollowers = 0;
    int16_t fireResistance = 0;
    int16_t coldResistance = 0;
    int16_t poisonResistance = 0;
    int16_t energyResistance = 0;
    int16_t extended2to5[4] = {};
    int16_t extended7698[4] = {};  ///< extended values 7, 6, 8 and 9, in this order
    int16_t extended15 = 0;
    int16_t extended10to14[5] = {};
    int16_t luck = 0;
    uint16_t damageMaximum = 0;
    uint16_t damageMinimum = 0;
    uint32_t tithingPoints = 0;
};

/// The status that the last status packet carried.
extern StatusRecord LastStatus;
/// The player's race for the racial abilities (0 until a status of version 5 names it).
extern int32_t g_playerRace;

// ---- The player's skills ----

inline constexpr int32_t kSkillCount = 58;
inline constexpr uint16_t kDefaultSkillCap = 1000;

/// One skill, values in tenths.
struct SkillEntry {
    uint16_t value = 0;
    uint16_t baseValue = 0;
    uint8_t lock = 0;
    uint16_t cap = kDefaultSkillCap;
};

/// Indexed by skill number - 1.
extern SkillEntry g_skills[kSkillCount];
/// Every entry back to zero values with the default cap.
void ClearSkillTable();

// ---- The party ----

inline constexpr int32_t kPartySize = 10;
inline constexpr int32_t kPartyNameBytes = 32;

/// One member: entry 0 is the leader.
struct PartyMember {
    uint32_t serial = 0;
    char name[kPartyNameBytes] = {};  ///< NUL-terminated
};

extern PartyMember PartyMembers[kPartySize];
/// 1 while the player leads the party or is in none.
extern uint8_t PartyCanLead;
/// 1 after an invitation arrived (who sent it and the loot choice, `PartyInviter` and `PartyCanLoot`, live
/// with the party requests in net/party_requests.h).
extern uint8_t PartyInvitePending;

/// Empties the member table.
void ClearPartyTable();
/// True when the serial (not 0) is in the table.
bool PartyHasMember(uint32_t serial);
/// The member's entry, or null.
PartyMember* FindPartyMember(uint32_t serial);
/// Serves tests: the number of entries with a serial.
int32_t PartyMemberCount();
