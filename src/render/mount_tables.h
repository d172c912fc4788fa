// The mount tables (a rider's mount item to the body drawn under it and back, the mount bodies, one lazily
// loaded animation entry per mount) and the racial ability tables of the player's race, with the few small
// operations that go with them. Main thread only.
#pragma once

#include <cstdint>

#include "assets/definitions/animation_definition.h"
#include "assets/definitions/animation_track_set.h"
#include "base/wide_string.h"

inline constexpr int32_t kMountSlotCount = 41;

/// One mount animation slot: the mount body with its static values, and the body's tracks and sequence,
/// loaded on first use for a body that the asset definitions animate (body type flag 0x10000).
struct MountAnimEntry {
    MountAnimEntry(uint16_t value1, uint16_t body, uint8_t value2, uint8_t value3, uint8_t value4);

    SharedPtr<CAnimationTrackSet> trackSet;
    SharedPtr<CAnimationDefinition> sequence;
    uint16_t value1 = 0;  ///< the rider's vertical offset on the mount
    uint16_t body = 0;
    uint8_t value2 = 0;  ///< width of the mount's picture box
    uint8_t value3 = 0;  ///< height of the mount's picture box
    uint8_t value4 = 0;
    uint8_t loaded = 0;
};

/// The mount body of a mount item graphic; 200 for a graphic the table does not list.
int32_t MountItemToBody(uint16_t graphic);
/// True for the bodies drawn as mounts.
bool IsMountBody(int32_t body);
/// The mount item graphic of a mount body; 16038 for a body the table does not list.
uint16_t MountBodyToItem(int32_t body);
/// True for the graphics that make a mobile mounted when worn on the mount layer.
bool IsMountItemGraphic(uint16_t graphic);
/// True for the one mount-layer graphic that sets a state flag instead of mounting.
bool IsSpecialMountLayerItem(uint16_t graphic);
/// The animation slot of a mount item graphic (0-40), or -1.
int32_t MountItemSlot(uint16_t graphic);
bool IsMountItem(uint16_t graphic);
/// The slot's entry (slot 0 for a graphic without one), its tracks and sequence loaded on first use.
MountAnimEntry& GetMountAnimEntry(uint16_t graphic);
/// Empties every slot's tracks and sequence and clears its loaded flag. Serves tests: the client loads each
/// slot once and keeps it.
void ResetMountAnimEntries();

// ---- Racial abilities of the player's race ----

/// The race the racial ability tables answer for (1-3; any other value answers as race 1 where the tables
/// say so). Set from the player's status.
void SetRacialAbilityRace(int32_t race);
int32_t GetRacialAbilityCount();
/// The ability's name; "Invalid" when the race is not 1 to 3 or the index is outside the race's count.
const char* GetRacialAbilityName(int32_t index);
uint32_t GetRacialAbilityNameCliloc(int32_t index);
uint32_t GetRacialAbilityDescriptionCliloc(int32_t index);
uint32_t GetRacialAbilityIcon(int32_t index);
/// The ability's localised name with its words capitalised (the race's name cliloc).
/// The client never calls it: the ability book shows the names of the race's own table.
CWideString& GetRacialAbilityNameText(CWideString& out, int32_t index);
/// False only for ability 0 of race 3.
bool IsRacialAbilityPassive(int32_t index);
/// For race 3 with the flag clear, sends the racial ability request (0xBF sub-command 0x32); otherwise
/// nothing.
void UseRacialActiveAbility(bool flag);

// ---- Small operations of the same group ----

/// -1 when either text is null or their lengths differ; 0 when they are equal ignoring case; -1 at the
/// first difference.
int32_t MatchKeyName(const char* a, const char* b);

/// A point of three signed 16-bit values.
struct TilePoint3 {
    void Clear() { x = y = z = 0; }
    /// x from the low and y from the high half of `packed`.
    void Set(uint32_t packed, int16_t height) {
        x = static_cast<int16_t>(packed & 0xFFFF);
        y = static_cast<int16_t>(packed >> 16);
        z = height;
    }
    bool Differs(const TilePoint3& other) const { return x != other.x || y != other.y || z != other.z; }

    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
};

/// The region record a packet reader fills and drops.
struct PacketRecord {
    char name[40] = {};
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
    int16_t lowestZ = 0;
    int16_t highestZ = 0;
    char text[40] = {};
    uint16_t a = 0;
    uint16_t b = 0;
    uint16_t c = 0;
    uint8_t d = 0;
    uint16_t e = 0;
};

/// The two longer forms a record is filled from: a 16-bit value after the first text and four bytes between
/// the six values and the second text; then two (first form) or three (second form) 16-bit values, a byte
/// and (second form) one more 16-bit value.
struct PacketRecordV2 {
    char name[40] = {};
    uint16_t extra = 0;
    int16_t x = 0, y = 0, width = 0, height = 0, lowestZ = 0, highestZ = 0;
    uint8_t more[4] = {};
    char text[40] = {};
    uint16_t a = 0;
    uint16_t b = 0;
    uint8_t d = 0;
};
struct PacketRecordV3 {
    char name[40] = {};
    uint16_t extra = 0;
    int16_t x = 0, y = 0, width = 0, height = 0, lowestZ = 0, highestZ = 0;
    uint8_t more[4] = {};
    char text[40] = {};
    uint16_t a = 0;
    uint16_t b = 0;
    uint16_t c = 0;
    uint8_t d = 0;
    uint16_t e = 0;
};

// The client never calls these: the one packet that carries such a record is read and dropped whole, and
// nothing else holds one.
void ClearPacketRecord(PacketRecord& record);
bool RegionContainsPoint(const PacketRecord& record, const TilePoint3& point);
void CopyPacketRecord(PacketRecord& target, const PacketRecord& source);
void CopyPacketRecordFromV2(PacketRecord& target, const PacketRecordV2& source);
void CopyPacketRecordFromV3(PacketRecord& target, const PacketRecordV3& source);
/// Replaces every blank by "_", or every "_" by a blank, in place; null. The client never calls these: no
/// name it stores or shows is spelt with underscores.
char* SpacesToUnderscores(char* text);
char* UnderscoresToSpaces(char* text);

/// The sequence of a mount body's entry (`GetMountAnimEntry` of `MountBodyToItem`); empty for a body that
/// is no mount.
SharedPtr<CAnimationDefinition> MountSequenceOfBody(int32_t body);
