// The shard chat roster: the player's contacts with their presence, the player's own address and presence,
// the current contact, and the conversation of each contact.
#pragma once

#include <cstddef>
#include <cstdint>

// Static storage: 50 records in index order, the address lookup beside them, and one conversation ring per
// record (server_windows/journal.h). The roster lasts while the player is logged in; it is reset at start-up
// and at logout. Main thread only. The windows that show it are not part of this file.

inline constexpr int32_t kRosterRecords = 50;
inline constexpr int32_t kRosterAddressMax = 255;
inline constexpr int32_t kRosterNameMax = 127;
/// The presence of a record that was reset or removed.
inline constexpr uint8_t kRosterNoPresence = 4;

/// One contact.
struct RosterRecord {
    char address[kRosterAddressMax + 1] = {};
    char name[kRosterNameMax + 1] = {};
    uint8_t presence = kRosterNoPresence;  ///< 1 online, 0 offline
    int32_t index = -1;                    ///< the record's own index, -1 while free
    uint8_t current = 0;                   ///< the current contact's record
    uint8_t unread = 0;                    ///< a line arrived while another contact was current
    uint8_t conversation = 0;              ///< a line was added to its conversation since it was taken
    RosterRecord* next = nullptr;          ///< the roster order
    RosterRecord* previous = nullptr;
};

/// `ShardChatRoster`: the 50 records.
RosterRecord* ShardChatRoster();
/// `ShardChatOwnAddress`: the player's own address (at most 255 characters).
extern char ShardChatOwnAddress[kRosterAddressMax + 1];
/// `ShardChatPresence`: the player's own presence (1 online).
extern uint8_t ShardChatPresence;
/// `ShardChatContact`: the current contact's record, or null.
extern RosterRecord* ShardChatContact;

/// `ResetShardChatRoster`: empties the conversations; every record free; the lookup emptied; the own
/// address cleared, the own presence 0 and no current contact.
void ResetShardChatRoster();
/// `ClearShardChatRoster`: as the reset, but keeps the own address and presence, the current contact and
/// the current and unread flags.
void ClearShardChatRoster();
/// Fills the next free record from a full roster list (presence 0, after the last of the order); an address
/// already taken only gets the new name. False when all 50 are in use.
bool AddShardChatRosterItem(const char* address, const char* name);
/// After a full roster: free records lose their current and unread flags, and a current contact whose
/// record is no longer in use is forgotten.
void ForgetFreedShardChatContact();
/// `ClearShardChatPresences`: presence 0 in every record in use.
void ClearShardChatPresences();
/// How many addresses the lookup holds (one per record in use). Serves tests.
size_t ShardChatAddressCount();
/// `FindShardChatContact`: the record's index, or -1.
int32_t FindShardChatContact(const char* address);
/// `SetShardChatContactPresence`: false when the address is not in the roster.
bool SetShardChatContactPresence(const char* address, uint8_t presence);
/// `AddShardChatContact`: a new address takes the first free record (texts cut to their fields, presence 1
/// while the own presence is not 0); a known address gets the new name. False when all 50 are in use.
bool AddShardChatContact(const char* address, const char* name);
/// `RemoveShardChatContact`: frees the record and takes it out of the order and the lookup; the current
/// contact removed leaves none current. False when the address is not in the roster.
bool RemoveShardChatContact(const char* address);
/// `AddShardChatLine`: appends a UTF-16 line to conversation c in a 16-bit colour and writes it to the
/// journal log; marks the contact as having a conversation; then the open shard chat window follows it
/// (server_windows/shard_chat_gump.h: `ShowShardChatLine`). An index outside 0-49 is ignored.
void AddShardChatLine(const char16_t* text, int32_t colour, int32_t contact);
