// The skills: the change report, the groups file and its places, and the skills window with its lock and
// use buttons, groups, toggles, drag-out icon and the server's feature rows.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/time_source.h"
#include "game_windows/game_window_boundary.h"
#include "game_windows/game_window_options.h"
#include "game_windows/skill_change_report.h"
#include "game_windows/skill_groups.h"
#include "game_windows/skill_gump.h"
#include "game_windows_fixture.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/button_gump.h"
#include "gumps/input_control.h"
#include "gumps/mouse_input.h"
#include "gumps/thumb_gump.h"
#include "gumps/toggle_control.h"
#include "net/client_state.h"
#include "net/feature_flags.h"
#include "net/handlers/status_handlers.h"
#include "net/login_flow.h"
#include "net/packet_codec.h"
#include "render/colors.h"
#include "render/frame_drawing.h"
#include "render/spans.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "server_windows/skill_icon_gump.h"
#include "world/character_records.h"
#include "world/skill_names.h"

namespace {

using namespace WindowTest;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class SentPackets : public PacketSendTarget {
public:
    SentPackets() { SetMainPacketTarget(this); }
    ~SentPackets() override { SetMainPacketTarget(nullptr); }
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        packets.emplace_back(bytes, bytes + n);
        return true;
    }
    std::vector<Bytes> packets;
};

std::vector<std::string> g_lines;
std::vector<uint16_t> g_lineHues;
uint32_t g_now = 1000;
uint32_t FakeClock() { return g_now; }

class SkillWindow : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Install::Open()); }
    static void TearDownTestSuite() { Install::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("skills"));
        g_lines.clear();
        g_lineHues.clear();
        GetGumpBoundary().showSystemMessage.StandIn(+[](uint16_t hue, uint16_t, const char* text) {
            g_lines.emplace_back(text);
            g_lineHues.push_back(hue);
        });
        GetGameWindowBoundary().createSkillIcon.StandIn(CreateDraggedSkillIcon);
        GetGumpBoundary().commitFocus.StandIn(FocusCommit::SkillGroups, CommitSkillGroupRename);
        savedClock_ = g_timeSource;
        g_timeSource = FakeClock;
        savedDiff_ = SkillReportDiff;
        ClearSkillTable();
        ResetSkillChangeReport();
        SkillGroupTable.Reset();
        LoadSkillNames();
        SetFeatureMask(0);
        SetCharacterListFlags(0);
        g_loginChoices.shardName.clear();
        g_loginChoices.characterName.clear();
        SetMainPacketTarget(&sent_);
    }
    void TearDown() override {
        DestroyAllGumps();
        screen_.Close();
        g_timeSource = savedClock_;
        SkillReportDiff = savedDiff_;
        SetSkillGumpWanted(false);
        g_loginChoices.shardName.clear();
        g_loginChoices.characterName.clear();
        g_loginSettings.acctId.clear();
        std::error_code error;
        fs::remove(kSkillGroupsFileName, error);
        fs::remove_all("Desktop", error);
    }
    CSkillGump* Open(int32_t x = 100, int32_t y = 100) {
        auto* window = new CSkillGump(x, y);
        CGump::Attach(window, nullptr);
        return window;
    }
    /// A press and release at a local point, `later` ms after the last.
    static void Click(CSkillGump* window, int px, int py, uint32_t later = 600) {
        g_now += later;
        window->OnLeftDown(px, py);
        window->OnLeftUp(px, py);
    }
    /// The visible index of the first line that matches.
    static int32_t LineOf(CSkillGump* window, bool isGroup, int32_t value) {
        const auto lines = window->BuildLines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].isGroup == isGroup && (isGroup ? lines[i].group : lines[i].row) == value)
                return static_cast<int32_t>(i) - window->scrollLine;
        return -1;
    }
    static int LineY(CSkillGump* window, int32_t visible) { return window->listTop + 2 + 17 * visible; }
    /// Folds a group open or shut with a press on its arrow.
    static void Fold(CSkillGump* window, int32_t group) {
        Click(window, window->listLeft + 5, LineY(window, LineOf(window, true, group)) + 5);
    }
    static Bytes File(const std::string& path) {
        std::vector<uint8_t> bytes;
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) return bytes;
        uint8_t buffer[4096];
        const size_t got = std::fread(buffer, 1, sizeof(buffer), file);
        std::fclose(file);
        return Bytes(buffer, buffer + got);
    }
    /// The whole screen after one frame is drawn.
    std::vector<uint16_t> Frame() {
        InvalidateWorldView();
        DrawFrame();
        std::vector<uint16_t> pixels;
        EXPECT_TRUE(screen_.ReadBack(pixels));
        return pixels;
    }
    static int CountTop(bool (CGump::*test)() const) {
        int count = 0;
        for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) count += (gump->*test)() ? 1 : 0;
        return count;
    }

    Screen screen_;
    SentPackets sent_;
    TimeSourceFn savedClock_ = nullptr;
    int32_t savedDiff_ = 0;
};

// ---- The change report ----

TEST_F(SkillWindow, ChangesAreReportedOnceTheirSumReachesTheStep) {
    SkillReportDiff = 5;
    g_skills[0].value = 500;
    for (int i = 1; i <= 5; ++i) {
        ShowSkillChangeMessage(0, 500 + i);
        g_skills[0].value = static_cast<uint16_t>(500 + i);
        EXPECT_EQ(g_lines.size(), i < 5 ? 0u : 1u) << "after gain " << i;
    }
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0], std::string("Your skill in ") + SkillNameTable.Name(0) +
                              " has increased by 0.1%.  It is now 50.5%.");
    EXPECT_EQ(g_lineHues[0], 88);

    // +0.3 then -0.3 under a step of 4: the sum returns to 0 unreported.
    SkillReportDiff = 4;
    g_skills[1].value = 100;
    ShowSkillChangeMessage(1, 103);
    g_skills[1].value = 103;
    ShowSkillChangeMessage(1, 100);
    EXPECT_EQ(g_lines.size(), 1u);

    // A step of 1: every change, with the loss worded as one; rows past the table are ignored.
    SkillReportDiff = 1;
    ShowSkillChangeMessage(2, 0);
    g_skills[2].value = 20;
    ShowSkillChangeMessage(2, 7);
    ASSERT_EQ(g_lines.size(), 2u);
    EXPECT_NE(g_lines[1].find("has decreased by 1.3%.  It is now 0.7%."), std::string::npos) << g_lines[1];
    ShowSkillChangeMessage(58, 900);
    ShowSkillChangeMessage(-1, 900);
    EXPECT_EQ(g_lines.size(), 2u);
}

// ---- The groups file ----

TEST_F(SkillWindow, TheGroupsFileRoundTripsAndReadsTheWideLayout) {
    SkillGroupTable.groupCount = 3;
    std::strcpy(SkillGroupTable.groupNames[1], "Crafts");
    std::strcpy(SkillGroupTable.groupNames[2], "Sixteen letters!");
    SkillGroupTable.skillGroup[4] = 2;
    SkillGroupTable.skillGroup[57] = 1;
    const Bytes file = BuildSkillGroupsFile();
    EXPECT_EQ(file.size(), 270u) << "4 + 2 x 17 + 232";

    SkillGroupTable.Reset();
    ASSERT_TRUE(ParseSkillGroups(file));
    EXPECT_EQ(SkillGroupTable.groupCount, 3);
    EXPECT_STREQ(SkillGroupTable.groupNames[0], "Miscellaneous");
    EXPECT_STREQ(SkillGroupTable.groupNames[2], "Sixteen letters!");
    EXPECT_EQ(SkillGroupTable.skillGroup[4], 2);
    EXPECT_EQ(SkillGroupTable.skillGroup[57], 1);

    // -1, 3, two names of 17 UTF-16 units (the 17th dropped, each unit's low byte kept), 58 numbers.
    Bytes wide = {0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0};
    for (const char* name : {"Magic", "Wide name long!!Z"}) {
        for (int i = 0; i < 17; ++i) {
            const char c = i < static_cast<int>(std::strlen(name)) ? name[i] : 0;
            wide.push_back(static_cast<uint8_t>(c));
            wide.push_back(c != 0 ? 0x01 : 0);  // a high byte that the narrowing drops
        }
    }
    for (int row = 0; row < 58; ++row) wide.insert(wide.end(), {static_cast<uint8_t>(row % 3), 0, 0, 0});
    EXPECT_EQ(wide.size(), 308u);
    ASSERT_TRUE(ParseSkillGroups(wide));
    EXPECT_EQ(SkillGroupTable.groupCount, 3);
    EXPECT_STREQ(SkillGroupTable.groupNames[1], "Magic");
    EXPECT_STREQ(SkillGroupTable.groupNames[2], "Wide name long!!");
    EXPECT_EQ(SkillGroupTable.skillGroup[5], 2);
    EXPECT_EQ(BuildSkillGroupsFile().size(), 270u) << "written back in the 8-bit layout";
}

TEST_F(SkillWindow, DamagedGroupFilesAreBoundedOrLeaveTheDefault) {
    // A count of 20 keeps twelve groups; numbers outside the groups become 0.
    Bytes many = {20, 0, 0, 0};
    for (int g = 1; g < 20; ++g) {
        std::string name = "G" + std::to_string(g);
        name.resize(17, '\0');
        many.insert(many.end(), name.begin(), name.end());
    }
    for (int row = 0; row < 58; ++row) many.insert(many.end(), {static_cast<uint8_t>(row), 0, 0, 0});
    ASSERT_TRUE(ParseSkillGroups(many));
    EXPECT_EQ(SkillGroupTable.groupCount, 12);
    EXPECT_STREQ(SkillGroupTable.groupNames[11], "G11");
    EXPECT_EQ(SkillGroupTable.skillGroup[11], 11);
    EXPECT_EQ(SkillGroupTable.skillGroup[12], 0);
    EXPECT_EQ(SkillGroupTable.skillGroup[57], 0);

    const struct {
        const char* what;
        Bytes bytes;
    } broken[] = {
        {"empty", {}},
        {"cut in the names", {3, 0, 0, 0, 'A', 0}},
        {"a huge count", {0xFF, 0xFF, 0xFF, 0x7F, 0, 0}},
        {"a negative count without numbers", {0xFE, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ParseSkillGroups(c.bytes));
        EXPECT_EQ(SkillGroupTable.groupCount, 1);
        EXPECT_STREQ(SkillGroupTable.groupNames[0], "Miscellaneous");
    }
}

TEST_F(SkillWindow, GroupFilesLiveWithTheirCharacter) {
    // No character chosen: the client folder's file.
    SkillGroupTable.groupCount = 2;
    std::strcpy(SkillGroupTable.groupNames[1], "Start");
    ASSERT_TRUE(SaveSkillGroups());
    EXPECT_EQ(File(kSkillGroupsFileName).size(), 4u + 17 + 232);
    LoadSkillGroups();
    EXPECT_STREQ(SkillGroupTable.groupNames[1], "Start");

    // A character: its own folder under Desktop, with every part made safe.
    g_loginSettings.acctId = "tester";
    g_loginChoices.shardName = "../Shard";
    g_loginChoices.characterName = "Bea";
    SkillGroupTable.Reset();
    SkillGroupTable.groupCount = 3;
    std::strcpy(SkillGroupTable.groupNames[2], "Bea's");
    ASSERT_TRUE(SaveSkillGroups());
    bool found = false;
    for (const auto& entry : fs::recursive_directory_iterator("Desktop")) {
        if (entry.path().filename() != kSkillGroupsFileName) continue;
        found = true;
        EXPECT_EQ(entry.path().string().find(".."), std::string::npos) << entry.path();
        EXPECT_EQ(File(entry.path().string()).size(), 270u);
    }
    EXPECT_TRUE(found);
    LoadSkillGroups();
    EXPECT_EQ(SkillGroupTable.groupCount, 3);

    // Another character without a file of its own gets the client folder's, not Bea's.
    g_loginChoices.characterName = "Cai";
    LoadSkillGroups();
    EXPECT_EQ(SkillGroupTable.groupCount, 2);
    EXPECT_STREQ(SkillGroupTable.groupNames[1], "Start");
}

// ---- The window ----

TEST_F(SkillWindow, ItIsBuiltFromItsArtsAndDrawsItsLines) {
    CSkillGump* window = Open();
    EXPECT_STREQ(window->kindName, "skill gump");
    EXPECT_TRUE(window->IsSkillGump());
    EXPECT_EQ(window->width, 320);
    EXPECT_EQ(window->height, 300);
    const int grip = GumpArtHeight(2094);
    EXPECT_EQ(window->listBottom, 300 - grip - 70);
    EXPECT_EQ(window->lineCount, 1);
    EXPECT_EQ(window->newGroupButton->y, 241);
    EXPECT_EQ(window->lineDownButton->y, 300 - grip - 66);
    EXPECT_EQ(window->gripButton->y, 300 - grip - 3);
    EXPECT_EQ(window->gripButton->x, 170);

    char text[32];
    for (const auto& [tenths, shown] : std::vector<std::pair<int64_t, const char*>>{
             {1005, "100.5"}, {58 * 1000, "5800.0"}, {7, "0.7"}, {0, "0.0"}}) {
        FormatSkillTenths(text, sizeof(text), tenths);
        EXPECT_STREQ(text, shown);
    }

    // Folding "Miscellaneous" open shows its skills (the feature rows hidden) and grows the scroll range by
    // all of them; lines are drawn while their top + 15 stays 2 above the list's bottom.
    Fold(window, 0);
    EXPECT_EQ(window->expanded[0], 1);
    EXPECT_EQ(window->lineCount, 1 + 58);
    EXPECT_EQ(window->BuildLines().size(), 1u + 58 - 5);
    EXPECT_EQ(LineOf(window, false, 49), -1);
    int stateButtons = 0;
    for (CGump* child = window->firstChild; child != nullptr; child = child->next)
        stateButtons += child->IsSkillStateButton() ? 1 : 0;
    int fitting = 0;
    while (76 + 17 * fitting + 15 <= window->listBottom - 2) ++fitting;
    EXPECT_EQ(stateButtons, fitting - 1) << "the header and the skills below it";
    Fold(window, 0);
    EXPECT_EQ(window->lineCount, 1);

    // With the feature bits and the list flags every row shows.
    SetFeatureMask(0x50);
    SetCharacterListFlags(0xA0);
    Fold(window, 0);
    EXPECT_EQ(window->BuildLines().size(), 1u + 58);
}

TEST_F(SkillWindow, SelectingAHeaderHighlightsItAndASecondClickRenamesIt) {
    CSkillGump* window = Open();
    const int y = LineY(window, 0) + 5;
    Click(window, window->listLeft + 30, y);
    EXPECT_EQ(window->selectedGroup, 0);
    const GumpSurface& surface = *window->surfaces[0].surface;
    int highlighted = 0;
    for (int py = LineY(window, 0); py <= LineY(window, 0) + 16; ++py)
        for (int px = window->listLeft + 16; px < window->listRight; ++px)
            highlighted += surface.At(px, py) == MakeColor(169, 152, 99) ? 1 : 0;
    EXPECT_GT(highlighted, 100) << "the selected header's band";

    Click(window, window->listLeft + 30, y);
    ASSERT_NE(window->renameField, nullptr);
    EXPECT_EQ(FocusGump, window->renameField);
    EXPECT_EQ(window->renameField->text, "Miscellaneous");
    // The field's text lies on the header's line, where the name was, not over the line above.
    const GumpSurface& field = *window->renameField->CurrentSurface();
    int inkTop = -1;
    for (int py = 0; py < field.height && inkTop < 0; ++py)
        for (int px = 0; px < field.width; ++px)
            if (field.At(px, py) != 0) {
                inkTop = py;
                break;
            }
    ASSERT_GE(inkTop, 0);
    EXPECT_GE(window->renameField->y + inkTop, LineY(window, 0));
    // The caret starts at the end: a key removes the name's last letter, typing goes after it.
    window->renameField->OnKey(0x08);
    window->renameField->OnKey('!');
    EXPECT_EQ(window->renameField->text, "Miscellaneou!");
    window->renameField->SetText("");
    window->OnEnter();
    EXPECT_EQ(window->renameField, nullptr);
    EXPECT_STREQ(SkillGroupTable.groupNames[0], "Miscellaneous") << "an empty name changes nothing";
    EXPECT_EQ(window->selectedGroup, -1);

    Click(window, window->listLeft + 30, y);
    Click(window, window->listLeft + 30, y);
    ASSERT_NE(window->renameField, nullptr);
    window->renameField->SetText("All my skills here");
    CommitFocusGump();
    window->Tick();
    EXPECT_STREQ(SkillGroupTable.groupNames[0], "All my skills he") << "16 characters";
    EXPECT_EQ(File(kSkillGroupsFileName).size(), 4u + 232) << "the rename saved the file";
}

TEST_F(SkillWindow, NewGroupDeleteAndTheirRefusals) {
    CSkillGump* window = Open();
    // Delete with "Miscellaneous" selected is refused with a box.
    Click(window, window->listLeft + 30, LineY(window, 0) + 5);
    window->OnKey(0xE02E);
    EXPECT_EQ(CountTop(&CGump::IsWaitingGump), 1);
    EXPECT_EQ(SkillGroupTable.groupCount, 1);

    for (int i = 1; i < 12; ++i) window->AddGroup();
    EXPECT_EQ(SkillGroupTable.groupCount, 12);
    EXPECT_STREQ(SkillGroupTable.groupNames[11], "New Group");
    EXPECT_EQ(window->lineCount, 12);
    EXPECT_EQ(window->BuildLines()[window->scrollLine].group, 11) << "the new header is the top line";
    window->AddGroup();
    EXPECT_EQ(SkillGroupTable.groupCount, 12);
    EXPECT_EQ(CountTop(&CGump::IsWaitingGump), 2) << "\"Too many skill groups.\"";
    EXPECT_EQ(File(kSkillGroupsFileName).size(), 4u + 11 * 17 + 232);

    // Deleting group 2 moves its skills to group 0 and the later groups down.
    SkillGroupTable.skillGroup[3] = 2;
    SkillGroupTable.skillGroup[4] = 5;
    std::strcpy(SkillGroupTable.groupNames[3], "Third");
    window->scrollLine = 0;
    window->RedrawList(-1);
    window->selectedGroup = 2;
    window->OnKey(0xE02E);
    EXPECT_EQ(SkillGroupTable.groupCount, 11);
    EXPECT_EQ(SkillGroupTable.skillGroup[3], 0);
    EXPECT_EQ(SkillGroupTable.skillGroup[4], 4);
    EXPECT_STREQ(SkillGroupTable.groupNames[2], "Third");
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0], "Skills moved to Miscellaneous.");
    EXPECT_EQ(window->lineCount, window->CountLines());
}

TEST_F(SkillWindow, ASelectedGroupTakesTheKeysSoDeleteReachesIt) {
    CSkillGump* window = Open();
    window->AddGroup();
    window->AddGroup();
    window->scrollLine = 0;
    window->RedrawList(-1);
    const auto headerY = [&](int32_t group) { return LineY(window, LineOf(window, true, group)) + 5; };
    // Selecting takes the keyboard focus: the Delete key the frame hands to the focus reaches the window,
    // and the focus is given up with the selection.
    Click(window, window->listLeft + 30, headerY(2));
    ASSERT_EQ(window->selectedGroup, 2);
    EXPECT_EQ(FocusGump, window);
    SendKeyToFocusGump(0xE02E);
    EXPECT_EQ(SkillGroupTable.groupCount, 2);
    EXPECT_NE(FocusGump, window);

    // A second press on the selected group hands the focus on to the rename field, which stays.
    Click(window, window->listLeft + 30, headerY(1));
    Click(window, window->listLeft + 30, headerY(1));
    ASSERT_NE(window->renameField, nullptr);
    EXPECT_EQ(FocusGump, window->renameField);
    EXPECT_EQ(window->renaming, 1);
    window->OnEnter();

    // The focus taken elsewhere ends a selection.
    Click(window, window->listLeft + 30, headerY(1));
    ASSERT_EQ(window->selectedGroup, 1);
    CommitFocusGump();
    EXPECT_EQ(window->selectedGroup, -1);
}

TEST_F(SkillWindow, LockAndUseButtonsSendTheirRequests) {
    CSkillGump* window = Open();
    Fold(window, 0);
    window->scrollLine = LineOf(window, false, 5);
    window->RedrawList(-1);
    SkillStateButton* lock = nullptr;
    CGump* use = nullptr;
    for (CGump* child = window->firstChild; child != nullptr; child = child->next) {
        if (child->IsSkillStateButton() && static_cast<SkillStateButton*>(child)->skill == 5) lock = static_cast<SkillStateButton*>(child);
    }
    ASSERT_NE(lock, nullptr) << "row 5 at the top";
    lock->OnLeftDown(1, 1);
    lock->OnLeftUp(1, 1);
    ASSERT_EQ(sent_.packets.size(), 1u);
    EXPECT_EQ(sent_.packets[0], (Bytes{0x3A, 0x00, 0x06, 0x00, 0x05, 0x01}));
    EXPECT_EQ(g_skills[5].lock, 1);

    // Use: the button of row 3 writes its row into the window and sends "3 0".
    window->commandId = 3;
    for (CGump* child = window->firstChild; child != nullptr; child = child->next)
        if (child->IsButton() && child->x == window->listLeft + 8) use = child;
    ASSERT_NE(use, nullptr);
    LastUsedSkill = -1;
    static_cast<CButtonGump*>(use)->callback(window);
    ASSERT_EQ(sent_.packets.size(), 2u);
    EXPECT_EQ(sent_.packets[1], (Bytes{0x12, 0x00, 0x08, 0x24, 0x33, 0x20, 0x30, 0x00}));
    EXPECT_EQ(LastUsedSkill, 3);
}

TEST_F(SkillWindow, AReadOnlyWindowsLocksShowTheirOwnStateAndSendNothing) {
    g_skills[5].lock = 0;
    OpenLockStateSkillGump();
    CSkillGump* window = g_lockStateSkillGump;
    ASSERT_NE(window, nullptr);
    SetSkillGumpEntry(true, 5, 300, 300, 2, 1000);
    Fold(window, 0);
    for (CGump* child = window->firstChild; child != nullptr; child = child->next) {
        if (!child->IsSkillStateButton()) continue;
        auto* button = static_cast<SkillStateButton*>(child);
        if (button->skill != 5) continue;
        EXPECT_EQ(button->lock, 2);
        button->OnLeftDown(1, 1);
        button->OnLeftUp(1, 1);
    }
    EXPECT_TRUE(sent_.packets.empty());
    EXPECT_EQ(g_skills[5].lock, 0) << "another list's locks never reach the player's";
}

TEST_F(SkillWindow, DraggingSkillsMovesThemBetweenGroupsOrOutAsAnIcon) {
    CSkillGump* window = Open(100, 100);
    // Anatomy (row 1, not usable) alone in an open "New Group" under the shut "Miscellaneous".
    window->AddGroup();
    SkillGroupTable.skillGroup[1] = 1;
    window->scrollLine = 0;
    window->RedrawList(-1);
    Fold(window, 1);
    EXPECT_EQ(window->lineCount, 3);
    const int anatomyY = LineY(window, LineOf(window, false, 1)) + 5;
    g_now += 600;
    window->OnLeftDown(window->listLeft + 24, anatomyY);
    window->OnMouseMove(window->listLeft + 24, anatomyY + 5);
    EXPECT_EQ(window->dragging, 1);
    window->OnMouseMove(window->width + 40, anatomyY);  // not usable: it cannot leave the window
    EXPECT_EQ(CountTop(&CGump::IsSkillIconGump), 0);
    // Onto the shut group's header: it moves there and the list loses a line.
    const int headerY = LineY(window, LineOf(window, true, 0)) + 5;
    window->OnMouseMove(window->listLeft + 24, headerY);
    EXPECT_EQ(window->dropGroup, 0);
    window->OnLeftUp(window->listLeft + 24, headerY);
    EXPECT_EQ(SkillGroupTable.skillGroup[1], 0);
    EXPECT_EQ(window->lineCount, 2);
    EXPECT_EQ(window->lineCount, window->CountLines());

    // A usable skill (row 0) out of the window: 440 on the screen stays, 441 becomes an icon.
    Fold(window, 0);
    const int alchemyY = LineY(window, LineOf(window, false, 0)) + 5;
    g_now += 600;
    window->OnLeftDown(window->listLeft + 24, alchemyY);
    window->OnMouseMove(window->listLeft + 24, alchemyY + 6);
    window->OnMouseMove(440 - window->x, alchemyY);
    EXPECT_EQ(CountTop(&CGump::IsSkillIconGump), 0);
    window->OnMouseMove(441 - window->x, alchemyY);
    EXPECT_EQ(CountTop(&CGump::IsSkillIconGump), 1);
    EXPECT_EQ(window->draggedSkill, -1);
    EXPECT_EQ(SkillGroupTable.skillGroup[0], 0);
}

TEST_F(SkillWindow, ASkillHeldStillOverAShutGroupDropsThere) {
    // The last skills of an open "Miscellaneous" right above a shut, empty group: once the dragged skill
    // leaves "Miscellaneous" the lines below it move up, and the frames that follow (the pointer held
    // still, as the framework repeats the last position every frame) must not undo the choice.
    CSkillGump* window = Open();
    Fold(window, 0);
    window->AddGroup();
    window->LineUp();
    window->LineUp();
    const int32_t header = LineOf(window, true, 1);
    ASSERT_EQ(header, 2);
    const CSkillGump::Line first = window->BuildLines()[window->scrollLine];
    ASSERT_FALSE(first.isGroup);
    const int x = window->listLeft + 24;
    g_now += 600;
    window->OnLeftDown(x, LineY(window, 0) + 5);
    window->OnMouseMove(x, LineY(window, 0) + 10);
    const int headerY = LineY(window, header) + 5;
    window->OnMouseMove(x, headerY);
    EXPECT_EQ(window->dropGroup, 1);
    EXPECT_EQ(window->LineAt(headerY), LineOf(window, true, 1))
        << "the group's header stays under the pointer";
    for (int frame = 0; frame < 3; ++frame) {
        window->OnMouseMove(x, headerY);
        window->OnHover();
        EXPECT_EQ(window->dropGroup, 1) << "frame " << frame;
    }
    window->OnLeftUp(x, headerY);
    EXPECT_EQ(SkillGroupTable.skillGroup[first.row], 1);
    EXPECT_EQ(window->lineCount, window->CountLines());

    // At the top of the list nothing can scroll in from above; held still, the choice stays all the same.
    SkillGroupTable.Reset();
    DestroyAllGumps();
    window = Open();
    window->AddGroup();
    window->AddGroup();
    const int32_t a = SkillNameTable.sortedIndex[0];
    const int32_t b = SkillNameTable.sortedIndex[1];
    for (int32_t row = 0; row < kSkillRows; ++row)
        SkillGroupTable.skillGroup[row] = row == a || row == b ? 0 : 2;
    window->scrollLine = 0;
    window->RedrawList(-1);
    Fold(window, 0);
    ASSERT_EQ(LineOf(window, true, 1), 3);
    g_now += 600;
    window->OnLeftDown(x, LineY(window, 2) + 5);
    window->OnMouseMove(x, LineY(window, 2) + 10);
    window->OnMouseMove(x, LineY(window, 3) + 5);
    EXPECT_EQ(window->dropGroup, 1);
    window->OnMouseMove(x, LineY(window, 3) + 5);
    EXPECT_EQ(window->dropGroup, 1);
    window->OnLeftUp(x, LineY(window, 3) + 5);
    EXPECT_EQ(SkillGroupTable.skillGroup[b], 1);
}

TEST_F(SkillWindow, TheIconShowsTheNameAndUsesTheSkill) {
    auto* icon = new CSkillIconGump(10, 20, 3);
    CGump::Attach(icon, nullptr);
    EXPECT_STREQ(icon->kindName, "skillicon gump");
    EXPECT_EQ(icon->width, 88) << "twice art 2241's width";
    EXPECT_EQ(icon->height, 44);
    EXPECT_EQ(icon->IconIndex(), 3);
    int drawn = 0;
    for (uint16_t pixel : icon->surfaces[0].surface->pixels) drawn += pixel == 0x7FFF ? 1 : 0;
    EXPECT_GT(drawn, 0) << "the name in white";
    icon->Activate(0, 0);
    ASSERT_EQ(sent_.packets.size(), 1u);
    EXPECT_EQ(sent_.packets[0], (Bytes{0x12, 0x00, 0x08, 0x24, 0x33, 0x20, 0x30, 0x00}));
    EXPECT_EQ(LastUsedSkill, 3);
}

TEST_F(SkillWindow, ToggleSwitchesBetweenRealAndCaps) {
    CSkillGump* window = Open();
    g_skills[0] = {500, 450, 0, 700};
    window->showRealToggle->isOn = 1;
    window->OnChildKey(window->showRealToggle);
    EXPECT_EQ(window->ShownValue(0), 450);
    window->showCapsToggle->isOn = 1;
    window->OnChildKey(window->showCapsToggle);
    EXPECT_EQ(window->showReal, 0);
    EXPECT_EQ(window->showRealToggle->isOn, 0);
    EXPECT_EQ(window->ShownValue(0), 700);

    // Minimised, it is its small picture; a double click restores it.
    window->Minimize();
    EXPECT_EQ(window->minimized, 1);
    g_now += 600;
    window->OnLeftDown(2, 2);
    window->OnLeftUp(2, 2);
    g_now += 100;
    window->OnLeftDown(2, 2);
    window->OnLeftUp(2, 2);
    EXPECT_EQ(window->minimized, 0);

    // Resizing keeps the minimum height and the width.
    window->Resize(100, 150, 0);
    EXPECT_EQ(window->height, 300);
    EXPECT_EQ(window->width, 320);
    window->Resize(320, 400, 0);
    EXPECT_EQ(window->listBottom, 400 - GumpArtHeight(2094) - 70);
    EXPECT_EQ(window->gripButton->y, 400 - GumpArtHeight(2094) - 3);
}

TEST_F(SkillWindow, TheButtonsOutsideItsBackgroundTakePresses) {
    // The minimise button above the background's top edge and the grip hanging below its bottom.
    CSkillGump* window = Open(100, 100);
    CGump* minimize = nullptr;
    for (CGump* child = window->firstChild; child != nullptr; child = child->next)
        if (child->x == 170 && child->y == 0) minimize = child;
    ASSERT_NE(minimize, nullptr);
    EXPECT_EQ(FindGumpAtPoint(window->x + 170 + minimize->width / 2, window->y + 2), minimize);
    CGump* grip = window->gripButton;
    EXPECT_EQ(FindGumpAtPoint(window->x + grip->x + grip->width / 2, window->y + grip->y + grip->height - 2),
              grip);
    // Beside them the desktop stays reachable.
    EXPECT_EQ(FindGumpAtPoint(window->x + 2, window->y + 2), nullptr);
}

TEST_F(SkillWindow, EachToggleShowsWhetherItIsOn) {
    CSkillGump* window = Open();
    const auto look = [](CToggleControl* toggle) { return toggle->surfaces[0].surface->pixels; };
    const std::vector<uint16_t> realOff = look(window->showRealToggle);
    const std::vector<uint16_t> capsOff = look(window->showCapsToggle);
    window->showRealToggle->OnLeftDown(2, 2);
    window->showRealToggle->OnLeftUp(2, 2);
    ASSERT_EQ(window->showReal, 1);
    EXPECT_NE(look(window->showRealToggle), realOff);
    // Show Caps on switches Show Real off, and each looks as its state.
    window->showCapsToggle->OnLeftDown(2, 2);
    window->showCapsToggle->OnLeftUp(2, 2);
    ASSERT_EQ(window->showCaps, 1);
    EXPECT_EQ(look(window->showRealToggle), realOff);
    EXPECT_NE(look(window->showCapsToggle), capsOff);
}

TEST_F(SkillWindow, TheThumbRunsBesideTheListBetweenItsArrows) {
    CSkillGump* window = Open();
    Fold(window, 0);
    for (const int height : {300, 420}) {
        SCOPED_TRACE(height);
        window->Resize(window->width, height, 0);
        EXPECT_EQ(window->thumb->maxY + window->thumb->height, window->listBottom);
        // At the last line it stays above the line-down arrow.
        window->OnThumbMoved(1, 1, window->thumb);
        window->thumb->SetPosition(window->lineCount, window->lineCount);
        EXPECT_LE(window->thumb->y + window->thumb->height, window->lineDownButton->y);
    }
}

TEST_F(SkillWindow, ItsPictureFollowsTheFoldAndTheShownValues) {
    for (int32_t row = 0; row < kSkillRows; ++row) g_skills[row] = {500, 450, 0, 700};
    CSkillGump* window = Open();
    const GumpSurface& surface = *window->surfaces[0].surface;
    // The pixels of the second visible line: the first skill below the group's header.
    const auto secondLine = [&] {
        std::vector<uint16_t> band;
        for (int py = LineY(window, 1); py <= LineY(window, 1) + 16; ++py)
            for (int px = window->listLeft; px < window->listRight; ++px) band.push_back(surface.At(px, py));
        return band;
    };
    const std::vector<uint16_t> shut = secondLine();
    Fold(window, 0);
    const std::vector<uint16_t> value = secondLine();
    EXPECT_NE(value, shut) << "an open group draws its skills";
    window->showRealToggle->isOn = 1;
    window->OnChildKey(window->showRealToggle);
    const std::vector<uint16_t> real = secondLine();
    EXPECT_NE(real, value) << "45.0 for 50.0";
    window->showCapsToggle->isOn = 1;
    window->OnChildKey(window->showCapsToggle);
    const std::vector<uint16_t> caps = secondLine();
    EXPECT_NE(caps, value) << "70.0";
    EXPECT_NE(caps, real);
    window->showCapsToggle->isOn = 0;
    window->OnChildKey(window->showCapsToggle);
    EXPECT_EQ(secondLine(), value) << "both off: the value again";
    Fold(window, 0);
    EXPECT_EQ(secondLine(), shut);
}

TEST_F(SkillWindow, ItsTextsStartAtTheTopOfTheirPlaces) {
    // Each text is drawn twice, differently; the pixels that change are the text's own, and none of them may
    // lie above the place it belongs to (the fonts draw from a baseline, the window places tops).
    for (int32_t row = 0; row < kSkillRows; ++row) g_skills[row] = {111, 111, 0, 1000};
    CSkillGump* window = Open();
    Fold(window, 0);
    const GumpSurface& surface = *window->surfaces[0].surface;
    std::vector<uint16_t> before;
    const auto change = [&](const std::function<void()>& redraw) {
        before = surface.pixels;
        redraw();
        window->RedrawList(-1);
        int top = surface.height;
        for (int py = 0; py < surface.height; ++py)
            for (int px = 0; px < surface.width; ++px)
                if (surface.At(px, py) != before[static_cast<size_t>(py) * surface.width + px])
                    top = std::min(top, py);
        return top;
    };
    const int header = LineY(window, 0);
    const int firstSkill = LineY(window, 1);
    const int32_t firstRow = SkillNameTable.sortedIndex[0];
    const int headerInk = change([] { std::strcpy(SkillGroupTable.groupNames[0], "Mmmmmmmmmmmm"); });
    EXPECT_GE(headerInk, header) << "header";
    EXPECT_LT(headerInk, header + 17) << "header";
    EXPECT_GE(change([&] { SkillNameTable.names[firstRow][0] = '\0'; }), firstSkill) << "skill name";
    EXPECT_GE(change([&] { g_skills[firstRow].value = 888; }), firstSkill) << "skill value";
    EXPECT_GE(change([&] { g_skills[57].value = 999; }), window->height - 72) << "total";

    // The "New Group" label is readable on its button: its letters, not just their feet.
    ASSERT_NE(window->newGroupLabel, nullptr);
    const GumpSurface& label = *window->newGroupLabel->surfaces[0].surface;
    int inkRows = 0;
    for (int py = 0; py < label.height; ++py) {
        bool ink = false;
        for (int px = 0; px < label.width; ++px) ink = ink || label.At(px, py) != 0;
        inkRows += ink ? 1 : 0;
    }
    EXPECT_GE(inkRows, label.height / 2);
}

TEST_F(SkillWindow, ADraggedSkillIsHighlightedWhereItWouldDrop) {
    // A shut "Miscellaneous" above an open "New Group" holding Alchemy and Anatomy (row 1, not usable).
    CSkillGump* window = Open();
    window->AddGroup();
    SkillGroupTable.skillGroup[0] = 1;
    SkillGroupTable.skillGroup[1] = 1;
    window->scrollLine = 0;
    window->RedrawList(-1);
    Fold(window, 1);
    const GumpSurface& surface = *window->surfaces[0].surface;
    const uint16_t highlight = MakeColor(169, 152, 99);
    const auto lit = [&](int left, int right, int visible) {
        int count = 0;
        for (int py = LineY(window, visible); py <= LineY(window, visible) + 16; ++py)
            for (int px = left; px < right; ++px) count += surface.At(px, py) == highlight ? 1 : 0;
        return count;
    };
    const int anatomy = LineOf(window, false, 1);
    ASSERT_EQ(anatomy, 3);
    const int skillLeft = window->listLeft + 22;
    // Width 320: the band ends at 269, the odd column below width - 50.
    const int bandEnd = window->width - 51;
    EXPECT_EQ(lit(0, window->width, anatomy), 0);

    g_now += 600;
    const int y = LineY(window, anatomy) + 5;
    window->OnLeftDown(skillLeft + 2, y);
    window->OnMouseMove(skillLeft + 2, y + 5);
    ASSERT_EQ(window->dragging, 1);
    for (int py = LineY(window, anatomy); py <= LineY(window, anatomy) + 16; ++py) {
        EXPECT_EQ(surface.At(bandEnd, py), highlight) << "row " << py;
        EXPECT_NE(surface.At(bandEnd + 1, py), highlight) << "row " << py;
        EXPECT_NE(surface.At(skillLeft - 1, py), highlight) << "row " << py;
    }
    EXPECT_GT(lit(skillLeft, bandEnd + 1, anatomy), 17 * (bandEnd + 1 - skillLeft) / 2)
        << "the band under the name and the number";
    EXPECT_EQ(lit(0, window->width, anatomy - 1), 0) << "only the dragged line";

    // Over the shut group's header the header lights up to its name's odd width, and the skill's line
    // leaves the open group.
    const int header = LineOf(window, true, 0);
    window->OnMouseMove(skillLeft + 2, LineY(window, header) + 5);
    ASSERT_EQ(window->dropGroup, 0);
    int nameWidth = 0;
    int nameHeight = 0;
    int ascent = 0;
    ASSERT_TRUE(MeasureText(6, "Miscellaneous", &nameWidth, &nameHeight, &ascent));
    const int headerEnd = window->listLeft + 16 + (nameWidth % 2 == 0 ? nameWidth + 1 : nameWidth);
    EXPECT_EQ(surface.At(headerEnd, LineY(window, header) + 16), highlight);
    EXPECT_NE(surface.At(headerEnd + 1, LineY(window, header) + 16), highlight);
    EXPECT_EQ(lit(0, window->width, anatomy), 0);

    // Dropped: nothing stays lit.
    window->OnLeftUp(skillLeft + 2, LineY(window, header) + 5);
    EXPECT_EQ(SkillGroupTable.skillGroup[1], 0);
    EXPECT_EQ(lit(0, window->width, header), 0);
}

TEST_F(SkillWindow, MinimisedItIsOnlyItsSmallPicture) {
    const std::vector<uint16_t> empty = Frame();
    CSkillGump* window = Open(100, 100);
    const std::vector<uint16_t> restored = Frame();
    ASSERT_NE(restored, empty);

    window->Minimize();
    const std::vector<uint16_t> small = Frame();
    ASSERT_EQ(small.size(), empty.size());
    // Art 2105 where the window now sits, and the screen as it was without the window everywhere else:
    // no background, no buttons, no toggles.
    const GumpArtSize size = GumpArtSizeOf(2105);
    ASSERT_TRUE(size.Exists());
    std::vector<uint16_t> art(static_cast<size_t>(size.width) * size.height, 0);
    DrawGumpArt(CopySpanTransparent, 2105, 0, 0, art.data(), size.width, size.height);
    int differences = 0;
    for (int py = 0; py < WindowTest::kH; ++py) {
        for (int px = 0; px < WindowTest::kW; ++px) {
            const size_t at = static_cast<size_t>(py) * WindowTest::kW + px;
            const int ax = px - window->x;
            const int ay = py - window->y;
            const bool inArt = ax >= 0 && ay >= 0 && ax < size.width && ay < size.height;
            const uint16_t artPixel = inArt ? art[static_cast<size_t>(ay) * size.width + ax] : 0;
            const uint16_t expected = artPixel != 0 ? artPixel : empty[at];
            differences += small[at] != expected ? 1 : 0;
        }
    }
    EXPECT_EQ(differences, 0);

    // Restored, it is drawn whole again where it was.
    window->Maximize();
    EXPECT_EQ(Frame(), restored);
}

TEST_F(SkillWindow, TheWantedFlagMakesOneWindowAndRaisesIt) {
    SetSkillGumpWanted(true);
    EXPECT_TRUE(IsSkillGumpWanted());
    BringUpSkillGump();
    ASSERT_NE(g_skillGump, nullptr);
    EXPECT_EQ(g_skillGump->x, 100);
    CSkillGump* first = g_skillGump;
    BringUpSkillGump();
    EXPECT_EQ(g_skillGump, first);
    EXPECT_EQ(CountTop(&CGump::IsSkillGump), 1);
    delete first;
    EXPECT_EQ(g_skillGump, nullptr);
}

/// A 0x3A packet framed around its body.
void DispatchSkills(const Bytes& body) {
    Bytes packet = {0x3A, 0, 0};
    packet.insert(packet.end(), body.begin(), body.end());
    packet[1] = static_cast<uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<uint8_t>(packet.size());
    HandleSkillsPacket(PacketView{packet.data(), static_cast<uint32_t>(packet.size())});
}

TEST_F(SkillWindow, TheSkillsMessageOpensUpdatesAndReports) {
    // A full list while wanted opens the player's window at (100, 100) with the values.
    SetSkillGumpWanted(true);
    DispatchSkills({2, 0, 1, 0x01, 0xF4, 0x01, 0xF4, 0, 0x03, 0xE8, 0, 4, 0, 10, 0, 10, 1, 0x03, 0xE8, 0, 0});
    ASSERT_NE(g_skillGump, nullptr);
    EXPECT_FALSE(IsSkillGumpWanted());
    EXPECT_EQ(g_skillGump->x, 100);
    EXPECT_EQ(g_skills[0].value, 500);
    EXPECT_EQ(g_skills[3].lock, 1);

    // 0xFF: one skill by its row; the change is reported before it is stored.
    SkillReportDiff = 1;
    DispatchSkills({0xFF, 0, 0, 0x01, 0xF5, 0x01, 0xF5, 0});
    EXPECT_EQ(g_skills[0].value, 501);
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_NE(g_lines[0].find("has increased by 0.1%.  It is now 50.1%."), std::string::npos) << g_lines[0];

    // Type 3 opens a second, read-only window; the player's table stays.
    DispatchSkills({3, 0, 1, 0x02, 0x00, 0x02, 0x00, 2, 0x03, 0xE8, 0, 0});
    ASSERT_NE(g_lockStateSkillGump, nullptr);
    EXPECT_NE(g_lockStateSkillGump, g_skillGump);
    EXPECT_EQ(g_lockStateSkillGump->readOnly, 1);
    EXPECT_EQ(g_skills[0].value, 501);
    EXPECT_EQ(CountTop(&CGump::IsSkillGump), 2);
}

}  // namespace
