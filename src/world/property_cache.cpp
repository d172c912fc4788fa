// The object property list cache and the texts made from it.
#include "world/property_cache.h"

#include <algorithm>
#include <functional>

#include "assets/legacy/localisation.h"
#include "world/drag_record.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/object_names.h"
#include "world/player.h"
#include "world/world_boundary.h"
#include "world/world_options.h"

namespace {

// Caches property lists by object serial and turns them into titles, markup and lookups. Entries
// arrive one at a time through `AddPropertyEntry`; their order matters, because the text functions
// take the first as the title and the rest as property lines. Those functions read through
// `LookupCreatingSlot`, which can return null and can trim the cache, so they test the list before
// use. A list pointer holds only until its slot is replaced, removed or trimmed.
constexpr uint32_t kCompositeTitle = 1050039;
constexpr uint32_t kNumberedLine = 1076226;
constexpr uint32_t kStrengthRequirement = 1061170;
constexpr uint32_t kGoldLine = 1062613;
constexpr uint32_t kBlueLine = 1080418;
constexpr uint32_t kVioletLine = 1159561;
constexpr char16_t kTab = u'\t';

bool IsPlayerSerial(uint32_t serial) { return g_player != nullptr && g_player->serial == serial; }

/// The text after the first TAB, or the empty text without a TAB.
std::u16string AfterFirstTab(const std::u16string& text) {
    const size_t tab = text.find(kTab);
    return tab == std::u16string::npos ? std::u16string() : text.substr(tab + 1);
}

/// A decimal number at the start of the text (leading blanks skipped, an optional sign); 0 when none. Long
/// runs of digits saturate instead of overflowing.
int64_t LeadingNumber(const std::u16string& text, size_t start = 0) {
    size_t i = start;
    while (i < text.size() && text[i] == u' ') ++i;
    bool negative = false;
    // At most one sign is consumed: "-12" gives -12, while "--5" stops at the second sign and
    // gives 0.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // The cap of 2^40 leaves room for the next multiplication by ten, yet lies above
        // `UINT32_MAX`, so callers that check that limit reject a capped number.
        value = std::min<int64_t>(value * 10 + (text[i] - u'0'), INT64_C(1) << 40);
    }
    return negative ? -value : value;
}

void AppendAscii(CWideString& out, const char* text) {
    CWideString piece(text);
    out += piece;
}

}  // namespace

// ---- The cache ----

ObjectPropertyCache& GetPropertyCache() {
    static ObjectPropertyCache cache;
    return cache;
}

void ObjectPropertyCache::TrimIfFullFor(uint32_t serial) {
    // Must run before `slots_[serial]` is touched: that would create the slot, make the serial
    // count as known and expose the new slot to the trim. The size is compared before the
    // insertion, so the cache can hold `kLimit` + 1 slots.
    if (slots_.count(serial) == 0 && slots_.size() > kLimit) TrimPropertyCache(kEvictionBatch);
}

void ObjectPropertyCache::AddPropertyEntry(uint32_t serial, int32_t revision, uint32_t number,
                                           const char16_t* arguments) {
    TrimIfFullFor(serial);
    std::unique_ptr<PropertyList>& slot = slots_[serial];
    // Entries of one revision collect in one list; a different revision, higher or lower, starts
    // an empty one.
    if (slot == nullptr || slot->revision != revision) {
        slot = std::make_unique<PropertyList>();
        slot->revision = revision;
    }
    slot->state = PropertyList::kReceived;
    auto& entries = slot->entries;
    const auto repeated =
        std::find_if(entries.begin(), entries.end(), [number](const PropertyEntry& e) { return e.number == number; });
    // A number occurs once per list. A repeat moves to the end with its new arguments: 1, 2, 3
    // followed by another 2 becomes 1, 3, 2.
    if (repeated != entries.end()) entries.erase(repeated);
    entries.push_back({number, arguments != nullptr ? std::u16string(arguments) : std::u16string()});
}

void ObjectPropertyCache::RemovePropertyList(uint32_t serial) { slots_.erase(serial); }

void ObjectPropertyCache::MarkPropertyListRequested(uint32_t serial) {
    TrimIfFullFor(serial);
    // The placeholder replaces whatever list the serial had, so its old entries are gone while the
    // request is pending.
    auto list = std::make_unique<PropertyList>();
    list->state = PropertyList::kRequested;
    slots_[serial] = std::move(list);
}

const PropertyList* ObjectPropertyCache::Find(uint32_t serial) const {
    const auto it = slots_.find(serial);
    return it == slots_.end() ? nullptr : it->second.get();
}

const PropertyList* ObjectPropertyCache::LookupCreatingSlot(uint32_t serial) {
    TrimIfFullFor(serial);
    // For an unknown serial `operator[]` inserts a null list, and null is returned. Such a slot
    // counts toward the limit, and code that walks `slots_` must expect it.
    return slots_[serial].get();
}

bool ObjectPropertyCache::IsPropertyListOutdated(uint32_t serial, int32_t revision) const {
    const PropertyList* list = Find(serial);
    // No list counts as outdated. A stored revision 5 is outdated for 6, but not for 5 or 4.
    return list == nullptr || list->revision < revision;
}

bool ObjectPropertyCache::IsPropertyListPending(uint32_t serial) const {
    const PropertyList* list = Find(serial);
    return list != nullptr && list->state == PropertyList::kRequested;
}

int32_t ObjectPropertyCache::GetPropertyEntryCount(uint32_t serial) const {
    const PropertyList* list = Find(serial);
    return list == nullptr ? 0 : static_cast<int32_t>(list->entries.size());
}

std::vector<uint32_t> ObjectPropertyCache::PendingSerials() const {
    std::vector<uint32_t> serials;
    for (const auto& [serial, list] : slots_) {
        if (list != nullptr && list->state == PropertyList::kRequested) serials.push_back(serial);
    }
    return serials;
}

// The passes share `count`: if 10 are wanted and the first pass evicts 4, the next may evict 6.
// The player's list is skipped in all three passes, so fewer than `count` may go.
void ObjectPropertyCache::TrimPropertyCache(int32_t count) {
    // Gone objects first, then objects lying loose in the world, then anything; the player's list stays.
    const auto gone = [](uint32_t serial) { return FindObjBySerial(serial) == nullptr; };
    const auto goneOrLoose = [](uint32_t serial) {
        const CItem* object = FindObjBySerial(serial);
        return object == nullptr || object->parent == nullptr;
    };
    const auto any = [](uint32_t) { return true; };
    const std::function<bool(uint32_t)> passes[] = {gone, goneOrLoose, any};
    for (const auto& evict : passes) {
        for (auto it = slots_.begin(); it != slots_.end() && count > 0;) {
            if (!IsPlayerSerial(it->first) && evict(it->first)) {
                // `erase` returns the next iterator, so the loop header must not advance as well.
                it = slots_.erase(it);
                --count;
            } else {
                ++it;
            }
        }
        if (count <= 0) return;
    }
}

// ---- Texts ----

int32_t GetPlayerStrengthForProperties() {
    // The reported strength is -1 until a status packet arrives, so until then even a requirement
    // of 0 counts as unmet.
    return g_player != nullptr ? g_player->reportedStatistics.strength : 0;
}

// Prefers the first cached entry and falls back to the object's display name when there are no
// entries. Mobiles get no fallback, so without entries their text is empty apart from the centre
// tags.
void GetObjectTitleMarkup(uint32_t serial, CWideString& out, bool center, bool raw) {
    out.Clear();
    if (center) AppendAscii(out, "<CENTER>");
    const PropertyList* list = GetPropertyCache().LookupCreatingSlot(serial);
    if (list != nullptr && !list->entries.empty()) {
        const PropertyEntry& title = list->entries.front();
        CWideString text;
        if (EnglishItemNames) {
            CliLocLookupEnglish(text, title.number);
        } else {
            CliLocLookup(text, title.number);
        }
        const bool composite = !raw && title.number == kCompositeTitle;
        // A composite title loses its first argument field: "a", TAB, "b", TAB, "c" becomes "b",
        // TAB, "c". With `raw` the arguments pass whole.
        const std::u16string arguments = composite ? AfterFirstTab(title.arguments) : title.arguments;
        if (!arguments.empty()) CliLocLookupWithArgs(text, arguments.c_str(), title.number, raw, false);
        CWideString shown(text);
        // One leading blank is dropped, from composite titles only; the length test comes first so
        // that `At(0)` is not asked of an empty text.
        if (composite && shown.Length() > 0 && *shown.At(0) == u' ') shown = CWideString(text.GetText() + 1);
        shown.CapitalizeWords();
        out += shown;
    } else if (const CItem* object = FindObjBySerial(serial); object != nullptr && !object->IsMobile()) {
        CWideString name = GetDisplayName(*object);
        name.CapitalizeWords();
        out += name;
    }
    if (center) AppendAscii(out, "</CENTER>");
}

// A composite title is named by the number after the first '#' in its arguments: "x", TAB,
// "#1020000" gives 1020000. Without a '#', or with a number outside 1 to `UINT32_MAX`, the result
// is 0.
uint32_t GetObjectTitleCliloc(uint32_t serial) {
    const PropertyList* list = GetPropertyCache().LookupCreatingSlot(serial);
    if (list == nullptr || list->entries.empty()) return 0;
    const PropertyEntry& title = list->entries.front();
    if (title.number != kCompositeTitle) return title.number;
    const size_t hash = title.arguments.find(u'#');
    if (hash == std::u16string::npos) return 0;
    const int64_t number = LeadingNumber(title.arguments, hash + 1);
    return number > 0 && number <= UINT32_MAX ? static_cast<uint32_t>(number) : 0;
}

void BuildPropertyListHtml(uint32_t serial, CWideString& out, bool center, bool quiet) {
    out.Clear();
    const PropertyList* list = GetPropertyCache().LookupCreatingSlot(serial);
    // The first entry is the title, so a list holding just that has no property lines and is
    // treated like a missing one.
    if (list == nullptr || list->entries.size() < 2) {
        if (quiet) return;
        if (center) AppendAscii(out, "<CENTER>");
        AppendAscii(out, "No significant properties...");
        if (center) AppendAscii(out, "</CENTER>");
        return;
    }
    if (center) AppendAscii(out, "<CENTER>");
    for (size_t i = 1; i < list->entries.size(); ++i) {
        const PropertyEntry& entry = list->entries[i];
        // A numbered line names its real text before the first TAB; the entry keeps its own number.
        uint32_t number = entry.number;
        if (number == kNumberedLine) {
            // Arguments "1060400", TAB, "5" make 1060400 the text to look up; arguments with no
            // usable number give 0. The tests further down still use `entry.number`, so colouring
            // does not depend on the named text.
            const int64_t named = LeadingNumber(entry.arguments);
            number = named > 0 && named <= UINT32_MAX ? static_cast<uint32_t>(named) : 0;
        }
        CWideString line;
        CliLocLookup(line, number);
        if (!entry.arguments.empty()) CliLocLookupWithArgs(line, entry.arguments.c_str(), number, false, false);
        // The gold line keeps the capitals of its looked-up text.
        if (entry.number != kGoldLine) line.CapitalizeWords();

        const char* colour = nullptr;
        // Red only when the requirement exceeds the strength: 95 against 80 is red, 80 against 80
        // stays plain.
        if (entry.number == kStrengthRequirement &&
            LeadingNumber(entry.arguments) > GetPlayerStrengthForProperties()) {
            colour = "<BASEFONT COLOR=#FF0000>";
        } else if (entry.number == kGoldLine) {
            colour = "<BASEFONT COLOR=#FFCC33>";
        } else if (entry.number == kBlueLine) {
            colour = "<BASEFONT COLOR=#40A4FE>";
        } else if (entry.number == kVioletLine) {
            colour = "<BASEFONT COLOR=#b66dff>";
        }
        // The loop starts at 1, so the break falls between lines and not before the first.
        if (i > 1) AppendAscii(out, "<BR>");
        if (colour != nullptr) AppendAscii(out, colour);
        out += line;
        // Sets the colour to white again, or the lines that follow would keep this one's.
        if (colour != nullptr) AppendAscii(out, "<BASEFONT COLOR=#FFFFFF>");
    }
    if (center) AppendAscii(out, "</CENTER>");
}

uint32_t FindSpellbookPropertyNumber(uint32_t serial) {
    const PropertyList* list = GetPropertyCache().LookupCreatingSlot(serial);
    if (list == nullptr) return 0;
    // The title is skipped, and the first match in list order wins; 0 means no match.
    for (size_t i = 1; i < list->entries.size(); ++i) {
        const uint32_t n = list->entries[i].number;
        if (n == 1151945 || n == 1151946 || n == 1151947 || (n >= 1155771 && n <= 1155786)) return n;
    }
    return 0;
}

bool IsSerialInUse(uint32_t serial) {
    if (IsPlayerSerial(serial)) return true;
    if (g_dragRecord.active && g_dragRecord.serial == serial) return true;
    if (FindObjBySerial(serial) != nullptr) return true;
    // Asked last, since a window can show a serial for which no object is found.
    return GetWorldBoundary().windowShowsSerial(serial);
}

// A dynamic container qualifies whatever its graphic; other objects qualify by graphic alone. Both
// ends of a range belong to it: 0x0E96 is in, 0x0E97 is not.
bool IsPropertyListGraphic(const CObj& object) {
    if (object.IsDynamic() && object.IsContainer()) return true;
    const uint16_t g = object.graphic;
    const auto in = [g](uint16_t low, uint16_t high) { return g >= low && g <= high; };
    return in(0x0BA3, 0x0C0E) || in(0x0E8B, 0x0E96) || in(0x0ED4, 0x0EDE) || in(0x1165, 0x1184) ||
           in(0x1297, 0x129E) || in(0x3E4A, 0x3E55) || g == 0x1F28 || g == 0x1F29;
}

// ---- What the windows ask of the cache ----

bool HasPropertyList(uint32_t serial) { return GetPropertyCache().GetPropertyEntryCount(serial) != 0; }

// Passes `raw` as false, so composite titles come without their first field.
CWideString GetObjectTitleMarkup(uint32_t serial, bool centre) {
    CWideString out;
    GetObjectTitleMarkup(serial, out, centre, false);
    return out;
}
