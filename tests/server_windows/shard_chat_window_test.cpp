// The shard chat window and its contacts panel over the sample install: geometry, new lines and the current
// contact, minimising with the panel, choosing a contact, scrolling the panel by records, opening by
// number; and the pictures of a conversation, the rows and the new-message mark, checked by pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "chat/chat_boundary.h"
#include "frame/boundary_wiring.h"
#include "gump_fixture.h"
#include "gumps/button_gump.h"
#include "gumps/desktop_layout.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/standard_gumps.h"
#include "gumps/thumb_gump.h"
#include "net/login_flow.h"
#include "render/back_buffer.h"
#include "render/frame_drawing.h"
#include "server_windows/journal.h"
#include "server_windows/server_window_boundary.h"
#include "server_windows/server_window_options.h"
#include "server_windows/shard_chat_contacts_gump.h"
#include "server_windows/shard_chat_gump.h"
#include "server_windows/shard_chat_roster.h"
#include "server_windows/shard_chat_stanzas.h"
#include "server_windows/text_gump.h"
#include "shard_chat_data.h"

namespace {

using namespace GumpTest;

/// The sample install with its texts (the panel's title).
class ShardChatInstall : public SharedInstall {
public:
    static bool Open() { return OpenWith({}, true); }
};

/// Contacts c0 ... c(n-1) named "Name n", all online, the player online.
void Contacts(int n) {
    std::snprintf(ShardChatOwnAddress, sizeof ShardChatOwnAddress, "rowan@lakeside");
    ShardChatPresence = 1;
    for (int i = 0; i < n; ++i) {
        const std::string address = "c" + std::to_string(i);
        AddShardChatContact(address.c_str(), ("Name " + std::to_string(i)).c_str());
    }
}

int VisibleSelects(const CShardChatContactsGump& panel) {
    int n = 0;
    for (const CButtonGump* button : panel.selectButtons) n += button->visible != 0 ? 1 : 0;
    return n;
}

class ShardChatWindow : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ShardChatInstall::Open()); }
    static void TearDownTestSuite() { ShardChatInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("shard chat"));
        JournalSaveEnabled = false;
        InitJournal();
        GetServerWindowBoundary().Reset();
        WireJournalWindow();
        WireShardChat();
    }
    void TearDown() override {
        DestroyAllGumps();
        ResetDesktopState();
        ResetShardChatRoster();
        g_loginChoices.characterName.clear();
        GetServerWindowBoundary().Reset();
        screen_.Close();
    }
    CShardChatGump* Open(int gx, int gy) {
        auto* window = new CShardChatGump(gx, gy);
        CGump::Attach(window, nullptr);
        return window;
    }
    std::vector<uint16_t> Draw() {
        DrawFrame();
        std::vector<uint16_t> frame;
        EXPECT_TRUE(screen_.ReadBack(frame));
        return frame;
    }
    Screen screen_;
};

TEST_F(ShardChatWindow, TheWindowAndItsPanelTakeTheirPlacesFromTheArt) {
    Contacts(20);
    CShardChatGump* window = Open(400, 0);
    EXPECT_STREQ(window->kindName, "shard chat gump");
    EXPECT_FALSE(window->IsTextGump());
    EXPECT_EQ(window->width, 304);
    EXPECT_EQ(window->height, 439);
    EXPECT_EQ(window->contactsToggle->x, 0);
    EXPECT_EQ(window->contactsToggle->y, 144);
    CShardChatContactsGump* panel = window->panel;
    ASSERT_NE(panel, nullptr);
    EXPECT_STREQ(panel->kindName, "text gump");
    EXPECT_EQ(panel->parent, nullptr) << "a top-level window of its own";
    EXPECT_EQ(panel->chatWindow, window);
    EXPECT_EQ(panel->x, 212);
    EXPECT_EQ(panel->y, 20);
    EXPECT_EQ(panel->width, 200);
    EXPECT_EQ(panel->height, 380);
    // The first row at y 80: its select and remove buttons; 15 rows fit.
    EXPECT_EQ(panel->selectButtons[0]->x, 12);
    EXPECT_EQ(panel->selectButtons[0]->y, 77);
    EXPECT_EQ(panel->removeButtons[0]->x, 140);
    EXPECT_EQ(panel->removeButtons[0]->y, 79);
    EXPECT_EQ(VisibleSelects(*panel), 15);
    EXPECT_EQ(panel->selectButtons[14]->visible, 1);
    EXPECT_EQ(panel->selectButtons[15]->visible, 0);
    // Taller: the toggle moves, the panel is 59 rows shorter; never shorter than 439 and 380.
    window->Resize(304, 500, 0);
    EXPECT_EQ(window->contactsToggle->y, 168);
    EXPECT_EQ(panel->height, 441);
    EXPECT_EQ(panel->x, 212);
    window->Resize(304, 300, 0);
    EXPECT_EQ(window->height, 439);
    EXPECT_EQ(panel->height, 380);
    // Closing the window takes the panel with it.
    delete window;
    EXPECT_FALSE(IsValidObject(panel));
}

TEST_F(ShardChatWindow, LinesMakeTheFirstContactCurrentAndMarkTheOthersUnread) {
    Contacts(3);
    CShardChatGump* window = Open(400, 0);
    // Without a current contact the first line's contact becomes current and is shown.
    AddShardChatLine(u"Name 1", 0x7FE0, 1);
    EXPECT_EQ(ShardChatContact, &ShardChatRoster()[1]);
    EXPECT_EQ(ShardChatRoster()[1].current, 1);
    EXPECT_EQ(window->contactIndex, 1);
    EXPECT_NE(window->firstVisible, nullptr);
    // Another contact's line marks it unread and leaves the view.
    const JournalEntry* shown = window->firstVisible;
    AddShardChatLine(u"other", 0x7FFF, 2);
    EXPECT_EQ(ShardChatRoster()[2].unread, 1);
    EXPECT_EQ(window->contactIndex, 1);
    EXPECT_EQ(window->firstVisible, shown);
    // Choosing it makes it current, clears its mark and shows its conversation.
    window->panel->commandId = 2;
    ShardChatSelectContact(window->panel);
    EXPECT_EQ(ShardChatContact, &ShardChatRoster()[2]);
    EXPECT_EQ(ShardChatRoster()[1].current, 0);
    EXPECT_EQ(ShardChatRoster()[2].unread, 0);
    EXPECT_EQ(window->contactIndex, 2);
    EXPECT_EQ(window->ring, GetConversationRing(2));
    // A free record or one above 49 is not chosen.
    window->panel->commandId = 7;
    ShardChatSelectContact(window->panel);
    window->panel->commandId = 50;
    ShardChatSelectContact(window->panel);
    EXPECT_EQ(ShardChatContact, &ShardChatRoster()[2]);
    // The 101st line of a conversation drops that conversation's oldest only.
    for (int i = 0; i < 100; ++i) AddShardChatLine(u"line", 0x7FFF, 2);
    EXPECT_EQ(GetConversationRing(2)->count, 100);
    EXPECT_EQ(std::u16string(GetConversationRing(2)->head->text.wide), u"line");
    EXPECT_EQ(GetConversationRing(1)->count, 1);
    // The journal's arrows act on the conversation: up locks the view, and new lines then leave it.
    JournalScrollUp(window);
    ASSERT_TRUE(window->ScrollLocked());
    const JournalEntry* locked = window->firstVisible;
    AddShardChatLine(u"later", 0x7FFF, 2);
    EXPECT_EQ(window->firstVisible, locked);
    // Turning the lock off goes to the newest line.
    window->SetScrollLock(false);
    JournalScrollLockChanged(window);
    EXPECT_NE(window->firstVisible, locked);
}

// A contact is chosen by the dot left of its name (its select button); a press on the name itself chooses
// nothing. The chosen contact is where the speech line sends the next shard chat line.
TEST_F(ShardChatWindow, TheDotLeftOfANameChoosesTheContactTheLineGoesTo) {
    GetChatBoundary().Reset();
    WireSpeechLine();
    Contacts(3);
    CShardChatGump* window = Open(400, 0);
    CShardChatContactsGump* panel = window->panel;
    ASSERT_NE(panel, nullptr);
    const CButtonGump* dot = panel->selectButtons[2];
    ASSERT_EQ(dot->visible, 1);
    const int dotX = panel->x + dot->x + dot->width / 2;
    const int dotY = panel->y + dot->y + dot->height / 2;
    // On the name, right of the dot: nothing is chosen.
    OnLeftMouseDown(dotX + dot->width + 12, dotY);
    OnLeftMouseUp(dotX + dot->width + 12, dotY);
    EXPECT_EQ(ShardChatContact, nullptr);
    // On the dot: the third contact.
    OnLeftMouseDown(dotX, dotY);
    OnLeftMouseUp(dotX, dotY);
    ASSERT_EQ(ShardChatContact, &ShardChatRoster()[2]);
    ShardChatTarget target;
    GetChatBoundary().readShardChatTarget(target);
    EXPECT_TRUE(target.hasContact);
    EXPECT_EQ(target.address, "c2");
    EXPECT_EQ(target.name, "Name 2");
    GetChatBoundary().Reset();
}

TEST_F(ShardChatWindow, RightClickMinimisesWithThePanelAndRestoringBringsItBackOnlyIfItWasShown) {
    Contacts(2);
    CShardChatGump* window = Open(400, 0);
    CShardChatContactsGump* panel = window->panel;
    window->OnRightUp(10, 10);
    EXPECT_EQ(window->minimized, 1);
    EXPECT_EQ(panel->minimized, 1);
    EXPECT_FALSE(panel->HitTest(100, 100));
    // A line while minimised: the mark on the small picture.
    AddShardChatLine(u"psst", 0x7FFF, 0);
    EXPECT_EQ(window->newMessage, 1);
    // A double click restores the window with its panel, without the mark.
    window->OnLeftDown(5, 5);
    window->OnLeftUp(5, 5);
    window->OnLeftDown(5, 5);
    window->OnLeftUp(5, 5);
    EXPECT_EQ(window->minimized, 0);
    EXPECT_EQ(panel->minimized, 0);
    EXPECT_EQ(window->newMessage, 0);
    EXPECT_EQ(panel->x, window->x - panel->width + 12);
    // Hidden by the toggle, the panel stays hidden through a minimise and a restore.
    ShardChatContactsToggle(window);
    EXPECT_EQ(panel->minimized, 1);
    EXPECT_EQ(window->contactsToggle->artId, 1611);
    window->OnRightUp(10, 10);
    window->RestoreWithPanel();
    EXPECT_EQ(panel->minimized, 1);
    ShardChatContactsToggle(window);
    EXPECT_EQ(panel->minimized, 0);
    EXPECT_EQ(window->contactsToggle->artId, 1610);
    // A right click on the panel hides it; dragging the window takes the panel along.
    panel->OnRightUp(10, 10);
    EXPECT_EQ(panel->minimized, 1);
    ShardChatContactsToggle(window);
    window->OnLeftDown(100, 100);
    window->OnMouseMove(130, 140);
    window->OnLeftUp(130, 140);
    EXPECT_EQ(panel->x, window->x - panel->width + 12);
    EXPECT_EQ(panel->y, window->y + 20);
}

TEST_F(ShardChatWindow, ADesktopSavedMinimisedBringsTheWindowBackDownWithItsPanel) {
    Contacts(2);
    CShardChatGump* window = Open(400, 0);
    window->OnRightUp(10, 10);
    ASSERT_EQ(window->panel->minimized, 1);
    const std::vector<uint8_t> layout = BuildDesktopLayout();
    DestroyAllGumps();

    // The next world entry reads the desktop: the window comes back minimised, and its panel, a top-level
    // window of its own, goes down with it instead of standing open over the scene.
    ASSERT_GT(LoadDesktop(layout.data(), layout.size()), 0);
    CShardChatGump* again = FindShardChatGump();
    ASSERT_NE(again, nullptr);
    CShardChatContactsGump* panel = again->panel;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(again->minimized, 1);
    EXPECT_EQ(again->currentSurface, 1) << "the small picture";
    EXPECT_EQ(panel->minimized, 1);
    EXPECT_FALSE(panel->HitTest(100, 100));
    // A double click brings both back, the window where it stood.
    const int bx = again->x + 5;
    const int by = again->y + 5;
    for (int i = 0; i < 2; ++i) {
        OnLeftMouseDown(bx, by);
        OnLeftMouseUp(bx, by);
    }
    EXPECT_EQ(again->minimized, 0);
    EXPECT_EQ(again->x, 400);
    EXPECT_EQ(again->y, 0);
    EXPECT_EQ(panel->minimized, 0);
    EXPECT_EQ(panel->x, again->x - panel->width + 12);
}

TEST_F(ShardChatWindow, ThePanelScrollsByRecordsInTheRosterOrder) {
    Contacts(4);
    RemoveShardChatContact("c1");
    CShardChatGump* window = Open(400, 0);
    CShardChatContactsGump* panel = window->panel;
    ShardChatContactsDown(panel);
    EXPECT_EQ(panel->firstRecord, 2) << "the free record is passed";
    EXPECT_EQ(panel->selectButtons[0]->visible, 0);
    EXPECT_EQ(panel->selectButtons[2]->visible, 1);
    ShardChatContactsDown(panel);
    ShardChatContactsDown(panel);
    EXPECT_EQ(panel->firstRecord, 3) << "the last record stays first";
    ShardChatContactsUp(panel);
    ShardChatContactsUp(panel);
    ShardChatContactsUp(panel);
    EXPECT_EQ(panel->firstRecord, 0);
    panel->OnScroll(panel->thumb->maxY - panel->thumb->minY, panel->thumb->maxY - panel->thumb->minY);
    EXPECT_EQ(panel->firstRecord, 3);
    panel->OnScroll(0, 10);
    EXPECT_EQ(panel->firstRecord, 0);
    EXPECT_EQ(panel->offset, 0);
}

TEST_F(ShardChatWindow, ArtFifteenNinetySixOpensOneWindowAndRaisesAndRestoresIt) {
    CGump* first = OpenGumpByArtId(nullptr, 1596, 0, 0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsShardChatGump());
    EXPECT_EQ(first->x, GetScreenWidth() / 2);
    EXPECT_EQ(first->y, 0);
    auto* window = static_cast<CShardChatGump*>(first);
    window->OnRightUp(1, 1);
    ASSERT_EQ(window->minimized, 1);
    EXPECT_EQ(OpenGumpByArtId(nullptr, 1596, 0, 0, 0), first);
    EXPECT_EQ(window->minimized, 0);
    EXPECT_EQ(window->panel->minimized, 0);
    int windows = 0;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) windows += gump->IsShardChatGump() ? 1 : 0;
    EXPECT_EQ(windows, 1);
}

TEST_F(ShardChatWindow, AConversationAndTheRowsDrawTheirColoursAndMarks) {
    using namespace SampleData;
    g_loginChoices.characterName = "Rowan";
    Contacts(4);
    ShardChatRoster()[3].presence = 0;
    CShardChatGump* window = Open(400, 0);
    CShardChatContactsGump* panel = window->panel;
    // A conversation with Name 0 (current, online); Name 1 online; Name 2 unread; Name 3 offline.
    AddShardChatLine(u"Name 0", 0x7FE0, 0);
    AddShardChatLine(u"hello there", 0x001F, 0);
    AddShardChatLine(u"psst", 0x7FFF, 2);
    std::vector<uint16_t> frame = Draw();
    WorldTest::SaveFramePpm(frame, "KZ_SHARD_CHAT_PPM");
    const auto at = [&frame](int x, int y) { return frame[static_cast<size_t>(y) * kW + x]; };
    // The two lines in their colours inside the text area.
    int nameColour = 0;
    int textColour = 0;
    for (int y = window->textTop; y <= window->textBottom; ++y)
        for (int x = window->textLeft; x <= window->textRight; ++x) {
            nameColour += at(400 + x, y) == 0x7FE0 ? 1 : 0;
            textColour += at(400 + x, y) == 0x001F ? 1 : 0;
        }
    EXPECT_GT(nameColour, 10);
    EXPECT_GT(textColour, 10);
    // The rows' buttons: current, online, online, offline; the unread mark beside the third row.
    const int rowCentre = 10;
    const auto button = [&](int i) {
        const CButtonGump* b = panel->selectButtons[i];
        return at(panel->x + b->x + rowCentre, panel->y + b->y + rowCentre);
    };
    EXPECT_EQ(button(0), kContactCurrent);
    EXPECT_EQ(button(1), kContactOnline);
    EXPECT_EQ(button(2), kContactOnline);
    EXPECT_EQ(button(3), kContactOffline);
    // The unread mark stands at (11, row y - 4) of the panel; its centre 3 pixels in.
    EXPECT_EQ(at(panel->x + 11 + 3, panel->y + 80 + 32 - 4 + 3), kShardChatUnread);
    EXPECT_NE(at(panel->x + 11 + 3, panel->y + 80 - 4 + 3), kShardChatUnread);
    // The title and the player's name as text on the panel's top.
    int titlePixels = 0;
    for (int y = 15; y < 50; ++y)
        for (int x = 38; x < 150; ++x) titlePixels += at(panel->x + x, panel->y + y) != kShardChatFrame ? 1 : 0;
    EXPECT_GT(titlePixels, 20);
    // Minimised with a new line: the mark over the small picture.
    window->OnRightUp(5, 5);
    AddShardChatLine(u"again", 0x7FFF, 0);
    frame = Draw();
    const int mx = window->x;
    const int my = window->y;
    EXPECT_EQ(at(mx + 1, my + 1), kShardChatNewMessage);
    window->ClearNewMessage();
    frame = Draw();
    EXPECT_NE(at(mx + 1, my + 1), kShardChatNewMessage);
}

}  // namespace
