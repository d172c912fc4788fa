// The frames of mobiles: what the frame selection reads of the animated object, the legacy record layout
// by body type, and the directory of a frame-set blob.
#pragma once

#include <cstdint>

class CKZAssetAnimation;
struct AnimFrameView;

/// What the frame selection reads and writes of the mobile or corpse it draws for; the world fills it
/// before the call and takes the frame count back after it. Main thread only.
struct FrameSubject {
    /// The mobile's or corpse's animation part; null when the object is neither.
    const CKZAssetAnimation* animation = nullptr;
    /// The mobile's own body (its graphic); -1 for none.
    int32_t ownBody = -1;
    /// The server pose that forces an action: active flag, action and frame.
    int32_t overrideActive = 0;
    int32_t overrideAction = 0;
    int32_t overrideFrame = 0;
    /// The running action, its frame and its frame count (the legacy path sets the count).
    int32_t currentAction = 0;
    int32_t currentFrame = 0;
    int32_t frameCount = 0;
};

/// One frame selection: the body, direction, time and action (-1: the running action), and the legacy
/// choice that landed for it (record number, frame, file set). `actionWord` is the action word the legacy
/// choice reads, which a retry sets.
struct FrameRequest {
    int32_t body = 0;
    int32_t direction = 0;
    uint32_t time = 0;
    int32_t action = -1;
    int64_t record = 0;
    int32_t frame = 0;
    uint8_t fileSet = 0;
    int32_t* actionWord = nullptr;
    bool retry = false;
};

/// What a selection gives back besides the frame: the record number (legacy) or the action (asset path),
/// the frame, and whether a missing record asks the caller to choose again with the action word it set.
struct FrameOutcome {
    int64_t recordOrAction = 0;
    int32_t frame = 0;
    bool retryWanted = false;
};

/// The legacy record number of a body, action and direction by the layout of the body type and flags of
/// `layoutBody` (records per body, first record and body offset); -1 when the number leaves 32 bits.
int64_t LegacyAnimRecordNumber(int32_t layoutBody, int32_t body, int32_t action, int32_t direction);

/// The frame count of a legacy record (the animation pair, through the file set selected for the next
/// read); -1 when the record is absent or too short for its palette and count.
int64_t GetLegacyRecordFrameCount(int32_t record);

/// The directory entry of (action, frame number) in a frame-set blob; null when absent, or when the
/// directory does not lie inside the blob. Entry layout: u16 action, u16 frame number, 8 bytes, u32 offset
/// of the frame record from the entry's first byte.
const uint8_t* FindFrameEntry(const uint8_t* blob, uint32_t size, uint32_t action, uint32_t number);

/// The frame (action, frame number) of a frame-set blob into a view: its palette, centre, size and runs
/// (the runs' length up to the blob's end). False when the entry is absent or its record's palette and
/// header do not lie inside the blob; the view is then left as it was.
bool ReadFrameSetFrame(const uint8_t* blob, uint32_t size, uint32_t action, uint32_t number, AnimFrameView& view);

/// The frame number of frame `c` of index `b` in the frame table of the body's type; 0 outside the table.
/// The client never calls it: legacy frames are found by record number, not by frame number.
uint32_t GetLegacyFrameNumber(int32_t body, uint32_t b, uint32_t c);
