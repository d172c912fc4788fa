// The paperdoll's body table: which body art, item variant, female step, ghost mark and hue mode each body
// number gets, and the race rows for bodies the table does not list.
#include "game_windows/paperdoll_gump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_windows_fixture.h"
#include "gumps/desktop_layout.h"
#include "gumps/gump_manager.h"
#include "net/handlers/status_handlers.h"
#include "front_end_data.h"
#include "paperdoll_button_data.h"
#include "paperdoll_data.h"
#include "world/mobile.h"
#include "world/player.h"

namespace {

TEST(PaperdollBody, ListedBodiesAndRaceRowsGiveArtVariantHueAndGhost) {
    struct Case {
        uint16_t graphic;
        uint16_t hue;
        uint8_t status;
        int32_t race;
        bool displayOverride;
        PaperdollBody want;
    };
    const Case cases[] = {
        // body, art, variant, female, ghost, partial hue, hue
        {400, 33, 0, 1, false, {400, 12, 400, false, false, true, 33}},
        {744, 33, 0, 1, false, {744, 12, 400, false, false, true, 33}},
        {402, 0, 0, 1, false, {402, 12, 400, false, true, true, 0}},
        {403, 0, 2, 1, false, {403, 13, 401, true, true, true, 0}},
        {745, 5, 0, 1, false, {745, 13, 401, true, false, true, 5}},
        {607, 0, 0, 2, false, {607, 14, 605, false, true, true, 0}},
        {608, 0, 0, 2, false, {608, 15, 606, true, true, true, 0}},
        {694, 0, 0, 3, false, {694, 666, 666, false, true, true, 0}},
        {695, 0, 0, 3, false, {695, 665, 667, true, true, true, 0}},
        {1253, 7, 0, 0, false, {1253, 51253, 1253, false, false, true, 7}},
        // Body 987 takes its female flag from the status and is always drawn in hue 1002.
        {987, 40, 2, 0, false, {987, 13, 401, true, false, true, 1002}},
        {987, 0, 0, 0, false, {987, 12, 400, false, false, true, 1002}},
        // Unlisted bodies: the race decides, the whole picture takes the hue.
        {300, 9, 2, 3, false, {300, 665, 667, true, false, false, 9}},
        {300, 9, 0, 3, false, {300, 666, 666, false, false, false, 9}},
        {300, 9, 2, 2, false, {300, 15, 606, true, false, false, 9}},
        {300, 9, 2, 1, false, {300, 13, 401, true, false, false, 9}},
        {300, 9, 2, 0, false, {300, 12, 400, true, false, false, 9}},
        // The display override turns the partial hue off.
        {400, 33, 0, 1, true, {400, 12, 400, false, false, false, 33}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "body " << c.graphic << " status " << int{c.status} << " race " << c.race);
        const PaperdollBody got = ResolvePaperdollBody(c.graphic, c.hue, c.status, c.race, c.displayOverride);
        EXPECT_EQ(got.body, c.want.body);
        EXPECT_EQ(got.art, c.want.art);
        EXPECT_EQ(got.variant, c.want.variant);
        EXPECT_EQ(got.female, c.want.female);
        EXPECT_EQ(got.ghost, c.want.ghost);
        EXPECT_EQ(got.partialHue, c.want.partialHue);
        EXPECT_EQ(got.hue, c.want.hue);
    }
}

}  // namespace

namespace {

using namespace WindowTest;

constexpr uint32_t kOrla = 0x00000302;
constexpr uint16_t kRim = SampleData::PaperdollRgb(12, 8, 4);

/// The sample install's arts over a headless screen, and Orla (body 400) in the world.
class PaperdollWindow : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Install::Open()); }
    static void TearDownTestSuite() { Install::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("paperdoll"));
        orla_ = new CMobile(kOrla, 400, 0);
    }
    void TearDown() override {
        DestroyAllGumps();
        GetDesktopState().pendingCount = 0;
        orla_->Release();
        screen_.Close();
    }
    /// The server's paperdoll message for Orla.
    static void PaperdollMessage() {
        std::vector<uint8_t> packet = {0x88, 0, 0, 0x03, 0x02};
        const char title[] = "Orla the Trader";
        for (size_t i = 0; i < 60; ++i) packet.push_back(i < sizeof(title) ? static_cast<uint8_t>(title[i]) : 0);
        packet.push_back(0);
        HandlePaperdollPacket({packet.data(), static_cast<uint32_t>(packet.size())});
    }
    std::vector<uint16_t> Frame() {
        DrawGumpLayer(GumpRect{0, 0, kW, kH}, true);
        std::vector<uint16_t> frame;
        EXPECT_TRUE(screen_.ReadBack(frame));
        return frame;
    }
    Screen screen_;
    CMobile* orla_ = nullptr;
};

// The player's paperdoll shows its button column with each button's word where the button stands: the
// peace button outside war mode, the war button in it.
TEST_F(PaperdollWindow, ThePlayersButtonsShowTheirWords) {
    struct Row {
        int y;
        const char* peace;
        const char* war;
    };
    const Row rows[] = {{44, "Help", "Help"},     {71, "Options", "Options"}, {98, "Log Out", "Log Out"},
                        {124, "Quest", "Quest"},  {151, "Skills", "Skills"},  {179, "Guild", "Guild"},
                        {205, "Peace", "War"},    {233, "Status", "Status"}};
    auto* me = new CPlayer(0x101, 400, 0);
    for (bool war : {false, true}) {
        SCOPED_TRACE(war ? "war mode" : "peace");
        auto* doll = new CPaperdollGump(0, 0, me, "Rowan", war);
        CGump::Attach(doll, nullptr);
        const std::vector<uint16_t> frame = Frame();
        for (const Row& row : rows) {
            const std::string word = war ? row.war : row.peace;
            const int left = SampleData::LabelLeft(word, SampleData::kPaperdollButtonWidth);
            const int top = (SampleData::kPaperdollButtonHeight - 7) / 2;
            int wrong = 0;
            for (int y = 0; y < SampleData::kPaperdollButtonHeight; ++y)
                for (int x = 0; x < SampleData::kPaperdollButtonWidth; ++x) {
                    const uint16_t pixel = frame[static_cast<size_t>(doll->y + row.y + y) * kW + doll->x + 185 + x];
                    const bool letter = SampleData::PatternTextPixel(word, left, top, 1, x, y);
                    wrong += (pixel == SampleData::kPaperdollButtonLetters) != letter ? 1 : 0;
                }
            EXPECT_EQ(wrong, 0) << word;
        }
        delete doll;
    }
    me->Release();
}

TEST_F(PaperdollWindow, OpensAndIsRaisedWithinTheScreen) {
    // Without a saved place: at the screen's right edge by the width of art 11, and drawn there.
    PaperdollMessage();
    CPaperdollGump* doll = FindPaperdollGump(kOrla);
    ASSERT_NE(doll, nullptr);
    EXPECT_EQ(doll->x, kW - SampleData::kPaperdollWidth);
    EXPECT_EQ(doll->y, 0);
    std::vector<uint16_t> frame = Frame();
    EXPECT_EQ(frame[static_cast<size_t>(1) * kW + doll->x + 1], kRim);
    delete doll;

    // A desktop saved while the width art was missing holds the paperdoll at the screen's right edge, beyond
    // sight: the paperdoll that takes that place is kept on the screen, whole.
    PendingDesktopEntry saved;
    saved.type = 0;
    saved.x = kW;
    saved.y = kH - 10;
    GetDesktopState().pending[0] = saved;
    GetDesktopState().pendingCount = 1;
    PaperdollMessage();
    doll = FindPaperdollGump(kOrla);
    ASSERT_NE(doll, nullptr);
    EXPECT_EQ(GetDesktopState().pendingCount, 0);
    EXPECT_EQ(doll->x, kW - SampleData::kPaperdollWidth);
    EXPECT_EQ(doll->y, kH - SampleData::kPaperdollHeight);
    frame = Frame();
    EXPECT_EQ(frame[static_cast<size_t>(doll->y + 1) * kW + doll->x + 1], kRim);

    // An open paperdoll left off the screen comes back onto it when the message raises it.
    doll->x = kW + 40;
    doll->y = -500;
    PaperdollMessage();
    EXPECT_EQ(FindPaperdollGump(kOrla), doll);
    EXPECT_EQ(doll->x, kW - SampleData::kPaperdollWidth);
    EXPECT_EQ(doll->y, 0);
}

}  // namespace
