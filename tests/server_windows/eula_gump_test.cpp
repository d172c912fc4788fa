// The agreement window: the country's form of the text through an injected locale, its boxes, buttons and
// focus, the check box that enables accept, its inert input, and the accept that records the agreement and
// opens the shard list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frame/boundary_wiring.h"
#include "frontend/agreement_flow.h"
#include "frontend/frontend_registry.h"
#include "frontend/shard_selection.h"
#include "gumps/button_gump.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "net/client_state.h"
#include "net/user_folders.h"
#include "platform/locale.h"
#include "server_windows/eula_gump.h"
#include "server_windows/server_window_boundary.h"
#include "small_windows_fixture.h"
#include "support/test_support.h"

namespace {

using namespace SmallWindowsTest;

// InjectedLocale reads this at each call, so a test changes the locale by assigning here, without
// installing the source again.
std::string g_locale;
std::string InjectedLocale() { return g_locale; }

// Right only for ASCII: each byte becomes one UTF-16 unit, so a character of several UTF-8 bytes
// would turn into several wrong units.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Runs the agreement window under a locale chosen by the test, so the results do not depend on the
// machine's own settings.
class Agreement : public SmallWindows {
protected:
    void SetUp() override {
        SmallWindows::SetUp();
        Platform::SetLocaleNameSource(InjectedLocale);
        // A country with the short form, so tests that do not set a locale themselves get that
        // form.
        g_locale = "fr_FR.UTF-8";
    }
    void TearDown() override {
        // The source is a process-wide setting; left in place, it would feed g_locale to whatever
        // runs next.
        Platform::SetLocaleNameSource(nullptr);
        SmallWindows::TearDown();
    }
    static CEULAGump* Open() {
        auto* window = new CEULAGump();
        CGump::Attach(window, nullptr);
        return window;
    }
    /// The text of the HTML element n (1 the agreement, 2 the note).
    static std::u16string ElementText(CEULAGump* window, int n) {
        GGumpItem* item = window->elements;
        // The list's head counts as 0, so n = 2 takes two steps. A list that is too short ends at
        // null and gives an empty text, which fails the comparison instead of crashing.
        for (int i = 0; i < n && item != nullptr; ++i) item = item->next;
        return item != nullptr ? item->text : u"";
    }
};

TEST_F(Agreement, TheCountryOfTheLocalePicksTheForm) {
    const std::u16string first = Wide("<B>Player Agreement</B>");
    const struct {
        const char* locale;
        bool shortForm;
        uint32_t note;
    } cases[] = {
        {"fr_FR.UTF-8", true, 1158467},  {"en_US.UTF-8", false, 1158468}, {"en_GB", true, 1158467},
        {"de_AT@euro", true, 1158467},   {"sv_se.utf8", true, 1158467},   {"de_CH.UTF-8", false, 1158468},
        {"C", false, 1158468},           {"", false, 1158468},            {"fr", false, 1158468},
    };
    // The country decides, not the language: de_AT gets the short form and de_CH the long one. A
    // lower-case country as in sv_se counts too, and a name without a country, such as C, fr or
    // the empty one, falls to the long form.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // Must come before Open, because the new window picks its form from the locale in force.
        g_locale = c.locale;
        CEULAGump* window = Open();
        EXPECT_EQ(window->shortForm, c.shortForm);
        EXPECT_EQ(ElementText(window, 1), AgreementText(c.shortForm));
        EXPECT_EQ(ElementText(window, 2), AgreementNote(c.shortForm));
        delete window;
    }
    // The short text has two parts, the long three.
    const std::u16string shortText = AgreementText(true);
    const std::u16string longText = AgreementText(false);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the heading.
    EXPECT_EQ(shortText.rfind(first, 0), 0u);
    EXPECT_EQ(longText.find(Wide("Additional terms")) != std::u16string::npos, true);
    EXPECT_EQ(shortText.find(Wide("Additional terms")), std::u16string::npos);
    EXPECT_NE(shortText.find(Wide("may be closed")), std::u16string::npos);
    EXPECT_EQ(AgreementNote(true), Wide("By ticking the box you accept the agreement above."));
    // The table holds 28 countries.
    int listed = 0;
    // Tries all 26 * 26 = 676 two-letter codes, so a country added to or dropped from the table
    // changes the count even if no row above names it.
    for (char a = 'A'; a <= 'Z'; ++a)
        for (char b = 'A'; b <= 'Z'; ++b) listed += IsShortAgreementCountry(std::string{a, b}) ? 1 : 0;
    EXPECT_EQ(listed, 28);
    EXPECT_FALSE(IsShortAgreementCountry("US"));
    // The territory is what stands between the underscore and the dot; a name without an
    // underscore has none and gives an empty string.
    EXPECT_EQ(LocaleTerritory("pt_BR.ISO-8859-1"), "BR");
    EXPECT_EQ(LocaleTerritory("POSIX"), "");
}

TEST_F(Agreement, LayoutButtonsAndFocus) {
    CEULAGump* window = Open();
    EXPECT_STREQ(window->kindName, "eula gump");
    EXPECT_EQ(window->x, 0);
    EXPECT_EQ(window->y, 0);
    EXPECT_EQ(window->width, 640);
    EXPECT_EQ(window->height, 480);
    EXPECT_TRUE(window->IsGenericGump());
    // Opening alone gives the window the keyboard; no click is needed.
    EXPECT_EQ(FocusGump, window);
    const struct {
        int n, x, y, w, h;
    } boxes[] = {{1, 150, 90, 400, 316}, {2, 150, 413, 400, 66}};
    for (const auto& box : boxes) {
        GGumpItem* item = window->elements;
        for (int i = 0; i < box.n; ++i) item = item->next;
        ASSERT_NE(item, nullptr);
        // Asserted before the static_cast below, which does no check of its own.
        ASSERT_TRUE(item->IsHtml());
        EXPECT_EQ(item->x, box.x);
        EXPECT_EQ(item->y, box.y);
        EXPECT_EQ(item->width, box.w);
        EXPECT_EQ(item->height, box.h);
        const auto* html = static_cast<GGumpHTMLItem*>(item);
        EXPECT_EQ((html->style & 0x4u) != 0, box.n == 2) << "only the note has no scroll bar";
    }
    const struct {
        CButtonGump* button;
        int x, y, art, pressed, hover, tooltip;
    } buttons[] = {{window->acceptButton, 610, 435, 5540, 5542, 5541, 1153390},
                   {window->backButton, 586, 435, 5537, 5539, 5538, 1060051},
                   {window->checkBox, 125, 413, 210, 211, 0, CGump::kTooltipNotSet}};
    for (const auto& b : buttons) {
        ASSERT_NE(b.button, nullptr);
        EXPECT_EQ(b.button->x, b.x);
        EXPECT_EQ(b.button->y, b.y);
        EXPECT_EQ(b.button->artId, b.art);
        EXPECT_EQ(b.button->pressedArt, b.pressed);
        EXPECT_EQ(b.button->hoverArt, b.hover);
        EXPECT_EQ(b.button->tooltipId, b.tooltip);
    }
    // Accept starts disabled; ticking the check box is what enables it, as the next test shows.
    EXPECT_EQ(window->acceptButton->disabled, 1);
    EXPECT_EQ(window->checkBox->kind, CButtonGump::kToggle);
    // Destroying it clears the focus.
    delete window;
    // FocusGump is a plain pointer, so it must not go on naming a destroyed window.
    EXPECT_EQ(FocusGump, nullptr);
}

TEST_F(Agreement, AcceptIsOnlyWhileTheBoxIsTickedAndInputIsInert) {
    int accepted = 0;
    // A lambda without a capture cannot use the local count but can use a static, so this pointer
    // links the two.
    static int* counter = nullptr;
    // Assigned apart from the declaration because a static's initializer runs only once; if the
    // test were repeated in one process, the pointer would still name the earlier run's dead
    // variable.
    counter = &accepted;
    GetServerWindowBoundary().agreementAccept.StandIn([](CGump*) { ++*counter; });
    CEULAGump* window = Open();
    // Accept is refused while the box is clear.
    Click(611, 436);
    EXPECT_EQ(accepted, 0);
    Click(126, 414);
    EXPECT_EQ(window->checkBox->currentSurface, 1);
    EXPECT_EQ(window->acceptButton->disabled, 0);
    // A second click clears the tick and disables accept again, so the state follows the box and
    // is not fixed by the first tick.
    Click(126, 414);
    EXPECT_EQ(window->acceptButton->disabled, 1);
    Click(611, 436);
    EXPECT_EQ(accepted, 0);
    Click(126, 414);
    Click(611, 436);
    EXPECT_EQ(accepted, 1);
    // The hit area reaches 200 and 150 pixels past the surface.
    EXPECT_TRUE(window->HitTest(839, 629));
    EXPECT_FALSE(window->HitTest(840, 0));
    EXPECT_FALSE(window->HitTest(0, 630));
    // Presses, keys and right clicks change nothing: it stays, unmoved.
    OnLeftMouseDown(300, 20);
    OnLeftMouseUp(320, 40);
    RightClick(300, 20);
    window->OnKey(27);
    EXPECT_TRUE(IsValidObject(window));
    EXPECT_EQ(window->x, 0);
    EXPECT_EQ(window->y, 0);
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
}

TEST_F(Agreement, AcceptRecordsTheAgreementAndOpensTheShardList) {
    TestSupport::TempDir dir;
    // Points the user folders into a temporary directory, so a real player's folders are neither
    // read nor written.
    BuildUserFolders((dir.Path() / "documents").string(), (dir.Path() / "shared").string());
    g_loginSettings.acctId = "tester";
    ResetAgreementFlow();
    WireSmallWindows();
    // Both flags have to start false, or finding them true later would prove nothing.
    ASSERT_FALSE(HasAcceptedAgreement());
    ASSERT_FALSE(AgreementHandledThisRun());

    OpenAgreementWindow();
    ASSERT_NE(CurrentEula, nullptr);
    // The run counts as handled as soon as the window opens, before the player has answered.
    EXPECT_TRUE(AgreementHandledThisRun());
    auto* window = static_cast<CEULAGump*>(CurrentEula);
    EXPECT_EQ(TopGumpList, window);
    // By handle: the shard list may be made where the agreement window was.
    const GumpHandle agreement(window);
    // Tick first, then accept; in the other order the accept click would hit a disabled button.
    Click(126, 414);
    Click(611, 436);
    EXPECT_EQ(CurrentEula, nullptr);
    EXPECT_EQ(agreement.Get(), nullptr);
    EXPECT_TRUE(HasAcceptedAgreement());
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "documents"));
    ASSERT_NE(GetShardSelectionWindow(), nullptr);
    EXPECT_TRUE(AgreementHandledThisRun());

    // Back from a second agreement window destroys it and the shard list and shows the main menu.
    CloseShardSelection();
    // The window opens again although the agreement is already recorded, so this call does not
    // look at the record.
    OpenAgreementWindow();
    ASSERT_NE(CurrentEula, nullptr);
    const GumpHandle second(CurrentEula);
    // One pixel inside the back button at (586, 435); the check box is left clear, as going back
    // does not need it.
    Click(587, 436);
    EXPECT_EQ(CurrentEula, nullptr);
    EXPECT_EQ(second.Get(), nullptr);
    EXPECT_NE(CurrentMainMenu, nullptr);

    // The main menu, the handled flag and the account name are global state, so they are put back
    // here for the tests that follow.
    ResetFrontEndForTests();
    ResetAgreementFlow();
    g_loginSettings.acctId.clear();
}

}  // namespace
