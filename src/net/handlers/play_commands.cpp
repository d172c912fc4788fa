// Text commands with a target, the target cursor, war mode and the server's update range.
#include "net/handlers/play_commands.h"

#include <cstdio>
#include <string>

#include "game_windows/map_gump.h"
#include "game_windows/paperdoll_gump.h"
#include "game_windows/status_bars.h"
#include "net/fighting_style.h"
#include "net/packet_reader.h"
#include "net/play_requests.h"
#include "net/target_cursor.h"
#include "render/cursor.h"
#include "world/placement_preview.h"
#include "world/weapon_abilities.h"
#include "world/player.h"
#include "world/update_range.h"

namespace {

// Keeps the target cursor, the one text command that may wait for it, and the war mode asked for
// but not yet answered. StartTargetRequest stores a command and puts up the cursor;
// CompleteTargetRequest turns the pick into a line, sends it and takes the cursor down. SetWarMode
// records and sends a request, and HandleWarModePacket brings the server's mode back through
// ApplyWarMode, which ends the matching request. The update range is only read and passed on.
constexpr int kTargetingCursor = 19;
constexpr int kDefaultCursor = 17;

// World session: the target cursor and the text command waiting for it.
bool g_targeting = false;
int g_targetKind = 0;
// Null while a text command waits, since StartTargetRequest passes none;
// IsTextCommandTargetPending tells that case apart.
TargetCursorAnswer g_targetAnswer = nullptr;
struct PendingTextCommand {
    bool pending = false;
    std::string text;
    TextCommandTarget kind = TextCommandTarget::None;
    bool hasSerial = false;
    uint32_t serial = 0;
};
PendingTextCommand g_command;

// World session: war mode.
int g_requestedWarMode = -1;

// With no player this is false, so no death screen choice is sent.
bool IsPlayerDead() { return g_player != nullptr && (g_player->dead != 0 || g_player->IsGhost()); }

void SendDeathScreenChoice() {
    PacketBuffer<4> packet;
    PacketBegin(packet, 0x2C);
    PacketWriteU8(packet, 0);
    SendPacket(packet);
}

// Serials are written as signed decimals: 0x40000001 gives 1073741825, while 0xFFFFFFFF gives -1.
int SignedSerial(uint32_t serial) { return static_cast<int>(serial); }

}  // namespace

// ---- The target cursor ----

void BeginTargetCursor(int targetKind, TargetCursorAnswer answer) {
    g_targeting = true;
    g_targetKind = targetKind;
    g_targetAnswer = answer;
    SetCursorType(kTargetingCursor);
}

void EndTargetCursor() {
    g_targeting = false;
    g_targetKind = 0;
    g_targetAnswer = nullptr;
    SetCursorType(kDefaultCursor);
    // A placement preview outlives the cursor only if it can still be refreshed.
    if (HasPlacementPreviewDefinition() && !RefreshPlacementPreview()) ClearPlacementPreview();
}

bool IsTargetCursorActive() { return g_targeting; }
int GetTargetCursorKind() { return g_targetKind; }
TargetCursorAnswer GetTargetCursorAnswer() { return g_targetAnswer; }

void CancelTargetRequest() {
    // The command is dropped before the cursor ends, so nothing is sent for it.
    g_command = PendingTextCommand();
    EndTargetCursor();
}

// ---- Text commands with a target ----

void StartTargetRequest(const char* text, TextCommandTarget kind, bool hasSerial, uint32_t serial) {
    g_command.pending = true;
    // A null text is kept as an empty one, because std::string may not be built from null.
    g_command.text = text != nullptr ? text : "";
    g_command.kind = kind;
    g_command.hasSerial = hasSerial;
    g_command.serial = serial;
    if (kind == TextCommandTarget::None) {
        // Kind None never looks at the pick, so null is enough here.
        CompleteTargetRequest(nullptr);
        return;
    }
    BeginTargetCursor(static_cast<int>(kind), nullptr);
}

bool IsTextCommandTargetPending() { return g_command.pending; }

void CompleteTargetRequest(const TargetPick* pick) {
    // Copied and cleared first: the shared command is already empty while the line is sent, and
    // the text pointer below stays valid because it points into the copy.
    const PendingTextCommand command = g_command;
    g_command = PendingTextCommand();
    if (command.pending) {
        char line[1024];
        bool send = false;
        const char* text = command.text.c_str();
        switch (command.kind) {
            case TextCommandTarget::None:
                if (command.hasSerial) {
                    std::snprintf(line, sizeof(line), "%d", SignedSerial(command.serial));
                } else {
                    std::snprintf(line, sizeof(line), "%s", text);
                }
                send = true;
                break;
            case TextCommandTarget::Location:
                if (pick == nullptr) break;
                if (command.hasSerial) {
                    std::snprintf(line, sizeof(line), "%d %d %d %d", SignedSerial(command.serial), pick->x, pick->y,
                                  pick->z);
                } else {
                    std::snprintf(line, sizeof(line), "%s %d %d %d", text, pick->x, pick->y, pick->z);
                }
                send = true;
                break;
            case TextCommandTarget::Object:
                // An object of the wrong sort sends nothing. The command is gone all the same and
                // the cursor still ends, so the player must start again.
                if (pick == nullptr || !pick->onObject || !pick->ofRequestedSort) break;
                if (command.hasSerial) {
                    std::snprintf(line, sizeof(line), "%d %d", SignedSerial(command.serial), SignedSerial(pick->serial));
                } else {
                    std::snprintf(line, sizeof(line), "%s %d", text, SignedSerial(pick->serial));
                }
                send = true;
                break;
        }
        // The type tells whether the line begins with a serial or with the command's text.
        if (send) SendTextCommand(command.hasSerial ? kTextCommandBySerial : kTextCommandByText, line);
    }
    EndTargetCursor();
}

// ---- War mode ----

void SetWarMode(int mode) {
    // 1. A dead player leaves the death screen first.
    if (IsPlayerDead()) SendDeathScreenChoice();
    // 2. A toggle turns the war mode last asked for, or the player's when nothing is asked.
    if (mode == -1) {
        // Two quick toggles from peace ask for war and then peace: the first finds 0 and asks for
        // 1, the second finds the open request 1 and asks for 0, without waiting for an answer.
        const int current = g_requestedWarMode != -1 ? g_requestedWarMode : (IsPlayerInWarMode() ? 1 : 0);
        mode = current != 0 ? 0 : 1;
    }
    const uint8_t flag = mode != 0 ? 1 : 0;
    // Kept as 0 or 1 whatever value was passed, because ApplyWarMode compares it exactly with the
    // server's byte.
    g_requestedWarMode = flag;
    // 3. The request with the kept bytes.
    PacketBuffer<8> packet;
    BuildWarModePacket(packet, flag, GetFightingStyleBytes());
    SendPacket(packet);
    // 4. The weapon abilities and the game area's highlight follow.
    UpdateWeaponAbilities();
    DropGameAreaHighlight();
}

void ApplyWarMode(uint8_t mode) {
    // Only a matching answer ends the request. After war and then peace were asked, the answer 1
    // leaves the open 0 standing until 0 arrives.
    if (g_requestedWarMode == mode) g_requestedWarMode = -1;
    if (g_player == nullptr) return;
    g_player->warMode = mode;
    // The player is filed again: its picture depends on the war mode.
    if (g_player->placed != 0) {
        // Both calls come after the new mode is set, so the player is filed with the picture that
        // belongs to it.
        g_player->Unplace();
        g_player->Place();
    }
    RefreshPlayerStatusGumps();
    SetPlayerWarButtonArts(mode);
}

int GetLastWarModeRequest() { return g_requestedWarMode; }
const uint8_t* GetWarModeBytes() { return GetFightingStyleBytes(); }

void ResetWarModeState() { g_requestedWarMode = -1; }

void HandleWarModePacket(PacketView packet) {
    PacketReader in(packet);
    const uint8_t flag = in.U8();
    uint8_t bytes[3];
    for (uint8_t& b : bytes)
        b = in.U8();
    // All four bytes must be there; otherwise neither the style bytes nor the mode change.
    if (!in.Ok()) return;
    SetFightingStyleBytes(bytes[0], bytes[1], bytes[2]);
    ApplyWarMode(flag);
}

// ---- Update range ----

void HandleUpdateRangePacket(PacketView packet) {
    PacketReader in(packet);
    const uint8_t range = in.U8();
    if (!in.Ok()) return;
    ApplyServerUpdateRange(range, false);
}
