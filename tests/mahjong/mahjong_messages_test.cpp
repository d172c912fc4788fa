// The mahjong message 0xDA: the requests the game sends (bytes and the model's own update), and the server's
// commands as the handler applies them to the open board's game.
#include <gtest/gtest.h>

#include <string>

#include "mahjong/mahjong_board_gump.h"
#include "mahjong/mahjong_game.h"
#include "mahjong/mahjong_geometry.h"
#include "mahjong/mahjong_messages.h"
#include "support/packet_bytes.h"
#include "world/item.h"
#include "world/player.h"
#include "world_packet_fixture.h"

namespace {

using namespace Mahjong;
using TestSupport::Bytes;

constexpr uint32_t kTable = 0x40000D00;
constexpr uint32_t kOtherTable = 0x40000D01;
constexpr uint32_t kKenji = 0x00000301;
constexpr uint32_t kMei = 0x00000302;
constexpr uint32_t kPlayer = NetWorldTest::kPlayerSerial;

// The header is 9 bytes: the id, two length bytes left at 0 here, the game's serial at 3 to 6 and
// the command at 7 and 8, high byte first. Arguments start at offset 9, where the tests below
// begin to index. Once they are appended the message still has to go through TestSupport::Close().
Bytes Header(uint32_t game, uint16_t command) {
    Bytes b{0xDA, 0, 0};
    TestSupport::Put32(b, game);
    TestSupport::Put16(b, command);
    return b;
}

Bytes Message(uint32_t game, uint16_t command) {
    Bytes b = Header(game, command);
    return TestSupport::Close(b);
}

struct Record {
    uint32_t serial;
    uint8_t role;
    uint8_t seat;
    uint32_t score;
    std::string name;
};

void PutRecord(Bytes& b, const Record& r) {
    TestSupport::Put32(b, r.serial);
    b.push_back(r.role);
    b.push_back(r.seat);
    TestSupport::Put32(b, r.score);
    TestSupport::Put32(b, 0);
    TestSupport::PutText(b, r.name, 30);
    b.push_back(0);
}

Bytes Participant(uint32_t game, const Record& r) {
    Bytes b = Header(game, kSendParticipantState);
    PutRecord(b, r);
    return TestSupport::Close(b);
}

Bytes AllParticipants(uint32_t game, const std::vector<Record>& records) {
    Bytes b = Header(game, kSendAllParticipantsState);
    TestSupport::Put16(b, static_cast<uint16_t>(records.size()));
    for (const Record& r : records) PutRecord(b, r);
    return TestSupport::Close(b);
}

struct TileRecord {
    uint8_t id;
    uint8_t face;
    uint16_t x;
    uint16_t y;
    uint8_t level;
    uint8_t orientation;
    uint8_t flags;
};

// One tile takes 9 bytes: id, face, two for x, two for y, level, orientation, flags. The
// single-tile message and the list share this layout.
void PutTile(Bytes& b, const TileRecord& t) {
    b.push_back(t.id);
    b.push_back(t.face);
    TestSupport::Put16(b, t.x);
    TestSupport::Put16(b, t.y);
    b.push_back(t.level);
    b.push_back(t.orientation);
    b.push_back(t.flags);
}

Bytes Tile(uint32_t game, const TileRecord& t) {
    Bytes b = Header(game, kSendTileState);
    PutTile(b, t);
    return TestSupport::Close(b);
}

Bytes GameState(uint32_t game, uint32_t options, uint8_t die1, uint8_t die2, uint8_t face, uint16_t dx, uint16_t dy,
                uint8_t dOrientation, uint16_t wx, uint16_t wy) {
    Bytes b = Header(game, kSendGameState);
    TestSupport::Put32(b, options);
    b.push_back(die1);
    b.push_back(die2);
    b.push_back(face);
    TestSupport::Put16(b, dx);
    TestSupport::Put16(b, dy);
    b.push_back(dOrientation);
    TestSupport::Put16(b, wx);
    TestSupport::Put16(b, wy);
    return TestSupport::Close(b);
}

/// Moves every tile far off the board, so a test sees only the ones it places.
void ClearTable(CMahjongGame& game) {
    // Writes the field directly instead of calling MoveTile(), so no request goes out.
    for (auto& tile : game.tiles) tile->position = {-1000, -1000, 0};
}

class MahjongMessages : public NetWorldTest::WorldPacketFixture {
protected:
    void TearDown() override {
        // The board goes first, while the base fixture is still set up, as closing one can send a
        // quit. Deleting null does nothing, so a test that ends with the board closed needs no
        // special case.
        delete GetMahjongBoardGump();
        NetWorldTest::WorldPacketFixture::TearDown();
    }
    /// The 0xDA packets sent, as bytes.
    std::vector<Bytes> Sent() const {
        std::vector<Bytes> sent;
        for (const auto& p : packets_.packets)
            if (!p.empty() && p[0] == 0xDA) sent.push_back(p);
        return sent;
    }
    /// The commands of the 0xDA packets sent.
    std::vector<uint16_t> SentCommands() const {
        std::vector<uint16_t> commands;
        for (const Bytes& p : Sent())
            if (p.size() >= 9) commands.push_back(static_cast<uint16_t>(p[7] << 8 | p[8]));
        return commands;
    }
    // Opens the board as the server would, by a join message. A join for another table replaces
    // the board, so ask GetMahjongGame() again after one instead of keeping this reference.
    CMahjongGame& Join(uint32_t game = kTable) {
        Dispatch(Message(game, kSendJoin));
        CMahjongGame* opened = GetMahjongGame();
        EXPECT_NE(opened, nullptr);
        return *opened;
    }
};

// ---- Requests ----

TEST_F(MahjongMessages, DropSendsTheOldAndNewPlaceInBoardCoordinates) {
    struct Case {
        uint8_t seat;
        Bytes expected;
    };
    // Byte 9 is the tile id, 10 and 11 the old and new orientation, 12 and 13 the old and new
    // face-up state, then the old x, y and level and the new ones. Seat 3 sees the 670-wide board
    // turned by half: a 20 by 30 tile at view (200, 400) lies at 670 - 200 - 20 = 450 and 670 -
    // 400 - 30 = 240, and orientation 1 goes out as 3.
    const Case cases[] = {
        {1, {0xDA, 0x00, 0x18, 0x40, 0x00, 0x0D, 0x00, 0x00, 0x17, 0x05, 0x01, 0x01, 0x00, 0x00, 0x00,
             0xC8, 0x01, 0x90, 0x00, 0x00, 0xFA, 0x02, 0x30, 0x00}},
        // Seen from seat 3 the same view places are (450, 240) and (400, 80) on the board, turned by two.
        {3, {0xDA, 0x00, 0x18, 0x40, 0x00, 0x0D, 0x00, 0x00, 0x17, 0x05, 0x03, 0x03, 0x00, 0x00, 0x01,
             0xC2, 0x00, 0xF0, 0x00, 0x01, 0x90, 0x00, 0x50, 0x00}},
    };
    for (const Case& c : cases) {
        packets_.packets.clear();
        CMahjongGame game(kTable);
        game.viewSeat = c.seat;
        game.AddParticipant(std::make_unique<CMahjongParticipant>(kPlayer, kRolePlayer, 1, 0, 0, "me", 2, 0));
        ClearTable(game);
        CMahjongTile& tile = *game.tiles[5];
        tile.position = {200, 400, 0};
        tile.orientation = 1;
        Position placed;
        // Turns the wanted (253, 561) into the snapped (250, 560), still in view coordinates;
        // MoveTile() then updates the model and sends the board's coordinates.
        ASSERT_TRUE(MahjongPlaceTile(game, 5, 1, {253, 561, 0}, placed));
        game.MoveTile(5, placed);
        ASSERT_EQ(Sent().size(), 1u) << "seat " << int{c.seat};
        EXPECT_EQ(Sent()[0], c.expected) << "seat " << int{c.seat};
        // The model shows the move at once.
        EXPECT_EQ(tile.position, (Position{250, 560, 0}));
    }
}

TEST_F(MahjongMessages, DropOnTheLeftStripSendsThePushedPlace) {
    CMahjongGame game(kTable);
    ClearTable(game);
    game.tiles[5]->position = {200, 400, 0};
    game.tiles[5]->orientation = 1;
    Position placed;
    ASSERT_TRUE(MahjongPlaceTile(game, 5, 1, {10, 300, 0}, placed));
    game.MoveTile(5, placed);
    ASSERT_EQ(Sent().size(), 1u);
    const Bytes p = Sent()[0];
    EXPECT_EQ(p[8], 23);
    // New x 35, y 300, level 0.
    EXPECT_EQ(Bytes(p.begin() + 19, p.end()), (Bytes{0x00, 0x23, 0x01, 0x2C, 0x00}));

    // A move onto a place that is not valid sends nothing.
    packets_.packets.clear();
    // MoveTile() does not correct a place, it refuses it: x 12 is inside the strip that
    // MahjongPlaceTile() pushed the tile out of above, and at level 3 there is no tile beneath.
    game.MoveTile(5, {12, 300, 0});
    game.MoveTile(5, {300, 300, 3});
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MahjongMessages, RotateFlipAndIndicatorRequests) {
    CMahjongGame game(kTable);
    ClearTable(game);
    CMahjongTile& tile = *game.tiles[7];
    tile.position = {200, 400, 0};
    tile.orientation = 1;
    // A turn keeps the centre: 20 by 30 at (200, 400) is centred on (210, 415), so as 30 by 20 it
    // starts at 210 - 15 = 195 and 415 - 10 = 405. Nobody is seated in this game, yet these calls
    // go through: whether the player may move a piece is checked by the windows.
    game.RotateTile(7);
    EXPECT_EQ(tile.orientation, 2);
    EXPECT_EQ(tile.position, (Position{195, 405, 0}));
    game.FlipTile(7);
    EXPECT_TRUE(tile.IsFaceUp());
    EXPECT_EQ(tile.position, (Position{195, 405, 0}));

    game.dealerIndicator.position = {300, 300, 0};
    game.dealerIndicator.orientation = 1;
    // The indicator turns about its centre too: 40 by 20 at (300, 300) is centred on (320, 310),
    // which gives (310, 290) once it is 20 by 40.
    game.RotateDealerIndicator();
    EXPECT_EQ(game.dealerIndicator.position, (Position{310, 290, 0}));
    EXPECT_EQ(game.dealerIndicator.orientation, 2);
    game.CycleDealerFace();
    game.CycleDealerFace();
    EXPECT_EQ(game.dealerIndicator.face, 2);
    // Moves keep the indicator on the board: 20 x 40 in orientation 2, 40 x 20 in orientation 1.
    game.MoveDealerIndicator(700, 700);
    // The largest start is 670 less the size: 670 - 20 = 650 and 670 - 40 = 630.
    EXPECT_EQ(game.dealerIndicator.position, (Position{650, 630, 0}));
    game.dealerIndicator.orientation = 1;
    game.MoveDealerIndicator(-5, 700);
    EXPECT_EQ(game.dealerIndicator.position, (Position{0, 650, 0}));
    game.SendMoveWallBreakIndicator({100, 120, 0});
    EXPECT_EQ(game.wallBreakIndicator.position, (Position{100, 120, 0}));

    // Rotations, flips and moves of tiles all go as 23, of the dealer indicator as 24.
    EXPECT_EQ(SentCommands(), (std::vector<uint16_t>{23, 23, 24, 24, 24, 24, 24, 21}));
    // The flip's face-up bytes: old 0, new 1.
    EXPECT_EQ(Sent()[1][12], 0);
    EXPECT_EQ(Sent()[1][13], 1);
}

TEST_F(MahjongMessages, SeatRequestsCarryBoardSeats) {
    CMahjongGame game(kTable);
    // The view puts the own player at seat 1, so a view seat becomes a board seat by adding
    // viewSeat - 1 and wrapping at 4. With viewSeat 3, seat 0 goes out as 2 and seat 2 as (2 + 2)
    // mod 4 = 0.
    game.viewSeat = 3;
    game.AddParticipant(std::make_unique<CMahjongParticipant>(kPlayer, kRoleDealer, 1, 500, 4, "me", 2, 0));
    game.SendTransferPoints(0, 300);
    game.SendTransferDealer(0);
    game.SendKickPlayer(2);
    // Each of these sends the option word, not just one bit. The third call clears show-scores and
    // must leave the second-game bit alone, so the word ends as 2.
    game.SetShowScoresOption(true);
    game.SetSecondGameOption(true);
    game.SetShowScoresOption(false);
    game.SendPlayerOptions(true);
    game.SendDieRoll();
    game.SendBuildWall();
    game.SendResetScores();
    game.SendQuit();
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 11u);
    // View seat 0 is board seat 2 from seat 3.
    EXPECT_EQ(Bytes(sent[0].begin() + 9, sent[0].end()), (Bytes{2, 0, 0, 0x01, 0x2C}));
    EXPECT_EQ(sent[1][9], 2);
    EXPECT_EQ(sent[2][9], 0);
    EXPECT_EQ(Bytes(sent[5].begin() + 9, sent[5].end()), (Bytes{0, 0, 0, 2}));
    EXPECT_EQ(game.options, 2u);
    // The own options with bit 0 set; the model's copy stays.
    EXPECT_EQ(Bytes(sent[6].begin() + 9, sent[6].end()), (Bytes{0, 0, 0, 5}));
    EXPECT_EQ(game.GetOwnParticipant()->options, 4u);
    EXPECT_EQ(SentCommands(), (std::vector<uint16_t>{10, 15, 16, 17, 17, 17, 22, 11, 12, 13, 6}));

    // Without a seat the player's options are not sent.
    packets_.packets.clear();
    game.ClearParticipants();
    game.SendPlayerOptions(true);
    EXPECT_TRUE(Sent().empty());
}

// ---- The server's commands ----

TEST_F(MahjongMessages, CommandNames) {
    EXPECT_STREQ(MahjongCommandName(1), "Send Participant State");
    EXPECT_STREQ(MahjongCommandName(19), "Do Cycle Face Dealer Indicator");
    EXPECT_STREQ(MahjongCommandName(26), "Send Quit");
    EXPECT_STREQ(MahjongCommandName(0), "Unknown");
    EXPECT_STREQ(MahjongCommandName(27), "Unknown");
    EXPECT_STREQ(MahjongCommandName(0xFFFF), "Unknown");
}

TEST_F(MahjongMessages, JoinOpensAndReplacesTheBoardSayingQuitFirst) {
    Join(kTable);
    EXPECT_TRUE(SentCommands().empty());
    Join(kOtherTable);
    EXPECT_EQ(GetMahjongGame()->serial, kOtherTable);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], Message(kTable, kDoQuit));
    // The server's quit closes without a word.
    Dispatch(Message(kOtherTable, kSendQuit));
    EXPECT_EQ(GetMahjongBoardGump(), nullptr);
    // The list was not cleared, so a count still at 1 means that the server's quit drew no quit in
    // answer.
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(MahjongMessages, CommandsForAnotherGameOrRequestsAreDropped) {
    CMahjongGame& game = Join();
    Dispatch(Participant(kOtherTable, {kKenji, kRolePlayer, 0, 10, "Kenji"}));
    Dispatch(Message(kOtherTable, kSendQuit));
    for (uint16_t command : {uint16_t{6}, uint16_t{11}, uint16_t{23}, uint16_t{24}, uint16_t{27}, uint16_t{0}}) {
        Bytes b = Header(kTable, command);
        // The payload is a well-formed record for tile 3 under the open table's serial, so the
        // command number has to be the reason for dropping it. Read as a tile state it would put
        // the tile at x 100.
        PutTile(b, {3, 9, 100, 100, 0, 1, 0x10});
        Dispatch(TestSupport::Close(b));
    }
    ASSERT_EQ(GetMahjongGame(), &game);
    EXPECT_TRUE(game.participants.empty());
    EXPECT_EQ(game.tiles[3]->position.x, 323);
    EXPECT_TRUE(SentCommands().empty());
}

TEST_F(MahjongMessages, OwnSeatThreeTurnsTheBoard) {
    CMahjongGame& game = Join();
    // The tile and the indicators arrive before any own record, so they are held as the board has
    // them, and the list below must turn what is already there.
    Dispatch(Tile(kTable, {5, 9, 100, 40, 0, 1, 0x10}));
    Dispatch(GameState(kTable, 1, 3, 4, 2, 300, 300, 1, 100, 40));
    EXPECT_EQ(game.tiles[5]->position, (Position{100, 40, 0}));
    EXPECT_EQ(game.die1, 3);
    EXPECT_EQ(game.die2, 4);
    EXPECT_EQ(game.options, 1u);

    // The own record comes second, so Kenji is read before the view seat is known and Mei after
    // it; both must end in seats as seen from board seat 3.
    Dispatch(AllParticipants(kTable, {{kKenji, kRolePlayer, 0, 100, "Kenji"},
                                      {kPlayer, kRoleDealer, 3, 200, "Me"},
                                      {kMei, kRolePlayer, 1, 300, "Mei"}}));
    EXPECT_EQ(game.viewSeat, 3);
    // Half a turn maps a start to 670 - start - size: for the tile 670 - 100 - 20 = 550 and 670 -
    // 40 - 30 = 600. The same sum gives 330 and 350 for the 40 by 20 dealer indicator, and 545 and
    // 605 for a wall break indicator 25 on a side.
    EXPECT_EQ(game.tiles[5]->position, (Position{550, 600, 0}));
    EXPECT_EQ(game.tiles[5]->orientation, 3);
    EXPECT_EQ(game.dealerIndicator.position, (Position{330, 350, 0}));
    EXPECT_EQ(game.dealerIndicator.orientation, 3);
    EXPECT_EQ(game.wallBreakIndicator.position, (Position{545, 605, 0}));
    ASSERT_NE(game.GetOwnParticipant(), nullptr);
    EXPECT_EQ(game.GetOwnParticipant()->seat, 1);
    EXPECT_EQ(game.FindParticipantBySeat(3)->serial, kMei);   // board seat 1, opposite
    EXPECT_EQ(game.FindParticipantBySeat(2)->serial, kKenji);  // board seat 0, to the right
    EXPECT_EQ(game.participants.size(), 3u);

    // A count of 0 empties the seats.
    Dispatch(AllParticipants(kTable, {}));
    EXPECT_TRUE(game.participants.empty());
}

TEST_F(MahjongMessages, OwnRecordTurnsHeldParticipantsToo) {
    CMahjongGame& game = Join();
    Dispatch(Participant(kTable, {kKenji, kRolePlayer, 0, 100, "Kenji"}));
    Dispatch(Participant(kTable, {kPlayer, kRolePlayer, 1, 100, "Me"}));
    EXPECT_EQ(game.FindParticipantBySeat(0)->serial, kKenji);
    // The player moves to board seat 2: Kenji, in board seat 0, is now opposite.
    Dispatch(Participant(kTable, {kPlayer, kRolePlayer, 2, 100, "Me"}));
    // Kenji's held seat is worked out again: (0 - 2 + 1) mod 4 = 3. The player's new record takes
    // the place of the earlier one, so two participants remain.
    EXPECT_EQ(game.viewSeat, 2);
    EXPECT_EQ(game.FindParticipantBySeat(3)->serial, kKenji);
    EXPECT_EQ(game.FindParticipantBySeat(1)->serial, kPlayer);
    EXPECT_EQ(game.participants.size(), 2u);
    // A record in a held seat replaces it, whatever its serial.
    Dispatch(Participant(kTable, {kMei, kRolePlayer, 0, 100, "Mei"}));
    EXPECT_EQ(game.FindParticipantBySeat(3)->serial, kMei);
    EXPECT_EQ(game.participants.size(), 2u);
}

TEST_F(MahjongMessages, ShortAndOddRecordsStopAtTheDataAndWrapSeats) {
    CMahjongGame& game = Join();
    // Count 65535 with one whole record and the start of a second.
    Bytes b = Header(kTable, kSendAllParticipantsState);
    TestSupport::Put16(b, 0xFFFF);
    PutRecord(b, {kKenji, kRolePlayer, 4, 100, "Kenji"});
    // Written field by field because PutRecord() would complete the record. The data stops after
    // two letters, and the name held must be just those, terminated.
    TestSupport::Put32(b, kMei);
    b.push_back(kRolePlayer);
    b.push_back(7);
    TestSupport::Put32(b, 9);
    TestSupport::Put32(b, 0);
    b.push_back('M');
    b.push_back('e');
    Dispatch(TestSupport::Close(b));
    ASSERT_EQ(game.participants.size(), 2u);
    EXPECT_EQ(game.FindParticipant(kKenji)->seat, 0);  // 4 is seat 0
    const CMahjongParticipant* mei = game.FindParticipant(kMei);
    EXPECT_EQ(mei->seat, 3);  // 7 is seat 3
    EXPECT_STREQ(mei->name, "Me");

    // Tiles: a count past the data, an orientation of 5 (seat 1) and an unknown id that restacks only.
    Bytes t = Header(kTable, kSendAllTilesState);
    TestSupport::Put16(t, 500);
    // Orientations wrap at four like seats, so 5 becomes 1. Id 200 is past the last of the 136
    // tiles, 0 to 135, and must neither serve as an index nor add a tile.
    PutTile(t, {9, 1, 100, 100, 0, 5, 0});
    PutTile(t, {200, 1, 50, 50, 0, 1, 0});
    Dispatch(TestSupport::Close(t));
    EXPECT_EQ(game.tiles[9]->orientation, 1);
    EXPECT_EQ(game.tiles[9]->position, (Position{100, 100, 0}));
    EXPECT_EQ(game.tiles.size(), 136u);

    // A message cut inside the header changes nothing.
    Bytes cut{0xDA, 0, 0, 0x40, 0x00};
    Dispatch(TestSupport::Close(cut));
    EXPECT_EQ(GetMahjongGame(), &game);
}

TEST_F(MahjongMessages, TheTableLeavingTheWorldClosesTheBoard) {
    Join();
    CItem* other = AllocItem(kOtherTable, 0x0EED, 0, 0);
    MahjongItemLeftWorld(*other, nullptr, false);
    EXPECT_NE(GetMahjongBoardGump(), nullptr);
    CItem* table = AllocItem(kTable, 0x0EED, 0, 0);
    MahjongItemLeftWorld(*table, nullptr, false);
    EXPECT_EQ(GetMahjongBoardGump(), nullptr);
    // Closing because the table went away does tell the server, unlike the close on the server's
    // own quit. A single 6 also shows that the other item's leaving sent nothing.
    EXPECT_EQ(SentCommands(), (std::vector<uint16_t>{6}));
}

}  // namespace
