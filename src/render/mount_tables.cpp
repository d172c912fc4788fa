// The mount and racial ability tables, and the small operations that go with them.
#include "render/mount_tables.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <vector>

#include "assets/definitions/body_animation.h"
#include "assets/legacy/body_types.h"
#include "assets/legacy/localisation.h"
#include "net/packet_codec.h"

namespace {

struct GraphicBody {
    uint16_t graphic;
    uint16_t body;
};

// Searched by graphic, front to back, so the order of rows has no effect on the result. Two
// graphics may share a body: 16027 and 16029 both give 192, so a body alone does not identify its
// item.
constexpr GraphicBody kItemToBody[] = {
    {16016, 276},  {16017, 277},  {16018, 284},  {16020, 243},  {16021, 169},  {16023, 195},  {16024, 194},
    {16026, 193},  {16027, 192},  {16028, 191},  {16029, 192},  {16030, 190},  {16032, 226},  {16033, 228},
    {16034, 204},  {16035, 210},  {16036, 218},  {16037, 219},  {16038, 220},  {16039, 116},  {16040, 117},
    {16041, 114},  {16042, 115},  {16043, 170},  {16044, 171},  {16045, 132},  {16047, 120},  {16048, 121},
    {16049, 119},  {16050, 118},  {16051, 144},  {16052, 122},  {16053, 177},  {16054, 178},  {16055, 179},
    {16056, 188},  {16058, 187},  {16059, 793},  {16060, 791},  {16061, 794},  {16062, 799},  {16069, 213},
    {16070, 432},  {16071, 1254}, {16072, 1255}, {16073, 1069}, {16074, 1401}, {16075, 1407}, {16076, 1410},
    {16077, 1408}, {16078, 1434}, {16079, 1440}, {16080, 1441}, {16081, 1510}, {16082, 1526}, {16083, 1527},
    {16084, 1546}, {16085, 1547}, {16086, 1548}, {16087, 1549}, {16088, 1551}, {16089, 1552}, {16090, 1424},
};
// This body has no row above, so it is what MountItemToBody() gives for a graphic it does not
// find. Among the graphics IsMountItemGraphic() accepts, 16031 is the one that depends on it.
constexpr uint16_t kUnlistedMountBody = 200;

// The reverse lookup, sorted by body and much shorter than the table above. It is not a full
// inverse: 16016 gives body 276, which has no row here and comes back as 16038.
constexpr GraphicBody kBodyToItem[] = {
    {16031, 200},  {16034, 204},  {16035, 210},  {16069, 213},  {16036, 218},  {16037, 219},
    {16032, 226},  {16033, 228},  {16070, 432},  {16073, 1069}, {16071, 1254}, {16072, 1255},
    {16074, 1401}, {16075, 1407}, {16077, 1408}, {16076, 1410}, {16090, 1424}, {16078, 1434},
    {16079, 1440}, {16080, 1441}, {16081, 1510}, {16082, 1526}, {16083, 1527}, {16084, 1546},
    {16085, 1547}, {16086, 1548}, {16087, 1549}, {16088, 1551}, {16089, 1552},
};
// Body 220 needs no row of its own above, since this fallback is its item.
constexpr uint16_t kUnlistedMountItem = 16038;

constexpr uint16_t kFirstMountItem = 16016;
constexpr uint16_t kLastMountItem = 16090;
// Gaps inside the range 16016 to 16090. The range holds 75 graphics, so 64 remain as mount items.
constexpr uint16_t kNotMountItems[] = {16019, 16022, 16025, 16046, 16057, 16063, 16064, 16065, 16066, 16067, 16068};
constexpr uint16_t kSpecialMountLayerItem = 16022;

/// The graphic of each animation slot, slot 0 first.
constexpr std::array<uint16_t, kMountSlotCount> kSlotGraphics = {
    16045, 16052, 16056, 16058, 16059, 16060, 16061, 16062, 16028, 16027, 16029, 16026, 16023, 16024,
    16020, 16021, 16016, 16017, 16018, 16069, 16070, 16071, 16072, 16073, 16074, 16075, 16076, 16077,
    16078, 16079, 16080, 16081, 16082, 16083, 16084, 16085, 16086, 16087, 16088, 16089, 16090,
};
// A rider sits on the mount's frames as drawn; the picture box bounds a mount's big-figure pieces.
constexpr uint16_t kRiderOffset = 0;
constexpr uint8_t kMountBoxWidth = 88;
constexpr uint8_t kMountBoxHeight = 112;

/// The 41 slots, built once from the graphics and the item-to-body table. Program lifetime.
std::vector<MountAnimEntry>& MountSlots() {
    // The vector is filled to its full size on the first call and never grows afterwards, so
    // references handed out by GetMountAnimEntry() stay valid. It is held by a pointer that is
    // never deleted, so no destructor runs for it at exit.
    static auto* slots = [] {
        auto* made = new std::vector<MountAnimEntry>();
        made->reserve(kMountSlotCount);
        for (const uint16_t graphic : kSlotGraphics)
            made->emplace_back(kRiderOffset, static_cast<uint16_t>(MountItemToBody(graphic)), kMountBoxWidth,
                               kMountBoxHeight, 0);
        return made;
    }();
    return *slots;
}

// ---- Racial abilities ----

struct RaceRow {
    // Number of abilities, and of the leading entries of names that are set; the rest are null.
    // The two text numbers and the icon belong to ability 0, and the later abilities follow by
    // adding the index.
    int32_t count;
    uint32_t nameCliloc;
    uint32_t descriptionCliloc;
    uint32_t icon;
    const char* names[6];
};

// The ability names are kept to at most 31 characters, the width of their stored table.
constexpr RaceRow kRaceRows[] = {
    {4, 1112183, 1112198, 24016, {"Strong Back", "Tough", "Workhorse", "Jack of All Trades", nullptr, nullptr}},
    {6, 1112187, 1112202, 24020,
     {"Night Sight", "Infused with Magic", "Knowledge of Nature", "Difficult to Track", "Perception",
      "Wisdom"}},
    {5, 1112193, 1112208, 24026, {"Flying", "Berserk", "Master Artisan", "Reduced Fall Damage", "Mystic Insight",
                                   nullptr}},
};
constexpr const char* kInvalidAbilityName = "Invalid";
constexpr int32_t kGargoyleRace = 3;
constexpr uint8_t kGeneralInformationId = 0xBF;
constexpr uint16_t kRacialAbilitySubCommand = 0x32;

// World session: the player's race as the status last set it.
int32_t g_racialAbilityRace = 1;

// Any race other than 2 and 3 gets the first row, so a count, text number or icon exists even for
// a race out of range. GetRacialAbilityName() checks the race itself and answers "Invalid" there.
const RaceRow& CurrentRaceRow() {
    if (g_racialAbilityRace == 2) return kRaceRows[1];
    if (g_racialAbilityRace == kGargoyleRace) return kRaceRows[2];
    return kRaceRows[0];
}

// The cast matters: tolower() is undefined for negative values other than EOF, and a plain char
// above 127 may be negative.
int32_t LowerChar(char c) { return std::tolower(static_cast<unsigned char>(c)); }

}  // namespace

MountAnimEntry::MountAnimEntry(uint16_t value1In, uint16_t bodyIn, uint8_t value2In, uint8_t value3In,
                               uint8_t value4In)
    : value1(value1In), body(bodyIn), value2(value2In), value3(value3In), value4(value4In) {}

int32_t MountItemToBody(uint16_t graphic) {
    for (const GraphicBody& row : kItemToBody)
        if (row.graphic == graphic) return row.body;
    return kUnlistedMountBody;
}

// Body 200 is tested apart because no row of the item table carries it.
bool IsMountBody(int32_t body) {
    if (body == kUnlistedMountBody) return true;
    return std::any_of(std::begin(kItemToBody), std::end(kItemToBody),
                       [body](const GraphicBody& row) { return row.body == body; });
}

uint16_t MountBodyToItem(int32_t body) {
    for (const GraphicBody& row : kBodyToItem)
        if (row.body == body) return row.graphic;
    return kUnlistedMountItem;
}

// Wider than IsMountItem(), which asks for an animation slot: 16034 passes here but has no slot.
bool IsMountItemGraphic(uint16_t graphic) {
    if (graphic < kFirstMountItem || graphic > kLastMountItem) return false;
    return std::find(std::begin(kNotMountItems), std::end(kNotMountItems), graphic) == std::end(kNotMountItems);
}

bool IsSpecialMountLayerItem(uint16_t graphic) { return graphic == kSpecialMountLayerItem; }

int32_t MountItemSlot(uint16_t graphic) {
    const auto it = std::find(kSlotGraphics.begin(), kSlotGraphics.end(), graphic);
    return it == kSlotGraphics.end() ? -1 : static_cast<int32_t>(it - kSlotGraphics.begin());
}

bool IsMountItem(uint16_t graphic) { return MountItemSlot(graphic) != -1; }

MountAnimEntry& GetMountAnimEntry(uint16_t graphic) {
    int32_t slot = MountItemSlot(graphic);
    // A graphic without a slot shares slot 0, which is graphic 16045 with body 132, so the caller
    // gets a valid entry for any input.
    if (slot < 0 || slot >= kMountSlotCount) slot = 0;
    MountAnimEntry& entry = MountSlots()[slot];
    // Animation data is looked up on first use. The mark is set below for bodies without the flag
    // too, so an empty result is also kept and not looked up again until ResetMountAnimEntries().
    if (entry.loaded == 0) {
        if (GetMobileTypeTable().HasFlag10000(entry.body)) {
            GetBodyTrackSet(entry.trackSet, entry.body);
            entry.sequence = GetBodySequence(entry.body);
        } else {
            entry.trackSet.reset();
            entry.sequence.reset();
        }
        entry.loaded = 1;
    }
    return entry;
}

void ResetMountAnimEntries() {
    // Entries are emptied in place, keeping their body and box values, so references to them still
    // hold; the next GetMountAnimEntry() call fills them again.
    for (MountAnimEntry& entry : MountSlots()) {
        entry.trackSet.reset();
        entry.sequence.reset();
        entry.loaded = 0;
    }
}

void SetRacialAbilityRace(int32_t race) { g_racialAbilityRace = race; }

int32_t GetRacialAbilityCount() { return CurrentRaceRow().count; }

const char* GetRacialAbilityName(int32_t index) {
    if (g_racialAbilityRace < 1 || g_racialAbilityRace > kGargoyleRace) return kInvalidAbilityName;
    const RaceRow& row = CurrentRaceRow();
    // An index outside the race's count names no entry of its table.
    if (index < 0 || index >= row.count) return kInvalidAbilityName;
    return row.names[index];
}

// The index is not checked, so callers keep it from 0 to GetRacialAbilityCount() - 1. For race 3,
// index 2 gives 1112193 + 2 = 1112195. The runs of the races adjoin: index 4 for race 1 would give
// 1112187, the first name of race 2.
uint32_t GetRacialAbilityNameCliloc(int32_t index) {
    return CurrentRaceRow().nameCliloc + static_cast<uint32_t>(index);
}

uint32_t GetRacialAbilityDescriptionCliloc(int32_t index) {
    return CurrentRaceRow().descriptionCliloc + static_cast<uint32_t>(index);
}

uint32_t GetRacialAbilityIcon(int32_t index) { return CurrentRaceRow().icon + static_cast<uint32_t>(index); }

CWideString& GetRacialAbilityNameText(CWideString& out, int32_t index) {
    CliLocLookup(out, GetRacialAbilityNameCliloc(index));
    out.CapitalizeWords();
    return out;
}

// The one ability that is not passive is index 0 of race 3, "Flying", the same race
// UseRacialActiveAbility() requires.
bool IsRacialAbilityPassive(int32_t index) { return !(g_racialAbilityRace == kGargoyleRace && index == 0); }

void UseRacialActiveAbility(bool flag) {
    // Nothing is sent for the other races, or when the flag is set.
    if (g_racialAbilityRace != kGargoyleRace || flag) return;
    PacketBuffer<16> packet;
    PacketBegin(packet, kGeneralInformationId);
    PacketWriteU16(packet, kRacialAbilitySubCommand);
    PacketWriteU16(packet, 1);
    PacketWriteU32(packet, 0);
    SendPacket(packet);
}

// Returns 0 for a match without regard to case and -1 otherwise, null included; two empty strings
// match.
int32_t MatchKeyName(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return -1;
    const size_t length = std::strlen(a);
    if (length != std::strlen(b)) return -1;
    int32_t sumA = 0;
    int32_t sumB = 0;
    for (size_t i = 0; i < length; ++i) {
        sumA += LowerChar(a[i]);
        sumB += LowerChar(b[i]);
        // Comparing the running sums at every step makes this a character by character test. The
        // sums were equal before this position, so they differ now exactly when these two
        // characters do: "ab" against "ba" fails at once with 97 against 98, although the totals
        // agree.
        if (sumA != sumB) return -1;
    }
    return 0;
}

void ClearPacketRecord(PacketRecord& record) { record = PacketRecord{}; }

bool RegionContainsPoint(const PacketRecord& record, const TilePoint3& point) {
    // The far edges in x and y are outside, but both z limits are inside. With x 10 and width 5,
    // the tiles 10 to 14 match; a width or height of 0 matches nothing, while equal z limits still
    // match one level.
    return record.x <= point.x && point.x < record.x + record.width && record.y <= point.y &&
           point.y < record.y + record.height && record.lowestZ <= point.z && point.z <= record.highestZ;
}

namespace {

// The target is cleared first, so it must not be the source array. A text filling all 40 bytes is
// copied without a terminator, so readers must stop at 40.
void CopyText40(char (&target)[40], const char (&source)[40]) {
    std::memset(target, 0, sizeof target);
    std::strncpy(target, source, sizeof target);
}

// A template because the three record types share these field names without a common base being
// needed.
template <typename Source>
void CopyRegion(PacketRecord& target, const Source& source) {
    CopyText40(target.name, source.name);
    target.x = source.x;
    target.y = source.y;
    target.width = source.width;
    target.height = source.height;
    target.lowestZ = source.lowestZ;
    target.highestZ = source.highestZ;
    CopyText40(target.text, source.text);
}

}  // namespace

void CopyPacketRecord(PacketRecord& target, const PacketRecord& source) {
    CopyRegion(target, source);
    target.a = source.a;
    target.b = source.b;
    target.c = source.c;
    target.d = source.d;
    target.e = source.e;
}

// Fields c and e are not written and keep what the target held before; call ClearPacketRecord()
// first where old values must not remain.
void CopyPacketRecordFromV2(PacketRecord& target, const PacketRecordV2& source) {
    CopyRegion(target, source);
    target.a = source.a;
    target.b = source.b;
    target.d = source.d;
}

void CopyPacketRecordFromV3(PacketRecord& target, const PacketRecordV3& source) {
    CopyRegion(target, source);
    target.a = source.a;
    target.b = source.b;
    target.c = source.c;
    target.d = source.d;
    target.e = source.e;
}

// Works in place and accepts null. The result is null in every case, so callers go on with their
// own pointer.
char* SpacesToUnderscores(char* text) {
    for (char* p = text; p != nullptr && *p != '\0'; ++p)
        if (*p == ' ') *p = '_';
    return nullptr;
}

// Not an exact reverse of SpacesToUnderscores(): underscores that were in the text from the start
// become spaces too, so "a_b c" ends as "a b c".
char* UnderscoresToSpaces(char* text) {
    for (char* p = text; p != nullptr && *p != '\0'; ++p)
        if (*p == '_') *p = ' ';
    return nullptr;
}

SharedPtr<CAnimationDefinition> MountSequenceOfBody(int32_t body) {
    // This check has to come first, because MountBodyToItem() returns an item for any body and
    // GetMountAnimEntry() an entry for any item. The result can also be empty for a mount body,
    // when the entry's body lacks the type flag.
    if (!IsMountBody(body)) return {};
    return GetMountAnimEntry(MountBodyToItem(body)).sequence;
}
