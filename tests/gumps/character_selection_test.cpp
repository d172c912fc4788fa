// Tests of the character selection window, its play and delete dialogs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/files/file_manager.h"
#include "base/files/path_resolver.h"
#include "frame/boundary_wiring.h"
#include "frontend/character_selection.h"
#include "frontend/frontend_boundary.h"
#include "frontend/frontend_registry.h"
#include "frontend/login_windows.h"
#include "frontend/main_menu.h"
#include "gump_fixture.h"
#include "gump_panel_data.h"
#include "gumps/button_gump.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/input_control.h"
#include "gumps/waiting_gump.h"
#include "net/character_list.h"
#include "net/client_state.h"
#include "net/login_flow.h"

namespace {

using namespace GumpTest;

// Drives the login character list through its own handlers and checks the gumps, globals and
// config file that result. The fixture opens the art once per suite and a screen per test, wires
// the boundaries, and records front-end calls here, so a test can prove that a step was or was not
// requested. Open() fills the character list and the window together; tests then click rows, press
// buttons or send keys, and find the resulting dialogs by walking the gump list from its top. The
// login settings, character slots and login choices are globals, so TearDown puts them back or
// clears them.
std::vector<FrontEndCall> g_frontEnd;

/// The newest message box on the screen, or null.
CWaitingGump* NewestBox() {
    // The walk starts at the top of the list and stops at the first match, so an older box further
    // down stays hidden behind a newer one.
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if (gump->IsWaitingGump()) return static_cast<CWaitingGump*>(gump);
    return nullptr;
}

// Finds the first gump from the top whose kind name matches exactly. The cast is unchecked, so T
// must fit the name passed; tests that only ask whether a dialog is gone use CGump.
template <class T>
T* Newest(const char* kind) {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if (std::string(gump->kindName) == kind) return static_cast<T*>(gump);
    return nullptr;
}

class CharacterWindow : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ArtInstall::Open()); }
    static void TearDownTestSuite() { ArtInstall::Close(); }
    void SetUp() override {
        // A failure here ends SetUp and skips the test body, but gtest still runs TearDown.
        ASSERT_TRUE(screen_.Open("character window"));
        WireFrontEndServices();
        WireFrontEnd();
        WireMinimizedGumps();
        WireJournalWindow();
        WireContainerWindows();
        WireMahjong();
        configPath_ = PathResolver::Resolve(std::string(FileManager::getCurrentDir()) + "kz.cfg");
        // A config left by an earlier run would let the searches in ConfigText() match stale
        // values.
        std::filesystem::remove(configPath_);
        g_frontEnd.clear();
        // The lambda captures nothing, which is why the record is a global. It is emptied first,
        // so each test sees just its own calls.
        SetFrontEndObserver([](const FrontEndCall& call) { g_frontEnd.push_back(call); });
        // Taken before the test body changes defaultChar, so that TearDown can restore it.
        savedSettings_ = g_loginSettings;
        ClearCharacterSlots();
    }
    void TearDown() override {
        std::filesystem::remove(configPath_);
        ResetFrontEndForTests();
        GetFrontEndBoundary().Reset();
        screen_.Close();
        SetFrontEndObserver(nullptr);
        ClearCharacterSlots();
        g_loginSettings = savedSettings_;
        ForgetLoginChoices();
    }
    /// A window with characters at the list indexes, each with a password when given.
    CLoginGump* Open(const std::vector<std::pair<std::string, int>>& characters,
                     const std::vector<std::string>& passwords = {}) {
        OpenCharacterSelectionWindow();
        for (size_t i = 0; i < characters.size(); ++i) {
            CharacterSlot& slot = GetCharacterList().slots[static_cast<size_t>(characters[i].second)];
            slot.name = characters[i].first;
            slot.index = characters[i].second;
            // Characters beyond the end of the password list get an empty password, which means
            // play starts without asking.
            slot.password = i < passwords.size() ? passwords[i] : std::string();
            AddCharacterToSelection(characters[i].first.c_str(), characters[i].second);
        }
        ShowCharacterSelectionWindow();
        return GetCharacterSelection();
    }
    // An empty text matches a call of that name with any text, so this cannot ask for a call whose
    // text is empty.
    bool Called(const std::string& name, const std::string& text = {}) const {
        for (const FrontEndCall& call : g_frontEnd)
            if (call.name == name && (text.empty() || call.text == text)) return true;
        return false;
    }
    // Returns an empty string when the file does not exist, so a search in it then finds nothing.
    std::string ConfigText() const {
        std::ifstream in(configPath_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    Screen screen_;
    std::filesystem::path configPath_;
    LoginSettings savedSettings_;
};

TEST_F(CharacterWindow, TheRememberedSlotIsSelectedBeforeTheListFillsIt) {
    // Only list index 0 is filled below, so the remembered slot 3 is selected while still empty,
    // which the refusal to play needs.
    g_loginSettings.defaultChar = 3;
    CLoginGump* window = Open({{"Rowan", 0}});
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->kindName, "Login gump");
    EXPECT_EQ(window->selectedSlot, 3);
    EXPECT_EQ(window->slotField[3]->selected, 1);
    EXPECT_EQ(window->slotField[0]->selected, 0);
    EXPECT_EQ(window->slotField[0]->x, SampleData::kStoneCorner + 180);
    EXPECT_EQ(window->slotField[6]->y, 125 + 240);
    EXPECT_EQ(window->title->text, "Character Selection");
    EXPECT_EQ(window->slotField[0]->tooltipId, 100022);
    EXPECT_EQ(window->slotField[1]->tooltipId, 100023);
    EXPECT_EQ(window->slotField[1]->visible, 0);
    // Play on the empty slot: a box owned by the window, which hides.
    OnCharSelectPlay(window);
    CWaitingGump* box = NewestBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->message8, kNoCharacterToPlayText);
    EXPECT_EQ(box->referredGump, window);
    EXPECT_EQ(window->visible, 0);
    // The refusal comes before any login step is started.
    EXPECT_FALSE(Called("ShowLoginProgressBox"));
    // A press on a filled slot selects it.
    window->OnInputClicked(window->slotField[0]);
    EXPECT_EQ(window->selectedSlot, 0);
    EXPECT_EQ(window->slotField[3]->selected, 0);
}

TEST_F(CharacterWindow, TheLimitHidesNewAndRemovalMovesTheLaterSlotsUp) {
    CLoginGump* window = Open({{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->newButton->visible, 1);
    // The fifth character reaches the limit and hides New; the sixth is then dropped, leaving the
    // count at 5 and row 5 hidden.
    AddCharacterToSelection("E", 4);
    EXPECT_EQ(window->GetCharacterCount(), 5);
    EXPECT_EQ(window->newButton->visible, 0);  // the limit without expansion flags is 5
    AddCharacterToSelection("F", 5);
    EXPECT_EQ(window->GetCharacterCount(), 5);
    EXPECT_EQ(window->slotField[5]->visible, 0);
    // New at the limit says so and opens nothing.
    window->newButton->callback(window);
    ASSERT_NE(NewestBox(), nullptr);
    EXPECT_EQ(NewestBox()->message8, kMaximumCharactersText);
    EXPECT_EQ(NewestBox()->referredGump, nullptr);
    EXPECT_FALSE(Called("OpenCharacterCreationWindow"));
    // This destroys the first window too, so the pointer must be replaced before its next use.
    DestroyAllGumps();
    window = Open({{"A", 0}, {"B", 1}, {"C", 2}});
    window->RemoveCharacter(1);
    // C moves from row 2 to row 1 and brings its list index 2 along; the row it leaves is hidden
    // and its value becomes -1.
    EXPECT_EQ(window->SlotName(1), "C");
    EXPECT_EQ(window->slotValue[1], 2);
    EXPECT_EQ(window->slotField[2]->visible, 0);
    EXPECT_EQ(window->slotValue[2], -1);
    EXPECT_EQ(window->GetCharacterCount(), 2);
    EXPECT_EQ(window->newButton->visible, 1);
    window->RemoveCharacter(9);  // not in the window
    EXPECT_EQ(window->GetCharacterCount(), 2);
    // A double click on an empty slot opens the creation.
    window->OnInputDoubleClicked(window->slotField[4]);
    EXPECT_TRUE(Called("OpenCharacterCreationWindow"));
    EXPECT_EQ(window->visible, 0);
}

TEST_F(CharacterWindow, PlayingWritesTheSlotToTheFilesAndKeepsTheListIndexInMemory) {
    // The gaps make row and list index differ: Cid sits in row 2 but has list index 5, so a mix-up
    // of the two shows in the checks below.
    CLoginGump* window = Open({{"Ann", 0}, {"Bob", 2}, {"Cid", 5}});
    ASSERT_NE(window, nullptr);
    window->OnInputClicked(window->slotField[2]);
    // Key 13 is Enter, which plays the selected row.
    window->OnKey(13);
    EXPECT_EQ(g_loginSettings.defaultChar, 5);
    EXPECT_EQ(g_loginChoices.characterName, "Cid");
    EXPECT_EQ(GetLoginFlow().selectedSlot, 5);  // the play request carries the list index
    const std::string config = ConfigText();
    EXPECT_NE(config.find("DefaultChar=2"), std::string::npos) << config;
    EXPECT_NE(config.find("PlayerName=Cid"), std::string::npos) << config;
    EXPECT_TRUE(Called("ShowLoginProgressBox"));
    EXPECT_EQ(window->visible, 0);
    // Cid has no password, so play goes straight on without the dialog.
    EXPECT_EQ(Newest<CGump>("PlayChar gump"), nullptr);
}

TEST_F(CharacterWindow, ACharacterWithAPasswordAsksForItAndTheDialogClosesBackToTheWindow) {
    CLoginGump* window = Open({{"Ann", 0}, {"Bob", 1}}, {"", "secret"});
    ASSERT_NE(window, nullptr);
    // The double click both selects Bob's row and plays it.
    window->OnInputDoubleClicked(window->slotField[1]);
    auto* dialog = Newest<CPlayCharGump>("PlayChar gump");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->x, 121);
    EXPECT_EQ(dialog->y, 102);
    EXPECT_EQ(FocusGump, dialog->passwordField);
    EXPECT_EQ(dialog->passwordField->password, 1);
    EXPECT_EQ(window->visible, 0);
    EXPECT_FALSE(Called("ShowLoginProgressBox"));
    // Escape closes it and the window shows again; a right click does the same.
    dialog->OnEscape();
    EXPECT_EQ(Newest<CGump>("PlayChar gump"), nullptr);
    EXPECT_EQ(window->visible, 1);
    OnCharSelectPlay(window);
    // Each play builds a new dialog, so the pointer is looked up again; the old one went with
    // Escape.
    dialog = Newest<CPlayCharGump>("PlayChar gump");
    ASSERT_NE(dialog, nullptr);
    dialog->OnRightUp(1, 1);
    EXPECT_EQ(window->visible, 1);
    // OK plays: the dialog goes first, then the world entry starts.
    OnCharSelectPlay(window);
    dialog = Newest<CPlayCharGump>("PlayChar gump");
    ASSERT_NE(dialog, nullptr);
    for (char c : std::string("secret")) dialog->passwordField->OnKey(static_cast<uint32_t>(c));
    dialog->OnEnter();
    EXPECT_EQ(Newest<CGump>("PlayChar gump"), nullptr);
    EXPECT_EQ(g_loginChoices.characterName, "Bob");
    EXPECT_EQ(g_loginChoices.characterPassword, "secret") << "the current character password";
    EXPECT_EQ(GetLoginFlow().selectedSlot, 1);
    EXPECT_TRUE(Called("ShowLoginProgressBox"));
}

TEST_F(CharacterWindow, TheDeleteWordIsCheckedWithoutRegardToCase) {
    struct WordCase {
        const char* text;
        bool passes;
    };
    // The word may stand anywhere in the text: "ddeletee" passes because "delete" starts at its
    // second letter, while "Delet" and "elete" each lack one letter.
    const WordCase cases[] = {{"Delete", true}, {"dElEtE", true}, {"DELETE", true}, {"Delet", false},
                              {"", false},       {"elete", false},
                              {"I said deletE", true}, {"ddeletee", true}};
    for (const WordCase& c : cases) EXPECT_EQ(ConfirmsDeletion(c.text), c.passes) << c.text;
}

TEST_F(CharacterWindow, DeletingAsksForTheWordThenWaitsForTheServer) {
    CLoginGump* window = Open({{"Ann", 0}, {"Bob", 1}});
    ASSERT_NE(window, nullptr);
    window->OnInputClicked(window->slotField[1]);
    window->deleteButton->callback(window);
    auto* dialog = Newest<CDeleteCharGump>("DeleteChar gump");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(window->visible, 0);
    EXPECT_EQ(dialog->width, 2 * SampleData::kStoneCorner + 268);
    // Six is exactly the length of the word to type.
    EXPECT_EQ(dialog->confirmField->maxLength, 6);
    EXPECT_EQ(FocusGump, dialog->confirmField);
    // A part of the word is refused by a box without owner; the window shows again.
    for (char c : std::string("Delet")) dialog->confirmField->OnKey(static_cast<uint32_t>(c));
    dialog->OnEnter();
    EXPECT_EQ(Newest<CGump>("DeleteChar gump"), nullptr);
    ASSERT_NE(NewestBox(), nullptr);
    EXPECT_EQ(NewestBox()->message8, kDeletionNotConfirmedText);
    EXPECT_EQ(NewestBox()->referredGump, nullptr);
    EXPECT_EQ(window->visible, 1);
    // The field takes six characters at most; the whole word in any case passes.
    window->deleteButton->callback(window);
    dialog = Newest<CDeleteCharGump>("DeleteChar gump");
    ASSERT_NE(dialog, nullptr);
    // The seventh key, "x", is dropped by the length limit, so the field still holds the bare word
    // when Enter arrives.
    for (char c : std::string("dElEtEx")) dialog->confirmField->OnKey(static_cast<uint32_t>(c));
    EXPECT_EQ(dialog->confirmField->text, "dElEtE");
    dialog->OnEnter();
    EXPECT_EQ(Newest<CGump>("DeleteChar gump"), nullptr);
    ASSERT_NE(CurrentWaitingBox, nullptr);
    EXPECT_EQ(CurrentWaitingBox->message8, kDeletingCharacterText);
    EXPECT_EQ(CurrentWaitingBox->referredGump, window);
    // The box's buttons are hidden, so the player cannot dismiss it with one while the deletion is
    // pending.
    for (CGump* child = CurrentWaitingBox->firstChild; child != nullptr; child = child->next)
        if (child->IsButton()) {
            EXPECT_EQ(child->visible, 0);
        }
    EXPECT_EQ(window->visible, 0);
    // Escape on the dialog sends nothing and shows the window again.
    DestroyCurrentWaitingBox();
    window->visible = 1;
    window->deleteButton->callback(window);
    dialog = Newest<CDeleteCharGump>("DeleteChar gump");
    ASSERT_NE(dialog, nullptr);
    dialog->OnEscape();
    EXPECT_EQ(window->visible, 1);
    EXPECT_EQ(CurrentWaitingBox, nullptr);
}

TEST_F(CharacterWindow, TheDeleteDialogTakesEveryPointSoAClickBesideItLeavesItOnTop) {
    // Opened before the selection window so that it lies at the bottom of the gump list, where the
    // last check expects it.
    OpenMainMenu();
    CLoginGump* window = Open({{"Ann", 0}, {"Bob", 1}});
    ASSERT_NE(window, nullptr);
    window->OnInputClicked(window->slotField[1]);
    window->deleteButton->callback(window);
    auto* dialog = Newest<CDeleteCharGump>("DeleteChar gump");
    ASSERT_NE(dialog, nullptr);
    // Makes sure that (5, 5) is left of and above the dialog; a point inside it would prove
    // nothing.
    ASSERT_GT(dialog->x, 5);
    ASSERT_GT(dialog->y, 5);
    // The main menu's backdrop lies under (5, 5); the dialog takes the press there all the same.
    OnLeftMouseDown(5, 5);
    EXPECT_EQ(GetMouseCaptureGump(), dialog);
    OnLeftMouseUp(5, 5);
    // The click neither raised the menu nor lowered the dialog: they still hold the two ends of
    // the list.
    EXPECT_EQ(TopGumpList, dialog);
    EXPECT_EQ(CurrentMainMenu, TopGumpTail);
}

TEST_F(CharacterWindow, EscapeDestroysTheWindowFirstAndBuildsAFreshMenu) {
    CLoginGump* window = Open({{"Ann", 0}});
    ASSERT_NE(window, nullptr);
    window->OnEscape();
    // The window is already destroyed, so its pointer may only be tested for validity here, not
    // followed.
    EXPECT_FALSE(IsValidObject(window));
    EXPECT_EQ(CurrentCharSelection, nullptr);
    EXPECT_NE(CurrentMainMenu, nullptr);
    EXPECT_TRUE(Called("CreateMainMenu"));
}

}  // namespace
