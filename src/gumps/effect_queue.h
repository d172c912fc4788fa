// The effect queue: effects started at once as missile windows, or, while the server frames a sequence,
// recorded and played back one after another (`CSequence`).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/animation_recording.h"

class CGump;
class CMobile;

/// The decoded fields of an effect message. Mobiles travel as serials (0: none) and are looked up when the
/// effect starts, so that a record never outlives the mobile it names. Positions are tile x, y and z.
struct EffectRequest {
    uint8_t type = 0;  ///< 0 moving, 1 lightning-type on a mobile, 2 stationary at a place, 3 stationary on a mobile
    uint32_t source = 0;
    uint32_t target = 0;
    uint16_t graphic = 0;
    uint16_t sourceX = 0;
    uint16_t sourceY = 0;
    int16_t sourceZ = 0;
    uint16_t targetX = 0;
    uint16_t targetY = 0;
    int16_t targetZ = 0;
    uint8_t b[6] = {};  ///< speed, duration, two further values, the two flags of a moving effect
    int32_t hue = 0;
    int32_t renderMode = 0;
};

/// Record kinds: 0-6 the plain effects, 7 and 16 a mobile animation, 8 a sound, 9-15 the hued effects.
enum EffectRecordKind : int32_t {
    kStationaryAtPlace = 0,
    kStationaryOnMobile = 1,
    kLightningOnMobile = 2,
    kMovingPlaceToPlace = 3,
    kMovingPlaceToMobile = 4,
    kMovingMobileToPlace = 5,
    kMovingMobileToMobile = 6,
    kMobileAnimation = 7,
    kSoundRecord = 8,
    kHuedOffset = 9,  ///< kinds 9-15 are 0-6 with hue and render mode appended
    kMobileAnimationHued = 16,
};
/// The byte size of each kind's record (without the kind).
size_t EffectRecordSize(int32_t kind);

// The bounds of what a server can make the queue hold and play. A log line says when one is first reached in
// a world session.
/// Sequences alive at once; a start beyond it drops the oldest. A server frames one show at a time, so this
/// leaves room for shows that overlap, and one whose last effect never hands it on (its mobile gone
/// mid-animation) stays only until newer ones push it out.
inline constexpr size_t kMaxLiveSequences = 32;
/// Records of one sequence; later ones are dropped. A show is a handful of effects and sounds, and a sequence
/// played 255 times over this many records already runs for hours.
inline constexpr size_t kMaxSequenceRecords = 64;
/// Records played one after another within one call without one that lasts (sounds, records whose mobiles
/// are gone): four passes over the largest sequence. Beyond it a sequence could only sound the same records
/// again at the same instant, so it ends there.
inline constexpr size_t kMaxRecordsPlayedAtOnce = 4 * kMaxSequenceRecords;

/// A recorded effect sequence. Main thread only; owned by the queue's registry, found by its id.
class CSequence {
public:
    struct Record {
        int32_t kind = 0;
        std::vector<uint8_t> bytes;
    };
    explicit CSequence(int32_t sequenceId) : id(sequenceId) {}
    virtual ~CSequence() = default;

    /// `CSequence::Append`: a copy of the bytes as a record at the tail; false, and nothing kept, when the
    /// sequence already holds `kMaxSequenceRecords`.
    bool Append(int32_t kind, const uint8_t* bytes, size_t length);

    const int32_t id;
    std::vector<Record> records;
    /// The record being played.
    size_t cursor = 0;
    uint8_t repeat = 0;
};

// ---- The queue's state ----

bool IsEffectSequencing();
/// The sequence being recorded or played last, or null.
CSequence* CurrentSequence();
/// The live sequence with an id, or null.
CSequence* FindSequence(int32_t id);
/// Serves tests: how many sequences are alive (recording or playing), so a flood test can see the bound.
size_t LiveSequenceCount();
/// Every sequence destroyed and the flag cleared (logout; the quit, before its windows close, so that no
/// ending effect starts the next of its sequence; tests).
void ResetEffectQueue();

/// `CSequence::Append` on the sequence being recorded; nothing while none is.
void AppendEffectSequenceRecord(int32_t kind, const uint8_t* bytes, uint32_t length);

/// The sequence message: a flag of 0 starts recording (dropping the oldest sequence when `kMaxLiveSequences`
/// live), any other ends it and plays the records that many times. A start while recording or an end without
/// one says so in a waiting box and changes nothing.
void HandleEffectSequenceFlag(uint8_t flag);

// ---- Starting effects ----

/// The hued form (records 9 to 15) and the plain form (records 0 to 6): recorded while sequencing, else
/// started at once. The new window, or null (recorded, or nothing to start).
CGump* DispatchEffectRequest(const EffectRequest& request);
CGump* DispatchEffectRequestPlain(const EffectRequest& request);

/// The missile creators: a flight from a mobile or a tile position to a mobile or a tile position (speed,
/// the two flags of a moving effect), attached at the head of the top-level list; the hued forms also take
/// a hue and a render mode. A null mobile is a flight from or to nowhere: nothing starts.
CGump* CreateMissileMobileToMobile(CMobile* source, CMobile* target, uint16_t graphic, int32_t speed,
                                   int32_t flagA, int32_t flagB);
CGump* CreateMissileMobileToPos(CMobile* source, int32_t x, int32_t y, int32_t z, uint16_t graphic, int32_t speed,
                                int32_t flagA, int32_t flagB);
CGump* CreateMissilePosToMobile(int32_t x, int32_t y, int32_t z, CMobile* target, uint16_t graphic, int32_t speed,
                                int32_t flagA, int32_t flagB);
CGump* CreateMissilePosToPos(int32_t sourceX, int32_t sourceY, int32_t sourceZ, int32_t targetX, int32_t targetY,
                             int32_t targetZ, uint16_t graphic, int32_t speed, int32_t flagA, int32_t flagB);
CGump* CreateMissileMobileToMobileHued(CMobile* source, CMobile* target, uint16_t graphic, int32_t speed,
                                       int32_t flagA, int32_t flagB, int32_t hue, int32_t renderMode);
CGump* CreateMissileMobileToPosHued(CMobile* source, int32_t x, int32_t y, int32_t z, uint16_t graphic,
                                    int32_t speed, int32_t flagA, int32_t flagB, int32_t hue, int32_t renderMode);
CGump* CreateMissilePosToMobileHued(int32_t x, int32_t y, int32_t z, CMobile* target, uint16_t graphic,
                                    int32_t speed, int32_t flagA, int32_t flagB, int32_t hue, int32_t renderMode);
CGump* CreateMissilePosToPosHued(int32_t sourceX, int32_t sourceY, int32_t sourceZ, int32_t targetX,
                                 int32_t targetY, int32_t targetZ, uint16_t graphic, int32_t speed, int32_t flagA,
                                 int32_t flagB, int32_t hue, int32_t renderMode);
/// The missile windows move by (dx, dy) screen pixels with the player's screen position.
void ShiftMissileGumps(int32_t dx, int32_t dy);

// The client never calls it: the queue's step plays its records itself and advances on its own.
/// Plays one record of a sequence (a record whose mobile is gone advances instead).
void CreateEffectGump(CSequence& sequence, const CSequence::Record& record);
/// `AdvanceSequence`: moves a sequence on to its next record, or its next repeat, or ends it. The world's
/// `AdvanceSequence` (a mobile's recorded action ended) reaches it through the world's table.
void AdvanceEffectSequence(int32_t sequenceId);

/// Ends a sequence without playing the rest of it (its effect was pushed out by newer ones); nothing for
/// the sequence being recorded.
void EndEffectSequence(int32_t sequenceId);

/// The recording of mobile action requests (claimed into the renderer's table): the sequencing flag, and
/// a request kept as a kind-7 record.
bool IsRecordingEffectAnimations();
void RecordEffectAnimation(const AnimationRequest& request);

/// True when the serial names a mobile in the world's mobile list.
bool IsLiveMobile(uint32_t serial);
