// The animation manager: image records of land and item art, gump art and legacy animation frames.
#pragma once

#include <cstdint>

#include "assets/definitions/shared_ptr.h"
#include "assets/legacy/mobile_frames.h"

class LegacyFrameSet;

/// An art or gump-art record as a reader returns it. The pointer points into the mapped data file (it
/// stays valid while the file is mapped and is never freed by the caller); `length` is the count of
/// bytes readable from `record`, so every read of the record can be bounded by it.
struct ImageRecordView {
    const uint8_t* record = nullptr;
    uint32_t length = 0;
    uint32_t extra = 0;   ///< always 0 here
    uint32_t width = 0;   ///< gump art only (from the record's header); 0 for land and item art
    uint32_t height = 0;  ///< gump art only
    uint8_t owned = 0;    ///< always 0 here: the bytes belong to the data file
};

/// One frame of a legacy animation record. `pixels` points at the frame's run data (`RleFrame`) and
/// `length` is the count of bytes from there to the end of the record: a decoder stops there at the
/// latest, whether or not it met the end marker.
struct AnimFrameView {
    const uint8_t* pixels = nullptr;
    uint32_t length = 0;
    uint32_t extra = 0;          ///< the extra value of the record's index entry
    uint16_t palette[256] = {};  ///< 555 colours of the record
    int32_t centreX = 0;
    int32_t centreY = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t owned = 0;  ///< always 0 here
    uint32_t reserved[2] = {};
    int32_t drawOffsetX = 0;  ///< set only by the frame-set path of the mobile animation frames
    int32_t drawOffsetY = 0;
};

/// Layout of a legacy animation record (little-endian): a 512-byte palette, a u32 frame count n, n u32
/// frame offsets relative to byte 512 (0: frame absent); at 512 + offset an 8-byte frame header (centre
/// x, centre y, width, height, signed 16-bit each), then the frame's run data.
inline constexpr uint32_t kAnimPaletteBytes = 512;
inline constexpr uint32_t kAnimFrameHeaderBytes = 8;

/// The process-wide reader of image records. Each reading operation owns one result that its next call
/// overwrites; land art and item art have separate results so that one of each can be held at once.
/// Main thread only.
class CAnimationManager {
public:
    /// Brings the asset system up (`SetUpAssetSystem`).
    CAnimationManager();
    /// Takes the asset system down.
    ~CAnimationManager();
    CAnimationManager(const CAnimationManager&) = delete;
    CAnimationManager& operator=(const CAnimationManager&) = delete;

    /// Creates the asset manager, mounts the packages and registers the loaders; runs once, from the
    /// constructor.
    void SetUpAssetSystem();

    /// Record `artNumber` (below 0x4000) of the art file: pointer and length; null when absent.
    const ImageRecordView* GetLandArt(int32_t artNumber);
    /// Record `artNumber` (0x4000 and above) of the art file, into a second result; null when absent.
    const ImageRecordView* GetItemArt(int32_t artNumber);
    /// Record `gumpNumber` of the gump-art file, never null: width and height from the record's first two
    /// u32, `record` at the pixel data after them and `length` the bytes from there to the record's end.
    /// An absent record, or one too short for its header, gives a null `record`.
    const ImageRecordView* GetGumpArt(int32_t gumpNumber);
    /// Frame `frameIndex` of legacy animation record `recordNumber` (the animation index/data pair, with
    /// the pair's file-set redirect): palette, frame header and run data; null when the record is absent,
    /// the index is not below its frame count, the frame is absent, or any part of the palette, frame
    /// count, offset or frame header lies outside the record.
    const AnimFrameView* GetLegacyAnimFrame(int32_t recordNumber, uint32_t frameIndex);

    /// The frame a mobile, corpse, mount or worn item shows. A mobile whose own body the asset definitions
    /// animate (body type flag 0x10000) plays its running action or the server pose through the frame sets;
    /// another such body is drawn only as a mount, through its mount entry's sequence. Every other body
    /// reads the legacy record of the landed choice, or the server pose's own record, through the choice's
    /// file set; the subject's frame count follows the record. A missing record with `retry` set asks for
    /// a retry with the action word it sets (`FrameOutcome::retryWanted`). Null for an absent record or
    /// frame. The result is overwritten by the next read.
    const AnimFrameView* SelectFrame(const FrameRequest& request, FrameSubject* subject, FrameOutcome* outcome);
    /// The frame set of the action's frame for an object definition id (`definitionId`, as the body or item
    /// graphic), the appearance that the subject's body gives it; with `tryOthers`, the first present of
    /// the appearance's 52 frame sets when the exact one is missing. Empty without one.
    SharedPtr<LegacyFrameSet> GetAnimationFor(uint32_t definitionId, const FrameSubject* subject, int32_t action,
                                              int32_t frame, bool tryOthers, int32_t direction);
    /// A frame set with data exists for the action's frame (others tried).
    bool HasActionFor(uint32_t definitionId, const FrameSubject* subject, int32_t action, int32_t frame,
                      int32_t direction);
    /// The frame of a frame set: palette, header, runs and draw offsets; null when any of them is missing or
    /// lies outside the blob, or the frame is empty.
    const AnimFrameView* ResolveActionFrames(uint32_t definitionId, int32_t direction, const FrameSubject* subject,
                                             int32_t action, int32_t frame);
    /// The subject is a mobile or corpse and the action lies in the range of the body's type.
    bool IsValidAction(int32_t body, const FrameSubject* subject, int32_t action);

    /// The appearance that an item's definition resolves for a body's definition (the body's id is body +
    /// 10000000 unless already that large); 0 when either definition is missing.
    uint32_t ItemHasBodyVariant(uint32_t itemDefinitionId, uint32_t body);
    /// The same through the item definition's plain appearance resolution.
    uint32_t GetItemBodyVariant(uint32_t itemDefinitionId, uint32_t body);

private:
    ImageRecordView landArt_;
    ImageRecordView itemArt_;
    ImageRecordView gumpArt_;
    AnimFrameView frame_;
};

/// The singleton, created on first use (which brings the asset system up).
CAnimationManager& GetAnimationManager();
/// Destroys the singleton when it exists (which takes the asset system down); the exit-time clean-up.
void DestroyAnimationManager();

/// The definition id of a body: body + 10000000, or the number itself when it is already that large.
uint32_t GetBodyDefinitionId(uint32_t body);
