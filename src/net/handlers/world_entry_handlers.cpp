// The login confirmation: the connection's record, the player placed in the world and the first requests.
#include "net/handlers/world_entry_handlers.h"

#include <cstdio>
#include <string>

#include "assets/legacy/localisation.h"
#include "base/time_source.h"
#include "frontend/frontend_registry.h"
#include "frontend/main_menu.h"
#include "frontend/login_windows.h"
#include "game_windows/skill_gump.h"
#include "game_windows/map_gump.h"
#include "net/client_state.h"
#include "net/game_connection.h"
#include "net/handlers/handler_boundary.h"
#include "net/handlers/login_handlers.h"
#include "net/handlers/play_commands.h"
#include "net/login_flow.h"
#include "net/login_packets.h"
#include "net/messenger_link.h"
#include "net/packet_reader.h"
#include "net/world_requests.h"
#include "render/back_buffer_clears.h"
#include "server_windows/system_message.h"
#include "server_windows/server_window_options.h"
#include "world/cut_away.h"
#include "world/player.h"
#include "world/property_requests.h"
#include "world/world_objects.h"
#include "world/world_view.h"

namespace {

constexpr uint16_t kSystemFont = 3;
// The tip settings' configuration keys.
constexpr int32_t kShowTipsKey = 53;
constexpr int32_t kLastTipKey = 54;

/// The fields of 0x1B (its last six bytes are not read).
struct LoginConfirm {
    uint32_t serial = 0;
    uint16_t body = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t z = 0;
    uint8_t direction = 0;
    uint8_t viewByte = 0;
    MapArea area;
};

bool ReadLoginConfirm(PacketView packet, LoginConfirm& out) {
    PacketReader in(packet);
    out.serial = in.U32();
    in.Skip(4);
    out.body = in.U16();
    out.x = in.U16();
    out.y = in.U16();
    out.z = in.U16();
    out.direction = in.U8();
    out.viewByte = in.U8();
    in.Skip(4);
    out.area.x = in.U16();
    out.area.y = in.U16();
    out.area.width = in.U16();
    out.area.height = in.U16();
    return in.Ok();
}

/// The title "character (shard)": a connection that switched shards plays its own character.
void SetWorldTitle(const CConnectionRecord* record) {
    std::string character = g_loginChoices.characterName;
    std::string shard = g_loginChoices.shardName;
    if (record != nullptr && record->socket != nullptr && record->socket->secondary) {
        if (!record->characterName.empty()) character = record->characterName;
        if (record->serverName) shard = *record->serverName;
    }
    const std::string title = character + " (" + shard + ")";
    GetHandlerBoundary().setMainWindowTitle(title.c_str());
}

void KeepOnRecord(CConnectionRecord& record, const LoginConfirm& confirm) {
    record.playerSerial = confirm.serial;
    record.playerX = confirm.x;
    record.playerY = confirm.y;
    record.playerZ = confirm.z;
    record.playerXi = confirm.x;
    record.playerYi = confirm.y;
    record.playerZi = static_cast<int16_t>(confirm.z);
    record.playerDirection = confirm.direction;
    record.viewByte = confirm.viewByte;
    if (record.socket != nullptr) record.socket->loggedIn = true;
}

/// The first requests of the game, in their order.
void SendFirstRequests(uint32_t serial) {
    // 8. The tip of the day, as the character's own settings say: "Don't show again" is written to the
    // character's file, which is read in full only once the world is complete, after this request.
    GetHandlerBoundary().loadCharacterConfigKey(kShowTipsKey);
    GetHandlerBoundary().loadCharacterConfigKey(kLastTipKey);
    if (ShowTips) {
        PacketBuffer<8> tip;
        BuildTipRequestPacket(tip, static_cast<uint16_t>(LastTip), 1);
        SendPacket(tip);
    }
    // 9. The skills, without opening the skills window.
    SendStatusRequest(kStatusRequestSkills, serial);
    SetSkillGumpWanted(false);
    // 10. The client version.
    PacketBuffer<64> version;
    BuildClientVersionPacket(version, GetHandlerBoundary().clientVersionString());
    SendPacket(version);
    // 11. Window size and language.
    uint32_t width = 0;
    uint32_t height = 0;
    ParseWindowSize(GetHandlerBoundary().gamePlayWindowSize(), width, height);
    PacketBuffer<16> size;
    BuildWindowSizeRequestPacket(size, width, height);
    SendPacket(size);
    PacketBuffer<16> language;
    BuildLanguageRequestPacket(language, GetLanguageCode());
    SendPacket(language);
    // 12. The map files present.
    PacketBuffer<16> information;
    BuildClientInformationPacket(information, GetMapFileMask());
    SendPacket(information);
}

/// The world entry proper, on the main game connection only.
void EnterWorldAt(const LoginConfirm& confirm, const CConnectionRecord* record) {
    // 1.-2. The map area; the player's identity and body.
    SetMapArea(confirm.area);
    SavedPlayerSerial = confirm.serial;
    if (g_player != nullptr) {
        g_player->reportedStatistics = LastReportedStatistics();
        SetPlayerSerial(g_player, confirm.serial);
        g_player->SetBody(confirm.body);
        g_player->movementMode = 0;
    }
    // 3. A new world: facet 0, the objects, caches and walk state cleared; the player placed.
    ResetWorldState();
    const auto z = static_cast<int16_t>(confirm.z);
    if (g_player != nullptr) {
        g_player->direction = confirm.direction & 0x7F;
        g_player->z = z;
        g_player->MoveTo(confirm.x, confirm.y, z);
    }
    // 4.-6. The view centres on the player; the front end's windows close; the world view opens with the
    // welcome line.
    SetViewCentre(confirm.x, confirm.y, z);
    CloseFrontEndWindows();
    ShowWorldViewGump();
    ShowSystemMessage(0, kSystemFont, kWelcomeText);
    // 7. A cleared back buffer; the client is in the world; the roof height over the player is found.
    ClearBackBuffer();
    GetLoginFlow().inWorld = true;
    GetLoginFlow().worldEntryFinished = false;
    UpdateRoofHeight();
    // 8.-12. The first requests of the game.
    SendFirstRequests(confirm.serial);
    // 13. Property lists and war mode start afresh; the session notes its entry time and account.
    ResetPropertyListQueue();
    ResetWarModeState();
    GetSessionInfo().worldEntryTimeMs = g_timeSource != nullptr ? g_timeSource() : 0;
    if (record != nullptr) GetSessionInfo().accountName = GetLoginFlow().accountName;
}

}  // namespace

void HandleLoginConfirmPacket(PacketView packet) {
    LoginConfirm confirm;
    if (!ReadLoginConfirm(packet, confirm)) return;
    CConnectionRecord* record = GetCurrentRecord();
    // 1.-2. The main window's title names the world; a system line names the server.
    SetWorldTitle(record);
    const std::string server = record != nullptr ? record->serverName.value_or(std::string()) : std::string();
    char line[192];
    std::snprintf(line, sizeof(line), kLoginConfirmText, server.c_str());
    ShowSystemMessage(kLoginConfirmHue, kSystemFont, line);
    if (record == nullptr) return;
    // 3. The record keeps the player of this shard; a connection that was asked to switch takes over.
    KeepOnRecord(*record, confirm);
    C2DClientSock* socket = record->socket;
    if (socket != nullptr && socket->secondary && socket != GetMainConnection() && record->userValue != -1)
        SwitchToConnection(socket->Handle());
    // 4. Only the main game connection enters the world. The messenger link comes up with it, so that it
    // stands when the desktop's windows open.
    if (socket == nullptr || socket != GetMainConnection()) return;
    ConnectMessenger();
    EnterWorldAt(confirm, record);
}

void HandleWorldEntryCompletePacket(PacketView) {
    // The world is settled once per world session; a server that says it again changes nothing.
    if (GetLoginFlow().worldEntryFinished) return;
    GetLoginFlow().worldEntryFinished = true;
    // The connecting box, and the main menu (with its login window) or else the shard window.
    DestroyCurrentWaitingBox();
    if (CurrentMainMenu != nullptr) {
        CGump* const menu = CurrentMainMenu;
        CurrentMainMenu = nullptr;
        CurrentAcctLogin = nullptr;
        DestroyGumpIfLive(menu);
    } else {
        DestroyRegisteredGump(CurrentShardSelection);
    }
    GetHandlerBoundary().finishWorldEntry();
}
