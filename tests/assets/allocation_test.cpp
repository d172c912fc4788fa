// Tests of the allocation calls and the registry of live objects behind `IsValidObject`.
#include "assets/legacy/allocation.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A draw-item-like object: polymorphic, with a field after the base.
class Widget : public LiveObject {
public:
    virtual int Kind() const { return 1; }
    int value = 7;
};

const void* FreedPattern() { return reinterpret_cast<const void*>(kFreedPointerValue); }

TEST(Allocation, LiveObjectIsValidUntilDestroyedWithoutReadingFreedMemory) {
    const size_t before = GetLiveObjectCount();
    auto* widget = new Widget();
    EXPECT_EQ(widget->validMarker, kLiveObjectMarker);
    EXPECT_TRUE(IsValidObject(widget, __FILE__, __LINE__));
    EXPECT_EQ(GetLiveObjectCount(), before + 1);

    const Widget* dangling = widget;
    delete widget;
    // The sanitizer build fails here if the freed object's marker were read.
    EXPECT_FALSE(IsValidObject(dangling));
    EXPECT_EQ(GetLiveObjectCount(), before);
}

TEST(Allocation, ClearedMarkerNullAndFreedPatternAreNotValid) {
    Widget widget;
    widget.validMarker = 0;
    EXPECT_FALSE(IsValidObject(&widget));
    widget.validMarker = kLiveObjectMarker;
    EXPECT_TRUE(IsValidObject(&widget));

    EXPECT_FALSE(IsValidObject(nullptr));
    EXPECT_FALSE(IsValidObject(FreedPattern()));
    // An address that no live object registered (a field inside one) is not an object.
    EXPECT_FALSE(IsValidObject(&widget.value));
}

TEST(Allocation, CopiesAreObjectsOfTheirOwn) {
    auto original = std::make_unique<Widget>();
    Widget copy(*original);
    EXPECT_TRUE(IsValidObject(&copy));
    copy.validMarker = 0;
    copy = *original;  // assignment keeps the target's own marker
    EXPECT_EQ(copy.validMarker, 0u);
    EXPECT_TRUE(IsValidObject(original.get()));
    original.reset();
    copy.validMarker = kLiveObjectMarker;
    EXPECT_TRUE(IsValidObject(&copy));
}

TEST(Allocation, DebugFreePassesOverNullAndTheFreedPattern) {
    DebugFree(nullptr, "tag");
    DebugFree(reinterpret_cast<void*>(kFreedPointerValue), "tag");  // would crash if freed

    void* block = DebugAlloc(64, "tag");
    ASSERT_NE(block, nullptr);
    static_cast<char*>(block)[63] = 'x';
    DebugFree(block, "tag");
}

TEST(Allocation, TrackingFlagIsSetAtStartAndClearedAtExit) {
    InitAllocationTracking();
    EXPECT_TRUE(IsAllocationTrackingReady());
    ShutdownAllocationTracking();
    EXPECT_FALSE(IsAllocationTrackingReady());
    EXPECT_EQ(GetAllocationCount(), 0u);
}

}  // namespace
