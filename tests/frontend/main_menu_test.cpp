// The main menu and the account login window: the menu drawn headless from the sample arts (chosen pixels and
// the picture that was looked at), its controls, tooltips, the selection and focus between the fields, the
// lit login button, the rating board's locale rule, Escape's fresh menu, the page buttons and Quit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "front_end_data.h"
#include "base/log.h"
#include "frame/shell_services.h"
#include "frontend/acct_login.h"
#include "frontend/frontend_boundary.h"
#include "frontend/frontend_options.h"
#include "frontend/frontend_registry.h"
#include "frontend/main_menu.h"
#include "frontend/ver_info.h"
#include "frontend/web_pages.h"
#include "frontend_fixture.h"
#include "gumps/gump_handle.h"
#include "gumps/button_gump.h"
#include "gumps/gump_manager.h"
#include "gumps/input_control.h"
#include "gumps/mouse_input.h"
#include "net/client_state.h"
#include "platform/locale.h"
#include "platform/messages.h"
#include "render/frame_drawing.h"
#include "render/text/gump_art.h"
#include "support/index_file_writer.h"
#include "support/test_support.h"

namespace {

using namespace FrontEndTest;

/// The picture the menu was checked against by eye (FNV-1a over the pixels, low byte first).
constexpr uint64_t kExpectedMenuHash = 0x358A9E2E74EC6397ULL;

class MainMenu : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Install::Open()); }
    static void TearDownTestSuite() { Install::Close(); }
    void SetUp() override { ASSERT_TRUE(screen_.Open("main menu")); }
    void TearDown() override { screen_.Close(); }

    static CGump* ChildAtScreen(int x, int y) { return GumpAtPoint(x, y, nullptr, false); }
    static std::u16string TooltipAt(int x, int y) {
        CGump* gump = ChildAtScreen(x, y);
        if (gump == nullptr) return u"";
        int lx = x;
        int ly = y;
        CGump::ScreenToLocal(gump, lx, ly);
        return gump->GetTooltipText(lx, ly).c_str();
    }
    Screen screen_;
};

TEST_F(MainMenu, DrawnHeadlessFromTheSampleArtsEveryArtStandsInItsPlace) {
    g_loginSettings.acctId = "tester";
    CreateMainMenu();
    InvalidateWorldView();
    DrawFrame();
    std::vector<uint16_t> frame;
    ASSERT_TRUE(screen_.ReadBack(frame));
    WorldTest::SaveFramePpm(frame, "KZ_MAIN_MENU_PPM");
    const auto at = [&](int x, int y) { return frame[static_cast<size_t>(y) * kW + x]; };
    using namespace SampleData;
    // The ground tile far from every control; the picture at the corner and the strip over it.
    EXPECT_EQ(at(631, 470), kMenuTileA);
    EXPECT_EQ(at(60, 100), kMenuPictureFill);
    EXPECT_EQ(at(300, 9), GetGumpArtPixel(kMenuStripArt, 300, 5));
    EXPECT_NE(at(300, 9), 0);
    // The account window's picture: its panel right of the fields.
    EXPECT_EQ(at(440, 300), kLoginPanelFill);
    // The name fields' panels at their places: the corner's rim and the light centre.
    EXPECT_EQ(at(216, 281), GetGumpArtPixel(kNameFieldPanelArt, 0, 0));
    EXPECT_EQ(at(216 + 200, 332 + 20), GetGumpArtPixel(kNameFieldPanelArt + 4, 0, 0));
    // Every button's up art at its place (a pixel of its fill, away from its number).
    const struct {
        int x, y;
        int32_t art;
    } buttons[] = {{282, 364, 1485}, {18, 138, 1479}, {27, 241, 1482}, {10, 25, 1476},
                   {529, 34, 1491},  {529, 83, 1494}, {529, 128, 1488}, {27, 383, kRatingArt}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.art);
        EXPECT_EQ(at(b.x + 4, b.y + 4), GetGumpArtPixel(b.art, 4, 4));
        EXPECT_NE(at(b.x + 4, b.y + 4), 0);
    }
    // Outside the 640 x 480 front end nothing is drawn.
    EXPECT_EQ(at(700, 300), 0);

    const uint64_t hash = HashFrame(frame);
    EXPECT_EQ(hash, kExpectedMenuHash) << "frame hash 0x" << std::hex << hash;
}

TEST_F(MainMenu, NameFieldTextReadsOnItsPanelInEveryHueItTakes) {
    // The name fields' hues: the account, password and delete fields' text (847) and the character slots'
    // names (902), each also under the pointer (696) and selected (35).
    const struct {
        const char* name;
        uint16_t hue;
        bool hovered;
        bool selected;
    } cases[] = {
        {"typed text", 847, false, false},    {"a slot's name", 902, false, false},
        {"under the pointer", 902, true, false}, {"selected", 902, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint16_t> pictures[2];
        for (int withText = 0; withText < 2; ++withText) {
            auto* field = new CNameInputControl(0, 0, nullptr, 280, 30, CInputControl::kText, 30, 5, c.hue, 1, 0, 0);
            field->hoverHue = 696;
            field->selectedHue = 35;
            field->hovered = c.hovered ? 1 : 0;
            field->selected = c.selected ? 1 : 0;
            field->SetText(withText != 0 ? "Rowan" : "");
            field->Redraw();
            pictures[withText] = field->surfaces[0].surface->pixels;
            delete field;
        }
        // The letters' pixels are those the text changed; the darkest or lightest of them stands out from
        // the panel behind it.
        double best = 0;
        for (size_t i = 0; i < pictures[0].size(); ++i)
            if (pictures[1][i] != pictures[0][i])
                best = std::max(best, WorldTest::ContrastRatio(pictures[1][i], pictures[0][i]));
        EXPECT_GE(best, 4.5);
    }
}

TEST_F(MainMenu, ControlsHaveTheirPlacesSettingsAndTooltips) {
    CreateMainMenu();
    CAcctLoginGump* login = CurrentAcctLogin;
    ASSERT_NE(login, nullptr);
    EXPECT_STREQ(CurrentMainMenu->kindName, "MainMenu gump");
    EXPECT_STREQ(login->kindName, "AcctLogin gump");
    EXPECT_EQ(login->artId, 1040);
    EXPECT_EQ(login->rememberToggle, nullptr);
    EXPECT_FALSE(CurrentMainMenu->CloseWithAll());
    EXPECT_FALSE(login->CloseWithAll());
    // The fields.
    CNameInputControl* account = login->accountField;
    CNameInputControl* password = login->passwordField;
    EXPECT_EQ(account->x, 216);
    EXPECT_EQ(account->y, 281);
    EXPECT_EQ(account->width, 210);
    EXPECT_EQ(account->height, 30);
    EXPECT_EQ(account->marginX, 7);
    EXPECT_EQ(account->marginY, 0);
    EXPECT_EQ(password->y, 332);
    EXPECT_EQ(password->marginY, 2);
    EXPECT_EQ(password->password, 1);
    EXPECT_EQ(account->password, 0);
    for (CNameInputControl* field : {account, password}) {
        EXPECT_EQ(field->font, 5);
        EXPECT_EQ(field->hue, 847);
        EXPECT_EQ(field->hoverHue, 696);
        EXPECT_EQ(field->selectedHue, 35);
        EXPECT_EQ(field->maxLength, 16);
        EXPECT_EQ(field->editable, 1);
    }
    // The version line reads the sample's patch.
    char version[96];
    FormatVersionLine(GetClientVersionString(), SampleData::kSamplePatch, version, sizeof version);
    bool versionFound = false;
    for (CGump* child = login->firstChild; child != nullptr; child = child->next) {
        if (child->IsInputControl() && static_cast<CInputControl*>(child)->text == version) {
            versionFound = true;
            EXPECT_EQ(child->x, 200);
            EXPECT_EQ(child->y, 442);
            EXPECT_EQ(static_cast<CInputControl*>(child)->font, 9);
            EXPECT_EQ(static_cast<CInputControl*>(child)->hue, 2498);
        }
    }
    EXPECT_TRUE(versionFound) << version;
    // The login button blinks 12 frames off and 6 lit.
    EXPECT_EQ(login->loginButton->blinkOffTicks, 12);
    EXPECT_EQ(login->loginButton->blinkOnTicks, 6);
    EXPECT_EQ(login->loginButton->hoverArt, 1483);
    // Tooltips by position.
    EXPECT_EQ(TooltipAt(290, 370), u"Log in");
    EXPECT_EQ(TooltipAt(300, 290), u"Your account name");
    EXPECT_EQ(TooltipAt(300, 340), u"Your password");
    EXPECT_EQ(TooltipAt(35, 250), u"Quit the game");
    EXPECT_EQ(TooltipAt(540, 90), u"Watch the intro");
    EXPECT_EQ(TooltipAt(631, 470), u"");
    EXPECT_EQ(TooltipAt(40, 390), u"");  // the rating board's button has none
}

/// The text of the account login window's version line, or empty.
std::string VersionLineText() {
    if (CurrentAcctLogin == nullptr) return {};
    for (CGump* child = CurrentAcctLogin->firstChild; child != nullptr; child = child->next) {
        if (!child->IsInputControl()) continue;
        const std::string& text = static_cast<CInputControl*>(child)->text;
        if (text.rfind("KZ Version", 0) == 0) return text;
    }
    return {};
}

// Every line of "verinfo" is a name and a number: a last line without its line end that holds a name and
// no number is what is left of a line cut short. Each new login window reads the file again; it is named
// once. A cut line that still holds a number cannot be told from a short one.
TEST_F(MainMenu, AVersionFileCutShortIsNamedOnceAndThePatchIsUnknown) {
    const std::filesystem::path file = std::filesystem::current_path() / kVerInfoFileName;
    const std::string whole = TestSupport::ReadFile(file);
    const struct {
        const char* name;
        const char* bytes;
        const char* patch;
        bool named;
    } cases[] = {
        {"cut inside the edition's name", "Win32_KZ", "Unknown", true},
        {"cut inside the number: still a number", "Win32_KZQL 1", "1", false},
        {"cut after the edition's name", "Win32_KZQL ", "Unknown", true},
        {"whole", "Win32_KZQL 12\n", "12", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TestSupport::WriteBytesToFile(file, c.bytes));
        testing::internal::CaptureStderr();
        CreateMainMenu();
        EXPECT_EQ(VersionLineText(), std::string("KZ Version ") + GetClientVersionString() + " (Patch " + c.patch + ")");
        CreateMainMenu();
        LogInternal::EndRepeatRun();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  c.named ? "warning: The version file " + file.lexically_normal().string() +
                                " is damaged: its last line, 1, is cut short: a name without its number\n"
                          : "");
    }
    ASSERT_TRUE(TestSupport::WriteBytesToFile(file, whole));
}

TEST_F(MainMenu, TheRatingBoardButtonShowsOnlyForUnitedStatesEnglish) {
    struct Case {
        const char* locale;
        bool shown;
    } const cases[] = {{"en_US.UTF-8", true}, {"de_DE.UTF-8", false}, {"", false}, {"ko_KR", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        static std::string locale;
        locale = c.locale;
        Platform::SetLocaleNameSource([] { return locale; });
        EXPECT_EQ(IsUsEnglishLocale(), c.shown);
        CreateMainMenu();
        CGump* under = ChildAtScreen(27 + 4, 383 + 4);
        const bool rating = under != nullptr && under->IsButton() && under->artId == SampleData::kRatingArt;
        EXPECT_EQ(rating, c.shown);
    }
}

TEST_F(MainMenu, RememberedAccountShowsAlwaysAndThePasswordOnlyWhileRemembered) {
    g_loginSettings.acctId = "tester";
    g_loginSettings.acctPassword = "hidden";
    RememberAcctPW = false;
    CreateMainMenu();
    EXPECT_EQ(CurrentAcctLogin->accountField->text, "tester");
    EXPECT_EQ(CurrentAcctLogin->passwordField->text, "");
    // Not remembering: the stored password goes from the file.
    std::string value;
    EXPECT_FALSE(ConfigValue("AcctPassword", value) && !value.empty());
    RememberAcctPW = true;
    CreateMainMenu();
    EXPECT_EQ(CurrentAcctLogin->passwordField->text, "hidden");
}

TEST_F(MainMenu, TabAndPressesMoveTheSelectionAndTheFocus) {
    CreateMainMenu();
    CAcctLoginGump* login = CurrentAcctLogin;
    CNameInputControl* account = login->accountField;
    CNameInputControl* password = login->passwordField;
    EXPECT_EQ(FocusGump, password);
    Type("\t");
    EXPECT_EQ(FocusGump, account);
    EXPECT_EQ(account->selected, 1);
    EXPECT_EQ(password->selected, 0);
    Type("\t");
    EXPECT_EQ(FocusGump, password);
    EXPECT_EQ(password->selected, 1);
    EXPECT_EQ(account->selected, 0);
    // A press on the account field selects it and takes the focus; on the password field the reverse.
    Click(216 + 20, 281 + 10);
    EXPECT_EQ(FocusGump, account);
    EXPECT_EQ(account->selected, 1);
    EXPECT_EQ(password->selected, 0);
    Click(216 + 20, 332 + 10);
    EXPECT_EQ(FocusGump, password);
    EXPECT_EQ(password->selected, 1);
    EXPECT_EQ(account->selected, 0);
}

TEST_F(MainMenu, TheLoginButtonIsLitOnlyWhileBothFieldsHoldText) {
    CreateMainMenu();
    CAcctLoginGump* login = CurrentAcctLogin;
    CButtonGump* button = login->loginButton;
    const auto lit = [&] {
        GumpTick();
        return button->blinkArt;
    };
    EXPECT_EQ(lit(), 0);
    Type("secret");  // the password field has the focus
    EXPECT_EQ(lit(), 0);
    Click(216 + 20, 281 + 10);
    Type("tester");
    EXPECT_EQ(lit(), CAcctLoginGump::kLoginLitArt);
    // It blinks: some frames of a cycle show the lit art, most do not.
    int litFrames = 0;
    for (int frame = 0; frame < 19; ++frame) {
        GumpTick();
        litFrames += button->blinkPhase;
    }
    EXPECT_GT(litFrames, 0);
    EXPECT_LT(litFrames, 10);
    Type("\b\b\b\b\b\b");
    EXPECT_EQ(lit(), 0);
}

TEST_F(MainMenu, EscapeInEitherFieldBuildsAFreshMenuWithOnlyTheRememberedValues) {
    g_loginSettings.acctId = "tester";
    for (const bool inAccount : {false, true}) {
        SCOPED_TRACE(inAccount);
        CreateMainMenu();
        const GumpHandle oldMenu(CurrentMainMenu);
        const GumpHandle oldLogin(CurrentAcctLogin);
        const GumpHandle oldField(inAccount ? CurrentAcctLogin->accountField : CurrentAcctLogin->passwordField);
        if (inAccount) Click(216 + 20, 281 + 10);
        Type("typed");
        // Escape runs inside the focused field's key handler and destroys the field, its window and menu.
        Type("\x1b");
        EXPECT_EQ(oldMenu.Get(), nullptr);
        EXPECT_EQ(oldLogin.Get(), nullptr);
        EXPECT_EQ(oldField.Get(), nullptr);
        ASSERT_NE(CurrentMainMenu, nullptr);
        EXPECT_NE(CurrentMainMenu->gumpId, oldMenu.Id());
        EXPECT_EQ(TopGumpList, CurrentMainMenu);
        EXPECT_EQ(CurrentAcctLogin->accountField->text, "tester");
        EXPECT_EQ(CurrentAcctLogin->passwordField->text, "");
        EXPECT_EQ(FocusGump, CurrentAcctLogin->passwordField);
    }
}

TEST_F(MainMenu, PageButtonsLeaveFullScreenFirstAndOpenOurAddresses) {
    static std::vector<std::string> calls;
    calls.clear();
    GetFrontEndBoundary().leaveFullScreen.StandIn([] {
        calls.push_back("leave full screen");
        return true;
    });
    GetFrontEndBoundary().openUrlInBrowser.StandIn([](const char* url) {
        calls.push_back(url);
        return true;
    });
    CreateMainMenu();
    Click(18 + 4, 138 + 4);
    Click(10 + 4, 25 + 4);
    Click(529 + 4, 34 + 4);
    Click(27 + 4, 383 + 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"leave full screen", kHomePageUrl, "leave full screen", kAccountPageUrl,
                                               "leave full screen", kSupportPageUrl, "leave full screen",
                                               kRatingPageUrl}));
}

TEST_F(MainMenu, QuitEndsTheMainLoopWithExitCodeZero) {
    CreateMainMenu();
    Platform::ClearMessageQueue();
    Click(27 + 4, 241 + 4);
    bool quit = false;
    Platform::Message message;
    while (Platform::PeekMessage(message)) {
        if (message.kind == Platform::MessageKind::Quit) {
            quit = true;
            EXPECT_EQ(message.wParam, 0u);
        }
    }
    EXPECT_TRUE(quit);
}

TEST_F(MainMenu, ARightClickNeitherClosesTheMenuNorTheWindowAndTheBulkClosersLeaveThem) {
    CreateMainMenu();
    CMainMenuGump* menu = CurrentMainMenu;
    OnRightMouseDown(600, 450);
    OnRightMouseUp(600, 450);
    CloseClosableGumps();
    EXPECT_TRUE(IsValidObject(menu));
    EXPECT_EQ(CurrentMainMenu, menu);
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
}

}  // namespace
