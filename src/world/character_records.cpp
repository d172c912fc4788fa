// The records the server keeps current for the player and the status windows.
#include "world/character_records.h"

// Defines the shared status, skill and party storage, with party helpers that treat serial 0 as an
// empty slot.
StatusRecord LastStatus;
int32_t g_playerRace = 0;

SkillEntry g_skills[kSkillCount];

PartyMember PartyMembers[kPartySize];
uint8_t PartyCanLead = 1;
uint8_t PartyInvitePending = 0;

void ClearSkillTable() {
    for (SkillEntry& entry : g_skills)
        entry = SkillEntry();
}

// Leaves PartyCanLead and PartyInvitePending unchanged.
void ClearPartyTable() {
    for (PartyMember& member : PartyMembers)
        member = PartyMember();
}

PartyMember* FindPartyMember(uint32_t serial) {
    // Without this test, 0 would match the first empty entry and pass for a member.
    if (serial == 0) return nullptr;
    for (PartyMember& member : PartyMembers)
        if (member.serial == serial) return &member;
    return nullptr;
}

bool PartyHasMember(uint32_t serial) { return FindPartyMember(serial) != nullptr; }

int32_t PartyMemberCount() {
    int32_t count = 0;
    // Scans the whole table, so gaps between members don't matter.
    for (const PartyMember& member : PartyMembers)
        count += member.serial != 0 ? 1 : 0;
    return count;
}
