// The frames of mobiles: the animation manager's frame selection on both paths (frame sets of the asset
// definitions, legacy animation records), the legacy record layout and the frame-set directory.
#include "assets/legacy/mobile_frames.h"

#include <cstring>
#include <limits>

#include "assets/assets_boundary.h"
#include "assets/definitions/body_animation.h"
#include "assets/definitions/kz_asset_animation.h"
#include "assets/definitions/legacy_frame_set.h"
#include "assets/definitions/object_definition.h"
#include "assets/legacy/animation_manager.h"
#include "assets/legacy/body_types.h"
#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "assets/legacy/def_tables.h"
#include "assets/manager/asset_manager.h"
#include "net/body_conversion.h"

namespace {

constexpr uint32_t kFrameSetResourceKey = 0x19000000;
constexpr uint32_t kFrameSetNeighbours = 52;
constexpr uint32_t kDirectoryCountAt = 32;
constexpr uint32_t kDirectoryOffsetAt = 36;
constexpr uint32_t kDirectoryEntryBytes = 16;
constexpr uint32_t kEntryRecordOffsetAt = 12;
constexpr uint32_t kFrameRecordHeadBytes = kAnimPaletteBytes + 8;
constexpr int32_t kNoActionOffsetValue = -32768;
constexpr int32_t kFrameIdsPerAction = 5;
constexpr int32_t kLastConvertedBody = 2048;

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
int32_t ReadS16(const uint8_t* p) { return static_cast<int16_t>(ReadU16(p)); }

/// The records of one body, the first record and the body offset of a layout.
struct RecordLayout {
    int64_t perBody;
    int64_t first;
    int64_t bodyOffset;
};
constexpr RecordLayout kMonsterLayout{110, 0, 0};
constexpr RecordLayout kAnimalLayout{65, 22000, 200};
constexpr RecordLayout kHumanLayout{175, 35000, 400};

RecordLayout LayoutOf(int32_t body) {
    const CMobTypeTable& types = GetMobileTypeTable();
    int32_t type = types.GetType(body);
    // An animal with flag 0x20 lies out as a monster, with the monster's flag rows.
    if (type == kMobAnimal && types.HasFlag20(body)) type = kMobMonster;
    switch (type) {
        case kMobMonster:
            if (types.HasFlag40(body)) return kAnimalLayout;
            if (types.HasFlag400(body)) return kHumanLayout;
            return kMonsterLayout;
        case kMobSeaMonster:
            return kMonsterLayout;
        case kMobAnimal:
            return kAnimalLayout;
        default:
            return kHumanLayout;
    }
}

/// The stored column of a direction: directions 0-2 are drawn mirrored from 6, 5 and 4.
constexpr int32_t kDirectionColumns[8] = {3, 2, 1, 0, 1, 2, 3, 4};

/// The frame counts of each type's actions, row 0 first.
constexpr uint8_t kMonsterCounts[] = {10, 1, 4, 4, 4, 4, 4, 3, 3, 3, 4, 5, 5, 5, 5, 3, 3, 5, 5, 10, 3, 7};
constexpr uint8_t kSeaMonsterCounts[] = {10, 10, 1, 15, 20, 15, 20, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr uint8_t kAnimalCounts[] = {5, 5, 1, 5, 3, 5, 5, 5, 6, 5, 3, 6, 6};
constexpr uint8_t kHumanCounts[] = {10, 10, 10, 10, 1, 5, 5, 1, 1, 7, 7, 7, 7, 7, 7, 10, 7, 7,
                                    7,  7,  5,  6,  6, 5, 5, 1, 5, 5, 7, 5, 5, 7, 5, 5, 5};

/// The highest action of each type whose records the override may name.
bool ActionInRange(int32_t type, int32_t action) {
    if (action < 0) return false;
    switch (type) {
        case kMobMonster:
            return action < 22;
        case kMobSeaMonster:
            return action <= 8;
        case kMobAnimal:
            return action < 13;
        case kMobHuman:
            return action < 35;
        default:
            return false;
    }
}

/// The body whose records a body's override action reads: its alias, the ghost bodies' living twins, and
/// the first animation file set that converts it (0: none).
int32_t ConvertedOverrideBody(int32_t body, uint8_t& fileSet) {
    uint32_t aliased = static_cast<uint32_t>(body);
    uint32_t alias = 0;
    if (body >= 0 && LookupBodyAlias(static_cast<uint32_t>(body), &alias)) aliased = alias;
    int32_t b = static_cast<int32_t>(aliased);
    switch (b) {
        case 402: b = 400; break;
        case 403: b = 401; break;
        case 607: b = 605; break;
        case 608: b = 606; break;
        default: break;
    }
    for (int k = 1; k <= 4; ++k) {
        if (!IsAnimFileSetAvailable(k) || body < 0 || body >= kLastConvertedBody) continue;
        const int32_t converted = BodyConvTable[static_cast<size_t>(body)][static_cast<size_t>(k - 1)];
        if (converted == -1) continue;
        fileSet = static_cast<uint8_t>(k);
        return converted;
    }
    fileSet = 0;
    return b;
}

/// The action word a retry plays, by the body's type; -1 for an EQUIPMENT body, which does not retry.
int32_t RetryActionWord(int32_t body) {
    switch (GetMobileTypeTable().GetType(body)) {
        case kMobMonster: return 1;
        case kMobSeaMonster: return 2;
        case kMobAnimal: return 2;
        case kMobEquipment: return -1;
        default: return 4;
    }
}

/// The stored action and frame number of (action, frame, direction) through the subject's tracks and
/// sequence; false when the sequence has no block for the track's value.
bool StoredFrameOf(const CKZAssetAnimation& part, int32_t action, int32_t frame, int32_t direction,
                   uint32_t& storedAction, uint32_t& number) {
    const uint32_t value = part.trackSet->GetFrameValue(static_cast<uint32_t>(action), static_cast<uint32_t>(frame),
                                                        static_cast<uint32_t>(direction));
    return part.sequence->FindActionByFrameIndex(value, storedAction, number);
}

bool HasPartWithTracks(const FrameSubject* subject) {
    return subject != nullptr && subject->animation != nullptr && subject->animation->sequence != nullptr &&
           subject->animation->trackSet != nullptr;
}

}  // namespace

int64_t GetLegacyRecordFrameCount(int32_t record) {
    int32_t length = 0;
    uint32_t extra = 0;
    const uint8_t* bytes = ReadIndexedRecord(kAnimIndexRow, kAnimDataRow, record, &length, &extra);
    if (bytes == nullptr || length < static_cast<int32_t>(kAnimPaletteBytes + 4)) return -1;
    return ReadU32(bytes + kAnimPaletteBytes);
}

int64_t LegacyAnimRecordNumber(int32_t layoutBody, int32_t body, int32_t action, int32_t direction) {
    const RecordLayout layout = LayoutOf(layoutBody);
    const int64_t number = (int64_t{body} - layout.bodyOffset) * layout.perBody + layout.first +
                           int64_t{kFrameIdsPerAction} * action + kDirectionColumns[direction & 7];
    if (number < 0 || number > std::numeric_limits<int32_t>::max()) return -1;
    return number;
}

const uint8_t* FindFrameEntry(const uint8_t* blob, uint32_t size, uint32_t action, uint32_t number) {
    // The directory's count and offset must lie in the blob, and so must all of its entries.
    if (blob == nullptr || size < kDirectoryOffsetAt + 4) return nullptr;
    const uint64_t count = ReadU32(blob + kDirectoryCountAt);
    const uint64_t offset = ReadU32(blob + kDirectoryOffsetAt);
    if (offset > size || count > (size - offset) / kDirectoryEntryBytes) return nullptr;
    const uint8_t* directory = blob + offset;
    uint64_t low = 0;
    uint64_t high = count;
    while (low < high) {
        const uint64_t middle = (low + high) / 2;
        const uint8_t* entry = directory + middle * kDirectoryEntryBytes;
        const uint16_t entryAction = ReadU16(entry);
        const uint16_t entryNumber = ReadU16(entry + 2);
        const uint16_t wantAction = static_cast<uint16_t>(action);
        const uint16_t wantNumber = static_cast<uint16_t>(number);
        if (entryAction < wantAction || (entryAction == wantAction && entryNumber < wantNumber))
            low = middle + 1;
        else if (entryAction == wantAction && entryNumber == wantNumber)
            return entry;
        else
            high = middle;
    }
    return nullptr;
}

bool ReadFrameSetFrame(const uint8_t* blob, uint32_t size, uint32_t action, uint32_t number, AnimFrameView& view) {
    const uint8_t* entry = FindFrameEntry(blob, size, action, number);
    if (entry == nullptr) return false;
    // The frame record lies at the entry's own offset from the entry; its palette, header and runs must lie
    // inside the blob.
    const uint64_t recordAt = static_cast<uint64_t>(entry - blob) + ReadU32(entry + kEntryRecordOffsetAt);
    if (recordAt > size || size - recordAt < kFrameRecordHeadBytes) return false;
    const uint8_t* record = blob + recordAt;
    for (int i = 0; i < 256; ++i)
        view.palette[i] = ReadU16(record + 2 * i);
    const uint8_t* header = record + kAnimPaletteBytes;
    view.centreX = ReadS16(header);
    view.centreY = ReadS16(header + 2);
    view.width = ReadS16(header + 4);
    view.height = ReadS16(header + 6);
    view.pixels = record + kFrameRecordHeadBytes;
    view.length = static_cast<uint32_t>(size - recordAt - kFrameRecordHeadBytes);
    return true;
}

uint32_t GetLegacyFrameNumber(int32_t body, uint32_t b, uint32_t c) {
    const uint8_t* counts = kHumanCounts;
    uint32_t rows = sizeof kHumanCounts;
    switch (GetMobileTypeTable().GetType(body)) {
        case kMobMonster: counts = kMonsterCounts; rows = sizeof kMonsterCounts; break;
        case kMobSeaMonster: counts = kSeaMonsterCounts; rows = sizeof kSeaMonsterCounts; break;
        case kMobAnimal: counts = kAnimalCounts; rows = sizeof kAnimalCounts; break;
        default: break;
    }
    const uint32_t row = b / kFrameIdsPerAction;
    if (row >= rows || c >= counts[row]) return 0;
    uint32_t first = 1;
    for (uint32_t r = 0; r < row; ++r)
        first += kFrameIdsPerAction * counts[r];
    // A row of no frames has no first number either.
    if (counts[row] == 0) return 0;
    return first + (b % kFrameIdsPerAction) * counts[row] + c;
}

SharedPtr<LegacyFrameSet> CAnimationManager::GetAnimationFor(uint32_t definitionId, const FrameSubject* subject,
                                                             int32_t action, int32_t frame, bool tryOthers,
                                                             int32_t direction) {
    // 1. A mobile or corpse with its tracks and sequence.
    if (!HasPartWithTracks(subject)) return {};
    const CKZAssetAnimation& part = *subject->animation;
    // 2. The item's and the body's definitions.
    const SharedPtr<CObjectDefinition> item = GetObjectDefinition(definitionId);
    const SharedPtr<CObjectDefinition> body = GetObjectDefinition(GetBodyDefinitionId(part.animationBody));
    if (item == nullptr || body == nullptr) return {};
    // 3. The appearance the body gives the item.
    uint32_t appearance = item->ResolveAppearance(body.get());
    if (const uint32_t bodyAppearance = item->ResolveBodyAppearance(body.get()); bodyAppearance != 0)
        appearance = bodyAppearance;
    if (appearance >= kBodyDefinitionBase) appearance -= kBodyDefinitionBase;
    // 4. The stored action of the track's frame.
    uint32_t storedAction = 0;
    uint32_t number = 0;
    if (!StoredFrameOf(part, action, frame, direction, storedAction, number)) return {};
    // 5. The frame set of the stored action, 6. or a neighbour of the same appearance.
    const uint32_t base = appearance << 8;
    if (auto exact = RequestSingleAsset<LegacyFrameSet>(base + storedAction, kFrameSetResourceKey)) return exact;
    if (!tryOthers) return {};
    for (uint32_t k = 0; k < kFrameSetNeighbours; ++k)
        if (auto other = RequestSingleAsset<LegacyFrameSet>(base + k, kFrameSetResourceKey)) return other;
    return {};
}

bool CAnimationManager::HasActionFor(uint32_t definitionId, const FrameSubject* subject, int32_t action, int32_t frame,
                                     int32_t direction) {
    const SharedPtr<LegacyFrameSet> set = GetAnimationFor(definitionId, subject, action, frame, true, direction);
    return set != nullptr && set->GetData() != nullptr;
}

const AnimFrameView* CAnimationManager::ResolveActionFrames(uint32_t definitionId, int32_t direction,
                                                            const FrameSubject* subject, int32_t action,
                                                            int32_t frame) {
    if (!HasPartWithTracks(subject)) return nullptr;
    const CKZAssetAnimation& part = *subject->animation;
    const SharedPtr<LegacyFrameSet> set = GetAnimationFor(definitionId, subject, action, frame, true, direction);
    if (set == nullptr || set->GetData() == nullptr) return nullptr;
    frame_ = AnimFrameView{};
    direction &= 7;
    uint32_t storedAction = 0;
    uint32_t number = 0;
    if (!StoredFrameOf(part, action, frame, direction, storedAction, number)) return nullptr;
    if (!ReadFrameSetFrame(set->GetData(), set->GetSize(), storedAction, number, frame_)) return nullptr;
    // The draw offsets: the sequence's for the direction, unless the action has its own.
    const CAnimationDefinition& sequence = *part.sequence;
    const uint32_t d = static_cast<uint32_t>(direction);
    frame_.drawOffsetX = sequence.GetDirectionOffsetX(d);
    frame_.drawOffsetY = sequence.GetDirectionOffsetY(d);
    if (const int32_t x = sequence.GetActionOffsetX(static_cast<uint32_t>(action), d); x != kNoActionOffsetValue)
        frame_.drawOffsetX = x;
    if (const int32_t y = sequence.GetActionOffsetY(static_cast<uint32_t>(action), d); y != kNoActionOffsetValue)
        frame_.drawOffsetY = y;
    if (frame_.width == 0 || frame_.height == 0) return nullptr;
    return &frame_;
}

bool CAnimationManager::IsValidAction(int32_t body, const FrameSubject* subject, int32_t action) {
    if (subject == nullptr || subject->animation == nullptr) return false;
    return ActionInRange(GetMobileTypeTable().GetType(body), action);
}

const AnimFrameView* CAnimationManager::SelectFrame(const FrameRequest& request, FrameSubject* subject,
                                                    FrameOutcome* outcome) {
    FrameOutcome scratch;
    FrameOutcome& out = outcome != nullptr ? *outcome : scratch;
    out = FrameOutcome{};
    const CMobTypeTable& types = GetMobileTypeTable();
    const int32_t body = request.body;
    const int32_t direction = request.direction & 7;

    // 1. The mobile's own body animated through the definitions: its running action, or the server pose.
    if (subject != nullptr && subject->ownBody >= 0 && types.HasFlag10000(subject->ownBody)) {
        if (subject->frameCount == 0) subject->frameCount = 1;
        out.frame = request.action == -1
                        ? static_cast<int32_t>(request.time % static_cast<uint32_t>(subject->frameCount))
                        : subject->currentFrame;
        out.recordOrAction = subject->currentAction;
        if (subject->overrideActive != 0 &&
            HasActionFor(static_cast<uint32_t>(body), subject, subject->overrideAction, subject->overrideFrame,
                         direction)) {
            out.recordOrAction = subject->overrideAction;
            out.frame = subject->overrideFrame < subject->frameCount ? subject->overrideFrame : 0;
        }
        return ResolveActionFrames(static_cast<uint32_t>(body), direction, subject,
                                   static_cast<int32_t>(out.recordOrAction), out.frame);
    }

    // 2. Another body animated through the definitions: only a mount, through its mount entry's sequence.
    if (types.HasFlag10000(body)) {
        const SharedPtr<CAnimationDefinition> sequence = GetAssetsBoundary().mountSequence(body);
        if (sequence == nullptr) return nullptr;
        const int32_t word = request.actionWord != nullptr ? *request.actionWord : 0;
        const uint32_t h = sequence->ResolveAction(static_cast<uint32_t>(word));
        const uint32_t l = sequence->GetActionFrameCount(h);
        out.frame = l == 0 ? 0 : static_cast<int32_t>(static_cast<int64_t>(request.time) % l);
        out.recordOrAction = h;
        return ResolveActionFrames(static_cast<uint32_t>(body), direction, subject, static_cast<int32_t>(h),
                                   out.frame);
    }

    // 3. The legacy records: the landed choice, or the server pose's own record.
    out.recordOrAction = request.record;
    out.frame = request.frame;
    frame_ = AnimFrameView{};
    const bool override = subject != nullptr && subject->overrideActive != 0;
    // The file set redirect lasts one read; both reads below take it.
    uint8_t fileSet = request.fileSet;
    if (override && IsValidAction(body, subject, subject->overrideAction)) {
        const int32_t b = ConvertedOverrideBody(body, fileSet);
        out.recordOrAction = LegacyAnimRecordNumber(body, b, subject->overrideAction, direction);
    }
    const int64_t number = out.recordOrAction;
    SelectArtFileSetOnce(fileSet);
    const int64_t frameCount =
        number < 0 || number > std::numeric_limits<int32_t>::max() ? -1
                                                                      : GetLegacyRecordFrameCount(static_cast<int32_t>(number));
    if (frameCount < 0) {
        if (!request.retry) return nullptr;
        const int32_t word = RetryActionWord(body);
        if (word < 0) return nullptr;
        if (request.actionWord != nullptr) *request.actionWord = word;
        out.frame = 0;
        out.retryWanted = true;
        return nullptr;
    }
    const int32_t count = static_cast<int32_t>(frameCount > std::numeric_limits<int32_t>::max()
                                                   ? std::numeric_limits<int32_t>::max()
                                                   : frameCount);
    if (subject != nullptr) subject->frameCount = count;
    if (out.frame < 0 || out.frame >= count) out.frame = 0;
    if (override) {
        out.frame = subject->overrideFrame >= 0 && subject->overrideFrame < count ? subject->overrideFrame : 0;
        subject->frameCount = 1;
    }
    SelectArtFileSetOnce(fileSet);
    return GetLegacyAnimFrame(static_cast<int32_t>(number), static_cast<uint32_t>(out.frame));
}
