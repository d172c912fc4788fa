// Tests of the small gumps: the waiting box (its message kept to its buffer, its buttons, its OK action,
// the wait pointer and the focus it gives back), the sign and the passive picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gump_fixture.h"
#include "gump_panel_data.h"
#include "gumps/gump_boundary.h"
#include "localisation_data.h"
#include "assets/legacy/localisation.h"
#include "base/wide_string.h"
#include "gumps/button_gump.h"
#include "gumps/dumb_gump.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/sign_gump.h"
#include "gumps/waiting_gump.h"
#include "net/game_connection.h"
#include "render/back_buffer.h"
#include "render/cursor.h"
#include "render/game_view.h"

namespace {

using namespace GumpTest;

int g_logouts = 0;
std::vector<CGump*> g_forgotten;

class SmallGumps : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ArtInstall::Open()); }
    static void TearDownTestSuite() { ArtInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("small gumps"));
        g_logouts = 0;
        g_forgotten.clear();
        GetGumpBoundary().logoutToMainMenu.StandIn([] { ++g_logouts; });
        GetGumpBoundary().forgetLoginWaitingBox.StandIn([](CGump* box) { g_forgotten.push_back(box); });
    }
    void TearDown() override { screen_.Close(); }
    Screen screen_;
};

// Both text lengths must exceed their buffers, or the limit would not be tested. One place is kept
// for the terminator, so the longest message is the buffer size less one. The overload chooses the
// form: a char16_t text sets the unicode flag and fills message16, a char text fills message8.
TEST_F(SmallGumps, TheMessageIsKeptToItsBufferNeverCopiedPastIt) {
    const std::string longText(3000, 'x');
    CWaitingGump* narrow = ShowWaitingGump(longText.c_str(), nullptr, true, false, false);
    EXPECT_EQ(narrow->message8.size(), CWaitingGump::kMessageBytes - 1);
    const std::u16string longWide(900, u'y');
    CWaitingGump* wide = ShowWaitingGump(longWide.c_str(), nullptr, true, false, false);
    EXPECT_TRUE(wide->unicode);
    EXPECT_EQ(wide->message16.size(), CWaitingGump::kMessageUnits - 1);
    // A shorter text replaces the old one whole, with nothing left of the longer message behind
    // it.
    wide->SetText(u"short");
    EXPECT_EQ(wide->message16, u"short");
    // The limit holds for a later SetText as well as for the constructor.
    narrow->SetText(longText.c_str());
    EXPECT_EQ(narrow->message8.size(), CWaitingGump::kMessageBytes - 1);
    narrow->SetText("done");
    EXPECT_EQ(narrow->message8, "done");
    // A short message stops at its end.
    CWaitingGump* small = ShowWaitingGump("ab", nullptr, false, false, false);
    EXPECT_EQ(small->message8, "ab");
}

TEST_F(SmallGumps, TheBoxIsCentredOnTheGameViewInTheGameAndPicksItsButtonArt) {
    // The flag is global, so it is put back once the in-game checks are done.
    const bool saved = g_worldEntered;
    g_worldEntered = true;
    CWaitingGump* box = ShowWaitingGump("In the game.", nullptr, true, false, true);
    // Centring takes half the box from the middle of the view: with a half width of 320, a box 200
    // wide would start at x 220.
    EXPECT_EQ(box->x, GetGameViewHalfWidth() - box->width / 2);
    EXPECT_EQ(box->y, GetGameViewHalfHeight() - box->height / 2);
    ASSERT_NE(box->firstChild, nullptr);
    EXPECT_EQ(box->firstChild->artId, SampleData::kBlueButtonArt);
    auto* ok = static_cast<CButtonGump*>(box->firstChild);
    // The three states are consecutive art ids: normal, then hover at +1 and pressed at +2.
    EXPECT_EQ(ok->pressedArt, SampleData::kBlueButtonArt + 2);
    EXPECT_EQ(ok->hoverArt, SampleData::kBlueButtonArt + 1);
    g_worldEntered = saved;
    // A busy box raises the wait pointer and takes the plain buttons; it lowers the pointer when it goes.
    auto* busy = new CWaitingGump(0, 0, "Busy.", nullptr, true, true, false, false);
    CGump::Attach(busy, nullptr);
    EXPECT_EQ(GetWaitCounter(), 1);
    EXPECT_EQ(busy->firstChild->artId, SampleData::kGreenButtonArt);
    // The destructor has to undo the raised wait count, or the wait pointer would stay after the
    // box is gone.
    delete busy;
    EXPECT_EQ(GetWaitCounter(), 0);
}

TEST_F(SmallGumps, OkShowsTheReferredGumpAndLogsOutOrDestroysTheBox) {
    auto* referred = new SolidGump(0, 0, 10, 10, 7);
    // Hidden first, so that OK making it visible can be seen.
    referred->visible = 0;
    CGump::Attach(referred, nullptr);
    CWaitingGump* box = ShowWaitingGump("Logging out.", referred, true, true, false);
    OnWaitingGumpOk(box);
    EXPECT_EQ(referred->visible, 1);
    EXPECT_EQ(g_logouts, 1);
    ASSERT_EQ(g_forgotten.size(), 1u);
    EXPECT_EQ(g_forgotten[0], box);
    EXPECT_TRUE(IsValidObject(box)) << "the logout closes the session's windows";
    delete box;
    // Without the logout flag the box goes; the focus returns to the field that had it.
    SetFocusGump(referred);
    CWaitingGump* plain = ShowWaitingGump("Done.", nullptr, true, false, false);
    EXPECT_EQ(FocusGump, plain);
    EXPECT_EQ(plain->previousFocus, referred);
    OnWaitingGumpOk(plain);
    EXPECT_FALSE(IsValidObject(plain));
    EXPECT_EQ(FocusGump, referred);
    // Still 1 from the first box: OK without the logout flag does not log out.
    EXPECT_EQ(g_logouts, 1);
    // Destroying the remembered gump first: the box forgets it.
    CWaitingGump* third = ShowWaitingGump("Again.", referred, true, false, false);
    // The third box holds this gump twice, as the one to show and as the previous focus, which
    // came back to it above. Both pointers must be cleared when it dies, or OK would use a freed
    // gump.
    delete referred;
    EXPECT_EQ(third->referredGump, nullptr);
    EXPECT_EQ(third->previousFocus, nullptr);
    OnWaitingGumpOk(nullptr);
}

TEST_F(SmallGumps, TooltipsComeFromTheSampleTablesThenTheLocalisedTexts) {
    InitLocalisation();
    const auto text = [](int32_t id) {
        const CWideString* found = GetGumpTooltipText(id);
        std::u16string out;
        // Copies up to the terminator. A null result becomes an empty string, so the unknown
        // number below passes whether the lookup gives null or an empty text.
        for (const char16_t* p = found != nullptr ? found->c_str() : nullptr; p != nullptr && *p != 0; ++p) out += *p;
        return out;
    };
    EXPECT_EQ(text(1), u"Close this window.");
    EXPECT_EQ(text(1010 + 2), u"Minimise this window.");
    EXPECT_EQ(text(SampleData::kClilocGreeting), text(static_cast<int32_t>(SampleData::kClilocGreeting)));
    EXPECT_FALSE(text(SampleData::kClilocGreeting).empty()) << "a localised text";
    EXPECT_EQ(text(999999), u"") << "a number without a text";
    ShutdownLocalisation();
}

TEST_F(SmallGumps, ASignIsDraggedAndClosedByARightClick) {
    auto* sign = new CSignGump(100, 100, SampleData::kGreenButtonArt, "title", "Welcome", nullptr);
    CGump::Attach(sign, nullptr);
    EXPECT_EQ(sign->width, SampleData::kGreenButtonWidth);
    EXPECT_TRUE(sign->HitTest(5, 5));
    // The text starts at the top-left of the art's text area; the bottom-right corner stays cut.
    EXPECT_FALSE(sign->HitTest(SampleData::kGreenButtonWidth - 1, SampleData::kGreenButtonHeight - 1))
        << "the art's cut corner";
    // The press grabs the sign 10 right of and 5 below its corner. Releasing at 150, 125 therefore
    // leaves the corner at 140, 120.
    OnLeftMouseDown(110, 105);
    MoveCursorTo(150, 125);
    // Moving the cursor alone does not drag; the hover update carries the new position to the sign
    // holding the capture.
    UpdateMouseHover();
    OnLeftMouseUp(150, 125);
    EXPECT_EQ(sign->x, 140);
    EXPECT_EQ(sign->y, 120);
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
    // This is 5, 5 inside the moved sign, the spot that passed the hit test above.
    OnRightMouseDown(145, 125);
    OnRightMouseUp(145, 125);
    // The sign was the only window, so closing it empties the list. Its pointer must not be used
    // from here on.
    EXPECT_EQ(TopGumpList, nullptr);
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
}

TEST_F(SmallGumps, APassivePictureIsNeverHitAndDrawsPlainTranslucentOrItsItemArt) {
    std::vector<uint16_t> pixels(4 * 3, Rgb(20, 0, 0));
    // Pixel x 1, y 0 becomes the transparent one.
    pixels[1] = 0;
    auto* picture = new CDumbGump(10, 10, 0, 4, 3, 0, pixels.data(), -1);
    CGump::Attach(picture, nullptr);
    auto* child = new SolidGump(0, 0, 2, 2, Rgb(0, 20, 0));
    CGump::Attach(child, picture);
    // The point lies inside both the picture and its child, so the picture hides its children from
    // hit tests too.
    EXPECT_EQ(GumpAtPoint(11, 11, nullptr, false), nullptr);
    uint16_t* bits = GetBackBufferBits();
    // A blue ground tells a skipped pixel apart from the picture's red and the child's green.
    std::fill(bits, GetBackBufferEnd(), Rgb(0, 0, 20));
    picture->Draw(GumpRect{0, 0, kW, kH});
    EXPECT_EQ(bits[10 * kW + 10], Rgb(20, 0, 0));
    EXPECT_EQ(bits[10 * kW + 11], Rgb(0, 0, 20)) << "a zero pixel is transparent; children are not drawn";
    picture->translucent = 1;
    std::fill(bits, GetBackBufferEnd(), Rgb(0, 0, 20));
    picture->Draw(GumpRect{0, 0, kW, kH});
    // Red 20 over blue 20 averages to 10 and 10, and the result has its lowest bit set.
    EXPECT_EQ(bits[10 * kW + 12], Rgb(10, 0, 10) | 1) << "averaged with what lies below";
    // Gump art drawn over the initial pixels, and item-art mode.
    CDumbGump withArt(0, 0, 0, 20, 10, 0, nullptr, kThumbArt);
    EXPECT_EQ(withArt.surfaces[0].surface->At(7, 7), kThumbColour);
    // The art leaves this pixel uncovered, so it keeps the zero that counts as transparent.
    EXPECT_EQ(withArt.surfaces[0].surface->At(8, 0), 0);
    picture->itemArtMode = 1;
    picture->itemArt = 0x4000 + 0x10;  // the sample's diamond
    std::fill(bits, GetBackBufferEnd(), uint16_t{0});
    picture->Draw(GumpRect{0, 0, kW, kH});
    // The picture stands at 10, 10, so the art's pixel 21, 21 lands at 31, 31. 0x7FFF has all
    // fifteen colour bits set.
    EXPECT_EQ(bits[(10 + 21) * kW + 10 + 21], 0x7FFF) << "the diamond's white centre";
    // A map-aligned picture sits on the game view's position.
    GameViewPos = GameViewPoint{5, 7};
    CMapAlignedDumbGump aligned(1, 2, 0, 3, 3, 0, nullptr, -1);
    // The view's position is added to the picture's own: 5 + 1 = 6 across and 7 + 2 = 9 down.
    EXPECT_EQ(aligned.ScreenRect().left, 6);
    EXPECT_EQ(aligned.ScreenRect().top, 9);
    // The view position is global and would shift map-aligned pictures in later tests.
    GameViewPos = GameViewPoint{0, 0};
}

}  // namespace
