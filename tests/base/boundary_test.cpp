// A boundary table: an unclaimed slot does nothing, a slot has one owner and refuses a second with a logged
// line naming both, a list calls every party in the order they joined, a keyed slot dispatches by kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.h"
#include "base/boundary.h"

namespace {

// Light is 0 and Dark is 1, so Count is 2, the first value past the two kinds byShade is built
// for. The tests use it as an out-of-range kind.
enum class Shade { Light, Dark, Count };

// Kept at namespace scope so that lambdas without captures can append to it. The order of its
// entries shows the order of the calls.
std::vector<std::string> g_heard;
void Heard(int) { g_heard.push_back("heard"); }

// Each member hands itself to the table through `this`, and its name follows "sample." in log
// lines and reports. The ownership test expects unclaimed names in the order these members are
// declared, so moving one changes that expected list.
struct SampleBoundary : BoundaryTable {
    SampleBoundary() : BoundaryTable("sample") {}
    BoundarySlot<void(int)> notify{this, "notify"};
    BoundarySlot<int(int)> answer{this, "answer"};
    BoundarySlot<int(int)> doubled{this, "doubled", [](int value) { return 2 * value; }};
    BoundaryList<void(int)> event{this, "event"};
    BoundaryByKind<Shade, 2, const char*(int)> byShade{this, "byShade", {"Light", "Dark"}};
};

// The table is built on the first call and lives for the rest of the run, so claims made in one
// test would still stand in the next without the Reset in SetUp.
SampleBoundary& Sample() {
    static SampleBoundary table;
    return table;
}

class BoundaryTables : public ::testing::Test {
protected:
    void SetUp() override {
        Sample().Reset();
        g_heard.clear();
    }
};

TEST_F(BoundaryTables, UnclaimedSlotsGiveTheNeutralAnswerOrTheirDocumentedDefault) {
    Sample().notify(3);
    EXPECT_EQ(Sample().answer(3), 0);
    EXPECT_EQ(Sample().doubled(3), 6);
    Sample().event(3);
    EXPECT_EQ(Sample().byShade(Shade::Dark, 3), nullptr);
    // Count is 2, one past Dark, and the call still returns null instead of reaching an entry.
    EXPECT_EQ(Sample().byShade(Shade::Count, 3), nullptr) << "a kind outside the range does nothing";
    EXPECT_TRUE(g_heard.empty());
}

TEST_F(BoundaryTables, ASecondClaimIsRefusedAndLoggedWithBothOwnersAndTheFirstStays) {
    EXPECT_TRUE(Sample().answer.Claim([](int value) { return value + 1; }, "first floor"));
    // Capturing starts after the successful claim, so the exact comparison below covers the
    // refused claim alone.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Sample().answer.Claim([](int value) { return value + 2; }, "second floor"));
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "error: sample.answer: second floor wants the slot that first floor holds; kept first floor's\n");
    EXPECT_STREQ(Sample().answer.Owner(), "first floor");
    // The first owner's function answers 3 + 1 = 4; had the second claim taken over, the answer
    // would be 5.
    EXPECT_EQ(Sample().answer(3), 4);
}

TEST_F(BoundaryTables, TheSameClaimMadeAgainChangesNothingButTheSameOwnerWithAnotherFunctionIsRefused) {
    // One named pointer is claimed twice because a claim counts as the same only when both
    // function and owner match. Two lambdas written out separately would be two functions, even
    // with equal bodies.
    static constexpr int (*kPlusOne)(int) = [](int value) { return value + 1; };
    EXPECT_TRUE(Sample().answer.Claim(kPlusOne, "first floor"));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Sample().answer.Claim(kPlusOne, "first floor"));
    EXPECT_TRUE(Sample().event.Join(Heard, "a"));
    EXPECT_TRUE(Sample().event.Join(Heard, "a"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Sample().answer.Claim([](int value) { return value + 2; }, "first floor"));
    // A list also refuses a function that is already in it under another owner: "a" joined Heard,
    // so "b" cannot.
    EXPECT_FALSE(Sample().event.Join(Heard, "b"));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("sample.answer: first floor wants the slot that first floor holds"),
              std::string::npos);
    EXPECT_NE(log.find("sample.event: b wants the slot that a holds"), std::string::npos);
    // Both joins by "a" returned true, yet one call gives a single "heard": the repeated join was
    // accepted without adding a second entry.
    Sample().event(0);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"heard"}));
}

TEST_F(BoundaryTables, AListCallsEveryPartyInTheOrderTheyJoinedAndRefusesAPartyTwice) {
    EXPECT_TRUE(Sample().event.Join([](int) { g_heard.push_back("a"); }, "a"));
    EXPECT_TRUE(Sample().event.Join([](int) { g_heard.push_back("b"); }, "b"));
    testing::internal::CaptureStderr();
    // The function is new here and only the owner "a" repeats, which is enough for the list to
    // refuse it.
    EXPECT_FALSE(Sample().event.Join([](int) { g_heard.push_back("again"); }, "a"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("a wants the slot that a holds"),
              std::string::npos);
    Sample().event(1);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"a", "b"}));
}

TEST_F(BoundaryTables, AKeyedSlotDispatchesByKindAndEachKindHasItsOwnOwner) {
    EXPECT_TRUE(Sample().byShade.Claim(
        Shade::Light, [](int) { return "light"; }, "light windows"));
    EXPECT_TRUE(Sample().byShade.Claim(
        Shade::Dark, [](int) { return "dark"; }, "dark windows"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Sample().byShade.Claim(
        Shade::Dark, [](int) { return "other"; }, "other windows"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "error: sample.byShade[Dark]: other windows wants the slot that dark windows holds; kept dark "
              "windows's\n");
    EXPECT_STREQ(Sample().byShade(Shade::Light, 0), "light");
    EXPECT_STREQ(Sample().byShade(Shade::Dark, 0), "dark");
}

TEST_F(BoundaryTables, TheOwnershipReportNamesWhatNobodyClaimedAndResetForgetsOwners) {
    Sample().notify.Claim([](int) {}, "x");
    Sample().answer.Claim([](int) { return 1; }, "x");
    Sample().byShade.Claim(
        Shade::Light, [](int) { return "light"; }, "x");
    std::vector<std::string> unclaimed;
    // The report is not limited to this table, so only names that start with "sample." are kept;
    // rfind with position 0 matches nowhere but at the start.
    for (const std::string& name : UnclaimedBoundarySlots())
        if (name.rfind("sample.", 0) == 0) unclaimed.push_back(name);
    // A slot with a default function, such as doubled, still counts as unclaimed. The keyed slot
    // is reported by kind, so claiming Light leaves only byShade[Dark].
    EXPECT_EQ(unclaimed,
              (std::vector<std::string>{"sample.doubled", "sample.event", "sample.byShade[Dark]"}));
    Sample().Reset();
    EXPECT_EQ(Sample().answer.Owner(), nullptr);
    EXPECT_EQ(Sample().answer(5), 0);
}

TEST_F(BoundaryTables, AStandInReplacesWhateverHoldsTheSlot) {
    Sample().answer.Claim([](int) { return 1; }, "wiring");
    // StandIn takes no owner name and is not refused by the holder "wiring"; the slot then reports
    // kStandInOwner as its owner.
    Sample().answer.StandIn([](int) { return 9; });
    EXPECT_EQ(Sample().answer(0), 9);
    EXPECT_STREQ(Sample().answer.Owner(), kStandInOwner);
    Sample().event.Join([](int) { g_heard.push_back("wired"); }, "wiring");
    Sample().event.StandIn([](int) { g_heard.push_back("recorder"); });
    Sample().event(0);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"recorder"}));
    // A test that wires after its recorders went in gets the wiring, without a word.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Sample().answer.Claim([](int) { return 1; }, "wiring again"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Sample().answer(0), 1);
    EXPECT_STREQ(Sample().answer.Owner(), "wiring again");
}

}  // namespace
