// Tests of animation sequences: the frame index space, redirects and their fallback, frame rates, the
// frame-set collections under the three detail levels, counts larger than the record, and legacy frame sets.
#include "assets/definitions/animation_definition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/definitions/effect_factory.h"
#include "assets/definitions/legacy_frame_set.h"
#include "support/asset_writers.h"
#include "support/definition_reports.h"
#include "support/definition_writer.h"

namespace {

using namespace TestSupport;
using Strings = std::vector<std::string>;

// Builds the registry on the first call and hands the same const object to each read, so no test
// can change the factories another one uses.
const EffectFactoryRegistry& Factories() {
    static const EffectFactoryRegistry registry = [] {
        EffectFactoryRegistry filled;
        RegisterEffectFactories(filled);
        return filled;
    }();
    return registry;
}

// Leaves the redirect field at the record's default, which the reader takes as an action with
// frames of its own.
SequenceActionRecord Playable(uint32_t id, uint32_t frames, float rate = 10) {
    SequenceActionRecord action;
    action.id = id;
    action.frameCount = frames;
    action.frameRate = rate;
    return action;
}

// The rate of 99 is a marker: no test expects it, so it shows up if a rate is taken from the
// redirect itself instead of its target.
SequenceActionRecord Redirect(uint32_t id, int32_t target) {
    SequenceActionRecord action;
    action.id = id;
    action.redirect = target;
    action.frameRate = 99;
    return action;
}

// The outcome of one read. The cursor starts at byte 0 and afterwards holds the position where the
// reader stopped, which the tests compare with the size of the record.
struct Read {
    SharedPtr<CAnimationDefinition> sequence;
    bool failed = false;
    uint32_t cursor = 0;
};

Read ReadSequence(const std::string& bytes) {
    Read read;
    const SharedPtr<Blob> blob = BlobFromBytes(bytes);
    ErrorText errorText;
    errorText.Begin();
    read.sequence = ReadAnimationSequence(*blob, read.cursor, &errorText, Factories());
    read.failed = errorText.IsEmpty();
    return read;
}

// For records that must read without failure. EXPECT is used because googletest's ASSERT macros
// return without a value and so do not compile in a function that returns one.
SharedPtr<CAnimationDefinition> Sequence(const SequenceRecord& record) {
    const Read read = ReadSequence(AnimationSequenceBytes(record));
    EXPECT_FALSE(read.failed);
    return read.sequence;
}

/// Every test starts and ends with the set-up's settings (full frames, detail 2, flying off).
class AnimationSequence : public ::testing::Test {
protected:
    // The settings are shared by the whole process, not held by a sequence: changing them alters
    // the answers of a sequence already read. Resetting them on both sides keeps one test's choice
    // from reaching the next.
    void SetUp() override { SetAnimationSettings(true, 2, false); }
    void TearDown() override { SetAnimationSettings(true, 2, false); }
};

TEST_F(AnimationSequence, ActionsTakeBlocksOfTheFrameIndexSpaceInReadOrder) {
    SequenceRecord r;
    r.id = 7;
    // The ids are deliberately out of order, since blocks follow the order of reading. Each action
    // takes five stored directions times its frames: action 0 has indices 1 to 10, action 5 has 11
    // to 25, and action 2 has 26 to 30.
    r.actions = {Playable(0, 2), Playable(5, 3), Playable(2, 1)};
    const auto s = Sequence(r);
    EXPECT_EQ(s->GetFirstFrame(0), 1u);
    EXPECT_EQ(s->GetFirstFrame(5), 11u);
    EXPECT_EQ(s->GetFirstFrame(2), 26u);
    EXPECT_EQ(s->GetHighestActionId(), 5u);
    EXPECT_EQ(s->GetDeclaredActionCount(), 3u);

    // Action 5 starts at 11 with three frames per stored direction. Direction 3 is the first slot
    // (11) and 7 the fifth (11 + 4 * 3 = 23). Directions 2, 1 and 0 are mirrored and borrow the
    // second, third and fourth slots: 14, 17 and 20.
    struct Info {
        uint32_t direction;
        bool mirrored;
        uint32_t base;
    } infos[] = {{1, true, 17}, {7, false, 23}, {3, false, 11}, {0, true, 20}, {2, true, 14}};
    for (const Info& info : infos) {
        SCOPED_TRACE(info.direction);
        // Starts as the opposite of the expected value, so a call that leaves it unwritten fails
        // the check.
        bool mirrored = !info.mirrored;
        uint32_t frames = 0;
        EXPECT_EQ(s->GetActionInfo(5, info.direction, mirrored, frames), info.base);
        EXPECT_EQ(mirrored, info.mirrored);
        EXPECT_EQ(frames, 3u);
    }

    // The number counts from 1 across the action's whole block, not within a direction: index 17
    // gives 17 - 11 + 1 = 7. Index 0 lies before the first block and 31 just past the last, so
    // both find nothing.
    struct Index {
        uint32_t index;
        bool found;
        uint32_t action;
        uint32_t number;
    } indices[] = {{0, false, 0, 0}, {1, true, 0, 1}, {10, true, 0, 10}, {11, true, 5, 1},
                   {17, true, 5, 7}, {25, true, 5, 15}, {26, true, 2, 1}, {31, false, 0, 0}};
    for (const Index& index : indices) {
        SCOPED_TRACE(index.index);
        uint32_t action = 0, number = 0;
        EXPECT_EQ(s->FindActionByFrameIndex(index.index, action, number), index.found);
        if (!index.found) continue;
        EXPECT_EQ(action, index.action);
        EXPECT_EQ(number, index.number);
    }
    // The size is a fixed 196 bytes plus 200 for each declared action, here 796; the name is
    // empty.
    EXPECT_EQ(s->GetMemorySize(), 196u + 3 * 200);
}

TEST_F(AnimationSequence, RedirectsResolveToPlayableActionsOrTheLowestOne) {
    SequenceRecord r;
    r.id = 7;
    // Action 0 is the lowest playable one and so the fallback. Each playable action has a
    // different rate, so a rate tells which action answered.
    r.actions = {Playable(0, 1, 5), Playable(1, 2, 6), Playable(2, 3, 8), Redirect(3, 2), Redirect(4, 2),
                 Redirect(6, 3), Redirect(8, 99), Redirect(19, 2), Playable(61, 4, 30)};
    const auto s = Sequence(r);
    struct Case {
        const char* name;
        uint32_t action;
        bool flying;
        uint32_t resolved;
        const char* report;
    } cases[] = {
        {"a playable action", 2, false, 2, nullptr},
        {"4 -> 2, 2 playable", 4, false, 2, nullptr},
        {"6 -> 3 -> 2", 6, false, 0, "Can't redirect to an already redirected frameset (6 -> 3 -> 2) in sequence #7 "},
        {"a redirect to a missing action", 8, false, 0, "Invalid redirect frameset (99) in sequence #7 "},
        {"a missing action", 50, false, 0, "Invalid frameset (50) in sequence #7 "},
        {"19 with flying off", 19, false, 0, nullptr},
        {"19 with flying on", 19, true, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sequence is read once and only the setting changes, so resolving has to look at the
        // flying setting at call time.
        SetAnimationSettings(true, 2, c.flying);
        // Created anew for each case, so that a report from one case cannot satisfy or disturb the
        // next.
        DefinitionReports reports;
        EXPECT_EQ(s->ResolveAction(c.action), c.resolved);
        EXPECT_EQ(reports.Get(), c.report != nullptr ? Strings{c.report} : Strings{});
    }

    SetAnimationSettings(true, 2, false);
    // Action 4 redirects to 2, so the answer is the rate of action 2 and not the redirect's own
    // 99.
    EXPECT_EQ(s->GetFrameRate(4), 8.0F);
    EXPECT_EQ(s->GetFrameRate(50), 5.0F);   // the lowest playable action's
    EXPECT_EQ(s->GetFrameRate(61), 6.0F);   // flying off: action 1's
    SetAnimationSettings(true, 2, true);
    EXPECT_EQ(s->GetFrameRate(61), 30.0F);
    EXPECT_EQ(s->GetActionFrameCount(4), 3u);

    // A sequence without a playable action resolves nothing.
    SequenceRecord redirects;
    // The only action points at one that does not exist, so there is no lowest playable action to
    // fall back on.
    redirects.actions = {Redirect(1, 2)};
    const auto none = Sequence(redirects);
    DefinitionReports reports;
    EXPECT_EQ(none->ResolveAction(1), kNoAction);
    EXPECT_EQ(none->GetFrameRate(3), kMissingActionFrameRate);
    EXPECT_EQ(none->GetActionFrameCount(3), 0u);
    // Both outputs start with values other than the expected ones, which proves that the call
    // resets them even when it finds no action.
    bool mirrored = true;
    uint32_t frames = 9;
    EXPECT_EQ(none->GetActionInfo(3, 1, mirrored, frames), 0u);
    EXPECT_FALSE(mirrored);
    EXPECT_EQ(frames, 0u);
}

TEST_F(AnimationSequence, AnActionIsSetOnceUnlessItHasNoFrames) {
    SequenceRecord r;
    r.id = 7;
    // Action 1 is first set without frames, so its second record takes effect. Action 2 already
    // has three frames, so both the later playable record and the redirect are refused. 0x10000 is
    // 65536 frames.
    r.actions = {Playable(1, 0), Playable(2, 3), Playable(1, 2), Playable(2, 5), Redirect(2, 1), Playable(3, 0x10000)};
    // Has to exist before the sequence is read, because the reports are made during reading.
    DefinitionReports reports;
    const auto s = Sequence(r);
    EXPECT_EQ(s->GetActionFrameCount(1), 2u);  // a frameless action is replaced
    EXPECT_EQ(s->GetActionFrameCount(2), 3u);
    EXPECT_FALSE(s->HasAction(3));             // more frames than the frame numbers can tell apart
    // The two reports for action 2 differ in spacing: the first comes from the playable record and
    // the second from the redirect. The comparison is exact, so both forms matter.
    EXPECT_EQ(reports.Get(), (Strings{"FrameSet 2 is already set (id=7, name=)", "FrameSet 2 is already set (id= 7, name = )",
                                      "FrameSet 3 has 65536 frames, which do not fit (id=7, name=)"}));
}

TEST_F(AnimationSequence, MissingActionsAnswerEmptyWithoutBeingAdded) {
    SequenceRecord r;
    r.offsetsX = {1, 2, 3, 4, 5, 6, 7, 8};
    SequenceActionRecord walk = Playable(1, 2);
    // The first direction holds the special offset, which the getter hands back as it is. A
    // missing action answers 0 instead, so callers can tell the two apart.
    walk.offsetsX = {kNoActionOffset, -5, 0, 0, 0, 0, 0, 0};
    walk.events = {{1, {Effect0(), Effect0()}}};
    walk.tags = {42};
    r.actions = {walk};
    const auto s = Sequence(r);
    EXPECT_EQ(s->GetDirectionOffsetX(7), 8);
    EXPECT_EQ(s->GetActionOffsetX(1, 0), kNoActionOffset);
    EXPECT_EQ(s->GetActionOffsetX(1, 1), -5);
    EXPECT_EQ(s->GetActionOffsetX(9, 1), 0);
    EXPECT_EQ(s->GetActionOffsetY(9, 1), 0);
    EXPECT_FALSE(s->GetFrameEvents(9, 1));
    EXPECT_TRUE(s->ActionHasNoFrameEvents(9));
    // Checked after the getters above have asked for action 9. A lookup that inserted an empty
    // entry would make this true.
    EXPECT_FALSE(s->HasAction(9));
    DefinitionReports reports;
    EXPECT_EQ(s->ResolveAction(9), 1u);  // still the fallback, not an empty action 9
    ASSERT_TRUE(s->GetFrameEvents(1, 1));
    EXPECT_EQ(s->GetFrameEvents(1, 1)->GetCount(), 2u);
    EXPECT_FALSE(s->ActionHasNoFrameEvents(1));
    EXPECT_TRUE(s->HasTag(1, 42));
}

TEST_F(AnimationSequence, FrameSetsByEventDirectionAndVariant) {
    SequenceRecord r;
    // 256 entries are just enough for each value of a signed byte to pick a different one: -1
    // picks entry 255 (1255) and 127 picks entry 127 (1127).
    std::vector<uint32_t> many(256);
    for (uint32_t i = 0; i < many.size(); ++i) many[i] = 1000 + i;
    SequenceCollectionRecord parent;
    parent.key = 1;
    parent.defaultFrameSet = 77;
    SequenceCollectionRecord child;
    child.key = 2;
    child.parent = 1;
    child.defaultFrameSet = 88;
    // Each list is given as event kind, direction and frame sets, where direction 255 stands for
    // any. The child's own default of 88 appears in no expected result below, because a failed
    // search goes on to the parent and gives 77.
    child.eventLists = {{0, 3, {10, 11, 12}}, {0, 255, {20}}, {1, 3, {}}, {1, 255, {30}}, {2, 255, many}};
    SequenceCollectionRecord orphan;
    orphan.key = 3;
    orphan.parent = 9;  // not defined (yet): the shared empty collection
    orphan.defaultFrameSet = 66;
    r.collections = {parent, child, orphan};
    const auto s = Sequence(r);
    const CFrameSetCollection& c = s->GetEntry(2);
    struct Case {
        const char* name;
        uint32_t detail;
        int32_t kind;
        uint8_t direction;
        int8_t variant;
        uint32_t frameSet;
    } cases[] = {
        {"exact direction, variant 4 of 3", 2, 0, 3, 4, 11},
        {"no list of the direction: any direction", 2, 0, 5, 2, 20},
        {"an empty exact list goes to the parent, not to 255", 2, 1, 3, 0, 77},
        {"no list at all: the parent's default", 2, 7, 3, 0, 77},
        {"variant -1 of 256 entries", 2, 2, 255, -1, 1255},
        {"variant 127 of 256 entries", 2, 2, 255, 127, 1127},
        {"detail 1: the first variant", 1, 0, 3, 4, 10},
        {"detail 0: direction 255, the first entry", 0, 0, 3, 4, 20},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The detail level is read at lookup time, so one collection serves all cases. At level 2
        // a variant wraps around the list: variant 4 of three entries is 4 mod 3 = 1, which is
        // frame set 11.
        SetAnimationSettings(true, k.detail, false);
        EXPECT_EQ(c.FindFrameSet(k.kind, k.direction, k.variant), k.frameSet);
    }
    // The unresolved parent leads to the shared empty collection, so the answer is its 0 and not
    // the orphan's own default of 66.
    EXPECT_EQ(s->GetEntry(3).FindFrameSet(0, 3, 0), 0u);  // the empty collection's default
    EXPECT_EQ(s->GetEntry(3).GetParent(), &CFrameSetCollection::GetSharedEmpty());
    EXPECT_EQ(&s->GetEntry(42), &CFrameSetCollection::GetSharedEmpty());
    // An unknown key is answered with the shared object and is not added to the sequence by the
    // lookup above.
    EXPECT_FALSE(s->HasCollection(42));
}

TEST_F(AnimationSequence, CollectionsMergeRecordsOfAKeyAndWalkTheirParents) {
    SequenceRecord r;
    r.actions = {Playable(0, 4), Playable(1, 8)};
    SequenceCollectionRecord base;
    base.key = 0;
    base.defaultFrameSet = 1;
    base.movements = {{0, 0, 0}, {1, 1, 1}};
    SequenceCollectionRecord mounted;
    mounted.key = 2;
    mounted.parent = 0;
    mounted.defaultFrameSet = 5;
    mounted.movements = {{2, 4, 6}};
    // Same key as `mounted` but with every other part changed, so the checks show which record
    // wins for each. The first record keeps the default and the parent, while the later one
    // replaces the movement pair 4, 6 with 7, 8 and adds its transition.
    SequenceCollectionRecord again = mounted;
    again.parent = -1;
    again.defaultFrameSet = 9;
    again.movements = {{2, 7, 8}};
    again.transitions = {{3, 1}};
    r.collections = {base, mounted, again};
    const auto s = Sequence(r);
    const CFrameSetCollection& c = s->GetEntry(2);
    EXPECT_EQ(c.GetDefaultFrameSet(), 5u);  // the first record's default and parent stay
    EXPECT_EQ(c.GetParent(), &s->GetEntry(0));
    EXPECT_EQ(c.LookupValue(2, false), 7u);
    EXPECT_EQ(c.LookupValue(2, true), 8u);
    EXPECT_EQ(c.LookupValue(1, true), 1u);   // from the parent
    EXPECT_EQ(c.LookupValue(9, false), 1u);  // the chain's last default
    uint32_t transition = 0;
    EXPECT_TRUE(c.FindTransition(3, transition));
    EXPECT_EQ(transition, 1u);
    EXPECT_FALSE(c.IsStandFrameSet(0));      // the parent is not asked
    EXPECT_TRUE(s->GetEntry(0).IsStandFrameSet(0));

    bool mirrored = false;
    uint32_t frames = 0;
    s->GetActionInfo(0, 4, mirrored, frames);
    EXPECT_EQ(frames, 4u);
    // Action 0 is the stand frame set of collection 0, so it drops from four frames to one. Action
    // 1 is used by another movement there and keeps its eight.
    SetAnimationSettings(false, 2, false);  // full frames off: a stand frame set shows one frame
    s->GetActionInfo(0, 4, mirrored, frames);
    EXPECT_EQ(frames, 1u);
    s->GetActionInfo(1, 4, mirrored, frames);
    EXPECT_EQ(frames, 8u);
}

TEST_F(AnimationSequence, ValidationDropsInvalidEventEntriesAndNamesTheirPlace) {
    CAnimationDefinition s(3, "horse");
    // Frame set 1 is the only valid target here: 2 exists but is a redirect, while 5 and 7 do not
    // exist. Each of the four kinds of reference below therefore has exactly one bad value.
    s.AddPlayableAction(1, 2, 10, {}, {}, {}, {});
    s.AddRedirect(2, 1);
    CFrameSetCollection& c = s.GetOrCreateCollection(0, 2, nullptr);
    c.SetMovementPair(0, 1, 1);
    c.SetMovementPair(9, 1, 5);
    c.SetTransition(1, 2);
    c.SetEventList({4, 255}, {1, 7, 1});
    DefinitionReports reports;
    // Starts as true, so the check below shows that the validation itself turned it to false.
    bool success = true;
    s.ValidateCollection(c, success);
    EXPECT_FALSE(success);
    EXPECT_EQ(reports.Get(), (Strings{"default lookup frame set 2 is missing or a redirect",
                                      "movement stand with staff frame set 5 is missing or a redirect",
                                      "transition to peace frame set 2 is missing or a redirect",
                                      "impact event frame set 7 is missing or a redirect"}));
    // Only the 7 is removed. The remaining entries keep their order, and the duplicate 1 stays, so
    // repeated entries still count when a variant is picked.
    EXPECT_EQ(c.GetEvents().at({4, 255}), (std::vector<uint32_t>{1, 1}));
    EXPECT_EQ(s.ResolveSpellAction(150), 150u);
    EXPECT_EQ(s.ResolveSpellAction(205), 0u);  // there is no collection 1: the empty one answers its default
    s.GetOrCreateCollection(1, 0, nullptr).SetEventList({11, 255}, {1, 2, 3});
    // 205 = 68 * 3 + 1, so the entry at position 1 is chosen.
    EXPECT_EQ(s.ResolveSpellAction(205), 2u);  // the spell list's entry 205 mod 3
    // A definition without any collection gives fixed answers instead, and these change between
    // 209 and 210.
    CAnimationDefinition bare(4, "");
    EXPECT_EQ(bare.ResolveSpellAction(209), 16u);
    EXPECT_EQ(bare.ResolveSpellAction(210), 17u);
    // The name "horse" adds its five letters, and the playable action and the redirect add 200
    // each: 601 in all. The two collections add nothing.
    EXPECT_EQ(s.GetMemorySize(), 196u + 5 + 2 * 200);
}

TEST_F(AnimationSequence, CountsBeyondTheRecordStopAtTheirLastWholeEntry) {
    SequenceRecord r;
    SequenceActionRecord walk = Playable(1, 2);
    walk.events = {{0, {Effect1()}}};
    walk.tags = {5};
    r.actions = {walk};
    SequenceCollectionRecord c;
    c.eventLists = {{0, 255, {1, 1}}};
    r.collections = {c};
    const std::string bytes = AnimationSequenceBytes(r);
    // This is 4294967280 entries, far more than the record can hold, so the reader has to stop at
    // the end of the data and not at the count.
    const std::string huge = LeU32(0xFFFFFFF0);
    // Byte positions of the counts, each built on the one before. They hold only for the record
    // above, with its empty name, one event, one tag and one collection: 52, 120, 144 and 152.
    // Changing that record means working them out again.
    const size_t actionCount = 52;
    const size_t eventCount = 56 + 64;
    const size_t tagCount = eventCount + 4 + 4 + 16;
    const size_t collectionCount = tagCount + 8;
    struct Case {
        const char* name;
        size_t at;
    } cases[] = {{"action count", actionCount}, {"event count", eventCount}, {"tag count", tagCount},
                 {"collection count", collectionCount}, {"frame-set count", collectionCount + 4 + 6 + 12 + 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case damages a fresh copy in one place, and the size stays the same because four
        // bytes replace four.
        std::string damaged = bytes;
        damaged.replace(k.at, 4, huge);
        const Read read = ReadSequence(damaged);
        EXPECT_TRUE(read.failed);
        // A failed read still returns the sequence with what was read whole, here action 1.
        EXPECT_TRUE(read.sequence->HasAction(1));
        EXPECT_LE(read.cursor, damaged.size());
    }
    // The undamaged bytes read without failure and exactly to their end, so the failures above
    // come from the replaced counts alone.
    const Read whole = ReadSequence(bytes);
    EXPECT_FALSE(whole.failed);
    EXPECT_EQ(whole.cursor, bytes.size());
    EXPECT_EQ(whole.sequence->GetEntry(0).FindFrameSet(0, 255, 0), 1u);
}

TEST(LegacyFrameSet, KeepsItsBlobAndThreeHeaderValues) {
    const std::string bytes = LegacyFrameSetBytes({{1, 1, 2, 3, 4, 4, 0x1F}});
    const SharedPtr<Blob> blob = BlobFromBytes(bytes);
    LegacyFrameSetLoader loader;
    DefinitionReports reports;
    const auto frameSet = std::dynamic_pointer_cast<LegacyFrameSet>(loader.CreateFromBlob(5, 0x19000000, blob));
    ASSERT_TRUE(frameSet);
    // The data pointer is the blob's own, so the frame set holds on to the blob and does not copy
    // it.
    EXPECT_EQ(frameSet->GetData(), blob->Data());
    EXPECT_EQ(frameSet->headerValues[2], bytes.size());
    EXPECT_EQ(frameSet->GetMemorySize(), bytes.size() + 28);
    EXPECT_TRUE(frameSet->CacheFlag());
    EXPECT_EQ(reports.Get(), Strings{});
    EXPECT_FALSE(loader.CreateFromBlob(5, 0x19000000, nullptr));

    // Four bytes are enough for one header value only. The frame set is still created, with the
    // values that are not there left at zero, and the problem shows only in the report.
    const auto shortSet =
        std::dynamic_pointer_cast<LegacyFrameSet>(loader.CreateFromBlob(6, 0x19000000, BlobFromBytes(LeU32(9))));
    ASSERT_TRUE(shortSet);
    EXPECT_EQ(shortSet->headerValues[0], 9u);
    EXPECT_EQ(shortSet->headerValues[1], 0u);
    // Looks at the last report only, so it does not depend on whether the null blob above reported
    // something too.
    EXPECT_EQ(reports.Get().back(), "Failed to get animation frame set for asset id #6.");
}

}  // namespace
