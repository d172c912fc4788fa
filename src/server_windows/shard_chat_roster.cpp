// The shard chat roster and the conversations of its contacts.
#include "server_windows/shard_chat_roster.h"

#include <cstring>
#include <map>
#include <string>

#include "server_windows/journal.h"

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

/// The last record in the roster order, or null.
RosterRecord* LastInOrder() {
    RosterRecord* last = nullptr;
    for (RosterRecord& record : g_records) {
        if (record.index < 0) continue;
        if (record.next == nullptr) last = &record;
    }
    return last;
}

}  // namespace

RosterRecord* ShardChatRoster() { return g_records; }

void ResetShardChatRoster() {
    for (int32_t i = 0; i < kConversationRingCount; ++i) EmptyConversationRing(i);
    for (RosterRecord& record : g_records) FreeRecord(record, false);
    g_lookup.clear();
    ShardChatOwnAddress[0] = 0;
    ShardChatPresence = 0;
    ShardChatContact = nullptr;
}

void ClearShardChatRoster() {
    for (int32_t i = 0; i < kConversationRingCount; ++i) EmptyConversationRing(i);
    for (RosterRecord& record : g_records) FreeRecord(record, true);
    g_lookup.clear();
}

void ClearShardChatPresences() {
    for (RosterRecord& record : g_records) {
        if (record.index < 0) break;
        record.presence = 0;
    }
}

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
        RosterRecord& record = g_records[i];
        if (record.index >= 0) continue;
        RosterRecord* last = LastInOrder();
        CopyCut(record.address, address, kRosterAddressMax);
        CopyCut(record.name, name, kRosterNameMax);
        record.index = i;
        record.presence = ShardChatPresence != 0 ? 1 : 0;
        record.previous = last;
        record.next = nullptr;
        if (last != nullptr) last->next = &record;
        g_lookup[Key(record.address)] = i;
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
    FreeRecord(record, true);
    return true;
}

void AddShardChatLine(const char16_t* text, int32_t colour, int32_t contact) {
    JournalRing* ring = GetConversationRing(contact);
    if (ring == nullptr) return;
    const char16_t* line = text != nullptr ? text : u"";
    AppendToJournalRing(*ring, line, true, colour);
    LogJournalLine(line, true);
    g_records[contact].conversation = 1;
}
