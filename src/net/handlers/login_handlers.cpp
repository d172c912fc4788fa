// The login, character-list and session packets: builders, the refusal tables and the handlers.
#include "net/handlers/login_handlers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "assets/legacy/localisation.h"
#include "base/text_functions.h"
#include "frontend/agreement_flow.h"
#include "frontend/frontend_options.h"
#include "frontend/login_road.h"
#include "frontend/login_windows.h"
#include "frontend/main_menu.h"
#include "frontend/character_selection.h"
#include "frontend/quit_logout.h"
#include "frontend/shard_selection.h"
#include "gumps/gump_manager.h"
#include "gumps/desktop_layout.h"
#include "net/character_list.h"
#include "net/client_state.h"
#include "net/feature_flags.h"
#include "net/game_connection.h"
#include "net/handlers/handler_boundary.h"
#include "net/login_flow.h"
#include "net/login_packets.h"
#include "net/net_options.h"
#include "net/packet_reader.h"
#include "net/messenger_link.h"
#include "net/shard_list.h"
#include "net/shard_ping.h"
#include "net/user_folders.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "server_windows/system_message.h"

namespace {

constexpr uint16_t kSystemFont = 3;
constexpr uint16_t kNotInListHue = 33;
constexpr uint16_t kDebugHue = 0x21;

void ShowSystemLine(uint16_t hue, const char* text) { ShowSystemMessage(hue, kSystemFont, text); }

}  // namespace

// ---- Refusal tables ----

LoginRefusal LoginDeniedText(uint8_t reason) {
    switch (reason) {
        case 0:
            return {3000033, true};
        case 1:
            return {3000034, false};
        case 2:
            return {3000035, false};
        case 3:
            return {3000036, false};
        case 9:
            return {1062849, false};
        case 254:
            return {0, false};
        default:
            return {3000037, true};
    }
}

const char* DeleteRefusedText(uint8_t reason) {
    switch (reason) {
        case 0:
            return "That character password is invalid.";
        case 1:
            return "That character does not exist.";
        case 2:
            return "That character is being played right now.";
        case 3:
            return "That character is not old enough to delete. The character must be 7 days old before it "
                   "can be "
                   "deleted.";
        case 4:
            return "That character is currently queued for backup and cannot be deleted.";
        default:
            return "Couldn't carry out your request.";
    }
}

namespace {

// What a game login error does besides showing its text.
enum class LoginErrorReaction {
    None,
    RemoveSelected,  // the selected character leaves the window
    EndLogin,        // the selection windows close, the relay is forgotten, the link closes
    LeaveWorld,      // out of the world, the relay is forgotten, the link closes
    SaveAndLeave,    // the desktop layout is saved first
};

struct LoginErrorRow {
    uint8_t code;
    uint32_t cliloc;
    bool overMainMenu;
    bool logoutWhenClosed;
    LoginErrorReaction reaction;
};

constexpr LoginErrorRow kLoginErrors[] = {
    {0, 3000007, false, false, LoginErrorReaction::None},
    {1, 3000009, false, false, LoginErrorReaction::RemoveSelected},
    {2, 3000006, false, false, LoginErrorReaction::None},
    {5, 3000012, true, false, LoginErrorReaction::EndLogin},
    {6, 3000013, false, false, LoginErrorReaction::None},
    {7, 3000005, false, false, LoginErrorReaction::None},
    {9, 1062848, false, true, LoginErrorReaction::SaveAndLeave},
    {10, 3000611, false, true, LoginErrorReaction::LeaveWorld},
    {12, 1158412, true, false, LoginErrorReaction::EndLogin},
};
constexpr LoginErrorRow kOtherLoginError = {255, 3000014, false, false, LoginErrorReaction::None};
constexpr uint32_t kNoCharacterWindowCliloc = 3000008;
constexpr uint8_t kKeepGumpsCode = 7;

const LoginErrorRow& FindLoginError(uint8_t code) {
    for (const LoginErrorRow& row : kLoginErrors) {
        if (row.code == code) return row;
    }
    return kOtherLoginError;
}

// A login that ends: the relay is forgotten and the link closes, without a "Connection lost" notice.
void EndLoginLink() {
    ClearRelayState();
    g_connectionLossNoticeArmed = false;
    CloseClientSocket();
}

// Reason 254 of the login denial: back to a fresh main menu, with the world session's windows closed and a
// new messenger link without the old mail.
void ReturnToMainMenu() {
    CloseWorldSessionGumps();
    GetHandlerBoundary().setMainWindowTitle(nullptr);
    ForgetLoginChoices();
    DeleteMessengerConnection();
    CreateMessengerConnection();
    MessengerLinkMarker = -1;
    GetHandlerBoundary().clearMailLists();
    CreateMainMenu();
}

// A refusal without a character window: the program ends after saying why. It ends through the quit
// message, so the main loop shuts down in order and the clean-ups run (exit code 0).
void EndWithAccessDenied(const char16_t* text) {
    Platform::MessageBox("Access Denied!", NarrowWideString(text != nullptr ? text : u""),
                         Platform::MessageBoxButtons::Ok);
    EndLoginLink();
    Platform::PostQuitMessage(0);
}

// A connection that switches shards plays the first character of its list without asking: the record keeps
// the character's name; the play request of a switch carries the account name in its name field and the
// character's slot. With nobody to play the record is marked as failed.
void PlayFirstCharacterOnSwitch(CConnectionRecord& record, const CharacterSlots& slots) {
    const std::string shard = record.serverName.value_or(std::string());
    const auto first =
        std::find_if(slots.begin(), slots.end(), [](const CharacterSlot& slot) { return slot.index >= 0; });
    char line[192];
    if (first == slots.end()) {
        std::snprintf(line, sizeof(line), "You have no characters on %s!", shard.c_str());
        ShowSystemLine(0, line);
        record.failed = true;
        return;
    }
    const int slot = first->index;
    g_loginChoices.characterName = first->name;
    SetPlayerSpeechHue(g_playerSpeech.speechHues[slot]);
    g_playerSpeech.emoteHue = g_playerSpeech.emoteHues[slot];
    GetLoginFlow().selectedSlot = slot;
    record.characterName = first->name;
    uint8_t block[kClientRecordSize] = {};
    const uint16_t mask = GetMapFileMask();
    block[5] = static_cast<uint8_t>(mask);
    block[6] = static_cast<uint8_t>(mask >> 8);
    PacketBuffer<73> play;
    BuildCharacterPlayPacket(play, GetLoginFlow().accountName.c_str(), block, static_cast<uint32_t>(slot));
    record.socket->SendPacket(play);
    if (!IsClientSocketOpen()) SetMainConnection(record.socket);
    std::snprintf(line, sizeof(line), "Connected to %s with %s", shard.c_str(), first->name.c_str());
    ShowSystemLine(0, line);
}

// The title of a list: the account, its last name when one is set (an empty one leaves no second blank),
// and the shard in parentheses when the flag asks for it.
void SetListTitle(bool withShard) {
    std::string title = GetLoginFlow().accountName;
    if (!g_loginSettings.acctLastName.empty()) title += " " + g_loginSettings.acctLastName;
    if (withShard) title += " (" + g_loginChoices.shardName + ")";
    GetHandlerBoundary().setMainWindowTitle(title.c_str());
}


}  // namespace

// ---- Handlers of the login link ----

void HandleLoginDeniedPacket(PacketView packet) {
    PacketReader in(packet);
    const uint8_t reason = in.U8();
    if (!in.Ok()) return;
    DestroyLoginWaitingBox();
    const LoginRefusal refusal = LoginDeniedText(reason);
    if (refusal.cliloc == 0) {
        ReturnToMainMenu();
    } else {
        CWideString text;
        ShowLoginMessageBoxW(CliLocLookup(text, refusal.cliloc), LoginWindow::AccountLogin,
                             refusal.logoutWhenClosed);
    }
    GetLoginFlow().reLogin = false;
    EndLoginLink();
}

void HandleShardListPacket(PacketView packet) {
    ShardListPacket list;
    if (!ReadShardListPacket(packet, list)) return;
    // 1. The hardware survey's report goes first and is told nothing.
    GetHandlerBoundary().sendMetricsIfDue();
    // 2.-3. Title and the login key for the next account login.
    SetListTitle(GetLoginFlow().chosenShardId >= 0);
    StoreNextLoginKey(list.loginKey);
    // 5. No shard: the servers are down; the login link closes.
    if (list.entries.empty()) {
        DestroyLoginWaitingBox();
        HideFrontEndMainWindow();
        ShowLoginMessageBox(kServersDownText, LoginWindow::AccountLogin, false);
        g_connectionLossNoticeArmed = false;
        CConnectionRecord* record = GetCurrentRecord();
        if (record != nullptr && record->socket != nullptr) {
            record->socket->Close();
        } else {
            CloseClientSocket();
        }
        return;
    }
    // 6. The table, and one ping target per named shard.
    GetShardTable() = std::move(list.entries);
    RestartPingWorker();
    if (ServerPinger* pinger = GetPingWorker()) {
        for (const ShardEntry& entry : GetShardTable()) {
            if (!entry.name.empty()) pinger->AddTarget(entry.address);
        }
    }
    // 7. A connection opened for one shard picks that shard by name.
    CConnectionRecord* record = GetCurrentRecord();
    if (record != nullptr && record->socket != nullptr && record->socket->secondary) {
        const std::string name = record->serverName.value_or(std::string());
        if (const ShardEntry* shard = FindShardByName(name)) {
            PacketBuffer<3> choice;
            BuildSelectServerPacket(choice, shard->id);
            record->socket->SendPacket(choice);
        } else {
            char line[160];
            std::snprintf(line, sizeof(line), "%s is not in the server list!", name.c_str());
            ShowSystemLine(kNotInListHue, line);
            // Closed now; the next poll drops the record and deletes the socket.
            record->socket->Close();
            record->closeRequested = true;
        }
        return;
    }
    // The box and any character window (one left hidden by the character window's Back) go.
    DestroyLoginWaitingBox();
    CloseCharacterSelectionWindow();
    CloseShardSelectionWindow();
    HideFrontEndMainWindow();
    ApplyTimeZoneDistances(GetTimeZoneBiasHours());
    if (!AgreementHandledThisRun() && !HasAcceptedAgreement()) {
        OpenAgreementWindow();
    } else {
        OpenShardSelectionWindow(autoLogIn);
    }
}

void HandleRelayToGameServerPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t address = in.U32();
    const uint16_t port = in.U16();
    const uint32_t key = in.U32();
    if (!in.Ok()) return;
    // The key seeds the game link; the connect itself runs from the next poll, outside this dispatch.
    SetConnectionSeed(key);
    DeferGameServerConnect(address, port);
    GetLoginFlow().relayPending = true;
}

void HandleOldCharacterListPacket(PacketView packet) {
    OldCharacterListPacket in;
    if (!ReadOldCharacterListPacket(packet, in)) return;
    LoginFlowState& flow = GetLoginFlow();
    CharacterList& list = GetCharacterList();
    ClearCharacterSlots();
    const bool reLogin = flow.reLogin;
    const bool listOnly = reLogin || IsDirectServerMode();
    SetListTitle(reLogin);
    if (!reLogin) StoreNextLoginKey(in.configByte);
    // In a list-only mode this list fills the character window itself.
    int named = 0;
    if (listOnly) {
        OpenCharacterSelectionWindow();
        list.slotCount = in.count;
        for (int i = 0; i < kCharacterSlotCount; ++i) {
            if (in.slots[i].index < 0) continue;
            list.slots[i] = in.slots[i];
            AddCharacterToSelection(in.slots[i].name.c_str(), i);
            ++named;
        }
    }
    if (in.shards.empty() && !listOnly) {
        DestroyLoginWaitingBox();
        HideFrontEndMainWindow();
        ShowLoginMessageBox(kServersDownText, LoginWindow::AccountLogin, false);
        return;
    }
    if (!reLogin) {
        list.shards = in.shards;
        list.cities = ShuffleCityGroups(in.cities, LoginRandom);
    }
    DestroyLoginWaitingBox();
    if (listOnly) {
        if (named > 0) {
            ShowCharacterSelectionWindow();
        } else {
            StartCharacterCreation();
        }
        if (autoLogIn) RunCharacterSelectionDefaultAction();
        return;
    }
    CloseLoginSelectionWindows();
    OpenShardChooser(list.shards);
}

// ---- Handlers of the game link ----

void HandleCharacterListPacket(PacketView packet) {
    // A connection opened for one shard that has characters picks one and reads no further than the slots.
    CConnectionRecord* record = GetCurrentRecord();
    const bool switching = record != nullptr && record->socket != nullptr && record->socket->secondary;
    CharacterListPacket in;
    if (!ReadCharacterListPacket(packet, in, CharacterListPart::SlotsOnly)) return;
    const bool picksOnItsOwn = switching && in.count > 0;
    if (!picksOnItsOwn && !ReadCharacterListPacket(packet, in)) return;
    CharacterList& list = GetCharacterList();
    // 1.-2. Empty slots, the count, the title.
    ClearCharacterSlots();
    list.slotCount = in.count;
    SetListTitle(GetLoginFlow().chosenShardId >= 0);
    // 3. The switching connection plays its first character on its own.
    if (picksOnItsOwn) {
        list.slots = in.slots;
        PlayFirstCharacterOnSwitch(*record, list.slots);
        return;
    }
    // 4.-6. The slots, the start locations and the flags.
    list.slots = in.slots;
    list.locations = std::move(in.locations);
    list.flags = in.flags;
    SetCharacterListFlags(in.flags);
    // 7. The character selection window, or the creation when there is nobody to choose.
    OpenCharacterSelectionWindow();
    int named = 0;
    for (const CharacterSlot& slot : list.slots) {
        if (slot.index < 0) continue;
        AddCharacterToSelection(slot.name.c_str(), slot.index);
        ++named;
    }
    DestroyLoginWaitingBox();
    HideFrontEndMainWindow();
    if (named > 0) {
        ShowCharacterSelectionWindow();
    } else {
        StartCharacterCreation();
    }
}

void HandleDeleteRefusedPacket(PacketView packet) {
    if (!CharacterSelectionWindowExists()) return;
    PacketReader in(packet);
    const uint8_t reason = in.U8();
    if (!in.Ok()) return;
    DestroyLoginWaitingBox();
    ShowLoginMessageBox(DeleteRefusedText(reason), LoginWindow::CharacterSelection, false);
}

void HandleCharacterListAfterDeletionPacket(PacketView packet) {
    if (!CharacterSelectionWindowExists()) return;
    uint8_t count = 0;
    CharacterSlots slots;
    if (!ReadCharacterListAfterDeletion(packet, count, slots)) return;
    CharacterList& list = GetCharacterList();
    ClearCharacterSlots();
    ClearCharacterSelection();
    list.slots = std::move(slots);
    for (const CharacterSlot& slot : list.slots) {
        if (slot.index >= 0) AddCharacterToSelection(slot.name.c_str(), slot.index);
    }
    DestroyLoginWaitingBox();
    MarkCharacterSelectionChanged();
}

void HandleGameLoginErrorPacket(PacketView packet) {
    PacketReader in(packet);
    const uint8_t code = in.U8();
    if (!in.Ok()) return;
    if (code != kKeepGumpsCode) CloseLoginProgressWindows();
    const LoginErrorRow& row = FindLoginError(code);
    const bool window = CharacterSelectionWindowExists();
    uint32_t cliloc = row.cliloc;
    bool logout = row.logoutWhenClosed;
    // The errors that end the connection belong to the account login window.
    LoginWindow owner = row.overMainMenu || !window ? LoginWindow::AccountLogin : LoginWindow::CharacterSelection;
    if (code == 0 && !window) {
        cliloc = kNoCharacterWindowCliloc;
        logout = true;
    }
    LoginFlowState& flow = GetLoginFlow();
    CWideString text;
    switch (row.reaction) {
        case LoginErrorReaction::None:
            break;
        case LoginErrorReaction::RemoveSelected:
            // Without a character window the refusal's own box is the only one: the program ends.
            if (!window) {
                EndWithAccessDenied(CliLocLookup(text, cliloc));
                return;
            }
            RemoveCharacterFromSelection(flow.selectedSlot);
            flow.selectedSlot = std::max(0, flow.selectedSlot - 1);
            break;
        case LoginErrorReaction::EndLogin:
            CloseLoginSelectionWindows();
            EndLoginLink();
            break;
        case LoginErrorReaction::SaveAndLeave:
            SaveDesktopLayout();
            [[fallthrough]];
        case LoginErrorReaction::LeaveWorld:
            flow.inWorld = false;
            EndLoginLink();
            break;
    }
    ShowLoginMessageBoxW(CliLocLookup(text, cliloc), owner, logout);
}

void HandleFeatureFlagsPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t mask = in.U32();
    if (!in.Ok()) return;
    HandleFeatureMask(mask);
}

void HandleClientVersionRequestPacket(PacketView) {
    PacketBuffer<64> answer;
    BuildClientVersionPacket(answer, GetHandlerBoundary().clientVersionString());
    // The answer goes back on the link that asked.
    CConnectionRecord* record = GetCurrentRecord();
    if (record != nullptr && record->socket != nullptr) {
        record->socket->SendPacket(answer);
    } else {
        SendPacket(answer);
    }
}

void HandleKeepAlivePacket(PacketView) {}

void HandleLogoutConfirmationPacket(PacketView) {
    if (RuntimeDebugMsg) ShowSystemLine(kDebugHue, "Got Logout OK packet!");
    HandlerBoundary& boundary = GetHandlerBoundary();
    GetLoginFlow().characterSettingsFlag = 0;
    boundary.clearSettingsForLogoutAnswer();
    if (void* token = boundary.pendingQuitToken()) {
        QuitGame(token);
    } else {
        LogoutToMainMenu();
    }
}
