// The status, skill, paperdoll, death and group packets.
#include "net/handlers/status_handlers.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "audio/music_control.h"
#include "game_windows/bark_gump.h"
#include "game_windows/skill_change_report.h"
#include "game_windows/skill_gump.h"
#include "game_windows/game_window_options.h"
#include "game_windows/paperdoll_gump.h"
#include "game_windows/status_bars.h"
#include "game_windows/target_markers.h"
#include "gumps/gump_manager.h"
#include "net/handlers/play_commands.h"
#include "net/packet_reader.h"
#include "render/back_buffer.h"
#include "render/frame_drawing.h"
#include "render/mount_tables.h"
#include "render/text/gump_art.h"
#include "server_windows/drag_gump.h"
#include "server_windows/shop_gump.h"
#include "server_windows/spell_icon_gump.h"
#include "server_windows/spellbook_gump.h"
#include "server_windows/system_message.h"
#include "world/character_records.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/overhead_text.h"
#include "world/player.h"
#include "world/skill_names.h"

namespace {

// Turns the server's status, attribute, skill, paperdoll, death and group packets into changes of
// the shared game state and of the windows that show it. Each handler reads its fields into locals
// and checks the reader before it changes anything shared, so a packet cut short has no effect.
// Status values go to LastStatus, to the mobile with that serial and to the party table; skills go
// to g_skills. The window calls come last in most paths, because several of them receive only a
// serial or nothing at all and so depend on the state stored before them.
constexpr uint16_t kChangeLineHue = 368;
constexpr uint16_t kTextFont = 3;
constexpr int32_t kDefaultHue = 0;
// Used for version 1 alone, the one version that carries statistics but no cap.
constexpr uint16_t kOldStatCap = 225;
// Used for versions 0 to 2, which carry no follower counts.
constexpr uint8_t kOldMaxFollowers = 5;
constexpr int32_t kDeathMusicTrack = 42;
constexpr int32_t kPlayerPaperdollArt = 10;
constexpr int32_t kOtherPaperdollArt = 11;

// Gives null both for an unknown serial and for an object that is not a mobile, so the downcast
// happens only after IsMobile has confirmed the type.
CMobile* FindMobile(uint32_t serial) {
    CItem* object = FindObjBySerial(serial);
    return object != nullptr && object->IsMobile() ? static_cast<CMobile*>(object) : nullptr;
}

/// The status fields as the wire carries them.
struct StatusWire {
    uint32_t serial = 0;
    // A view that owns no characters, so it must be copied out while the packet is still alive.
    std::string_view name;
    uint16_t hits = 0;
    uint16_t maxHits = 0;
    uint8_t renamable = 0;
    uint8_t version = 0;
    StatusRecord record;  // the fields of version 1 and above
    uint8_t race = 0;
};

// Reads the fields in wire order, each version adding to the one before, and fills in fixed or
// computed values for what an older version leaves out. The result is checked once at the end, so
// the caller must ignore the whole record when this returns false.
bool ReadStatus(PacketView packet, StatusWire& wire) {
    PacketReader reader(packet);
    wire.serial = reader.U32();
    // The field takes 30 bytes on the wire, but the kept text is limited to one less than the
    // record's array, which leaves room for the terminator when HandleStatusPacket copies it.
    wire.name = reader.FixedText(30, sizeof(StatusRecord::name) - 1);
    wire.hits = reader.U16();
    wire.maxHits = reader.U16();
    wire.renamable = reader.U8();
    wire.version = reader.U8();
    StatusRecord& r = wire.record;
    if (wire.version >= 1) {
        r.gender = reader.U8();
        r.strength = reader.U16();
        r.dexterity = reader.U16();
        r.intelligence = reader.U16();
        r.stamina = reader.U16();
        r.maxStamina = reader.U16();
        r.mana = reader.U16();
        r.maxMana = reader.U16();
        r.gold = reader.U32();
        r.armour = reader.S16();
        r.weight = reader.U16();
        if (wire.version >= 5) {
            // From version 5 the maximum weight and the race sit between the weight and the stat
            // cap, so they have to be read here, before the version 2 field.
            r.maxWeight = reader.U16();
            wire.race = reader.U8();
        } else {
            // Older versions derive the limit from strength, multiplying before the integer
            // division: strength 100 gives 700 / 2 + 40 = 390, and strength 25 gives 175 / 2 = 87,
            // plus 40 = 127.
            r.maxWeight = static_cast<uint16_t>(7 * r.strength / 2 + 40);
        }
        r.statCap = wire.version >= 2 ? reader.U16() : kOldStatCap;
        if (wire.version >= 3) {
            r.followers = reader.U8();
            r.maxFollowers = reader.U8();
        } else {
            r.maxFollowers = kOldMaxFollowers;
        }
        if (wire.version >= 4) {
            r.fireResistance = reader.S16();
            r.coldResistance = reader.S16();
            r.poisonResistance = reader.S16();
            r.energyResistance = reader.S16();
            r.luck = reader.S16();
            r.damageMinimum = reader.U16();
            r.damageMaximum = reader.U16();
            r.tithingPoints = reader.U32();
            // The fifteen extended values in wire order 1-15, kept in the record's own order.
            int16_t extended[15];
            for (int16_t& value : extended)
                value = reader.S16();
            r.extended1 = extended[0];
            for (int i = 0; i < 4; ++i)
                r.extended2to5[i] = extended[1 + i];
            r.extended7698[0] = extended[6];
            r.extended7698[1] = extended[5];
            r.extended7698[2] = extended[7];
            r.extended7698[3] = extended[8];
            for (int i = 0; i < 5; ++i)
                r.extended10to14[i] = extended[9 + i];
            r.extended15 = extended[14];
        }
    } else {
        r.maxFollowers = kOldMaxFollowers;
    }
    return reader.Ok();
}

void ShowChangeLine(const char* statistic, int32_t oldValue, int32_t newValue) {
    // An old value of -1 means nothing has been recorded yet, so the first status gives no line.
    // After that, 50 to 53 reads "changed by 3" and 50 to 48 reads "changed by -2".
    if (oldValue == -1 || oldValue == newValue) return;
    char line[128];
    std::snprintf(line, sizeof(line), "Your %s has changed by %d.  It is now %d.", statistic,
                  newValue - oldValue, newValue);
    ShowSystemMessage(kChangeLineHue, kTextFont, line);
}

// Compares with the values remembered on g_player, so it may be called only for the player's own
// status.
void ReportStatistics(const StatusRecord& record) {
    LastReportedStatistics& last = g_player->reportedStatistics;
    if (StatReport) {
        ShowChangeLine("strength", last.strength, record.strength);
        ShowChangeLine("dexterity", last.dexterity, record.dexterity);
        ShowChangeLine("intelligence", last.intelligence, record.intelligence);
    }
    // Stored even while StatReport is off, so switching it on later reports only changes from then
    // on and not everything since the last line.
    last.strength = record.strength;
    last.dexterity = record.dexterity;
    last.intelligence = record.intelligence;
}

/// Reads a pair packet (u32 serial, u16 maximum, u16 current); false when cut short.
bool ReadPair(PacketView packet, uint32_t& serial, uint16_t& maximum, uint16_t& current) {
    // The maximum comes before the current value on the wire. The outputs are written even when
    // the packet is short, so callers must test the result before they use them.
    PacketReader reader(packet);
    serial = reader.U32();
    maximum = reader.U16();
    current = reader.U16();
    return reader.Ok();
}

struct SkillWire {
    uint16_t number = 0;
    uint16_t value = 0;
    uint16_t baseValue = 0;
    uint8_t lock = 0;
    // Keeps the default cap for the packet types that send none.
    uint16_t cap = kDefaultSkillCap;
};

void ReadSingleSkill(PacketReader& reader, bool withCap) {
    SkillWire skill;
    skill.number = reader.U16();
    skill.value = reader.U16();
    skill.baseValue = reader.U16();
    skill.lock = reader.U8();
    if (withCap) skill.cap = reader.U16();
    if (!reader.Ok()) return;
    // Runs ahead of the range check and the table write, so it also gets numbers past the table,
    // and g_skills still holds the previous entry at this point.
    ShowSkillChangeMessage(skill.number, skill.value);
    // A single update names its entry by the number as sent; a number past the table is ignored.
    if (skill.number >= kSkillCount) return;
    // The number is a zero-based index here, so 0 is the first skill. In ReadSkillList the same
    // skill is sent as 1.
    g_skills[skill.number] = {skill.value, skill.baseValue, skill.lock, skill.cap};
    SetSkillGumpEntry(false, skill.number, skill.value, skill.baseValue, 0, skill.cap);
    RedrawSkillGumps();
}

void ReadSkillNames(PacketReader& reader) {
    const uint16_t count = reader.U16();
    std::vector<std::string> names;
    std::vector<uint8_t> flags;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t useFlag = reader.U8();
        const uint8_t length = reader.U8();
        const std::string_view name = reader.FixedText(length, kSkillNameMax);
        // One cut-off entry drops the whole packet, and the names stored earlier stay in force.
        if (!reader.Ok()) return;
        // Surplus entries are still read, so that a cut further on is noticed, but they are not
        // kept.
        if (names.size() >= static_cast<size_t>(kSkillRows)) continue;
        flags.push_back(useFlag);
        names.emplace_back(name);
    }
    // The entries point into the strings in names, so they are built only once that vector has
    // stopped growing; a later reallocation would leave the pointers dangling. They are valid only
    // until this function returns.
    std::vector<ServerSkillName> entries(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        entries[i] = {flags[i], names[i].data(), static_cast<int32_t>(names[i].size())};
    StoreServerSkillNames(entries);
    // Open windows show the new names at once.
    RedrawSkillGumps();
}

// Collects the entries first and applies them afterwards. Types 0 and 2 rewrite the skill table,
// types 1 and 3 fill the lock-state window and leave g_skills alone, and with other types the
// entries are read but not stored.
void ReadSkillList(PacketReader& reader, uint8_t type) {
    const bool withCap = type == 1 || type == 2 || type == 3;
    std::vector<SkillWire> entries;
    // A list may end in three ways: a zero number, the end of the packet, or kSkillCount entries.
    while (entries.size() < static_cast<size_t>(kSkillCount) && reader.Remaining() > 0) {
        SkillWire skill;
        skill.number = reader.U16();
        if (skill.number == 0) break;
        skill.value = reader.U16();
        skill.baseValue = reader.U16();
        skill.lock = reader.U8();
        if (withCap) skill.cap = reader.U16();
        entries.push_back(skill);
    }
    if (!reader.Ok()) return;
    // A window asked for earlier is brought up once, when a complete list arrives. A list cut
    // short returns above and leaves the request standing.
    if (IsSkillGumpWanted()) {
        BringUpSkillGump();
        SetSkillGumpWanted(false);
    }
    const bool intoTable = type == 0 || type == 2;
    const bool lockWindow = type == 1 || type == 3;
    // The list replaces the table, so a skill it does not name must not keep its old values.
    if (intoTable) ClearSkillTable();
    if (lockWindow) OpenLockStateSkillGump();
    for (const SkillWire& skill : entries) {
        // Lists name their entries by number - 1; numbers past the table are ignored.
        if (skill.number > kSkillCount) continue;
        // The index cannot fall below 0, because a zero number ended the reading loop. Number 1
        // goes to entry 0 and number kSkillCount to the last entry.
        const int32_t index = skill.number - 1;
        if (intoTable) {
            g_skills[index] = {skill.value, skill.baseValue, skill.lock, skill.cap};
            SetSkillGumpEntry(false, index, skill.value, skill.baseValue, 0, skill.cap);
        } else if (lockWindow) {
            SetSkillGumpEntry(true, index, skill.value, skill.baseValue, skill.lock, skill.cap);
        }
    }
    RedrawSkillGumps();
}

}  // namespace

// Applies one status record to everything that keeps a copy of it. The serial need not belong to a
// known mobile: LastStatus, the target windows and the party table are updated without one, while
// the statistics report, race, tithing points and shop gold need the player.
void HandleStatusPacket(PacketView packet) {
    StatusWire wire;
    if (!ReadStatus(packet, wire)) return;
    // 1. Name, hits and max hits.
    StatusRecord& status = LastStatus;
    // Cleared first, so that a shorter name leaves no tail of the previous one and the copy, which
    // adds no NUL, ends up terminated.
    std::memset(status.name, 0, sizeof(status.name));
    wire.name.copy(status.name, wire.name.size());
    status.hits = wire.hits;
    status.maxHits = wire.maxHits;
    // 2. The target health bar and the target reticle.
    UpdateTargetStatusGump(wire.serial, status.name, wire.hits, wire.maxHits);
    SetSplatHealth(wire.serial, wire.hits, wire.maxHits);
    // 3. The rename flag.
    CMobile* mobile = FindMobile(wire.serial);
    if (mobile != nullptr) mobile->renamable = wire.renamable;
    const bool isPlayer = mobile != nullptr && mobile->IsPlayer();
    // 4.-6. The fields of the version (the reader gave the older versions' fixed values).
    const StatusRecord& r = wire.record;
    // Copied field by field because ReadStatus leaves the name and hits of its record unset;
    // assigning the whole record would overwrite the ones stored above.
    status.gender = r.gender;
    status.strength = r.strength;
    status.dexterity = r.dexterity;
    status.intelligence = r.intelligence;
    status.stamina = r.stamina;
    status.maxStamina = r.maxStamina;
    status.mana = r.mana;
    status.maxMana = r.maxMana;
    status.gold = r.gold;
    status.armour = r.armour;
    status.weight = r.weight;
    status.maxWeight = r.maxWeight;
    status.statCap = r.statCap;
    status.followers = r.followers;
    status.maxFollowers = r.maxFollowers;
    status.fireResistance = r.fireResistance;
    status.coldResistance = r.coldResistance;
    status.poisonResistance = r.poisonResistance;
    status.energyResistance = r.energyResistance;
    status.luck = r.luck;
    status.damageMaximum = r.damageMaximum;
    status.damageMinimum = r.damageMinimum;
    status.tithingPoints = r.tithingPoints;
    status.extended1 = r.extended1;
    std::memcpy(status.extended2to5, r.extended2to5, sizeof(status.extended2to5));
    std::memcpy(status.extended7698, r.extended7698, sizeof(status.extended7698));
    status.extended15 = r.extended15;
    std::memcpy(status.extended10to14, r.extended10to14, sizeof(status.extended10to14));
    // Version 0 ends after the version byte, so it has no statistics to report and no race to set.
    if (wire.version >= 1) {
        if (isPlayer) ReportStatistics(r);
        if (mobile != nullptr) {
            // The race is on the wire only from version 5; versions 1 to 4 store the default 0.
            mobile->race = wire.race;
            if (isPlayer) {
                g_playerRace = wire.race;
                // The racial ability book and icons answer for the player's race.
                SetRacialAbilityRace(wire.race);
            }
        }
        if (wire.version >= 4 && isPlayer) {
            // Stored before the spellbook windows are refreshed, so that the new amount is in
            // place when they redraw.
            g_player->tithingPoints = r.tithingPoints;
            RefreshSpellBookGumpsOfKind(3);
        }
    }
    // 7. The mobile's own copies (not from a version 0 record).
    if (mobile != nullptr && wire.version != 0) {
        mobile->hits = wire.hits;
        mobile->maxHits = wire.maxHits;
        mobile->mana = r.mana;
        mobile->maxMana = r.maxMana;
        mobile->stamina = r.stamina;
        mobile->maxStamina = r.maxStamina;
    }
    // 8. The party table's name.
    if (PartyMember* member = FindPartyMember(wire.serial)) {
        // The copy below leaves out the NUL, so this clearing is what terminates the name.
        std::memset(member->name, 0, sizeof(member->name));
        std::memcpy(member->name, status.name, std::strlen(status.name));
    }
    // 9.-10. Target bars, status bars, the shop's gold and the racial ability icon.
    UpdateTargetGumps(wire.serial, mobile != nullptr, wire.hits, wire.maxHits);
    CopyStatusToStatusGumps(wire.serial, wire.renamable != 0);
    // The whole 32-bit gold: a bill shows what the player has, not its low 16 bits.
    if (isPlayer) SetShopGumpGold(status.gold);
    RefreshRacialAbilityIcon();
}

// Reads three pairs, each with the maximum first: hits, mana, stamina. Values 100 and 80 at the
// front mean 80 of 100 hits, while the window calls take the current value first. An object that
// is not a mobile still updates the windows, but has no fields to store.
void HandleMobileAttributesPacket(PacketView packet) {
    PacketReader reader(packet);
    const uint32_t serial = reader.U32();
    uint16_t values[6];
    for (uint16_t& value : values)
        value = reader.U16();
    if (!reader.Ok() || FindObjBySerial(serial) == nullptr) return;
    const uint16_t maxHits = values[0];
    const uint16_t hits = values[1];
    UpdateTargetStatusGump(serial, nullptr, hits, maxHits);
    SetSplatHealth(serial, hits, maxHits);
    if (CMobile* mobile = FindMobile(serial)) {
        mobile->maxHits = values[0];
        mobile->hits = values[1];
        mobile->maxMana = values[2];
        mobile->mana = values[3];
        mobile->maxStamina = values[4];
        mobile->stamina = values[5];
    }
    UpdateHealthBarGumps(serial, hits, maxHits);
    // Receives only the serial, so the mobile's fields have to be stored before this call.
    UpdateStatusGumpFields(serial);
}

// Does the hits part of HandleMobileAttributesPacket for a single pair. A serial that names no
// known object is dropped before any window is touched.
void HandleHitsUpdatePacket(PacketView packet) {
    uint32_t serial = 0;
    uint16_t maximum = 0;
    uint16_t current = 0;
    if (!ReadPair(packet, serial, maximum, current) || FindObjBySerial(serial) == nullptr) return;
    UpdateTargetStatusGump(serial, nullptr, current, maximum);
    SetSplatHealth(serial, current, maximum);
    UpdateHealthBarGumps(serial, current, maximum);
    if (CMobile* mobile = FindMobile(serial)) {
        mobile->maxHits = maximum;
        mobile->hits = current;
    }
    UpdateStatusGumpFields(serial);
}

// Unlike hits, mana goes only to the mobile and the status window, so a serial without a mobile
// ends the work here.
void HandleManaUpdatePacket(PacketView packet) {
    uint32_t serial = 0;
    uint16_t maximum = 0;
    uint16_t current = 0;
    if (!ReadPair(packet, serial, maximum, current)) return;
    CMobile* mobile = FindMobile(serial);
    if (mobile == nullptr) return;
    mobile->maxMana = maximum;
    mobile->mana = current;
    UpdateStatusGumpFields(serial);
}

// Follows the same path as mana, with the stamina fields.
void HandleStaminaUpdatePacket(PacketView packet) {
    uint32_t serial = 0;
    uint16_t maximum = 0;
    uint16_t current = 0;
    if (!ReadPair(packet, serial, maximum, current)) return;
    CMobile* mobile = FindMobile(serial);
    if (mobile == nullptr) return;
    mobile->maxStamina = maximum;
    mobile->stamina = current;
    UpdateStatusGumpFields(serial);
}

// The first byte chooses the layout of the rest, and the same reader is handed on so that the
// chosen function starts right after it. Values other than the three named ones are treated as
// list types.
void HandleSkillsPacket(PacketView packet) {
    PacketReader reader(packet);
    const uint8_t type = reader.U8();
    if (!reader.Ok()) return;
    switch (type) {
        case 0xFF:
            ReadSingleSkill(reader, false);
            return;
        case 0xDF:
            ReadSingleSkill(reader, true);
            return;
        case 0xFE:
            ReadSkillNames(reader);
            return;
        default:
            ReadSkillList(reader, type);
            return;
    }
}

void HandlePaperdollPacket(PacketView packet) {
    PacketReader reader(packet);
    const uint32_t serial = reader.U32();
    const std::string_view title = reader.FixedText(60);
    const uint8_t flags = reader.U8();
    if (!reader.Ok()) return;
    CMobile* mobile = FindMobile(serial);
    if (mobile == nullptr) return;
    // When this succeeds, the packet's title and flags are not used.
    if (RaisePaperdollGump(serial)) return;
    // Copied into a string because a view does not guarantee the NUL that c_str() provides.
    const std::string titleText(title);
    int width = 0;
    int height = 0;
    // Only the width is used, to put the window against the right edge: on a screen 800 wide, art
    // 260 wide opens at x 540.
    GetGumpArtSize(mobile->IsPlayer() ? kPlayerPaperdollArt : kOtherPaperdollArt, &width, &height);
    OpenPaperdollGump(serial, titleText.c_str(), flags, GetScreenWidth() - width);
}

// Closes the windows for every action. Action 1 then removes only the modal message box, while any
// other value goes on to the death effect, the music and the end of war mode.
void HandleDeathScreenPacket(PacketView packet) {
    PacketReader reader(packet);
    const uint8_t action = reader.U8();
    if (!reader.Ok()) return;
    CloseGumpsOnServerRequest();
    if (action == 1) {
        DeleteModalMessageBox();
        return;
    }
    DeleteDragGump();
    DeleteModalMessageBox();
    DeleteAllOverheadTexts();
    StartDeathScreenEffect();
    PlayMusic(kDeathMusicTrack, 1, 1);
    // Asks first, so that nothing is changed when war mode is already off.
    if (IsPlayerInWarMode()) SetWarMode(0);
}

// A leader of 0 turns the second number into a result code: 0 for an illegal group, 1 for removal.
// Otherwise the pair holds two serials, and the text appears over the member, provided the player
// is the leader and the member is a known object. Other pairs show nothing.
void HandleGroupNoticePacket(PacketView packet) {
    PacketReader reader(packet);
    const uint32_t leader = reader.U32();
    const uint32_t member = reader.U32();
    if (!reader.Ok() || g_player == nullptr) return;
    const uint32_t player = GetPlayerSerial(g_player);
    if (leader == 0 && member == 0) {
        ShowObjectOverheadText(player, "Illegal group.", kDefaultHue, kTextFont);
    } else if (leader == 0 && member == 1) {
        ShowObjectOverheadText(player, "Removed from group.", kDefaultHue, kTextFont);
    } else if (leader == player && FindObjBySerial(member) != nullptr) {
        ShowObjectOverheadText(member, "Now grouped.", kDefaultHue, kTextFont);
    }
}
