// Rules of the mahjong table: a table stands two tiles west of the player after world entry. Using it (0x06,
// handed on by the container topic) seats the player as the dealer opposite the sample's own seat - board
// seat 3, so the client turns the board - beside Kenji (seat 0) and Mei (seat 1), and sends the join, the
// participants, a dealt table (four walls and four hands) and the game state. The client's requests (0xDA)
// are answered as a small table would: moves of tiles, dice, a new deal, scores, points, the dealer and the
// options; a quit is logged, and the spoken words "leave table" close the board from the shard's side.
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "client_link.h"
#include "mahjong_table_data.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "sample_map_data.h"
#include "support/packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "mahjong";
// The serial does double duty: it identifies the item PlaceTable puts in the world and it heads
// each 0xDA message, so Answer can turn away requests that name another game.
constexpr uint32_t kTable = 0x40000980;
constexpr uint32_t kKenji = 0x00000D01;
constexpr uint32_t kMei = 0x00000D02;
constexpr uint32_t kStartingScore = 30000;
// 34 faces, four of each. Deal has to place exactly this many: 4 hands of 13 are 52, and the walls
// take the other 84. Tile ids travel as one byte, so the count must stay within 256.
constexpr int kTiles = 136;

// The command word of 0xDA in both directions. The shard sends kParticipant to kGameState, kJoin
// and kCloseBoard; the others are requests that Answer reads.
enum Command : uint16_t {
    kParticipant = 1,
    kAllParticipants = 2,
    kTileState = 3,
    kAllTiles = 4,
    kGameState = 5,
    kQuit = 6,
    kTransferPoints = 10,
    kDieRoll = 11,
    kBuildWall = 12,
    kResetScores = 13,
    kTransferDealer = 15,
    kKickPlayer = 16,
    kSetGameOption = 17,
    kMoveWallBreak = 21,
    kSetPlayerOptions = 22,
    kManipulateTile = 23,
    kManipulateDealerIndicator = 24,
    kJoin = 25,
    kCloseBoard = 26,
};

// A tile does not hold its own id: the id is its index in Table::tiles, so the array must not be
// reordered once the client has been sent the tiles.
struct Tile {
    uint8_t face = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    uint8_t level = 0;
    // 0 to 3, the number of the board seat for which the tile stands upright.
    uint8_t orientation = 0;
    // Bit 0x10 means face up.
    uint8_t flags = 0;
};

// The position in Table::seats is not the board seat. Look participants up by the seat field
// (SeatAt) or by serial (SeatOf).
struct Seat {
    uint32_t serial = 0;
    uint8_t role = 0;  // 1 dealer, 2 player, 0 empty
    uint8_t seat = 0;
    uint32_t score = kStartingScore;
    uint32_t options = 0;
    std::string name;
};

/// One link's table, in board coordinates.
struct Table {
    // A table that was quit or closed stays in the map with this false, so having an entry is not
    // enough; Answer and LeaveTable test both.
    bool open = false;
    std::array<Tile, kTiles> tiles{};
    std::vector<Seat> seats;
    uint32_t options = 1;  // every score shows
    uint8_t die1 = 1;
    uint8_t die2 = 1;
    uint8_t dealerFace = 0;
    uint16_t dealerX = 570;
    uint16_t dealerY = 45;
    uint8_t dealerOrientation = 3;
    uint16_t wallBreakX = 450;
    uint16_t wallBreakY = 132;
};

// Keyed by link number, so each client plays at its own table. UseTable creates the entry and
// PlaceTable drops it at the next world entry.
std::map<int, Table>& Tables() {
    static std::map<int, Table> tables;
    return tables;
}

// One generator for every link's shuffles and dice, seeded once per run, so deals are not
// repeatable between runs.
std::mt19937& Random() {
    static std::mt19937 random{std::random_device{}()};
    return random;
}

/// Where the walls stand across the board: a tile 30 units deep from 130 and from 510 keeps the walls
/// between the hands' strips and the text window.
constexpr uint16_t kWallNear = 130;
// The near walls end at 130 + 30 = 160, short of the text window's edge at 170; the far ones begin
// at 510, past its far edges at 506 and 500.
constexpr uint16_t kWallFar = 510;

/// The orientation in which a tile stands upright for the player in a board seat: the seat's own number.
uint8_t UprightFor(int seat) { return static_cast<uint8_t>(seat & 3); }

/// Shuffles the tiles and lays them out: a hand of 13 in each seat's strip (face up in the player's own),
/// and the rest as four walls two high around the centre, face down.
void Deal(Table& table, int playerSeat) {
    std::array<uint8_t, kTiles> faces{};
    // The remainder gives each face from 1 to 34 four times: tiles 0, 34, 68 and 102 all start as
    // face 1.
    for (int i = 0; i < kTiles; ++i) faces[i] = static_cast<uint8_t>(i % 34 + 1);
    // Only the faces are shuffled. The places follow the id: tiles 0 to 12 are always dealt to
    // seat 0 and 39 to 51 to seat 3, with the walls from 52 on.
    std::shuffle(faces.begin(), faces.end(), Random());
    int next = 0;
    // Fills the next id and moves on without a bounds check, so the loops below must call it
    // exactly kTiles times. The whole tile is overwritten, and nothing of an earlier deal remains.
    auto place = [&](uint16_t x, uint16_t y, uint8_t level, uint8_t orientation, bool faceUp) {
        Tile& tile = table.tiles[static_cast<size_t>(next)];
        tile = {faces[static_cast<size_t>(next)], x, y, level, orientation, static_cast<uint8_t>(faceUp ? 0x10 : 0)};
        ++next;
    };
    for (int seat = 0; seat < 4; ++seat) {
        const uint8_t orientation = UprightFor(seat);
        const bool faceUp = seat == playerSeat;
        for (int i = 0; i < 13; ++i) {
            // Thirteen tiles 20 units apart, from 175 to 415. Seats 0 and 2 run along y, seats 1
            // and 3 along x.
            const auto along = static_cast<uint16_t>(175 + 20 * i);
            switch (seat) {
            case 0: place(5, along, 0, orientation, faceUp); break;
            case 1: place(along, 635, 0, orientation, faceUp); break;
            case 2: place(635, along, 0, orientation, faceUp); break;
            default: place(along, 5, 0, orientation, faceUp); break;
            }
        }
    }
    // 84 tiles left: each wall 11 on the table and 10 on top, outside the board's text window (170, 170)
    // to (506, 500), whose lines the walls would otherwise cover.
    for (int wall = 0; wall < 4; ++wall) {
        const uint8_t orientation = UprightFor(wall);
        for (int level = 0; level < 2; ++level) {
            // 11 tiles below and 10 on top make 21 a wall, 84 for the four. The last tile of the
            // lower row, at 225 + 200 = 425, has none above it.
            for (int i = 0; i < 11 - level; ++i) {
                const auto along = static_cast<uint16_t>(225 + 20 * i);
                switch (wall) {
                case 0: place(kWallNear, along, static_cast<uint8_t>(level), orientation, false); break;
                case 1: place(along, kWallFar, static_cast<uint8_t>(level), orientation, false); break;
                case 2: place(kWallFar, along, static_cast<uint8_t>(level), orientation, false); break;
                default: place(along, kWallNear, static_cast<uint8_t>(level), orientation, false); break;
                }
            }
        }
    }
}

// Starts every message. The two zeros are the length field of a variable-length packet, still
// blank here; Send passes the buffer through TestSupport::Close before it goes out.
TestSupport::Bytes Header(uint16_t command) {
    TestSupport::Bytes b{0xDA, 0, 0};
    TestSupport::Put32(b, kTable);
    TestSupport::Put16(b, command);
    return b;
}

// The wire form of one participant, shared by the full list and the single update, so a change of
// field order affects both.
void PutSeat(TestSupport::Bytes& b, const Seat& seat) {
    TestSupport::Put32(b, seat.serial);
    b.push_back(seat.role);
    b.push_back(seat.seat);
    TestSupport::Put32(b, seat.score);
    TestSupport::Put32(b, seat.options);
    TestSupport::PutText(b, seat.name, 30);
    b.push_back(0);
}

// Nine bytes a tile, which makes 136 × 9 = 1224 bytes of tiles in the full table.
void PutTile(TestSupport::Bytes& b, uint8_t id, const Tile& tile) {
    b.push_back(id);
    b.push_back(tile.face);
    TestSupport::Put16(b, tile.x);
    TestSupport::Put16(b, tile.y);
    b.push_back(tile.level);
    b.push_back(tile.orientation);
    b.push_back(tile.flags);
}

void Send(RuleContext& context, TestSupport::Bytes b) { context.link.Send(TestSupport::Close(b)); }

void SendBare(RuleContext& context, uint16_t command) { Send(context, Header(command)); }

void SendSeats(RuleContext& context, const Table& table) {
    TestSupport::Bytes b = Header(kAllParticipants);
    TestSupport::Put16(b, static_cast<uint16_t>(table.seats.size()));
    for (const Seat& seat : table.seats) PutSeat(b, seat);
    Send(context, b);
}

void SendTiles(RuleContext& context, const Table& table) {
    TestSupport::Bytes b = Header(kAllTiles);
    TestSupport::Put16(b, kTiles);
    for (int i = 0; i < kTiles; ++i) PutTile(b, static_cast<uint8_t>(i), table.tiles[static_cast<size_t>(i)]);
    Send(context, b);
}

// The index is not checked here; the caller must make sure that id is below kTiles.
void SendTile(RuleContext& context, const Table& table, uint8_t id) {
    TestSupport::Bytes b = Header(kTileState);
    PutTile(b, id, table.tiles[id]);
    Send(context, b);
}

// Options, dice, dealer indicator and wall break share one message, so a change to any of them
// sends them all again.
void SendGameState(RuleContext& context, const Table& table) {
    TestSupport::Bytes b = Header(kGameState);
    TestSupport::Put32(b, table.options);
    b.push_back(table.die1);
    b.push_back(table.die2);
    b.push_back(table.dealerFace);
    TestSupport::Put16(b, table.dealerX);
    TestSupport::Put16(b, table.dealerY);
    b.push_back(table.dealerOrientation);
    TestSupport::Put16(b, table.wallBreakX);
    TestSupport::Put16(b, table.wallBreakY);
    Send(context, b);
}

// Null when nobody sits there, as at board seat 2 from the start. The pointer goes stale once
// table.seats gains or loses an entry.
Seat* SeatAt(Table& table, uint8_t seat) {
    for (Seat& s : table.seats)
        if (s.seat == seat && s.role != 0) return &s;
    return nullptr;
}

Seat* SeatOf(Table& table, uint32_t serial) {
    for (Seat& s : table.seats)
        if (s.serial == serial) return &s;
    return nullptr;
}

void PlaceTable(RuleContext& context) {
    // A table left open before this world entry must not go on answering requests.
    Tables().erase(context.link.Number());
    TestSupport::WorldItemFields table;
    table.serial = kTable;
    table.graphic = SampleData::kMahjongTableGraphic;
    table.x = static_cast<uint16_t>(SampleData::kStartX - 2);
    table.y = SampleData::kStartY;
    table.z = 0;
    context.link.Send(TestSupport::WorldItemPacket(table));
}

// False tells the caller that the item is not this table. Each use starts over: the old game,
// scores and options are replaced by defaults.
bool UseTable(RuleContext& context, uint32_t serial) {
    if (serial != kTable) return false;
    Table& table = Tables()[context.link.Number()];
    table = Table{};
    table.open = true;
    const uint32_t player = context.link.State().playerSerial;
    std::string name = SceneMobileName(context, player);
    if (name.empty()) name = "You";
    table.seats = {{player, 1, 3, kStartingScore, 0, name},
                   {kKenji, 2, 0, kStartingScore, 0, "Kenji"},
                   {kMei, 2, 1, kStartingScore, 0, "Mei"}};
    // Must match the player's board seat in the list above, or another hand would be dealt face
    // up.
    Deal(table, 3);
    SendBare(context, kJoin);
    SendSeats(context, table);
    SendTiles(context, table);
    SendGameState(context, table);
    context.link.Log("the player sits down at the mahjong table as the dealer");
    return true;
}

void LeaveTable(RuleContext& context, const std::string&) {
    auto found = Tables().find(context.link.Number());
    if (found == Tables().end() || !found->second.open) {
        context.link.Log("\"leave table\" without a table open");
        return;
    }
    // The entry itself stays; later requests are only logged until the table is used again.
    found->second.open = false;
    SendBare(context, kCloseBoard);
    context.link.Log("the mahjong table closed the player's board");
}

// The arguments are passed as unsigned, so formats may use only %u and at most three of them. A
// line longer than 159 characters is cut.
void Log(RuleContext& context, const char* format, unsigned a = 0, unsigned b = 0, unsigned c = 0) {
    char line[160];
    std::snprintf(line, sizeof(line), format, a, b, c);
    context.link.Log(line);
}

// 0xDA from the client: one request of the open table.
void Answer(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint32_t game = in.U32();
    const uint16_t command = in.U16();
    auto found = Tables().find(context.link.Number());
    if (!in.Ok() || game != kTable || found == Tables().end() || !found->second.open) {
        context.link.Log("a mahjong request for no open table");
        return;
    }
    Table& table = found->second;
    // Null once the player's own seat has been kicked, so the cases that need it test it first.
    Seat* own = SeatOf(table, context.link.State().playerSerial);
    switch (command) {
    case kQuit:
        // Nothing is sent back, unlike LeaveTable, which tells the client to close the board.
        table.open = false;
        context.link.Log("the player left the mahjong table (Do Quit)");
        return;
    case kManipulateTile: {
        const uint8_t id = in.U8();
        // The bytes read and dropped here and below keep the later fields in step. The face is not
        // taken from the client; the dealt one stays.
        in.U8();
        const uint8_t orientation = in.U8();
        in.U8();
        const uint8_t faceUp = in.U8();
        in.Skip(5);
        const uint16_t x = in.U16();
        const uint16_t y = in.U16();
        const uint8_t level = in.U8();
        // Ids 136 to 255 fit the byte but name no tile. Leaving the switch by break ends at the
        // log line below, with nothing changed or sent.
        if (!in.Ok() || id >= kTiles) break;
        Tile& tile = table.tiles[id];
        tile.x = x;
        tile.y = y;
        tile.level = level;
        tile.orientation = orientation & 3;
        // Only the face-up bit changes; other flags keep their values.
        tile.flags = static_cast<uint8_t>(faceUp != 0 ? tile.flags | 0x10 : tile.flags & ~0x10);
        SendTile(context, table, id);
        return;
    }
    case kManipulateDealerIndicator: {
        const uint8_t orientation = in.U8();
        const uint8_t face = in.U8();
        const uint16_t x = in.U16();
        const uint16_t y = in.U16();
        // Tested before anything is stored, so a short packet leaves the table as it was.
        if (!in.Ok()) break;
        table.dealerOrientation = orientation & 3;
        table.dealerFace = face & 3;
        table.dealerX = x;
        table.dealerY = y;
        SendGameState(context, table);
        return;
    }
    case kMoveWallBreak: {
        const uint16_t x = in.U16();
        const uint16_t y = in.U16();
        if (!in.Ok()) break;
        table.wallBreakX = x;
        table.wallBreakY = y;
        SendGameState(context, table);
        return;
    }
    case kDieRoll: {
        // Drawn as int because the standard's distribution does not support uint8_t.
        std::uniform_int_distribution<int> die(1, 6);
        table.die1 = static_cast<uint8_t>(die(Random()));
        table.die2 = static_cast<uint8_t>(die(Random()));
        Log(context, "the dice show %u and %u", table.die1, table.die2);
        SendGameState(context, table);
        return;
    }
    case kBuildWall:
        // With the player's seat gone, the hand at seat 3 is still the one dealt face up. Scores,
        // dealer and dice are untouched.
        Deal(table, own != nullptr ? own->seat : 3);
        context.link.Log("the mahjong table deals anew");
        SendTiles(context, table);
        SendGameState(context, table);
        return;
    case kResetScores:
        for (Seat& seat : table.seats) seat.score = kStartingScore;
        SendSeats(context, table);
        return;
    case kTransferPoints: {
        const uint8_t seat = in.U8();
        const uint32_t points = in.U32();
        Seat* to = SeatAt(table, seat & 3);
        if (!in.Ok() || own == nullptr || to == nullptr) break;
        // Never more than the player has: with 30000 left, a request for 40000 moves 30000 and
        // leaves 0. Paying one's own seat changes nothing.
        const uint32_t moved = std::min(points, own->score);
        own->score -= moved;
        to->score += moved;
        Log(context, "%u points go to board seat %u", moved, seat);
        SendSeats(context, table);
        return;
    }
    case kTransferDealer: {
        const uint8_t seat = in.U8();
        Seat* to = SeatAt(table, seat & 3);
        if (!in.Ok() || to == nullptr) break;
        // The old dealer steps down before the new one is set. In the other order, naming the
        // present dealer again would leave the table without one.
        for (Seat& s : table.seats)
            if (s.role == 1) s.role = 2;
        to->role = 1;
        Log(context, "board seat %u deals now", seat);
        SendSeats(context, table);
        return;
    }
    case kKickPlayer: {
        const uint8_t seat = in.U8();
        if (!in.Ok()) break;
        // Kicking an empty seat removes nothing, yet the list is still sent. This may move or
        // destroy what own points to, so own must not be used after it.
        std::erase_if(table.seats, [seat](const Seat& s) { return s.seat == (seat & 3); });
        Log(context, "the player of board seat %u leaves the table", seat);
        SendSeats(context, table);
        return;
    }
    case kSetGameOption: {
        const uint32_t options = in.U32();
        if (!in.Ok()) break;
        table.options = options;
        SendGameState(context, table);
        return;
    }
    case kSetPlayerOptions: {
        const uint32_t options = in.U32();
        if (!in.Ok() || own == nullptr) break;
        own->options = options;
        // Only this participant has changed, so one entry goes out instead of the whole list.
        TestSupport::Bytes b = Header(kParticipant);
        PutSeat(b, *own);
        Send(context, b);
        return;
    }
    default:
        break;
    }
    // Reached by unknown commands and by every case that found its request short or impossible.
    Log(context, "a mahjong request (command %u) left unanswered", command);
}

}  // namespace

void AddMahjongRules(RuleBook& rules) {
    rules.AfterWorldEntry(kTopic, PlaceTable);
    HandOverUseOf(kTable, UseTable);
    rules.OnPacket(0xDA, kTopic, Answer);
    RegisterSpokenWord("leave table", LeaveTable);
}

}  // namespace TestShard
