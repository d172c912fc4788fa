// Item animation data ("animdata.mul") and the per-update stepping of the world's animated items.
#include "assets/legacy/anim_data.h"

#include <algorithm>
#include <cstdio>

#include "base/files/file_manager.h"

namespace {

constexpr const char* kAnimDataFileName = "animdata.mul";
// Entries come in groups of eight, each group after a 4-byte header that nothing uses.
constexpr int kEntriesPerGroup = 8;
constexpr size_t kGroupHeaderBytes = 4;

// Program lifetime: from `LoadAnimData` at start-up to `FreeAnimData` at exit.
AnimDataEntry* g_animData = nullptr;
// Counts the steps; an item advances at most once per count.
uint32_t g_animTick = 0;

bool ReadByte(uint8_t& value, std::FILE* file) { return FileManager::read(&value, 1, 1, file) == 1; }

// Reads the file's entries in graphic order; a short file leaves the rest as they are.
void ReadEntries(std::FILE* file) {
    for (int n = 0; n < kAnimDataEntryCount; ++n) {
        if (n % kEntriesPerGroup == 0) {
            uint8_t header[kGroupHeaderBytes];
            if (FileManager::read(header, 1, sizeof header, file) != sizeof header) return;
        }
        AnimDataEntry& entry = g_animData[n];
        if (FileManager::read(entry.frameOffsets, 1, sizeof entry.frameOffsets, file) !=
            sizeof entry.frameOffsets)
            return;
        if (!ReadByte(entry.startFrame, file) || !ReadByte(entry.frameCount, file) ||
            !ReadByte(entry.interval, file) || !ReadByte(entry.startDelay, file))
            return;
    }
}

// A frame index that is usable as an offset slot: anything outside 0-63 starts again at 0.
int UsableFrame(int index) { return index >= 0 && index < kAnimDataFrameSlots ? index : 0; }

void StepItem(AnimatedItem& item, uint32_t tick) {
    // 3. A hidden item does not step.
    const bool playOnce = (item.AnimGetTileFlags() & kTileFlagPlayOnce) != 0;
    if (item.AnimIsHidden()) return;

    // 4. Graphics beyond the table have no animation.
    const AnimDataEntry* entry = GetAnimDataEntry(item.AnimGetGraphic());
    if (entry == nullptr) return;
    if (item.frameIndex == -1) item.frameIndex = static_cast<int8_t>(UsableFrame(entry->startFrame));

    // 5. It steps only on a tick of its interval.
    if (entry->interval == 0 || (entry->startDelay + tick) % entry->interval != 0) return;

    // 6. It leaves its place while its graphic changes.
    item.AnimUnplace();

    // 7. Only 64 offsets exist, so the cycle is at most 64 frames long.
    const int count = std::min<int>(entry->frameCount, kAnimDataFrameSlots);
    int index = UsableFrame(item.frameIndex);
    const bool heldAtEnd = playOnce && item.holdFlag == 0 && index >= count - 1;
    if (item.lastAdvanceTick != tick && !heldAtEnd) {
        ++index;
        ++item.framesAdvanced;
        if (item.framesAdvanced == static_cast<uint32_t>(count)) ++item.cyclesCompleted;
        if (index >= count) index = playOnce ? std::max(count - 1, 0) : 0;
        item.lastAdvanceTick = tick;
    }
    item.frameIndex = static_cast<int8_t>(index);

    // 8. The frame's graphic offset, and back into its place.
    item.AnimSetGraphicIncrement(entry->frameOffsets[index]);
    item.AnimPlace();
}

}  // namespace

AnimatedItem* AnimatedItemList = nullptr;

AnimatedItem::~AnimatedItem() { UnlinkAnimatedItem(this); }

void LinkAnimatedItem(AnimatedItem* item) {
    if (item == nullptr || item->linked_) return;
    item->nextAnimatedItem = AnimatedItemList;
    AnimatedItemList = item;
    item->linked_ = true;
}

bool IsAnimatedItemLinked(const AnimatedItem* item) { return item != nullptr && item->linked_; }

void UnlinkAnimatedItem(AnimatedItem* item) {
    if (item == nullptr || !item->linked_) return;
    for (AnimatedItem** link = &AnimatedItemList; *link != nullptr; link = &(*link)->nextAnimatedItem) {
        if (*link == item) {
            *link = item->nextAnimatedItem;
            break;
        }
    }
    item->nextAnimatedItem = nullptr;
    item->linked_ = false;
}

void LoadAnimData() {
    // 1. The table afresh, each entry with the default interval.
    FreeAnimData();
    g_animData = new AnimDataEntry[kAnimDataEntryCount]();
    for (int n = 0; n < kAnimDataEntryCount; ++n)
        g_animData[n].interval = kAnimDataDefaultInterval;

    // 2.-4. The entries from the file, when there is one.
    std::FILE* file = FileManager::open(kAnimDataFileName, "rb");
    if (file == nullptr) return;
    ReadEntries(file);
    FileManager::close(file);
}

void FreeAnimData() {
    delete[] g_animData;
    g_animData = nullptr;
}

const AnimDataEntry* GetAnimDataEntry(uint32_t graphic) {
    if (g_animData == nullptr || graphic >= static_cast<uint32_t>(kAnimDataEntryCount)) return nullptr;
    return &g_animData[graphic];
}

void AdvanceAnimData() {
    // 1. The next tick.
    ++g_animTick;
    // 2. Items leave the list when destroyed, so every pointer met here is a live item.
    for (AnimatedItem* item = AnimatedItemList; item != nullptr; item = item->nextAnimatedItem) {
        if (!item->AnimIsValid()) break;
        StepItem(*item, g_animTick);
    }
}

uint32_t GetAnimDataTick() { return g_animTick; }
