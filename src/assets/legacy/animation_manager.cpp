// The animation manager: image records of land and item art, gump art and legacy animation frames.
#include "assets/legacy/animation_manager.h"

#include <limits>

#include "assets/legacy/body_types.h"

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "assets/definitions/body_animation.h"
#include "assets/definitions/object_definition.h"
#include "assets/manager/asset_manager.h"

namespace {

constexpr uint32_t kGumpHeaderBytes = 8;
constexpr uint32_t kFrameCountBytes = 4;
constexpr uint32_t kFrameOffsetBytes = 4;

// Program lifetime: from the first use to the exit-time clean-up.
CAnimationManager* g_animationManager = nullptr;

uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

int32_t ReadS16(const uint8_t* p) { return static_cast<int16_t>(ReadU16(p)); }

// Fills a view from a record of the art file; null when the record is absent.
const ImageRecordView* ReadArtRecord(ImageRecordView& view, int32_t artNumber) {
    view = ImageRecordView{};
    int32_t length = 0;
    const uint8_t* record = ReadDataRecord(kArtRow, artNumber, &length);
    if (record == nullptr) return nullptr;
    view.record = record;
    view.length = length > 0 ? static_cast<uint32_t>(length) : 0;
    return &view;
}

}  // namespace

CAnimationManager::CAnimationManager() { SetUpAssetSystem(); }

CAnimationManager::~CAnimationManager() {
    ClearBodyAnimationCaches();
    if (AssetManager* assets = GetAssetManager()) assets->Shutdown();
}

const ImageRecordView* CAnimationManager::GetLandArt(int32_t artNumber) {
    return ReadArtRecord(landArt_, artNumber);
}

const ImageRecordView* CAnimationManager::GetItemArt(int32_t artNumber) {
    return ReadArtRecord(itemArt_, artNumber);
}

const ImageRecordView* CAnimationManager::GetGumpArt(int32_t gumpNumber) {
    gumpArt_ = ImageRecordView{};
    int32_t length = 0;
    const uint8_t* record = ReadDataRecord(kGumpArtRow, gumpNumber, &length);
    // A record too short for its width and height counts as absent.
    if (record == nullptr || length < static_cast<int32_t>(kGumpHeaderBytes)) return &gumpArt_;
    gumpArt_.width = ReadU32(record);
    gumpArt_.height = ReadU32(record + 4);
    gumpArt_.record = record + kGumpHeaderBytes;
    gumpArt_.length = static_cast<uint32_t>(length) - kGumpHeaderBytes;
    return &gumpArt_;
}

const AnimFrameView* CAnimationManager::GetLegacyAnimFrame(int32_t recordNumber, uint32_t frameIndex) {
    // 1. The frame view starts empty.
    frame_ = AnimFrameView{};

    // 2. Every later read must lie inside the record's own length.
    int32_t signedLength = 0;
    uint32_t extra = 0;
    const uint8_t* record =
        ReadIndexedRecord(kAnimIndexRow, kAnimDataRow, recordNumber, &signedLength, &extra);
    if (record == nullptr || signedLength <= 0) return nullptr;
    const uint64_t length = static_cast<uint32_t>(signedLength);
    if (length < kAnimPaletteBytes + kFrameCountBytes) return nullptr;

    // 3. The palette of 256 colours.
    for (int i = 0; i < 256; ++i)
        frame_.palette[i] = ReadU16(record + 2 * i);

    // 4. The frame's offset from the offset table, and its header inside the record.
    const uint32_t frameCount = ReadU32(record + kAnimPaletteBytes);
    if (frameIndex >= frameCount) return nullptr;
    const uint64_t offsetAt = kAnimPaletteBytes + kFrameCountBytes + uint64_t{frameIndex} * kFrameOffsetBytes;
    if (offsetAt + kFrameOffsetBytes > length) return nullptr;
    const uint32_t frameOffset = ReadU32(record + offsetAt);
    if (frameOffset == 0) return nullptr;
    const uint64_t headerAt = uint64_t{kAnimPaletteBytes} + frameOffset;
    if (headerAt + kAnimFrameHeaderBytes > length) return nullptr;

    // 5. The header: centre, size, and the pixels after it.
    const uint8_t* header = record + headerAt;
    frame_.centreX = ReadS16(header);
    frame_.centreY = ReadS16(header + 2);
    frame_.width = ReadS16(header + 4);
    frame_.height = ReadS16(header + 6);
    frame_.pixels = header + kAnimFrameHeaderBytes;
    frame_.length = static_cast<uint32_t>(length - headerAt - kAnimFrameHeaderBytes);
    frame_.extra = extra;
    return &frame_;
}

uint32_t CAnimationManager::ItemHasBodyVariant(uint32_t itemDefinitionId, uint32_t body) {
    return ResolveBodyAppearance(itemDefinitionId, GetBodyDefinitionId(body));
}

uint32_t CAnimationManager::GetItemBodyVariant(uint32_t itemDefinitionId, uint32_t body) {
    return ResolveAppearance(itemDefinitionId, GetBodyDefinitionId(body));
}

CAnimationManager& GetAnimationManager() {
    if (g_animationManager == nullptr) g_animationManager = new CAnimationManager();
    return *g_animationManager;
}

void DestroyAnimationManager() {
    delete g_animationManager;
    g_animationManager = nullptr;
}

uint32_t GetBodyDefinitionId(uint32_t body) {
    return body >= kBodyDefinitionBase ? body : body + kBodyDefinitionBase;
}
