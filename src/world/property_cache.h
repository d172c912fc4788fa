// ObjectPropertyCache: the server's property lists of objects by serial, their revisions, eviction, and
// the title line and tooltip body made from them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/wide_string.h"
#include "world/fwd.h"

/// One entry of a property list: a localised text number and its TAB-separated arguments.
struct PropertyEntry {
    uint32_t number = 0;
    std::u16string arguments;
};

/// One object's list: entries in the server's order (the first is the title), the server's revision, and
/// the state: 0 received, 4 requested (an empty placeholder while the answer is awaited).
struct PropertyList {
    static constexpr uint8_t kReceived = 0;
    static constexpr uint8_t kRequested = 4;

    std::vector<PropertyEntry> entries;
    int32_t revision = 0;
    uint8_t state = kReceived;
};

/// The cache: an ordered map from serial to a slot that may hold no list (the title and tooltip queries
/// create such slots for serials they ask about). Iteration and eviction go in ascending serial order. It
/// lives as long as the program; main thread only (packet handlers and drawing).
class ObjectPropertyCache {
public:
    static constexpr size_t kLimit = 20000;
    static constexpr int32_t kEvictionBatch = 2000;

    /// Adds one entry of a received list: a list of another revision is replaced, the same revision is
    /// added to; a number already in the list moves to the end with the new arguments.
    void AddPropertyEntry(uint32_t serial, int32_t revision, uint32_t number, const char16_t* arguments);
    void RemovePropertyList(uint32_t serial);
    /// Installs an empty list in state 4, revision 0 (a request was sent).
    void MarkPropertyListRequested(uint32_t serial);
    /// True without a slot, without a list, or with a list of a lower revision (signed).
    bool IsPropertyListOutdated(uint32_t serial, int32_t revision) const;
    bool IsPropertyListPending(uint32_t serial) const;
    int32_t GetPropertyEntryCount(uint32_t serial) const;
    /// Evicts up to `count` slots in three passes (objects gone; gone or lying in the world; any), never
    /// the player's.
    void TrimPropertyCache(int32_t count);

    /// The list of a serial, creating an empty slot when the serial has none (the queries that the
    /// windows make count toward the limit like any other slot). Null when the slot holds no list.
    const PropertyList* LookupCreatingSlot(uint32_t serial);
    /// The list without creating a slot; null for none.
    const PropertyList* Find(uint32_t serial) const;
    /// Every serial whose list is pending, in serial order.
    std::vector<uint32_t> PendingSerials() const;
    size_t SlotCount() const { return slots_.size(); }
    void Clear() { slots_.clear(); }

private:
    void TrimIfFullFor(uint32_t serial);
    std::map<uint32_t, std::unique_ptr<PropertyList>> slots_;
};

/// The one cache of the program.
ObjectPropertyCache& GetPropertyCache();

/// `GetObjectTitleMarkup`: the title line of the serial's list (inside "<CENTER>" ... "</CENTER>" with
/// `center`); without a list the display name of an object that is not a mobile. `raw` keeps a composite
/// title's arguments whole.
void GetObjectTitleMarkup(uint32_t serial, CWideString& out, bool center, bool raw);
/// The title's text number; for the composite title 1050039 the number after the first '#' of its
/// arguments. 0 without a list, for an empty list and a composite title without '#'.
uint32_t GetObjectTitleCliloc(uint32_t serial);
/// The tooltip body: the lines after the title with their colours, or "No significant properties..."
/// unless `quiet`.
void BuildPropertyListHtml(uint32_t serial, CWideString& out, bool center, bool quiet);
/// The first entry after the title that names a kind of spellbook (1151945-1151947, 1155771-1155786).
uint32_t FindSpellbookPropertyNumber(uint32_t serial);
/// True for the player, a known object, the dragged item, and a serial an open window shows.
bool IsSerialInUse(uint32_t serial);
/// True for dynamic containers and the listed graphic ranges whose single click shows the property list.
bool IsPropertyListGraphic(const CObj& object);

/// `HasPropertyList`: the cache holds a list with entries for the serial.
bool HasPropertyList(uint32_t serial);
/// The title line as a name plate shows it (not raw).
CWideString GetObjectTitleMarkup(uint32_t serial, bool centre);

/// The strength that property 1061170 is compared with: the player's last reported strength.
int32_t GetPlayerStrengthForProperties();
