// The effect queue: the dispatchers, the missile creators, the recorded sequences and their playback.
#include "gumps/effect_queue.h"

#include <map>

#include "base/little_endian_writer.h"
#include "base/log.h"
#include "base/log_limit.h"
#include "gumps/effect_gumps.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/waiting_gump.h"
#include "world/mobile.h"
#include "world/object_lists.h"

namespace {

// The queue's state (world session): the recording flag, the sequences alive by id, the one last begun.
bool g_sequencing = false;
// Ordered by id. Ids come from a rising counter, so as long as it keeps rising the first entry is
// the oldest sequence, which is what the limit on live sequences relies on. The map owns the
// sequences; the rest of the queue passes ids around and looks them up again.
std::map<int32_t, std::unique_ptr<CSequence>> g_sequences;
// -1 stands for none and matches no entry. The id stays set after recording ends, until that
// sequence is destroyed, so it does not tell by itself whether a recording is running.
int32_t g_currentSequence = -1;
int32_t g_nextSequenceId = 0;
// The box that says a sequence message came out of turn. A server that repeats the mistake gets one box
// on screen at a time: while it is open it takes the newest message, and the repeats go to the log, a few
// a second of each of the two mistakes.
BasicGumpHandle<CWaitingGump> g_outOfTurnBox;
// Which bounds have been reached in this world session: each says so in the log once, not once a packet.
enum class QueueBound { LiveSequences, SequenceRecords, RecordsPlayedAtOnce, Count };
bool g_boundLogged[static_cast<size_t>(QueueBound::Count)] = {};

// Bytes per record, indexed by kind, and bound to what EncodeRecord and RecordEffectAnimation
// write. The hued kinds 9 to 15 are the sizes of 0 to 6 plus 8 for the hue and the render mode: 12
// becomes 20 and 13 becomes 21.
constexpr size_t kRecordSizes[] = {12, 10, 4, 17, 15, 15, 13, 16, 8, 20, 18, 12, 25, 23, 23, 21, 16};

// ---- Record bytes, little-endian ----

/// Reads a record's bytes; the sizes are fixed by kind and checked before a record is read.
struct RecordReader {
    // A reference, not a copy: the record must outlive its reader.
    const std::vector<uint8_t>& bytes;
    size_t pos = 0;
    // Collects n bytes, lowest first, so 34 12 in hexadecimal reads as 0x1234. Past the end the
    // missing bytes count as zero and the position stays put; nothing reports the shortage.
    uint32_t Le(size_t n) {
        uint32_t v = 0;
        for (size_t i = 0; i < n && pos < bytes.size(); ++i, ++pos)
            v |= static_cast<uint32_t>(bytes[pos]) << (8 * i);
        return v;
    }
    uint8_t U8() { return static_cast<uint8_t>(Le(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Le(2)); }
    uint32_t U32() { return Le(4); }
};

/// The plain kind (0-6) of an effect request, or -1 when the type starts nothing.
int32_t PlainKindOf(const EffectRequest& request) {
    switch (request.type) {
        case 0:
            // For a flight the serials decide, not the coordinates: a non-zero serial makes that
            // end a mobile. Both ends have to be tested first, or a flight between two mobiles
            // would be taken for one that ends at a place.
            if (request.source != 0 && request.target != 0) return kMovingMobileToMobile;
            if (request.source != 0) return kMovingMobileToPlace;
            if (request.target != 0) return kMovingPlaceToMobile;
            return kMovingPlaceToPlace;
        case 1:
            return kLightningOnMobile;
        case 2:
            return kStationaryAtPlace;
        case 3:
            return kStationaryOnMobile;
        default:
            return -1;
    }
}

// Packs a request for playback. The field order of each kind must stay the same as in
// DecodeRecord, and the total must match the size table, because PlayRecord skips a record that is
// shorter than its entry there.
std::vector<uint8_t> EncodeRecord(int32_t plainKind, const EffectRequest& r, bool hued) {
    LittleEndianWriter out;
    const auto sourceXY = [&] {
        out.U16(r.sourceX);
        out.U16(r.sourceY);
        out.U16(static_cast<uint16_t>(r.sourceZ));
    };
    const auto targetXY = [&] {
        out.U16(r.targetX);
        out.U16(r.targetY);
        out.U16(static_cast<uint16_t>(r.targetZ));
    };
    // A flight stores bytes 0, 4 and 5 only. The other bytes of the request do not come back when
    // the record is played.
    const auto flight = [&] {
        out.U8(r.b[0]);
        out.U8(r.b[4]);
        out.U8(r.b[5]);
    };
    switch (plainKind) {
        case kStationaryAtPlace:
            sourceXY();
            out.U16(r.graphic);
            for (int i = 0; i < 4; ++i)
                out.U8(r.b[i]);
            break;
        case kStationaryOnMobile:
            out.U32(r.source);
            out.U16(r.graphic);
            for (int i = 0; i < 4; ++i)
                out.U8(r.b[i]);
            break;
        case kLightningOnMobile:
            out.U32(r.source);
            break;
        case kMovingPlaceToPlace:
            out.U16(r.graphic);
            sourceXY();
            targetXY();
            flight();
            break;
        case kMovingPlaceToMobile:
            out.U16(r.graphic);
            sourceXY();
            out.U32(r.target);
            flight();
            break;
        case kMovingMobileToPlace:
            out.U16(r.graphic);
            out.U32(r.source);
            targetXY();
            flight();
            break;
        case kMovingMobileToMobile:
            out.U16(r.graphic);
            out.U32(r.source);
            out.U32(r.target);
            flight();
            break;
        default:
            break;
    }
    // The colour fields go last, so the plain part lies at the same offsets in both forms of a
    // kind and can be read without knowing which form it is.
    if (hued) {
        out.U32(static_cast<uint32_t>(r.hue));
        out.U32(static_cast<uint32_t>(r.renderMode));
    }
    // The vector is a member of a local, which a return statement would copy, so the move is
    // spelled out.
    return std::move(out.bytes);
}

/// The request a record of kinds 0-6 or 9-15 holds.
EffectRequest DecodeRecord(int32_t kind, const std::vector<uint8_t>& bytes) {
    // Hued kinds are the plain ones shifted by 9: kind 12 is read as plain kind 3 with a colour
    // trailer. The animation and sound records must not come here, as their bytes have another
    // layout.
    const bool hued = kind >= kHuedOffset;
    const int32_t plainKind = hued ? kind - kHuedOffset : kind;
    RecordReader in{bytes};
    EffectRequest r;
    const auto sourceXY = [&] {
        r.sourceX = in.U16();
        r.sourceY = in.U16();
        // Heights are signed. Going through int16_t restores the sign: -5 is stored as 0xFFFB and
        // would otherwise come back as 65531.
        r.sourceZ = static_cast<int16_t>(in.U16());
    };
    const auto targetXY = [&] {
        r.targetX = in.U16();
        r.targetY = in.U16();
        r.targetZ = static_cast<int16_t>(in.U16());
    };
    const auto flight = [&] {
        r.b[0] = in.U8();
        r.b[4] = in.U8();
        r.b[5] = in.U8();
    };
    switch (plainKind) {
        case kStationaryAtPlace:
            r.type = 2;
            sourceXY();
            r.graphic = in.U16();
            for (int i = 0; i < 4; ++i)
                r.b[i] = in.U8();
            break;
        case kStationaryOnMobile:
            r.type = 3;
            r.source = in.U32();
            r.graphic = in.U16();
            for (int i = 0; i < 4; ++i)
                r.b[i] = in.U8();
            break;
        case kLightningOnMobile:
            r.type = 1;
            r.source = in.U32();
            break;
        case kMovingPlaceToPlace:
            // The moving kinds leave the type untouched. StartEffect chooses by the plain kind it
            // is given, so the type plays no part in playback.
            r.graphic = in.U16();
            sourceXY();
            targetXY();
            flight();
            break;
        case kMovingPlaceToMobile:
            r.graphic = in.U16();
            sourceXY();
            r.target = in.U32();
            flight();
            break;
        case kMovingMobileToPlace:
            r.graphic = in.U16();
            r.source = in.U32();
            targetXY();
            flight();
            break;
        case kMovingMobileToMobile:
            r.graphic = in.U16();
            r.source = in.U32();
            r.target = in.U32();
            flight();
            break;
        default:
            break;
    }
    if (hued) {
        r.hue = static_cast<int32_t>(in.U32());
        r.renderMode = static_cast<int32_t>(in.U32());
    }
    return r;
}

// An end carries the serial along with the coordinates; a serial of 0 marks a bare place. The
// unsigned coordinates of the request are narrowed to the signed ones of the world.
EffectEnd SourceEnd(const EffectRequest& r) {
    return {r.source, static_cast<int16_t>(r.sourceX), static_cast<int16_t>(r.sourceY), r.sourceZ};
}
EffectEnd TargetEnd(const EffectRequest& r) {
    return {r.target, static_cast<int16_t>(r.targetX), static_cast<int16_t>(r.targetY), r.targetZ};
}

/// Starts the effect of a plain kind at once; null when it needs a mobile it does not have.
CMissileGump* StartEffect(int32_t plainKind, const EffectRequest& r) {
    const auto hue = static_cast<uint32_t>(r.hue);
    const auto mode = static_cast<uint32_t>(r.renderMode);
    switch (plainKind) {
        case kMovingPlaceToPlace:
        case kMovingPlaceToMobile:
        case kMovingMobileToPlace:
        case kMovingMobileToMobile:
            // All four flights share one call. Which ends are mobiles is not passed separately but
            // follows from the serials inside the two ends.
            return AttachMissile(MissileKind::Moving, r.graphic, SourceEnd(r), TargetEnd(r), r.b[0], r.b[1], r.b[4],
                                 r.b[5], hue, mode);
        case kLightningOnMobile:
            // Type 1 is classified without looking at its serial, so a request that names no
            // mobile gets this far and is turned away here. The same holds for type 3 below.
            if (r.source == 0) return nullptr;
            // The effect stays where it is, so the source serves as both ends.
            return AttachMissile(MissileKind::Lightning, r.graphic, SourceEnd(r), SourceEnd(r), 0, 0, 0, 0, hue, mode);
        case kStationaryAtPlace:
            return AttachMissile(MissileKind::StationaryAtPlace, r.graphic, SourceEnd(r), SourceEnd(r), r.b[0],
                                 r.b[1], 0, 0, hue, mode);
        case kStationaryOnMobile:
            if (r.source == 0) return nullptr;
            return AttachMissile(MissileKind::StationaryOnMobile, r.graphic, SourceEnd(r), SourceEnd(r), r.b[0],
                                 r.b[1], 0, 0, hue, mode);
        default:
            return nullptr;
    }
}

// The common path of both dispatchers. A request either starts its effect now or, during a
// recording, is stored in the current sequence. Null therefore does not always mean failure: it is
// also the answer for a request that was recorded.
CGump* Dispatch(const EffectRequest& request, bool hued) {
    const int32_t plainKind = PlainKindOf(request);
    // This comes before the recording test, so a type that starts nothing is not recorded either.
    if (plainKind < 0) return nullptr;
    if (g_sequencing) {
        const std::vector<uint8_t> bytes = EncodeRecord(plainKind, request, hued);
        AppendEffectSequenceRecord(hued ? plainKind + kHuedOffset : plainKind, bytes.data(),
                                   static_cast<uint32_t>(bytes.size()));
        return nullptr;
    }
    EffectRequest started = request;
    // A plain request may still hold values in its colour fields; they are zeroed in the copy so
    // that it is drawn without them. When recorded, the plain form leaves them out altogether.
    if (!hued) started.hue = started.renderMode = 0;
    return StartEffect(plainKind, started);
}

/// The mobile a record names first, 0 for a record that names none.
uint32_t RecordMobile(int32_t kind, const std::vector<uint8_t>& bytes) {
    // kMobileAnimationHued lies above the offset too but is not a shifted effect kind, so it is
    // kept out of the subtraction and has a case of its own.
    const int32_t plainKind = kind >= kHuedOffset && kind < kMobileAnimationHued ? kind - kHuedOffset : kind;
    switch (plainKind) {
        case kStationaryOnMobile:
        case kLightningOnMobile:
        case kMobileAnimation:
        case kMobileAnimationHued:
            return RecordReader{bytes}.U32();
        default:
            return 0;
    }
}

bool RecordMobilesLive(int32_t kind, const std::vector<uint8_t>& bytes) {
    // A serial of 0 passes: it means that there is no mobile to check, not that one has gone.
    if (const uint32_t mobile = RecordMobile(kind, bytes); mobile != 0 && !IsLiveMobile(mobile)) return false;
    const int32_t plainKind = kind >= kHuedOffset && kind < kMobileAnimationHued ? kind - kHuedOffset : kind;
    // Flights start with the graphic and may name two mobiles, so RecordMobile answers 0 for them
    // and both serials are taken from the decoded record. Decoding with the plain kind leaves the
    // colour trailer unread, which does not matter here.
    if (plainKind >= kMovingPlaceToPlace && plainKind <= kMovingMobileToMobile) {
        const EffectRequest r = DecodeRecord(plainKind, bytes);
        if (r.source != 0 && !IsLiveMobile(r.source)) return false;
        if (r.target != 0 && !IsLiveMobile(r.target)) return false;
    }
    return true;
}

/// Plays a record. True when it started something that hands the sequence on when it ends; false when the
/// sequence must move on at once (a gone mobile, a sound, an unknown kind).
bool PlayRecord(CSequence& sequence, const CSequence::Record& record) {
    // An unknown kind has size 0 and gets past this test; it matches none of the steps below and
    // ends at the final false.
    if (record.bytes.size() < EffectRecordSize(record.kind)) return false;
    // 1. A record whose mobile has gone is skipped.
    if (!RecordMobilesLive(record.kind, record.bytes)) return false;
    const int32_t kind = record.kind;
    // 2. The effects.
    if ((kind >= kStationaryAtPlace && kind <= kMovingMobileToMobile) ||
        (kind >= kHuedOffset && kind < kMobileAnimationHued)) {
        const int32_t plainKind = kind >= kHuedOffset ? kind - kHuedOffset : kind;
        // The id is taken first: a new effect may push out the oldest, and with it end that one's sequence.
        const int32_t id = sequence.id;
        CMissileGump* missile = StartEffect(plainKind, DecodeRecord(kind, record.bytes));
        if (missile == nullptr) return false;
        // The missile carries the id, not a pointer, so a sequence destroyed in the meantime is
        // simply not found when the missile ends.
        missile->sequence = id;
        return true;
    }
    // 3. A mobile's animation.
    if (kind == kMobileAnimation || kind == kMobileAnimationHued) {
        RecordReader in{record.bytes};
        // The cast makes no check of its own. For a non-zero serial it leans on step 1, where
        // IsLiveMobile found the object and saw that it is a mobile.
        auto* mobile = static_cast<CMobile*>(FindObjBySerial(in.U32()));
        uint16_t values[6];
        for (uint16_t& value : values)
            value = in.U16();
        mobile->PlayGroup(values[0], values[1], values[2], values[3], values[4], values[5]);
        // With no action playing, no end of an animation would ever move the sequence on, and it
        // would stall here. False makes the caller go to the next record.
        if (mobile->actionPlaying == 0) return false;
        mobile->animationSequence = sequence.id;
        return true;
    }
    // 4. A sound plays where it was recorded, and the sequence goes on at once.
    if (kind == kSoundRecord) {
        RecordReader in{record.bytes};
        const uint16_t sound = in.U16();
        const int16_t x = static_cast<int16_t>(in.U16());
        const int16_t y = static_cast<int16_t>(in.U16());
        const int16_t z = static_cast<int16_t>(in.U16());
        GetGumpBoundary().playSoundAtPlace(sound, x, y, z);
    }
    return false;
}

// Takes the id by value because callers pass the id of the very sequence that is erased. Every
// pointer or reference to that sequence is dead afterwards. An id that is not in the map does no
// harm.
void DestroySequence(int32_t id) {
    g_sequences.erase(id);
    if (g_currentSequence == id) g_currentSequence = -1;
}

void NoteBoundReached(QueueBound bound, const char* what, size_t limit) {
    bool& logged = g_boundLogged[static_cast<size_t>(bound)];
    if (logged) return;
    logged = true;
    LogWarning("effect sequences: %s (at most %zu)", what, limit);
}

/// Moves the cursor on: the next record, or the head of the next repeat. False when the sequence is over.
bool StepCursor(CSequence& sequence) {
    // Adding to the cursor, instead of subtracting from the size, keeps the unsigned comparison
    // right for an empty list, where size - 1 would wrap to a huge number.
    if (sequence.cursor + 1 < sequence.records.size()) {
        ++sequence.cursor;
        return true;
    }
    // The count includes the pass that is just ending. With 3, the first end leaves 2, the second
    // leaves 1 and the third stops, which makes three passes.
    if (sequence.repeat <= 1) return false;
    --sequence.repeat;
    sequence.cursor = 0;
    return true;
}

/// Plays from the cursor until a record starts something lasting or the sequence ends; a sequence that plays
/// `kMaxRecordsPlayedAtOnce` records without one that lasts ends too.
void PlayFromCursor(int32_t id) {
    for (size_t played = 0;; ++played) {
        // Without this bound, sounds alone could fill a long loop inside one call: two sounds
        // repeated 255 times are 510 records played back to back.
        if (played == kMaxRecordsPlayedAtOnce) {
            NoteBoundReached(QueueBound::RecordsPlayedAtOnce,
                             "a sequence played records at once without an effect that lasts; it ends there",
                             kMaxRecordsPlayedAtOnce);
            DestroySequence(id);
            return;
        }
        CSequence* sequence = FindSequence(id);
        if (sequence == nullptr) return;
        // The cursor is used without a range check, so the sequence must have at least one record.
        // HandleEffectSequenceFlag drops empty ones before it starts playback.
        if (PlayRecord(*sequence, sequence->records[sequence->cursor])) return;
        // Looked up again because playing a record can end other effects and remove sequences,
        // this one included. The pointer from before the call may be stale.
        sequence = FindSequence(id);
        if (sequence == nullptr) return;
        if (!StepCursor(*sequence)) {
            DestroySequence(id);
            return;
        }
    }
}

}  // namespace

bool IsRecordingEffectAnimations() { return g_sequencing; }

// Stores an animation as the mobile's serial and six 16-bit values, 16 bytes in all, always under
// the kind without colour. Outside a recording the append drops it, so nothing is kept.
void RecordEffectAnimation(const AnimationRequest& request) {
    if (request.mobile == nullptr) return;
    LittleEndianWriter out;
    out.U32(request.mobile->serial);
    // PlayRecord hands these values to PlayGroup by position, so their order here must not change
    // on its own.
    for (uint16_t value : {request.group, request.frameCount, request.delay, request.repeatCount,
                           request.backward, request.repeat})
        out.U16(value);
    AppendEffectSequenceRecord(kMobileAnimation, out.bytes.data(), static_cast<uint32_t>(out.bytes.size()));
}

size_t EffectRecordSize(int32_t kind) {
    if (kind < 0 || kind > kMobileAnimationHued) return 0;
    return kRecordSizes[kind];
}

// A full sequence refuses the record and keeps what it has; the caller does the logging. With null
// bytes the length is ignored and the record stays empty, so playback skips it if its kind needs
// data.
bool CSequence::Append(int32_t kind, const uint8_t* bytes, size_t length) {
    if (records.size() >= kMaxSequenceRecords) return false;
    Record record;
    record.kind = kind;
    if (bytes != nullptr) record.bytes.assign(bytes, bytes + length);
    records.push_back(std::move(record));
    return true;
}

bool IsEffectSequencing() { return g_sequencing; }

CSequence* CurrentSequence() { return FindSequence(g_currentSequence); }

// The pointer is borrowed from the map and holds only until the sequence is destroyed. Look it up
// again after any call that may play or end effects.
CSequence* FindSequence(int32_t id) {
    const auto at = g_sequences.find(id);
    return at != g_sequences.end() ? at->second.get() : nullptr;
}

size_t LiveSequenceCount() { return g_sequences.size(); }

// The id counter is left alone on purpose of uniqueness: an effect that outlives the reset still
// carries its old id, and restarting at 0 could let it advance a new sequence. The bound messages
// may be logged again afterwards.
void ResetEffectQueue() {
    g_sequencing = false;
    g_sequences.clear();
    g_currentSequence = -1;
    for (bool& logged : g_boundLogged)
        logged = false;
}

void AppendEffectSequenceRecord(int32_t kind, const uint8_t* bytes, uint32_t length) {
    CSequence* sequence = CurrentSequence();
    // Both tests are needed. The current id outlives its recording, so without the flag a late
    // record would be added to a sequence that is already playing.
    if (!g_sequencing || sequence == nullptr) return;
    if (!sequence->Append(kind, bytes, length))
        NoteBoundReached(QueueBound::SequenceRecords, "a sequence is full; later records are dropped",
                         kMaxSequenceRecords);
}

namespace {

void ShowOutOfTurnBox(const char* message, LogLineLimit& repeats) {
    if (CWaitingGump* open = g_outOfTurnBox.Get()) {
        // Only the log line is limited. The open box takes the new message even when the log stays
        // silent.
        if (repeats.Allow()) LogWarning("effect sequence: %s (shown in the open box)", message);
        if (open->message8 != message) open->SetText(message);
        return;
    }
    g_outOfTurnBox = ShowWaitingGump(message, nullptr, true, false, true);
}

}  // namespace

// Zero begins a recording. Any other value ends it, serves as the number of passes, and starts
// playback within this call, so the first effects appear before it returns.
void HandleEffectSequenceFlag(uint8_t flag) {
    if (flag == 0) {
        if (g_sequencing) {
            // Static, so the limit spans calls, and separate from the one for ending too early, so
            // neither mistake uses up the other's share of the log.
            static LogLineLimit startedAgain("effect sequences begun while one is recorded");
            ShowOutOfTurnBox("already sequencing!", startedAgain);
            return;
        }
        // A server that starts sequences faster than they play out pushes out the oldest.
        if (g_sequences.size() >= kMaxLiveSequences) {
            NoteBoundReached(QueueBound::LiveSequences, "too many alive; the oldest are dropped", kMaxLiveSequences);
            // One is enough: sequences are added one at a time, and each addition passes this test
            // first. Whatever the dropped sequence had started keeps its id and finds nothing when
            // it ends.
            DestroySequence(g_sequences.begin()->first);
        }
        g_sequencing = true;
        const int32_t id = g_nextSequenceId++;
        if (g_nextSequenceId < 0) g_nextSequenceId = 0;
        g_sequences[id] = std::make_unique<CSequence>(id);
        g_currentSequence = id;
        return;
    }
    if (!g_sequencing) {
        static LogLineLimit endedUnbegun("effect sequences ended while none is recorded");
        ShowOutOfTurnBox("not sequencing!", endedUnbegun);
        return;
    }
    // Must be cleared before playback. AdvanceEffectSequence and EndEffectSequence ignore the
    // current sequence while the flag is set, so effects that end during playback could not move
    // it on or remove it.
    g_sequencing = false;
    CSequence* sequence = CurrentSequence();
    if (sequence == nullptr) return;
    sequence->repeat = flag;
    sequence->cursor = 0;
    // PlayFromCursor reads the record at the cursor straight away, which an empty list does not
    // have.
    if (sequence->records.empty()) {
        DestroySequence(sequence->id);
        return;
    }
    PlayFromCursor(sequence->id);
}

CGump* DispatchEffectRequest(const EffectRequest& request) { return Dispatch(request, true); }

CGump* DispatchEffectRequestPlain(const EffectRequest& request) { return Dispatch(request, false); }

// Plays the given record without touching the cursor. When nothing lasting starts, the sequence is
// moved on from wherever its cursor stands.
void CreateEffectGump(CSequence& sequence, const CSequence::Record& record) {
    if (!PlayRecord(sequence, record)) AdvanceEffectSequence(sequence.id);
}

// Called with the id of an effect that has ended. It steps first and plays afterwards, since the
// record at the cursor is the one that has just finished. An id that is no longer alive is
// ignored.
void AdvanceEffectSequence(int32_t sequenceId) {
    CSequence* sequence = FindSequence(sequenceId);
    // A sequence being recorded is not played yet.
    if (sequence == nullptr || (g_sequencing && sequenceId == g_currentSequence)) return;
    if (!StepCursor(*sequence)) {
        DestroySequence(sequenceId);
        return;
    }
    PlayFromCursor(sequenceId);
}

// Drops the sequence together with its unplayed records and repeats, where AdvanceEffectSequence
// would go on with them.
void EndEffectSequence(int32_t sequenceId) {
    if (g_sequencing && sequenceId == g_currentSequence) return;
    DestroySequence(sequenceId);
}

bool IsLiveMobile(uint32_t serial) {
    if (serial == 0) return false;
    const CItem* object = FindObjBySerial(serial);
    // The type is tested before the cast below, since a serial can also belong to an object that
    // is not a mobile. Being found is not enough either: the mobile must still be in the mobile
    // list.
    if (object == nullptr || !object->IsMobile()) return false;
    return static_cast<const CMobile*>(object)->inMobileList != 0;
}

// ---- Missile creators ----

namespace {

// The coordinates are those of this moment; the serial goes with them so that the end can still be
// traced to its mobile.
EffectEnd MobileEnd(const CMobile* mobile) {
    return {mobile->serial, mobile->x, mobile->y, mobile->z};
}

EffectEnd PlaceEnd(int32_t x, int32_t y, int32_t z) {
    return {0, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
}

// Only the low byte of the speed is passed on, so 256 would arrive as 0.
CGump* Flight(const EffectEnd& source, const EffectEnd& target, uint16_t graphic, int32_t speed, int32_t flagA,
              int32_t flagB, int32_t hue, int32_t renderMode) {
    return AttachMissile(MissileKind::Moving, graphic, source, target, static_cast<uint8_t>(speed), 0, flagA, flagB,
                         static_cast<uint32_t>(hue), static_cast<uint32_t>(renderMode));
}

}  // namespace

// The creators go straight to AttachMissile and not through Dispatch, so their missiles start even
// while a sequence is recorded and belong to none. The versions without a hue pass 0 for both the
// hue and the render mode.
CGump* CreateMissileMobileToMobile(CMobile* source, CMobile* target, uint16_t graphic, int32_t speed,
                                   int32_t flagA, int32_t flagB) {
    return CreateMissileMobileToMobileHued(source, target, graphic, speed, flagA, flagB, 0, 0);
}
CGump* CreateMissileMobileToPos(CMobile* source, int32_t x, int32_t y, int32_t z, uint16_t graphic, int32_t speed,
                                int32_t flagA, int32_t flagB) {
    return CreateMissileMobileToPosHued(source, x, y, z, graphic, speed, flagA, flagB, 0, 0);
}
CGump* CreateMissilePosToMobile(int32_t x, int32_t y, int32_t z, CMobile* target, uint16_t graphic, int32_t speed,
                                int32_t flagA, int32_t flagB) {
    return CreateMissilePosToMobileHued(x, y, z, target, graphic, speed, flagA, flagB, 0, 0);
}
CGump* CreateMissilePosToPos(int32_t sourceX, int32_t sourceY, int32_t sourceZ, int32_t targetX, int32_t targetY,
                             int32_t targetZ, uint16_t graphic, int32_t speed, int32_t flagA, int32_t flagB) {
    return CreateMissilePosToPosHued(sourceX, sourceY, sourceZ, targetX, targetY, targetZ, graphic, speed, flagA,
                                     flagB, 0, 0);
}
CGump* CreateMissileMobileToMobileHued(CMobile* source, CMobile* target, uint16_t graphic, int32_t speed,
                                       int32_t flagA, int32_t flagB, int32_t hue, int32_t renderMode) {
    if (source == nullptr || target == nullptr) return nullptr;
    return Flight(MobileEnd(source), MobileEnd(target), graphic, speed, flagA, flagB, hue, renderMode);
}
CGump* CreateMissileMobileToPosHued(CMobile* source, int32_t x, int32_t y, int32_t z, uint16_t graphic,
                                    int32_t speed, int32_t flagA, int32_t flagB, int32_t hue, int32_t renderMode) {
    if (source == nullptr) return nullptr;
    return Flight(MobileEnd(source), PlaceEnd(x, y, z), graphic, speed, flagA, flagB, hue, renderMode);
}
CGump* CreateMissilePosToMobileHued(int32_t x, int32_t y, int32_t z, CMobile* target, uint16_t graphic,
                                    int32_t speed, int32_t flagA, int32_t flagB, int32_t hue, int32_t renderMode) {
    if (target == nullptr) return nullptr;
    return Flight(PlaceEnd(x, y, z), MobileEnd(target), graphic, speed, flagA, flagB, hue, renderMode);
}
CGump* CreateMissilePosToPosHued(int32_t sourceX, int32_t sourceY, int32_t sourceZ, int32_t targetX,
                                 int32_t targetY, int32_t targetZ, uint16_t graphic, int32_t speed, int32_t flagA,
                                 int32_t flagB, int32_t hue, int32_t renderMode) {
    return Flight(PlaceEnd(sourceX, sourceY, sourceZ), PlaceEnd(targetX, targetY, targetZ), graphic, speed, flagA,
                  flagB, hue, renderMode);
}

// Moves the missiles in the top-level list along with a shift of the view. The gump's place, its
// target and its flight position must move by the same amount: with dx -22, a missile at 100 bound
// for 300 goes to 78 and 278 and still has 200 to fly. Leaving one of them out would bend the path
// or make the picture jump.
void ShiftMissileGumps(int32_t dx, int32_t dy) {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (CMissileGump* missile = AsMissile(gump); missile != nullptr) {
            missile->x += dx;
            missile->y += dy;
            missile->targetScreenX += dx;
            missile->targetScreenY += dy;
            missile->positionX += dx;
            missile->positionY += dy;
        }
    }
}
