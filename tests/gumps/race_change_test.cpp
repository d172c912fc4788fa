// Tests of the race change window: the request over a real link, its start values, OK and cancel bytes,
// what it refuses to open, and the window drawn headless.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/race_change_gump.h"
#include "creation_install.h"
#include "gump_fixture.h"
#include "gumps/button_gump.h"
#include "gumps/gump_manager.h"
#include "gumps/hue_control.h"
#include "gumps/input_control.h"
#include "gumps/list_box_control.h"
#include "net/game_connection.h"
#include "net/general_info_requests.h"
#include "net/packet_codec.h"
#include "platform/socket.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "support/headless_world_view.h"
#include "support/test_peer.h"

namespace {

using namespace GumpTest;
using TestSupport::TestPeer;

/// The picture checked by eye (FNV-1a over the pixels, low byte first).
constexpr uint64_t kExpectedRaceChangeHash = 17405139740173690002ULL;

// Builds the server's seven-byte request: packet id 0xBF, the total length 0x0007, the sub-command
// 0x002A, then sex and race. Request(0, 1) asks for a male human.
std::vector<uint8_t> Request(uint8_t sex, uint8_t race) { return {0xBF, 0x00, 0x07, 0x00, 0x2A, sex, race}; }

// The sample install is opened once for the suite, the screen anew for each test. TearDown closes
// the window before the screen, because several tests end with it still open.
class RaceChange : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(CreationInstall::Open()); }
    static void TearDownTestSuite() { CreationInstall::Close(); }
    void SetUp() override { ASSERT_TRUE(screen_.Open("race change")); }
    void TearDown() override {
        CloseRaceChangeGump();
        screen_.Close();
    }
    Screen screen_;
};

// The peer's script alternates requests and expected answers, so the test must answer each window
// before waiting for the next. An OK answer is 15 bytes: a five-byte head, then five two-byte
// values, high byte first, in the order ReplyValues gives them. In the first answer the second
// value, 0x203B, is 8251, the short hair, and the fourth is 0, no facial style.
TEST_F(RaceChange, ARequestOverTheLinkOpensTheWindowAndOkAndCancelAnswerIt) {
    TestPeer peer(TestPeer::Role::GameServer);
    peer.Accept()
        .ReadPreamble()
        .Send(Request(0, 1))
        .Expect({0xBF, 0x00, 0x0F, 0x00, 0x2A, 0x03, 0xEA, 0x20, 0x3B, 0x04, 0x4E, 0x00, 0x00, 0x04, 0x4E})
        .Send(Request(1, 2))
        .Expect({0xBF, 0x00, 0x0F, 0x00, 0x2A, 0x03, 0x89, 0x2F, 0xC0, 0x00, 0x34, 0x00, 0x00, 0x00, 0x01})
        .Send(Request(1, 1))
        .Expect({0xBF, 0x00, 0x05, 0x00, 0x2A});
    // The view keeps its own connection; the link gets one of its own.
    SetMainConnection(nullptr);
    TestSupport::OpenGameSocketForPeer();
    ASSERT_TRUE(TestSupport::ConnectGameSocketToPeer(peer));
    // A male human: OK sends his first colours and short hair.
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([] { return GetRaceChangeGump() != nullptr; })) << peer.Failure();
    RaceChangeGump* window = GetRaceChangeGump();
    // The place is taken from the middle of the view: at 800 x 600 it is (400 - 297, 300 - 200),
    // which is (103, 100).
    EXPECT_EQ(window->x, GetGameViewHalfWidth() - 297);
    EXPECT_EQ(window->y, GetGameViewHalfHeight() - 200);
    EXPECT_EQ(window->maleIndicator->visible, 1);
    EXPECT_EQ(window->femaleIndicator->visible, 0);
    // The indicator of the current sex is shown but disabled.
    EXPECT_EQ(window->maleIndicator->disabled, 1);
    OnRaceChangeOk(window);
    // The window must be gone at once, or the next wait would end on the old window instead of the
    // one the second request opens.
    EXPECT_EQ(GetRaceChangeGump(), nullptr);
    // A female elf: Long Feather, no facial style, no facial colour.
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([] { return GetRaceChangeGump() != nullptr; }));
    window = GetRaceChangeGump();
    EXPECT_EQ(window->facialField->visible, 0);
    EXPECT_EQ(window->humanIndicator->visible, 0);
    EXPECT_EQ(window->elfIndicator->visible, 1);
    OnRaceChangeOk(window);
    // A right click is the cancel: the sub-command alone.
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([] { return GetRaceChangeGump() != nullptr; }));
    GetRaceChangeGump()->OnRightUp(10, 10);
    EXPECT_EQ(GetRaceChangeGump(), nullptr);
    TestSupport::FinishPeer(peer);
    ShutdownClientSocket();
}

TEST_F(RaceChange, StartValuesFollowSexAndRace) {
    struct Case {
        const char* name;
        int sex;
        int race;
        int hairIndex;
        int32_t hairGraphic;
        int facialShown;
    };
    // The facial field shows only for the male human and the male gargoyle. The female gargoyle
    // must stay last, since the checks after the loop read the window she leaves open.
    const Case cases[] = {
        {"male human: Short", 0, 1, 1, 8251, 1},
        {"female human: Short", 1, 1, 1, 8251, 0},
        {"male elf: Long Feather", 0, 2, 2, 12224, 0},
        {"male gargoyle: the first male horn", 0, 3, 1, 16984, 1},
        {"female gargoyle: the first female horn", 1, 3, 9, 16993, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No close is needed between cases: opening again replaces the window of the case before.
        OpenRaceChangeGump(c.sex, c.race);
        RaceChangeGump* window = GetRaceChangeGump();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->hairIndex, c.hairIndex);
        EXPECT_EQ(window->hairGraphic, c.hairGraphic);
        EXPECT_EQ(window->facialGraphic, 0);
        EXPECT_EQ(window->facialField->visible, c.facialShown);
        // Only race 3, the gargoyle, has the horn label.
        EXPECT_EQ(window->hornLabel->visible, c.race == 3 ? 1 : 0);
    }
    EXPECT_EQ(GetRaceChangeGump()->skinHue, 1754) << "the gargoyle skin picker's first colour";
    EXPECT_EQ(GetRaceChangeGump()->hairHue, 1800);
}

TEST_F(RaceChange, RacesAndSexesOutsideTheTablesOpenNothing) {
    // The pairs sit just outside the ranges: race 0 and race 4 around 1 to 3, sex 2 just above 1,
    // and sex 255, the largest a request byte can carry.
    for (const auto& [sex, race] : {std::pair{0, 0}, std::pair{0, 4}, std::pair{2, 1}, std::pair{255, 3}}) {
        // A valid window is opened first, so the null check below also proves that a refused
        // request closes the window already there.
        OpenRaceChangeGump(0, 1);
        ASSERT_NE(GetRaceChangeGump(), nullptr);
        OpenRaceChangeGump(sex, race);
        EXPECT_EQ(GetRaceChangeGump(), nullptr) << "sex " << sex << " race " << race;
    }
}

TEST_F(RaceChange, AFemaleHumanMayChooseReceding) {
    OpenRaceChangeGump(1, 1);
    RaceChangeGump* window = GetRaceChangeGump();
    window->OnChoiceClicked(window->hairField);
    CListBoxControl* list = nullptr;
    // The window hands out no pointer to its drop-down list, so the test finds it by walking the
    // chain of top gumps.
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if (gump->IsListBoxControl()) list = static_cast<CListBoxControl*>(gump);
    ASSERT_NE(list, nullptr);
    // The field starts at 42 and is 130 wide, so both middles should lie near window x + 107. The
    // tolerance of 1 absorbs the integer halving of an odd width.
    EXPECT_NEAR(list->x + list->width / 2, window->x + 42 + 130 / 2, 1) << "widened about its middle";
    EXPECT_EQ(list->y, window->y + 74);
    EXPECT_EQ(list->itemTexts[8], "Receding");
    // One pixel below the top of row 8, counted from zero, so the click picks the "Receding" entry
    // checked above.
    list->OnLeftDown(1, 8 * CListBoxControl::kRowHeight + 1);
    EXPECT_EQ(window->hairGraphic, 8264);
    uint16_t values[5];
    window->ReplyValues(values);
    EXPECT_EQ(values[1], 8264);
    EXPECT_EQ(values[3], 0) << "a female's facial style stays as it started";
}

TEST_F(RaceChange, DraggingMovesTheWindowAndTheIndicatorsDoNothing) {
    OpenRaceChangeGump(0, 1);
    RaceChangeGump* window = GetRaceChangeGump();
    const int x = window->x;
    window->OnLeftDown(20, 20);
    window->OnMouseMove(30, 25);
    // The pointer went from 20 to 30, so the window follows by the same 10 pixels.
    EXPECT_EQ(window->x, x + 10);
    window->OnLeftUp(30, 25);
    window->OnMouseMove(60, 60);
    EXPECT_EQ(window->x, x + 10) << "released: no more dragging";
    window->maleIndicator->OnLeftDown(1, 1);
    window->maleIndicator->OnLeftUp(1, 1);
    // The same pointer and an unchanged sex show that the click neither reopened the window nor
    // switched it.
    EXPECT_EQ(GetRaceChangeGump(), window);
    EXPECT_EQ(window->sex, 0);
}

TEST_F(RaceChange, TheWindowDrawnHeadless) {
    OpenRaceChangeGump(0, 3);
    RaceChangeGump* window = GetRaceChangeGump();
    // Index and graphic are set directly, without the list, so Redraw has to be called to bring
    // the choice into the window's picture.
    window->facialIndex = 2;
    window->facialGraphic = 17070;
    window->Redraw();
    InvalidateWorldView();
    DrawFrame();
    std::vector<uint16_t> frame;
    ASSERT_TRUE(screen_.ReadBack(frame));
    WorldTest::SaveFramePpm(frame, "KZ_RACE_CHANGE_PPM");
    // Takes window coordinates and turns them into an index into the frame, which is kW pixels
    // wide.
    const auto at = [&](int px, int py) { return frame[static_cast<size_t>(window->y + py) * kW + window->x + px]; };
    // The swatches' bottom-right corners, below and beside their panels' words.
    EXPECT_EQ(at(435 + 120, 74 + 23), HueSwatchColour(window->skinHue));
    EXPECT_EQ(at(435 + 120, 164 + 23), HueSwatchColour(window->facialHue));
    // The sample data reads: the "Horn Style" label stands light between its top and its field's.
    int lit = 0;
    // Scans the 14 rows above the field at y 74. Shifting by 10 leaves the five-bit red channel,
    // so a pixel counts as lit from 24 of 31 upwards.
    for (int y = 60; y < 74; ++y)
        for (int x = 42; x < 42 + 121; ++x) lit += (at(x, y) >> 10) >= 24 ? 1 : 0;
    EXPECT_GT(lit, 0) << "the horn style label reads above its field";
    // The hash covers the whole frame, so a change in any pixel fails here; the checks before it
    // help tell which part moved.
    EXPECT_EQ(HashFrame(frame), kExpectedRaceChangeHash);
}

}  // namespace
