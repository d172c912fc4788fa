// The speech spam limiter: a line over the budget is queued and reported, and said when the budget decays.
#include "render/text/spam_limiter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/time_source.h"
#include "net/client_state.h"
#include "net/login_flow.h"
#include "render/render_boundary.h"
#include "render/text/narrow_speech.h"

namespace {

uint32_t g_now = 0;
std::vector<std::string> g_said;
std::vector<std::string> g_notices;

class SpamLimiter : public ::testing::Test {
protected:
    void SetUp() override {
        savedSource_ = g_timeSource;
        g_timeSource = [] { return g_now; };
        g_now = 0xFFFFFF00u;  // the clock wraps during the test
        g_said.clear();
        g_notices.clear();
        g_loginSettings = LoginSettings{};
        g_loginChoices = LoginChoices{};
        ClearSpeechQueue();
        GetSpeechQueueSeams().sayNarrow = [](const char* text, int32_t length, int32_t, uint16_t) {
            g_said.emplace_back(text, length);
        };
        GetRenderBoundary().showSystemMessage.StandIn(
            [](uint16_t, uint16_t, const char* text) { g_notices.emplace_back(text); });
    }
    void TearDown() override {
        ClearSpeechQueue();
        ResetSpeechQueueSeams();
        GetRenderBoundary().showSystemMessage.Reset();
        g_timeSource = savedSource_;
    }
    TimeSourceFn savedSource_ = nullptr;
};

TEST_F(SpamLimiter, LineOverTheLimitIsQueuedReportedAndSaidWhenTheBudgetDecays) {
    AddSpeechToSpamCounter(10);
    const std::string forty(40, 'x');
    SayNarrowTextThrottled(forty.c_str(), 40, 0);  // below the limit: said at once
    EXPECT_EQ(GetSpamCounter(), 50u);
    EXPECT_FALSE(IsSpeechBelowSpamLimit());

    SayNarrowTextThrottled("hello", 5, 0);
    EXPECT_EQ(g_notices, (std::vector<std::string>{"[Spam detected, speech queued for 0 seconds]"}));
    EXPECT_EQ(GetQueuedSpeechCount(), 1);
    EXPECT_TRUE(g_said.empty());

    g_now += 500;  // 15 characters decay: still at the limit
    DrainSpeechQueue();
    EXPECT_EQ(GetSpamCounter(), 35u);
    EXPECT_EQ(GetQueuedSpeechCount(), 1);
    g_now += 500;  // one second in all: 20, and the queued line is said
    DrainSpeechQueue();
    EXPECT_EQ(g_said, (std::vector<std::string>{"hello"}));
    EXPECT_EQ(GetSpamCounter(), 20u + 5u);
    EXPECT_EQ(GetQueuedSpeechCount(), 0);
}

TEST_F(SpamLimiter, ReportedWaitCountsQueuedCharactersAndDrainStopsAtTheLimit) {
    AddSpeechToSpamCounter(50);
    for (int i = 0; i < 3; ++i)
        QueueSpeech(std::string(30, 'a' + i).c_str(), 30, 0, 52);
    EXPECT_EQ(GetSpeechQueueSeconds(), (90 + 50 - 30) / 30);
    ReportSpeechQueued();
    EXPECT_EQ(g_notices.back(), "[Spam detected, speech queued for 3 seconds]");

    g_now += 1000;  // 50 -> 20: one line goes out (50), then the budget is spent again
    DrainSpeechQueue();
    EXPECT_EQ(g_said.size(), 1u);
    EXPECT_EQ(GetSpamCounter(), 50u);
    g_now += 60000;  // a long gap decays to 0, not below
    DrainSpeechQueue();
    EXPECT_EQ(g_said.size(), 2u);
    EXPECT_EQ(GetSpamCounter(), 30u);
}

}  // namespace
