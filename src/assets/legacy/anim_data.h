// Item animation data ("animdata.mul") and the per-update stepping of the world's animated items.
#pragma once

#include <cstdint>

/// The idle animation of one item graphic: frame i shows graphic + frameOffsets[i].
struct AnimDataEntry {
    int8_t frameOffsets[64];
    uint8_t startFrame;  ///< the frame an item starts at
    uint8_t frameCount;  ///< frames in the cycle
    uint8_t interval;    ///< updates per frame; 0: not animated
    uint8_t startDelay;  ///< phase added to the update count before the interval test
};

inline constexpr int kAnimDataEntryCount = 65500;
inline constexpr int kAnimDataFrameSlots = 64;
inline constexpr uint8_t kAnimDataDefaultInterval = 8;
/// Tile-data flag of a graphic whose animation plays once (bit 39).
inline constexpr uint64_t kTileFlagPlayOnce = 0x8000000000ull;

/// One item of the world's animated item list, as the per-update step sees it. The world's animated
/// items implement it and link themselves into the list (`AnimatedItemList`) with `LinkAnimatedItem`;
/// an item takes itself out of the list when it is destroyed, and a pooled item when it is released, so
/// the walk never meets a destroyed item. Main thread only.
class AnimatedItem {
public:
    AnimatedItem() = default;
    AnimatedItem(const AnimatedItem&) = delete;
    AnimatedItem& operator=(const AnimatedItem&) = delete;
    /// Takes the item out of the list when it is there.
    virtual ~AnimatedItem();

    /// The next item of the list; null at the end.
    AnimatedItem* nextAnimatedItem = nullptr;
    /// The animation state. -1: not started (the value at creation).
    int8_t frameIndex = -1;
    /// Non-zero: an item whose graphic plays once keeps looping on its last frame.
    uint8_t holdFlag = 0;
    uint32_t lastAdvanceTick = 0;
    uint32_t framesAdvanced = 0;
    uint32_t cyclesCompleted = 0;

    /// `IsValidObject` of the world object with its own marker.
    virtual bool AnimIsValid() const = 0;
    /// The object's graphic.
    virtual uint16_t AnimGetGraphic() const = 0;
    /// Sets the graphic increment (added to the graphic when the item is drawn): the frame's offset.
    virtual void AnimSetGraphicIncrement(int8_t increment) = 0;
    /// The 64-bit tile-data flags of the item's graphic.
    virtual uint64_t AnimGetTileFlags() const = 0;
    /// True for an item that is not placed or is not to be drawn.
    virtual bool AnimIsHidden() const = 0;
    /// Takes the item out of its cell of the world grid.
    virtual void AnimUnplace() = 0;
    /// Puts the item back into the grid, which recomputes its place and marks it for redrawing.
    virtual void AnimPlace() = 0;

private:
    friend void LinkAnimatedItem(AnimatedItem* item);
    friend void UnlinkAnimatedItem(AnimatedItem* item);
    friend bool IsAnimatedItemLinked(const AnimatedItem* item);
    bool linked_ = false;
};

/// The head of the world's animated item list: the items whose graphic animates, linked through
/// `AnimatedItem::nextAnimatedItem`; null when empty. The world links its objects in and out.
extern AnimatedItem* AnimatedItemList;

/// True while the item is in the list. Serves tests: the world links and unlinks without asking.
bool IsAnimatedItemLinked(const AnimatedItem* item);
/// Puts an item at the head of the world's animated item list (nothing when it is already listed).
void LinkAnimatedItem(AnimatedItem* item);
/// Takes an item out of the list (nothing when it is not listed).
void UnlinkAnimatedItem(AnimatedItem* item);

/// Start-up: allocates the table (every entry zero with interval 8) and fills it from "animdata.mul"
/// through the file manager. A missing or short file keeps the defaults of the entries it does not
/// reach. Its exit-time partner is `FreeAnimData`.
void LoadAnimData();
void FreeAnimData();
/// The entry of an item graphic; null before `LoadAnimData` or for a graphic of 65500 or above.
const AnimDataEntry* GetAnimDataEntry(uint32_t graphic);

/// One step of every animated item, run once at the end of each world update: counts the update, then
/// walks the list from its head (stopping at the first item that is not valid) and moves each item whose
/// interval falls due to its next frame. Frame indexes stay inside the 64 offsets of an entry.
void AdvanceAnimData();
/// The count of steps so far (the step's tick counter; it starts at 0 and only grows). Serves tests: it
/// lets a test tell on which step an item falls due.
uint32_t GetAnimDataTick();
