// The mahjong board's geometry and the game model's own rules: the starting tiles, the turn between board
// and view coordinates, the regions, snapping, pushing out of another player's strip, and picking up.
#include <gtest/gtest.h>

#include "mahjong/mahjong_game.h"
#include "mahjong/mahjong_geometry.h"

namespace {

using namespace Mahjong;

/// Moves every tile off the board's starting pile except the named ones, so a test sees only those.
void ClearTable(CMahjongGame& game) {
    for (auto& tile : game.tiles) tile->position = {-1000, -1000, 0};
}

void Put(CMahjongGame& game, uint8_t id, int16_t x, int16_t y, uint16_t level, uint8_t orientation) {
    CMahjongTile& tile = *game.tiles[id];
    tile.position = {x, y, level};
    tile.orientation = orientation;
}

TEST(MahjongModel, StartsWith136TilesPiledInTheMiddle) {
    CMahjongGame game(0x40000D00);
    ASSERT_EQ(game.tiles.size(), 136u);
    for (int i = 0; i < 136; ++i) {
        EXPECT_EQ(game.tiles[i]->id, i);
        EXPECT_EQ(game.tiles[i]->position.x, 323);
        EXPECT_EQ(game.tiles[i]->position.y, 323);
    }
    struct Case {
        uint8_t id;
        uint16_t level;
        uint8_t orientation;
    };
    for (const Case& c : {Case{0, 0, 3}, Case{16, 0, 3}, Case{17, 1, 3}, Case{34, 0, 1}, Case{68, 0, 0},
                          Case{102, 0, 2}, Case{135, 1, 2}}) {
        EXPECT_EQ(game.tiles[c.id]->position.level, c.level) << "tile " << int{c.id};
        EXPECT_EQ(game.tiles[c.id]->orientation, c.orientation) << "tile " << int{c.id};
    }
    EXPECT_EQ(game.viewSeat, 1);
    EXPECT_EQ(game.die1, 1);
    EXPECT_EQ(game.die2, 1);
    // Every tile of the pile lies under another of a higher level or beside one: none is free.
    for (int i = 0; i < 136; ++i) EXPECT_FALSE(MahjongCanPickUpTile(game, static_cast<uint8_t>(i))) << i;
}

TEST(MahjongModel, ParticipantNameKeeps29Characters) {
    const char name[30] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o',
                           'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', '1', '2', '3', '4'};
    const CMahjongParticipant participant(7, 1, 0, 0, 0, name, 30, 0);
    EXPECT_STREQ(participant.name, "abcdefghijklmnopqrstuvwxyz123");
}

TEST(MahjongModel, ParticipantInTheSameSeatIsReplaced) {
    CMahjongGame game(1);
    game.SetParticipant(std::make_unique<CMahjongParticipant>(10, 2, 0, 0, 0, "A", 1, 0));
    game.SetParticipant(std::make_unique<CMahjongParticipant>(11, 2, 2, 0, 0, "B", 1, 0));
    game.SetParticipant(std::make_unique<CMahjongParticipant>(12, 0, 0, 0, 0, "C", 1, 0));
    ASSERT_EQ(game.participants.size(), 2u);
    EXPECT_EQ(game.FindParticipant(10), nullptr);
    // Role 0 does not count as seated.
    EXPECT_EQ(game.FindParticipantBySeat(0), nullptr);
    EXPECT_EQ(game.FindParticipantBySeat(2)->serial, 11u);
    game.SetParticipant(nullptr);
    game.AddParticipant(nullptr);
    EXPECT_EQ(game.participants.size(), 2u);
}

TEST(MahjongModel, UnknownTileIdChangesNothing) {
    CMahjongGame game(1);
    game.UpdateTile(200, 5, {100, 100, 0}, 1, kTileFaceUp);
    for (const auto& tile : game.tiles) EXPECT_EQ(tile->position.x, 323);
}

// ---- Board and view coordinates ----

TEST(MahjongCoordinates, WorkedExamples) {
    CMahjongGame game(1);
    struct Case {
        uint8_t seat;
        Position board;
        uint8_t boardOrientation;
        Position view;
        uint8_t viewOrientation;
    };
    const Case cases[] = {
        {0, {0, 200, 0}, 1, {200, 650, 0}, 2},
        {1, {0, 200, 0}, 1, {0, 200, 0}, 1},
        {2, {100, 40, 0}, 1, {600, 100, 0}, 0},
        {3, {100, 40, 0}, 1, {550, 600, 0}, 3},
    };
    for (const Case& c : cases) {
        game.viewSeat = c.seat;
        Position p = c.board;
        uint8_t o = c.boardOrientation;
        game.BoardToView(kTileSize, &p, o);
        EXPECT_EQ(p, c.view) << "seat " << int{c.seat};
        EXPECT_EQ(o, c.viewOrientation) << "seat " << int{c.seat};
        game.ViewToBoard(kTileSize, &p, o);
        EXPECT_EQ(p, c.board) << "seat " << int{c.seat};
        EXPECT_EQ(o, c.boardOrientation) << "seat " << int{c.seat};
    }
}

TEST(MahjongCoordinates, EverySeatOrientationAndSizeRoundTrips) {
    CMahjongGame game(1);
    for (uint8_t seat = 0; seat < 4; ++seat) {
        game.viewSeat = seat;
        for (uint8_t orientation = 0; orientation < 4; ++orientation) {
            for (const PieceSize size : {kTileSize, kDealerIndicatorSize, kWallBreakIndicatorSize}) {
                const Position board{37, 412, 3};
                Position p = board;
                uint8_t o = orientation;
                game.BoardToView(size, &p, o);
                // The piece stays on the board: its far corner lands where the turned far corner is.
                const PieceSize extent = PieceExtent(size, o);
                EXPECT_GE(p.x, 0);
                EXPECT_LE(p.x + extent.width, kBoardSize);
                EXPECT_GE(p.y, 0);
                EXPECT_LE(p.y + extent.height, kBoardSize);
                game.ViewToBoard(size, &p, o);
                EXPECT_EQ(p, board) << int{seat} << "/" << int{orientation} << "/" << size.width;
                EXPECT_EQ(o, orientation);
            }
        }
    }
}

TEST(MahjongCoordinates, SeatsTurnWithTheViewingSeat) {
    CMahjongGame game(1);
    // Board seat s seen from viewing seat v.
    const uint8_t expected[4][4] = {{1, 2, 3, 0}, {0, 1, 2, 3}, {3, 0, 1, 2}, {2, 3, 0, 1}};
    for (uint8_t v = 0; v < 4; ++v) {
        game.viewSeat = v;
        for (uint8_t s = 0; s < 4; ++s) {
            EXPECT_EQ(game.BoardSeatToView(s), expected[v][s]) << int{v} << "/" << int{s};
            EXPECT_EQ(game.ViewSeatToBoard(expected[v][s]), s);
        }
        // The own seat always comes to the bottom.
        EXPECT_EQ(game.BoardSeatToView(v), 1);
    }
}

// ---- Regions and placement ----

TEST(MahjongRegions, PointsAndTiles) {
    struct Case {
        int x;
        int y;
        uint8_t region;
    };
    for (const Case& c : {Case{20, 300, 0}, Case{34, 519, 0}, Case{35, 300, 8}, Case{160, 160, 13},
                          Case{300, 650, 1}, Case{650, 300, 2}, Case{300, 20, 3}, Case{160, 300, 4},
                          Case{300, 500, 5}, Case{500, 300, 6}, Case{300, 160, 7}, Case{300, 600, 9},
                          Case{600, 300, 10}, Case{300, 100, 11}, Case{300, 300, 12}, Case{670, 300, kNoRegion},
                          Case{-1, 0, kNoRegion}}) {
        EXPECT_EQ(MahjongRegionAt(c.x, c.y), c.region) << c.x << "," << c.y;
    }
    // A tile's region is the first one its rectangle touches: its corner alone may lie elsewhere.
    EXPECT_EQ(MahjongRegionOfTile(1, 20, 300), 0);
    EXPECT_EQ(MahjongRegionOfTile(1, 35, 300), 8);
    EXPECT_EQ(MahjongRegionOfTile(0, 120, 300), 4);  // 30 wide lying down: reaches the inner band
    EXPECT_EQ(MahjongRegionOfTile(1, 120, 300), 8);
    EXPECT_EQ(MahjongRegionOfTile(1, 10, 125), 0);   // reaches down into the left strip
}

TEST(MahjongPlacement, ValidPlacements) {
    struct Case {
        uint8_t orientation;
        int x;
        int y;
        bool valid;
    };
    for (const Case& c : {Case{1, 300, 300, true}, Case{1, 301, 300, false}, Case{1, 300, 302, false},
                          Case{1, 650, 640, true}, Case{1, 655, 300, false},   // off the right edge
                          Case{1, 300, 645, false},                            // off the bottom
                          Case{1, 15, 300, false},                             // left strip
                          Case{1, 35, 300, true}, Case{0, 300, 30, false},     // opposite strip
                          Case{1, 300, 640, true},                             // own strip is fine
                          Case{1, -5, 100, false}}) {
        EXPECT_EQ(MahjongIsValidPlacement(c.orientation, c.x, c.y), c.valid)
            << int{c.orientation} << " " << c.x << "," << c.y;
    }
}

TEST(MahjongPlacement, SnapAndClamp) {
    Position p{-7, 12, 4};
    MahjongSnapPiece(kTileSize, 1, 5, 5, p);
    EXPECT_EQ(p, (Position{0, 10, 0}));
    p = {663, 12, 0};
    MahjongSnapPiece(kTileSize, 1, 5, 5, p);
    EXPECT_EQ(p.x, 650);
    p = {663, 663, 0};
    MahjongSnapPiece(kTileSize, 0, 5, 5, p);  // 30 x 20 lying down
    EXPECT_EQ(p, (Position{640, 650, 0}));
    p = {-3, 667, 0};
    MahjongSnapPiece(kDealerIndicatorSize, 1, 1, 1, p);
    EXPECT_EQ(p, (Position{0, 650, 0}));
}

TEST(MahjongPlacement, DropOnTheLeftStripIsPushedOutToTheNearestValidSide) {
    CMahjongGame game(1);
    ClearTable(game);
    Position out;
    ASSERT_TRUE(MahjongPlaceTile(game, 5, 1, {10, 300, 0}, out));
    // Right is 24 away, left 29 (and off the board), up 179, down 219.
    EXPECT_EQ(out, (Position{35, 300, 0}));

    // Near the strip's top the way up is shortest.
    ASSERT_TRUE(MahjongPlaceTile(game, 5, 1, {10, 140, 0}, out));
    EXPECT_EQ(out, (Position{10, 120, 0}));

    // Pushed onto another tile, it stacks.
    Put(game, 9, 35, 300, 0, 1);
    ASSERT_TRUE(MahjongPlaceTile(game, 5, 1, {10, 300, 0}, out));
    EXPECT_EQ(out, (Position{35, 300, 1}));
}

TEST(MahjongPlacement, PushOutTakesTheNearestSideThatIsValid) {
    CMahjongGame game(1);
    ClearTable(game);
    // Lying down in the opposite strip's left end: up (19 away) leaves the board, left (29) is free.
    Position p{150, 0, 0};
    ASSERT_TRUE(MahjongPushOutOfStrip(game, 5, 0, p));
    EXPECT_EQ(p, (Position{120, 0, 0}));

    // Off the grid of 5, no side is a valid placement and the drop is refused.
    Position odd{11, 301, 0};
    EXPECT_FALSE(MahjongPushOutOfStrip(game, 5, 1, odd));
    EXPECT_EQ(odd, (Position{11, 301, 0}));
}

TEST(MahjongPlacement, PickUpAndMoveFollowTheStack) {
    CMahjongGame game(1);
    ClearTable(game);
    Put(game, 1, 300, 300, 0, 1);
    Put(game, 2, 305, 305, 1, 1);
    Put(game, 3, 400, 400, 1, 1);  // level 1 with nothing beneath
    Put(game, 4, 10, 300, 0, 1);   // in the left strip
    EXPECT_FALSE(MahjongCanPickUpTile(game, 1));  // covered
    EXPECT_TRUE(MahjongCanPickUpTile(game, 2));
    EXPECT_FALSE(MahjongCanPickUpTile(game, 3));
    EXPECT_FALSE(MahjongCanPickUpTile(game, 4));
    EXPECT_FALSE(MahjongCanPickUpTile(game, 200));

    EXPECT_EQ(MahjongStackLevelAt(game, 2, 1, 300, 300), 1);
    EXPECT_EQ(MahjongStackLevelAt(game, 1, 1, 300, 300), 2);
    EXPECT_TRUE(MahjongCanMoveTile(game, 2, {200, 200, 0}));
    EXPECT_FALSE(MahjongCanMoveTile(game, 2, {200, 200, 1}));  // the level must match the stack there
    EXPECT_TRUE(MahjongCanMoveTile(game, 2, {310, 300, 1}));
    EXPECT_FALSE(MahjongCanMoveTile(game, 2, {20, 300, 0}));   // into the left strip
    EXPECT_FALSE(MahjongCanMoveTile(game, 1, {200, 200, 0}));  // cannot be picked up
}

}  // namespace
