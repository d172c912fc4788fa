// Tests of animation tracks: shared and private timings, frame values and their bounds, the direction map,
// and a track set filled from a sequence in the world model's order.
#include "assets/definitions/animation_track_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "assets/definitions/animation_definition.h"
#include "assets/definitions/body_animation.h"
#include "assets/definitions/effect_factory.h"
#include "base/log.h"
#include "support/asset_writers.h"
#include "support/definition_reports.h"
#include "support/definition_writer.h"

namespace {

using namespace TestSupport;
using Strings = std::vector<std::string>;

// The registry is filled once, on the first call, by a lambda that runs in place, and every later
// call hands out the same object. Sequence lends it to the reader by reference, so it has to
// outlive each read.
const EffectFactoryRegistry& Factories() {
    static const EffectFactoryRegistry registry = [] {
        EffectFactoryRegistry filled;
        RegisterEffectFactories(filled);
        return filled;
    }();
    return registry;
}

// Writes the record out as bytes and reads them back from offset 0, so the tests work on what the
// real reader makes of a sequence. Callers dereference the result without a check, so the record
// must be one the reader accepts.
SharedPtr<CAnimationDefinition> Sequence(const SequenceRecord& record) {
    const SharedPtr<Blob> blob = BlobFromBytes(AnimationSequenceBytes(record));
    uint32_t cursor = 0;
    ErrorText errorText;
    errorText.Begin();
    return ReadAnimationSequence(*blob, cursor, &errorText, Factories());
}

// A redirect of -1 marks an action that plays frames of its own. The tests give redirecting
// actions 0 frames and name the action to play, as in Action(7, 0, 0, 0), which plays action 0.
SequenceActionRecord Action(uint32_t id, uint32_t frames, float rate, int32_t redirect = -1) {
    SequenceActionRecord action;
    action.id = id;
    action.frameCount = frames;
    action.frameRate = rate;
    action.redirect = redirect;
    return action;
}

TEST(AnimationTiming, TracksOfTheSameCountAndDurationShareOneTiming) {
    CAnimationInstance a(1, "", 8, 1), b(2, "", 8, 1), c(3, "", 8, 1);
    a.SetTiming(8, 1.0F / 16);
    b.SetTiming(8, 1.0F / 16);
    c.SetTiming(8, 1.0F / 12);
    // These compare pointers, so they ask whether it is the very same timing object and not merely
    // one with equal contents.
    EXPECT_EQ(a.GetTiming(), b.GetTiming());
    EXPECT_NE(a.GetTiming(), c.GetTiming());
    EXPECT_EQ(a.GetTiming()->marker, -1);
    EXPECT_EQ(a.GetTiming()->durations.size(), 24u);
    // Only the 8 frames count towards the total, 8 x 1/16 = 0.5, although the table of durations
    // holds 24 entries.
    EXPECT_FLOAT_EQ(a.GetTiming()->total, 0.5F);
    // A rate of 0 gives an infinite duration, a NaN one none at all: both keys keep the cache ordered.
    const auto nan = GetSharedTiming(8, std::numeric_limits<float>::quiet_NaN());
    // NaN compares false with everything, itself included, so it cannot serve as an ordered key.
    // It ends up on the same entry as a duration of 0. Infinity equals itself and works as a key
    // like any other number.
    EXPECT_EQ(nan, GetSharedTiming(8, 0.0F));
    EXPECT_EQ(nan->durations[0], 0.0F);
    const float infinite = std::numeric_limits<float>::infinity();
    EXPECT_EQ(GetSharedTiming(8, infinite), GetSharedTiming(8, infinite));
}

TEST(AnimationTiming, FrameAtTimeCountsDownTheDurations) {
    const auto timing = CreateTiming(4, 0.25F);
    // Each frame lasts 0.25, and whole durations are taken off the time until the rest fits into
    // one. For 0.6 that is 0.6 - 0.25 - 0.25 = 0.1, which lies in frame 2.
    EXPECT_EQ(timing->FrameAtTime(0.1F, 0), 0u);
    EXPECT_EQ(timing->FrameAtTime(0.3F, 1), 1u);
    EXPECT_EQ(timing->FrameAtTime(0.6F, 9), 2u);
    // A time past the total of 1.0 stays on the last frame and does not wrap round to the first.
    EXPECT_EQ(timing->FrameAtTime(50.0F, 2), 3u);
    EXPECT_EQ(CreateTiming(1, 0.25F)->FrameAtTime(5.0F, 0), 0u);
    // Without frames there is no duration to read, and the answer is 0.
    EXPECT_EQ(CreateTiming(0, 0.25F)->GetFirstDuration(), 0.0F);
}

TEST(AnimationInstance, FrameValuesStayInsideTheFramesAndTheTiming) {
    CAnimationInstance track(4, "walk", 3, 1);
    EXPECT_TRUE(track.SetFrameValue(0, 5));
    EXPECT_TRUE(track.SetFrameValue(2, 7));
    // A value of 0 is refused because GetFrameValue also answers 0 when there is nothing to give.
    // Index 3 is refused as the first one past the three frames.
    EXPECT_FALSE(track.SetFrameValue(1, 0));
    EXPECT_FALSE(track.SetFrameValue(3, 9));
    EXPECT_EQ(track.GetFrameValue(0), 0u);  // no timing yet
    // The values set before this call were kept all along; a timing only makes them readable.
    track.SetTiming(3, 0.1F);
    EXPECT_EQ(track.GetFrameValue(0), 5u);
    EXPECT_EQ(track.GetFrameValue(1), 0u);
    EXPECT_EQ(track.GetFrameValue(2), 7u);
    EXPECT_EQ(track.GetFrameValue(3), 0u);
    // A timing longer than the frames does not open reads past them.
    track.SetTiming(10, 0.1F);
    // Index 5 lies inside the timing's 10 frames but outside the track's 3, so both bounds have to
    // hold for a read.
    EXPECT_EQ(track.GetFrameValue(5), 0u);
    EXPECT_EQ(track.GetFrameData(5, false), 0u);
    EXPECT_FALSE(track.SetFrameEvents(3, 1, nullptr));
    EXPECT_FALSE(track.SetSpareReference(nullptr));
}

TEST(AnimationTrackSet, DirectionsMapToTheFiveStoredOnes) {
    CAnimationTrackSet set(9);
    // Starts as true so that the first pass shows the call really writes false to it.
    bool mirrored = true;
    for (uint32_t direction = 0; direction < 8; ++direction) {
        EXPECT_EQ(set.MapDirection(direction, mirrored), 0);
        EXPECT_FALSE(mirrored);
    }
    set.ResetDirectionMap();
    // Directions 3 to 7 are stored as themselves. Directions 0 to 2 are mirrored from 6 -
    // direction, so 0 is drawn from 6, 1 from 5 and 2 from 4.
    const int32_t stored[8] = {6, 5, 4, 3, 4, 5, 6, 7};
    for (uint32_t direction = 0; direction < 8; ++direction) {
        SCOPED_TRACE(direction);
        EXPECT_EQ(set.MapDirection(direction, mirrored), stored[direction]);
        EXPECT_EQ(mirrored, direction < 3);
        EXPECT_EQ(set.IsMirroredDirection(direction), direction < 3);
    }
    auto track = std::make_shared<CAnimationInstance>(2, "", 1, 1);
    track->SetTiming(1, 0.1F);
    track->SetFrameValue(0, 40);
    EXPECT_TRUE(set.AddInstance(5, track));
    EXPECT_FALSE(set.AddInstance(1, std::make_shared<CAnimationInstance>(2, "", 1, 1)));  // 1 is stored as 5
    // Direction 1 is looked up as 5 and finds the track added there. Direction 4 has no track,
    // which gives 0 and no failure.
    EXPECT_EQ(set.GetFrameValue(2, 0, 1), 40u);
    EXPECT_EQ(set.GetFrameValue(2, 0, 4), 0u);
    EXPECT_EQ(set.GetTrack(2, 5), track);
    EXPECT_EQ(set.GetMemorySize(), 72u + 16);
}

TEST(AnimationTrackSet, FilledFromASequenceInTheWorldModelsOrder) {
    SequenceRecord r;
    r.id = 12;
    SequenceActionRecord swing = Action(5, 3, 16);
    // Events sit on frames 1 and 2 of the three, and the one on frame 2 has no effects.
    swing.events = {{1, {Effect0(), Effect0()}}, {2, {}}};
    SequenceActionRecord blink = Action(6, 2, 12);
    blink.events = {{0, {}}};  // event collections without entries
    SequenceActionRecord redirect = Action(7, 0, 0, 0);
    redirect.events = {{1, {Effect1()}}};
    r.actions = {Action(0, 2, 16), swing, blink, redirect};
    const auto sequence = Sequence(r);
    CAnimationTrackSet set(12);
    // Stands before the fill so that whatever the fill reports is collected.
    DefinitionReports reports;
    FillTrackSet(set, *sequence);
    EXPECT_EQ(reports.Get(), Strings{});
    EXPECT_FALSE(set.IsSingleDirection());
    // Four actions with five stored directions each give 20 tracks, the redirecting action
    // included.
    EXPECT_EQ(set.GetTrackCount(), 4u * 5);
    EXPECT_EQ(set.GetMemorySize(), 72u + 16 * 20);

    // Action 5 (first frame 11, 3 frames), stored direction 4, frame 2: 11 + 1 x 3 + 2.
    EXPECT_EQ(set.GetFrameValue(5, 2, 4), 16u);
    // Action 0 takes the frame indices 1 to 10 (2 frames x 5 directions), which is why action 5
    // begins at 11.
    EXPECT_EQ(set.GetFrameValue(5, 2, 2), 16u);  // direction 2 is drawn from 4
    EXPECT_EQ(set.GetFrameValue(5, 3, 4), 0u);
    for (uint32_t direction = 0; direction < 8; ++direction) {
        SCOPED_TRACE(direction);
        const uint32_t value = set.GetFrameValue(5, 1, direction);
        uint32_t action = 0, number = 0;
        // Looks the value up the other way round: whatever the direction, the index must fall into
        // action 5's range of 11 to 25. Direction 0, stored as 6, gives 11 + 3 x 3 + 1 = 21.
        ASSERT_TRUE(sequence->FindActionByFrameIndex(value, action, number));
        EXPECT_EQ(action, 5u);
    }
    // The redirect has tracks of its own, with the frames of the action it plays and its own events.
    EXPECT_EQ(set.GetFrameValue(7, 1, 7), set.GetFrameValue(0, 1, 7));
    EXPECT_TRUE(set.GetTrack(7, 3)->HasEvents());
    // Without frame events the timing is shared; with them it is private.
    EXPECT_EQ(set.GetTrack(0, 3)->GetTiming(), GetSharedTiming(2, 1.0F / 16));
    EXPECT_NE(set.GetTrack(5, 3)->GetTiming(), GetSharedTiming(3, 1.0F / 16));
    EXPECT_TRUE(set.GetTrack(5, 3)->HasEvents());
    // An event collection without entries is enough to make the timing private, yet the track
    // still counts as having no events.
    EXPECT_NE(set.GetTrack(6, 3)->GetTiming(), GetSharedTiming(2, 1.0F / 12));
    EXPECT_FALSE(set.GetTrack(6, 3)->HasEvents());
    EXPECT_TRUE(set.HasAnyEvents());
    EXPECT_EQ(set.GetAllFrameData(5, 4, false), (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_TRUE(set.SetActionPair(0, 5, 0.5F));
    // Action 42 has no tracks in this set, so it cannot be paired.
    EXPECT_FALSE(set.SetActionPair(0, 42, 0.5F));
}

TEST(AnimationTrackSet, ASequenceWithMoreFramesThanAnyBodyPlaysIsRefusedBeforeItsTracksAreBuilt) {
    // A playable action and redirects to it: each redirect's tracks take the frames of the action it plays.
    const auto record = [](uint32_t frames, uint32_t redirects, uint32_t extraFrames) {
        SequenceRecord r;
        r.id = 40;
        r.actions = {Action(0, frames, 16)};
        for (uint32_t i = 1; i <= redirects; ++i) r.actions.push_back(Action(i, 0, 0, 0));
        // The extra action takes the id after the last redirect, which keeps the ids unique.
        if (extraFrames != 0) r.actions.push_back(Action(redirects + 1, extraFrames, 16));
        return r;
    };
    // The total is frames x (1 + redirects) + extra frames. The first case comes to 8192 x 2 =
    // 16384 and is accepted; the second comes to 16385 and is refused.
    const struct {
        const char* name;
        SequenceRecord record;
        bool refused;
    } cases[] = {
        {"at the bound: 8192 frames played twice", record(8192, 1, 0), false},
        {"one frame past it", record(8192, 1, 1), true},
        {"the longest action and ninety redirects to it", record(kMaxActionFrameCount, 90, 0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationSequenceLoader loader;
        const SharedPtr<CAssetData> asset = loader.CreateFromBlob(40, 0, BlobFromBytes(AnimationSequenceBytes(c.record)));
        if (c.refused) {
            EXPECT_FALSE(asset);
            // Only the last log line is looked at, so nothing else may log between the load and
            // this check.
            EXPECT_NE(std::string(LogInternal::LastLine()).find("animation sequence #40 has"), std::string::npos);
            continue;
        }
        const auto sequence = std::dynamic_pointer_cast<CAnimationDefinition>(asset);
        ASSERT_NE(sequence, nullptr);
        CAnimationTrackSet set(40);
        FillTrackSet(set, *sequence);
        size_t slots = 0;
        for (const auto& [key, track] : set.GetTracks()) slots += track->GetFrameCount();
        // Two actions with 5 tracks of 8192 frames each make 81920 slots, which is 5 x 16384.
        EXPECT_EQ(slots, 5 * kMaxSequenceFrames) << "five stored directions of every frame";
    }
}

TEST(AnimationTrackSet, ASecondTrackOfAnActionAndDirectionIsRefused) {
    // A sequence without a playable action: no direction of its action resolves, so none is mirrored, and
    // directions 4, 5 and 6 find their stored directions taken by directions 2, 1 and 0.
    SequenceRecord r;
    r.id = 3;
    r.actions = {Action(1, 0, 0, 9)};
    const auto sequence = Sequence(r);
    CAnimationTrackSet set(3);
    DefinitionReports reports;
    FillTrackSet(set, *sequence);
    // Eight directions less the three refused ones leave five tracks.
    EXPECT_EQ(set.GetTrackCount(), 5u);
    // Counts this one message and does not compare the whole list, since directions 5 and 6 are
    // refused as well.
    EXPECT_EQ(std::count(reports.Get().begin(), reports.Get().end(),
                         "Frameset (id=1, dir=4) already exists in animation component #3."),
              1);
}

TEST(AnimationInstance, EventsBetweenTwoTimesRunOncePerFrame) {
    // Events are read but make no effect objects here: performing them succeeds and changes nothing.
    SequenceRecord r;
    // Four frames at a rate of 4 last 0.25 each, so the span from 0.1 to 0.9 reaches from frame 0
    // into frame 3 and passes the events on frame 2.
    SequenceActionRecord swing = Action(1, 4, 4);
    swing.events = {{0, {Effect1()}}, {2, {Effect1()}}};
    r.actions = {swing};
    const auto sequence = Sequence(r);
    CAnimationInstance track(1, "", 4, 1);
    track.Setup(4, *sequence);
    EXPECT_TRUE(track.HasEvents());
    EXPECT_TRUE(track.PerformEventsBetween(0.1F, 0.9F, 0, nullptr));
    // A start time later than the end time is accepted too.
    EXPECT_TRUE(track.PerformEventsBetween(0.9F, 0.1F, 0, nullptr));
    CAnimationInstance untimed(1, "", 4, 1);
    // This track never went through Setup and has no timing, so times cannot be turned into frames
    // and the call fails.
    EXPECT_FALSE(untimed.PerformEventsBetween(0.1F, 0.9F, 0, nullptr));
}

}  // namespace
