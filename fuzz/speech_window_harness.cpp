// The speech, window and target packets received into a world, mixed with clicks that answer the cursors.
#include "speech_window_harness.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "assets/legacy/allocation.h"
#include "assets/legacy/localisation.h"
#include "frame/boundary_wiring.h"
#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "net/handlers/target_handlers.h"
#include "net/packet_codec.h"
#include "net/packet_dispatch.h"
#include "net/packet_table.h"
#include "net/target_cursor.h"
#include "support/packet_bytes.h"
#include "support/world_list_check.h"
#include "world/land_tile.h"
#include "world/object_lists.h"
#include "world/object_names.h"
#include "world/placement_preview.h"
#include "world/player.h"
#include "world/preview_object.h"
#include "world_fuzz_harness.h"
#include "fuzz_input.h"

namespace Fuzz {

namespace {

using TestSupport::Bytes;

// Plays the input as a sequence of operations on a running world and aborts at the first broken
// rule. RunSpeechWindowPackets sets up the world and its packet target, then lets one operation
// byte at a time choose a helper; the helpers read their operands from the same FuzzInput, so each
// one's reads decide where the next operation begins. Packets go straight to their handlers
// without framing, which is why SendPacketOp shapes their length itself. LeaveSpeechWindowPackets
// comes last, because the help settings noted by the first run are kept between inputs.
constexpr int32_t kX = 1000;
constexpr int32_t kY = 1000;
constexpr uint8_t kIds[] = {0x1C, 0x1D, 0x6C, 0x99, 0xB4, 0xAF, 0xBE, 0xC4, 0xC1, 0xCC, 0xAB, 0xA6, 0xB7, 0xA5, 0x93,
                            0xD4, 0x66, 0x71, 0x7C, 0x74, 0x3B, 0x95, 0x90, 0xF5, 0x56, 0x8B, 0x16, 0x17, 0x31, 0xDE};
constexpr uint16_t kGraphics[] = {0x0E75, 0x0EED, 0x0FEF, 437, 0x0B4F, 3617};

/// The packets the client sends go nowhere.
struct Discard : PacketSendTarget {
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t*, uint32_t) override { return true; }
};
Discard g_discard;
bool g_started = false;
/// What an object help text (0xB7) settles on its first use, as the first run found it: the localisation
/// (read to know the language) and the pop-up help switch. Leaving puts them back.
struct HelpBefore {
    // Set by the first run and cleared on leaving; while it is true, later runs leave the noted
    // values alone.
    bool kept = false;
    bool localisationUp = false;
    bool popupHelpEnabled = true;
};
HelpBefore g_helpBefore;

// Folds the byte onto eight serials, so separate operations keep meeting the same objects: 2 and
// 10 both give 0x40000102.
uint32_t ItemSerial(uint8_t b) { return 0x40000100u + (b % 8); }
uint32_t MobileSerial(uint8_t b) { return 0x100u + (b % 8); }

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "speech and window packets broke a rule: %s\n", why.c_str());
    std::abort();
}

void Deliver(const Bytes& packet) {
    const PacketHandler handler = GetPacketDispatchEntry(packet[0]).handler;
    if (handler != nullptr) handler(TestSupport::View(packet));
}

void SendPacketOp(FuzzInput& in) {
    const uint8_t id = kIds[in.U8() % std::size(kIds)];
    const Bytes body = in.Take(in.U8());
    Bytes packet = {id};
    const uint16_t table = PacketTableLength(PacketView{&id, 1});
    if (table == kVariablePacketLength) {
        // Holds the place of the 16-bit length in bytes 1 and 2, so the body starts at byte 3;
        // Close runs once the body is in.
        packet.push_back(0);
        packet.push_back(0);
        packet.insert(packet.end(), body.begin(), body.end());
        TestSupport::Close(packet);
    } else {
        packet.insert(packet.end(), body.begin(), body.end());
        // With a table length of 5, a 2-byte body gains two zeros and a 9-byte body loses its last
        // five bytes. A table length of 0 leaves the id alone, so the packet is never empty.
        packet.resize(table != 0 ? table : 1, 0);
    }
    Deliver(packet);
}

void WorldOp(FuzzInput& in) {
    const uint8_t which = in.U8();
    if (which % 2 == 0) {
        TestSupport::WorldItemFields f;
        f.serial = ItemSerial(in.U8());
        f.graphic = kGraphics[in.U8() % std::size(kGraphics)];
        f.x = static_cast<uint16_t>(kX + in.U8() % 5);
        f.y = static_cast<uint16_t>(kY + in.U8() % 5);
        f.z = static_cast<int8_t>(in.U8() % 20);
        f.amount = static_cast<uint16_t>(in.U8());
        Deliver(TestSupport::WorldItemPacket(f));
    } else {
        TestSupport::MobileFields m;
        m.serial = MobileSerial(in.U8());
        m.x = static_cast<uint16_t>(kX + in.U8() % 5);
        m.y = static_cast<uint16_t>(kY + in.U8() % 5);
        m.notoriety = in.U8() % 8;
        Deliver(TestSupport::MobileIncomingPacket(0x78, m, {}));
    }
}

void ClickOp(FuzzInput& in) {
    const uint8_t which = in.U8();
    switch (which % 5) {
        case 0:
            AnswerTargetCursor(nullptr);
            break;
        case 1: {
            CLandTileObj land;
            // The byte that picked this case also shapes the tile: 11 leaves 1 modulo 5, puts the
            // tile at x 1002 (11 % 3 is 2) and gives 1 as the last argument.
            land.Init(3, kX + which % 3, kY, which % 10);
            AnswerTargetCursor(&land);
            break;
        }
        case 2:
            AnswerTargetCursor(g_player);
            break;
        case 3:
            AnswerTargetCursor(FindObjBySerial(ItemSerial(in.U8())));
            break;
        default:
            AnswerTargetCursor(FindObjBySerial(MobileSerial(in.U8())));
            break;
    }
}

/// The rules: the lists hold together; a window's owner is a live object of the world; the preview's
/// ghosts are alive.
void Check() {
    const std::string lists = TestSupport::CheckWorldLists(TestSupport::Cells::Skip);
    if (!lists.empty()) Fail(lists);
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        // The window is tested before its owner or next link is followed, since a dead window's
        // links cannot be relied on.
        if (!IsValidObject(gump)) Fail("a dead window in the list");
        if (gump->owner != nullptr && !IsValidObject(gump->owner)) Fail("a window kept a released owner");
    }
    for (CPreviewObj* ghost = PreviewListHead; ghost != nullptr; ghost = ghost->previewNext)
        if (!IsValidObject(ghost)) Fail("a released ghost in the preview list");
    if (g_player == nullptr) Fail("the player went");
}

}  // namespace

void RunSpeechWindowPackets(const uint8_t* data, size_t size) {
    EnterOwnWorldFolder("kz-fuzz-speech-window-packets");
    EnsureTileData();
    StartWorldAgain(0, kX, kY);
    // The book, board and map windows close with their items, as start-up wires them (the world's notices
    // are reset with the world).
    WireBookWindows();
    WireBoardAndCourseWindows();
    // Noted before the first packet is delivered and only once: an earlier input may already have
    // brought the localisation up or changed the switch, and noting that state would make leaving
    // restore the wrong one.
    if (!g_helpBefore.kept) g_helpBefore = {true, GetCurrentLanguage() != nullptr, PopupHelpEnabled};
    g_started = true;
    SetMainPacketTarget(&g_discard);
    FuzzInput in(data, size);
    while (in.More()) {
        switch (in.U8() % 5) {
            case 0:
            case 1:
                SendPacketOp(in);
                break;
            case 2:
                WorldOp(in);
                break;
            case 3:
                ClickOp(in);
                break;
            default:
                if (in.U8() % 2 == 0) {
                    CancelTargetCursor();
                } else {
                    AgeShortLivedObjects();
                }
                break;
        }
        Check();
    }
    // What the input opened goes with it.
    if (IsTargetCursorActive()) EndTargetCursor();
    ResetTargetState();
    ClearPlacementPreview();
    EndPlacementPreview();
    while (TopGumpList != nullptr) delete TopGumpList;
    ClearPendingOverheadTexts();
    // Runs after the windows, previews and pending texts are gone but before the world is taken
    // down, so it sees what their removal left in the lists. This is the one check that includes
    // the cells.
    const std::string lists = TestSupport::CheckWorldLists(TestSupport::Cells::Check);
    if (!lists.empty()) Fail(lists);
    SetMainPacketTarget(nullptr);
    EndWorldKeepingLand();
}

void LeaveSpeechWindowPackets() {
    if (g_started) EndWorld();
    g_started = false;
    if (g_helpBefore.kept) {
        // Localisation that was already up before the first run belongs to the rest of the process
        // and stays up.
        if (!g_helpBefore.localisationUp) ShutdownLocalisation();
        PopupHelpEnabled = g_helpBefore.popupHelpEnabled;
        ResetGumpManagerForTests();
    }
    g_helpBefore = HelpBefore();
}

}  // namespace Fuzz
