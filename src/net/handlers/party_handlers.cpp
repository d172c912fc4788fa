// The party notices: the member list, removals, messages and invitations.
#include "net/handlers/party_handlers.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game_windows/party_gump.h"
#include "game_windows/status_bars.h"
#include "game_windows/target_system.h"
#include "net/general_info_requests.h"
#include "net/handlers/handler_boundary.h"
#include "net/packet_reader.h"
#include "net/world_requests.h"
#include "render/text/unicode_speech.h"
#include "world/character_records.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/world_boundary.h"

namespace {

// Reads the body of a party notice, picks the reader by its action byte and updates the shared
// party state: the member table, the lead flag and the pending invitation. The member readers take
// all serials before they clear the table, so a short body leaves the old party in place. They
// then bring status bars and party controls into line and ask for the status of each member. Slot
// 0 of the table decides who leads. Messages go to the party chat and to the system messages.
constexpr uint8_t kStatusRequestType = 4;
constexpr uint16_t kPartyFont = 3;
constexpr const char* kNotOnline = "<Not Online>";

// Null for an unknown serial and also for an object that is not a mobile; the test comes before
// the cast, which would be wrong for a plain item.
CMobile* FindMobile(uint32_t serial) {
    CItem* object = FindObjBySerial(serial);
    return object != nullptr && object->IsMobile() ? static_cast<CMobile*>(object) : nullptr;
}

uint32_t PlayerSerial() { return GetPlayerSerial(g_player); }

/// Reads n serials; false when the packet does not hold them all.
bool ReadSerials(PacketReader& reader, uint8_t count, std::vector<uint32_t>& serials) {
    serials.clear();
    for (uint8_t i = 0; i < count; ++i)
        serials.push_back(reader.U32());
    return reader.Ok();
}

void SetName(PartyMember& member, const char* name) {
    std::strncpy(member.name, name, kPartyNameBytes - 1);
    // strncpy writes no terminator when the name fills the space, so the last byte is set here.
    member.name[kPartyNameBytes - 1] = 0;
}

void StoreMembers(const std::vector<uint32_t>& serials) {
    ClearPartyTable();
    // With twelve serials the first ten are stored and the last two dropped. Slots not reached
    // stay as ClearPartyTable left them.
    for (size_t i = 0; i < serials.size() && i < kPartySize; ++i)
        PartyMembers[i].serial = serials[i];
}

void ReadMemberList(PacketReader& reader) {
    const uint8_t count = reader.U8();
    std::vector<uint32_t> serials;
    if (!ReadSerials(reader, count, serials)) return;
    StoreMembers(serials);
    for (int32_t i = 0; i < kPartySize; ++i) {
        PartyMember& member = PartyMembers[i];
        if (member.serial == 0) continue;
        CMobile* mobile = FindMobile(member.serial);
        if (mobile != nullptr && IsStatusGumpOpen(member.serial)) MoveStatusGumpToPartySlot(member.serial);
        // A member with no mobile in the world gets the placeholder name, but its status is still
        // requested below.
        if (mobile == nullptr) SetName(member, kNotOnline);
        if (mobile != nullptr) RefileTargetObject(*mobile);
        SendStatusRequest(kStatusRequestType, member.serial);
    }
    PartyCanLead = PartyMembers[0].serial == PlayerSerial() ? 1 : 0;
    ShowPartyGumpControls(PartyCanLead != 0);
}

void ReadMemberRemoved(PacketReader& reader) {
    const uint8_t count = reader.U8();
    const uint32_t removed = reader.U32();
    std::vector<uint32_t> serials;
    if (!ReadSerials(reader, count, serials)) return;
    // Worked out before the table is cleared, since slot 0 is the only record of who led. The
    // party ends when its leader or the player is removed.
    const bool partyOver = removed == PartyMembers[0].serial || removed == PlayerSerial();
    ClearPartyTable();
    if (partyOver) {
        // The removed leader's own bar leaves the party slots with the rest.
        if (removed != PlayerSerial() && std::find(serials.begin(), serials.end(), removed) == serials.end())
            serials.push_back(removed);
        for (uint32_t serial : serials) {
            CMobile* mobile = FindMobile(serial);
            // The player's own bar is left alone, as are serials with no mobile here.
            if (mobile == nullptr || mobile->IsPlayer()) continue;
            MoveStatusGumpOutOfParty(serial, true);
        }
        // Outside a party the flag is 1 too, so it does not show by itself that the player leads
        // anyone.
        PartyCanLead = 1;
        ShowPartyGumpControls(true);
        return;
    }
    if (IsStatusGumpOpen(removed)) MoveStatusGumpOutOfParty(removed, true);
    StoreMembers(serials);
    for (const PartyMember& member : PartyMembers)
        if (member.serial != 0) SendStatusRequest(kStatusRequestType, member.serial);
    PartyCanLead = PartyMembers[0].serial == PlayerSerial() ? 1 : 0;
    RebuildPartyTargetList();
}

void ReadMessage(PacketReader& reader) {
    const uint32_t sender = reader.U32();
    // The text ends at its 0 unit or the packet's end, whichever comes first, and is cut to its limit.
    std::u16string text;
    while (reader.Remaining() >= 2) {
        const char16_t unit = static_cast<char16_t>(reader.U16());
        if (unit == 0) break;
        // Units past the limit are still read, so the loop goes on to the terminator.
        if (text.size() < static_cast<size_t>(kMostPartyMessageUnits)) text.push_back(unit);
    }
    if (!reader.Ok()) return;
    std::u16string line;
    // A sender in the table gives "[Name]: text"; for others the text stands alone.
    if (const PartyMember* member = FindPartyMember(sender)) {
        line = u"[";
        // Each byte is widened as unsigned: 0xE9 becomes U+00E9, where a signed char would give
        // 0xFFE9.
        for (const char* c = member->name; *c != 0; ++c)
            line.push_back(static_cast<uint8_t>(*c));
        line += u"]: ";
    }
    line += text;
    AddPartyChatLine(line.c_str());
    ShowSystemMessageW(GetHandlerBoundary().partyMessageHue(), kPartyFont, line.c_str(), "ENU");
}

void ReadInvitation(PacketReader& reader) {
    const uint32_t inviter = reader.U32();
    if (!reader.Ok()) return;
    PartyInviter = inviter;
    PartyInvitePending = 1;
}

}  // namespace

void HandlePartyPacket(PacketReader& reader) {
    const uint8_t action = reader.U8();
    if (!reader.Ok()) return;
    switch (action) {
        case 1:
            ReadMemberList(reader);
            return;
        case 2:
            ReadMemberRemoved(reader);
            return;
        // The three message actions share one layout, a sender and a text, and are shown alike.
        case 3:
        case 4:
        case 5:
            ReadMessage(reader);
            return;
        case 7:
            ReadInvitation(reader);
            return;
        default:
            return;
    }
}
