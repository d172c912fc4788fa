// The speech input line's claims: its display gump, the party table, the journal and the shard chat roster
// as the chat boundary asks them, and the line itself for the windows that write it.
#include <cstdio>

#include "chat/chat_boundary.h"
#include "chat/input_window.h"
#include "frame/boundary_wiring.h"
#include "game_windows/game_window_boundary.h"
#include "game_windows/input_gump.h"
#include "server_windows/journal.h"
#include "server_windows/shard_chat_roster.h"
#include "world/character_records.h"

namespace {

// Owner labels for the claims below. Where a slot is filled by an adapter from this file, the
// label still names the module whose data the adapter works on.
constexpr const char* kTypedLine = "game_windows/input_gump";
constexpr const char* kPartyTable = "world/character_records";
constexpr const char* kJournal = "server_windows/journal";
constexpr const char* kRoster = "server_windows/shard_chat_roster";
constexpr const char* kInputWindow = "chat/input_window";

/// The display gump is always a `CInputGump` made here.
CGump* ShowInputLine(CGump* display, const char* narrow, const char16_t* wide, uint16_t hue, uint16_t font) {
    // The cast is unchecked, so a caller may pass back only a gump that this function returned
    // earlier, or null for the first showing.
    auto* line = static_cast<CInputGump*>(display);
    if (line == nullptr) {
        // Wide text wins when both texts are given; the narrow one is then ignored, both here and
        // when an existing line is updated.
        if (wide != nullptr) return new CInputGump(wide, hue, font);
        return new CInputGump(narrow, hue, font, false);
    }
    if (wide != nullptr) {
        line->SetUnicodeText(wide, hue, font);
    } else {
        line->SetText(narrow, hue, font);
    }
    return line;
}

// Gives the serial in a party slot and copies the name if the caller wants it. A slot outside 0 to
// `kPartySize` - 1 gives serial 0 and an empty name, so the buffer is terminated on both paths.
uint32_t PartyMemberOf(int32_t slot, char* name, size_t nameSize) {
    if (slot < 0 || slot >= kPartySize) {
        if (name != nullptr && nameSize > 0) name[0] = 0;
        return 0;
    }
    const PartyMember& member = PartyMembers[slot];
    // At most 31 characters are read from the record, and the result is cut again to the caller's
    // buffer: a size of 16 leaves 15 characters and the terminator.
    if (name != nullptr && nameSize > 0) std::snprintf(name, nameSize, "%.*s", 31, member.name);
    return member.serial;
}

// Reading the flag also clears it, so one pending invitation is reported once; a second call gives
// false until the flag is set again.
bool TakePartyInvitePending() {
    const bool pending = PartyInvitePending;
    PartyInvitePending = 0;
    return pending;
}

void ReadShardChatTarget(ShardChatTarget& target) {
    // The reset comes first because the early return below fills only our own address and
    // presence; without it a reused target would keep the previous contact.
    target = ShardChatTarget{};
    target.ownAddress = ShardChatOwnAddress;
    target.ownPresence = ShardChatPresence;
    const RosterRecord* contact = ShardChatContact;
    // A contact with a negative index counts as none, while index 0 is a valid contact.
    if (contact == nullptr || contact->index < 0) return;
    target.hasContact = true;
    target.contact = contact->index;
    target.address = contact->address;
    target.name = contact->name;
    target.presence = contact->presence;
    target.hasConversation = contact->conversation != 0;
}

}  // namespace

void WireSpeechLine() {
    ChatBoundary& chat = GetChatBoundary();
    chat.showInputLine.Claim(ShowInputLine, kTypedLine);
    chat.partyMember.Claim(PartyMemberOf, kPartyTable);
    chat.isPartyMember.Claim(PartyHasMember, kPartyTable);
    chat.takePartyInvitePending.Claim(TakePartyInvitePending, kPartyTable);
    chat.addJournalText.Claim(AddJournalText, kJournal);
    chat.readShardChatTarget.Claim(ReadShardChatTarget, kRoster);
    chat.addShardChatLine.Claim(AddShardChatLine, kRoster);
    GetGameWindowBoundary().setSpeechLine.Claim(SetSpeechLineText, kInputWindow);
}
