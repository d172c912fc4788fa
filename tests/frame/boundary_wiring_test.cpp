// The start-up wiring of the boundary tables: afterwards every slot of every table has exactly one owner,
// no claim was refused on the way, and a second claim is refused and logged with both owners.
#include "frame/boundary_wiring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/assets_boundary.h"
#include "audio/audio_boundary.h"
#include "audio/audio_options.h"
#include "base/base_boundary.h"
#include "base/boundary.h"
#include "chat/chat_boundary.h"
#include "frame/window_commands.h"
#include "frontend/frontend_boundary.h"
#include "game_windows/game_window_boundary.h"
#include "gumps/gump_boundary.h"
#include "net/feature_flags.h"
#include "net/game_connection.h"
#include "net/handlers/handler_boundary.h"
#include "net/messenger_boundary.h"
#include "net/net_boundary.h"
#include "render/render_boundary.h"
#include "server_windows/server_window_boundary.h"
#include "world/mobile_draw.h"
#include "world/world_boundary.h"

namespace {

/// Every floor's table, made before the wiring runs so that none escapes the check.
std::vector<const BoundaryTable*> EveryTable() {
    // A new table has to be added here by hand. The first test compares this list's length with
    // the number of registered tables, so a forgotten one is noticed.
    return {&GetBaseBoundary(),         &GetNetBoundary(),   &GetAssetsBoundary(),   &GetRenderBoundary(),
            &GetWorldBoundary(),        &GetGumpBoundary(),  &GetFrontEndBoundary(), &GetGameWindowBoundary(),
            &GetServerWindowBoundary(), &GetAudioBoundary(), &GetHandlerBoundary(), &GetChatBoundary(),
            &GetMessengerBoundary()};
}

// The tables are global to the program. Resetting them on both sides gives each test unclaimed
// slots and leaves none of its claims to other tests.
class BoundaryWiring : public ::testing::Test {
protected:
    void SetUp() override { ResetAllBoundaries(); }
    void TearDown() override { ResetAllBoundaries(); }
};

TEST_F(BoundaryWiring, AfterStartUpEverySlotOfEveryTableHasExactlyOneOwner) {
    const std::vector<const BoundaryTable*> tables = EveryTable();
    EXPECT_EQ(AllBoundaryTables().size(), tables.size()) << "a table that is not in this list";
    // A refused claim is reported on stderr, so silence during the wiring means that no claim was
    // refused. Anything else written there would fail the test too.
    testing::internal::CaptureStderr();
    WireBoundaries();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no two parties claimed one slot";
    // Compared with an empty list rather than by count, so that a failure prints the names of the
    // slots nobody claimed.
    EXPECT_EQ(UnclaimedBoundarySlots(), std::vector<std::string>{});
    for (const BoundaryTable* table : tables) {
        SCOPED_TRACE(table->Name());
        // A table without slots would pass the check for unclaimed ones without having proved
        // anything.
        EXPECT_FALSE(table->Slots().empty());
    }
}

TEST_F(BoundaryWiring, TheCorpseOrderOfAShirtFollowsTheCharacterListsPropertyListFlag) {
    WireBoundaries();
    // A corpse draws layer 4 before a layer-5 item of animation 1413 only while property lists are on:
    // flag bit 5 of the character list (0x20), or a game server given directly.
    struct Case {
        const char* name;
        uint32_t flags;
        bool direct;
        LayerOrder order;
    } const cases[] = {
        {"no flags", 0, false, LayerOrder::Normal},
        {"property lists", 0x20, false, LayerOrder::R5},
        {"context menus only", 0x08, false, LayerOrder::Normal},
        {"a direct server", 0, true, LayerOrder::R5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCharacterListFlags(c.flags);
        // The flags are 0 in this case, so the direct server alone has to turn the switch on.
        if (c.direct) SetDirectServer(0x7F000001, 2593);
        // Checked apart from the order, so a failure shows whether the switch or the choice made
        // from it is wrong.
        EXPECT_EQ(IsPropertyListSwitchOn(), c.order == LayerOrder::R5);
        EXPECT_EQ(ChooseLayerOrder(1413, 0, 0, IsPropertyListSwitchOn(), false), c.order);
        // The direct server outweighs the flags and would turn the switch on for any case that
        // followed.
        ClearDirectServer();
    }
    SetCharacterListFlags(0);
}

TEST_F(BoundaryWiring, TheFootstepsMenuCommandSwitchesTheWorldsFootfalls) {
    WireBoundaries();
    const bool saved = Footsteps;
    // The command flips the setting, so the test needs a known start: true, then false, then true
    // again.
    Footsteps = true;
    const WorldBoundary& world = GetWorldBoundary();
    EXPECT_TRUE(world.footstepsEnabled());
    EXPECT_TRUE(ExecuteMenuCommand(MenuCommand::kFootsteps));
    // Asked through the world's slot and not by reading Footsteps, which proves that the slot
    // follows the variable the menu changes.
    EXPECT_FALSE(world.footstepsEnabled());
    EXPECT_TRUE(ExecuteMenuCommand(MenuCommand::kFootsteps));
    EXPECT_TRUE(world.footstepsEnabled());
    Footsteps = saved;
}

TEST_F(BoundaryWiring, ASecondClaimIsRefusedAndLoggedWithBothOwnersAndTheFirstOwnerStays) {
    WireBoundaries();
    WorldBoundary& world = GetWorldBoundary();
    // An event slot can have several owners, while openJournal has a single one. Both kinds are
    // noted before the refused claims, to be compared afterwards.
    const char* const owner = world.itemAddedToContainer.Owners().front();
    const size_t parties = world.itemAddedToContainer.Owners().size();
    const char* const holder = GetGumpBoundary().openJournal.Owner();
    // The holder's name is put into a std::string below, which must not be built from null.
    ASSERT_NE(holder, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(GetGumpBoundary().openJournal.Claim([]() -> CGump* { return nullptr; }, "a second journal"));
    // This slot has an entry for each kind of focus, so the claim names one, and the log gives it
    // in brackets.
    EXPECT_FALSE(GetGumpBoundary().commitFocus.Claim(
        FocusCommit::ServerGump, [](CGump*) {}, "a second server gump"));
    const std::string log = testing::internal::GetCapturedStderr();
    // The log holds a line for each of the two refusals, so each is searched for instead of
    // comparing the whole text.
    EXPECT_NE(
        log.find("gumps.openJournal: a second journal wants the slot that " + std::string(holder) + " holds"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("gumps.commitFocus[ServerGump]: a second server gump wants the slot that "),
              std::string::npos)
        << log;
    EXPECT_STREQ(GetGumpBoundary().openJournal.Owner(), holder);
    EXPECT_STREQ(world.itemAddedToContainer.Owners().front(), owner);

    // The whole wiring run again makes the same claims: nothing is refused, nothing changes.
    testing::internal::CaptureStderr();
    // A claim is refused when another party holds the slot, not when the same one repeats it. That
    // makes it possible to run the wiring twice.
    WireBoundaries();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the same claims again are the same claims";
    EXPECT_EQ(UnclaimedBoundarySlots(), std::vector<std::string>{});
    // Joining an event adds an owner, so a repeated wiring could double the list without a refusal
    // or a log line. The count rules that out.
    EXPECT_EQ(world.itemAddedToContainer.Owners().size(), parties) << "a party joins an event once";
}

}  // namespace
