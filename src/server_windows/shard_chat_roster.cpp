// The shard chat roster and the conversations of its contacts.
#include "server_windows/shard_chat_roster.h"

#include <cstring>
#include <map>
#include <string>

#include "server_windows/journal.h"
#include "server_windows/shard_chat_gump.h"

char ShardChatOwnAddress[kRosterAddressMax + 1] = {};
uint8_t ShardChatPresence = 0;
RosterRecord* ShardChatContact = nullptr;

namespace {

// Program lifetime.
RosterRecord g_records[kRosterRecords];
/// Address -> record index, ordered byte by byte.
std::map<std::string, int32_t> g_lookup;

void CopyCut(char* destination, const char* text, size_t max) {
    const size_t n = text != nullptr ? strnlen(text, max) : 0;
    if (n > 0) std::memcpy(destination, text, n);
    destination[n] = 0;
}

std::string Key(const char* address) {
    return std::string(address != nullptr ? address : "", address != nullptr ? strnlen(address, kRosterAddressMax) : 0);
}

void FreeRecord(RosterRecord& record, bool keepFlags) {
    record.address[0] = 0;
    record.name[0] = 0;
    record.presence = kRosterNoPresence;
    record.index = -1;
    record.conversation = 0;
    record.next = record.previous = nullptr;
    if (!keepFlags) {
        record.current = 0;
        record.unread = 0;
    }
}

/// Takes free record i for an address: texts cut to their fields, linked after the last record of the order,
/// entered in the lookup.
void TakeRecord(int32_t i, const char* address, const char* name, uint8_t presence);

/// The last record in the roster order, or null.
RosterRecord* LastInOrder() {
    RosterRecord* last = nullptr;
    for (RosterRecord& record : g_records) {
        if (record.index < 0) continue;
        if (record.next == nullptr) last = &record;
    }
    return last;
}

void TakeRecord(int32_t i, const char* address, const char* name, uint8_t presence) {
    RosterRecord& record = g_records[i];
    RosterRecord* last = LastInOrder();
    CopyCut(record.address, address, kRosterAddressMax);
    CopyCut(record.name, name, kRosterNameMax);
    record.index = i;
    record.presence = presence;
    record.previous = last;
    record.next = nullptr;
    if (last != nullptr) last->next = &record;
    g_lookup[Key(record.address)] = i;
}

/// The conversations were emptied: the window that showed one shows nothing of it any more.
void ForgetShownConversation() { ShardChatConversationsEmptied(); }

}  // namespace

RosterRecord* ShardChatRoster() { return g_records; }

void ResetShardChatRoster() {
    for (int32_t i = 0; i < kConversationRingCount; ++i) EmptyConversationRing(i);
    for (RosterRecord& record : g_records) FreeRecord(record, false);
    g_lookup.clear();
    ShardChatOwnAddress[0] = 0;
    ShardChatPresence = 0;
    ShardChatContact = nullptr;
    ForgetShownConversation();
}

void ClearShardChatRoster() {
    for (int32_t i = 0; i < kConversationRingCount; ++i) EmptyConversationRing(i);
    for (RosterRecord& record : g_records) FreeRecord(record, true);
    g_lookup.clear();
    ForgetShownConversation();
}

bool AddShardChatRosterItem(const char* address, const char* name) {
    // The same address twice in one list keeps one record, with the later name: two records under one
    // address would leave one of them out of the lookup.
    if (const int32_t known = FindShardChatContact(address); known >= 0) {
        CopyCut(g_records[known].name, name, kRosterNameMax);
        return true;
    }
    for (int32_t i = 0; i < kRosterRecords; ++i) {
        if (g_records[i].index >= 0) continue;
        TakeRecord(i, address, name, 0);
        return true;
    }
    return false;
}

void ForgetFreedShardChatContact() {
    for (RosterRecord& record : g_records) {
        if (record.index >= 0) continue;
        record.current = 0;
        record.unread = 0;
    }
    if (ShardChatContact != nullptr && ShardChatContact->index < 0) ShardChatContact = nullptr;
}

void ClearShardChatPresences() {
    // Every record in use: a free record between used ones must not leave the later ones online.
    for (RosterRecord& record : g_records)
        if (record.index >= 0) record.presence = 0;
}

size_t ShardChatAddressCount() { return g_lookup.size(); }

int32_t FindShardChatContact(const char* address) {
    const auto found = g_lookup.find(Key(address));
    return found != g_lookup.end() ? found->second : -1;
}

bool SetShardChatContactPresence(const char* address, uint8_t presence) {
    const int32_t index = FindShardChatContact(address);
    if (index < 0) return false;
    g_records[index].presence = presence;
    return true;
}

bool AddShardChatContact(const char* address, const char* name) {
    const int32_t known = FindShardChatContact(address);
    if (known >= 0) {
        CopyCut(g_records[known].name, name, kRosterNameMax);
        return true;
    }
    for (int32_t i = 0; i < kRosterRecords; ++i) {
        if (g_records[i].index >= 0) continue;
        TakeRecord(i, address, name, ShardChatPresence != 0 ? 1 : 0);
        return true;
    }
    return false;
}

bool RemoveShardChatContact(const char* address) {
    const int32_t index = FindShardChatContact(address);
    if (index < 0) return false;
    RosterRecord& record = g_records[index];
    if (record.previous != nullptr) record.previous->next = record.next;
    if (record.next != nullptr) record.next->previous = record.previous;
    g_lookup.erase(Key(address));
    // The current contact removed: no contact is current (its record keeps no flags for a later owner).
    if (ShardChatContact == &record) ShardChatContact = nullptr;
    FreeRecord(record, false);
    return true;
}

void AddShardChatLine(const char16_t* text, int32_t colour, int32_t contact) {
    JournalRing* ring = GetConversationRing(contact);
    if (ring == nullptr) return;
    const char16_t* line = text != nullptr ? text : u"";
    // 1. Into the conversation and the log.
    AppendToJournalRing(*ring, line, true, colour);
    LogJournalLine(line, true);
    g_records[contact].conversation = 1;
    // 2.-7. The window and its panel.
    ShowShardChatLine(contact);
}
