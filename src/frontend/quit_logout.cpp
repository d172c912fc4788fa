// Leaving the world: the logout back to the main menu and the quit that ends the program.
#include "frontend/quit_logout.h"

#include "assets/legacy/localisation.h"
#include "base/exit_list.h"
#include "frontend/frontend_boundary.h"
#include "frontend/frontend_registry.h"
#include "frontend/login_windows.h"
#include "frontend/main_menu.h"
#include "frontend/message_boxes.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_positions.h"
#include "gumps/label_cache.h"
#include "gumps/object_handles.h"
#include "gumps/desktop_layout.h"
#include "gumps/effect_queue.h"
#include "render/back_buffer.h"
#include "render/back_buffer_clears.h"
#include "net/game_connection.h"
#include "net/client_state.h"
#include "net/login_flow.h"
#include "net/messenger_link.h"
#include "world/player.h"
#include "world/world_objects.h"

namespace {

/// The settings' notice while the server saves them (cliloc 1043327).
constexpr uint32_t kSavingSettingsCliloc = 1043327;

enum class LeaveStep { GoOn, WaitForAnswer };

/// The first half of a logout or quit while the settings live on the server. With the world's connection
/// open, the first call saves the desktop, sends every changed settings file, asks the server to log the
/// character out and shows a notice until the server's logout answer, which makes the second call; that
/// one lets the leaving go on without the server's files. In that mode the account name is forgotten,
/// connected or not. `quitToken` is the quit's token, null for a logout.
LeaveStep UploadSettingsBeforeLeaving(void* quitToken) {
    const FrontEndBoundary& boundary = GetFrontEndBoundary();
    if (!boundary.usesServerFiles()) return LeaveStep::GoOn;
    if (g_worldEntered && IsGameConnectionUp()) {
        if (!boundary.settingsSavePending()) {
            // 1. Both save the desktop before the forced upload, so that its file goes up too.
            SaveDesktopLayout();
            if (quitToken != nullptr) boundary.setPendingQuitToken(quitToken);
            boundary.uploadChangedSettings();
            boundary.setSettingsSavePending(true);
            SendLogoutRequest();
            CloseWorldSessionGumps();
            CWideString text;
            CliLocLookup(text, kSavingSettingsCliloc);
            CGump::Attach(new CIGR_SaveGump(text.c_str(), 0), nullptr);
            // 2. The notice goes on the screen now: a server that answers within this pass of the main
            // loop would otherwise take it away before any frame had shown it.
            DrawGumpLayer(GumpRect{0, 0, GetScreenWidth(), GetScreenHeight()}, true);
            return LeaveStep::WaitForAnswer;
        }
        // 3. The server answered.
        boundary.setSettingsSavePending(false);
        boundary.setUseServerFiles(false);
        if (quitToken != nullptr) g_worldEntered = false;
    }
    g_loginSettings.acctId.clear();
    return LeaveStep::GoOn;
}

}  // namespace

void QuitGame(void* token) {
    // 1. With the settings on the server, they go up first (the server's answer calls again); here, the
    // desktop layout is saved here and now.
    if (GetFrontEndBoundary().usesServerFiles()) {
        if (UploadSettingsBeforeLeaving(token) == LeaveStep::WaitForAnswer) return;
    } else {
        SaveDesktopLayout();
    }
    // 2. The world session ends with its windows. The effect queue goes first: an effect window that closes
    // would start the next record of its sequence, and the teardown would then close that one too.
    ResetEffectQueue();
    ResetSessionState();
    CloseWorldSessionGumps();
    // 3. The program ends through the runtime's exit, so the exit-time clean-ups run.
    ExitRuntime(kQuitExitCode);
}

void ResetSessionState() {
    ResetWorldState();
    // The server's music requests belong to the session: the next session's first request plays even
    // when it names the track this one applied last.
    GetFrontEndBoundary().forgetMusicRequests();
}

void OnLogoutConfirmed(CGump* /*box*/) { LogoutToMainMenu(); }

void LogoutToMainMenu() {
    ReportFrontEndCall("LogoutToMainMenu");
    const FrontEndBoundary& boundary = GetFrontEndBoundary();
    // With the settings on the server they go up first and the server's answer calls again; here the
    // windows' places are kept for the next login while the world is still there.
    if (boundary.usesServerFiles()) {
        if (UploadSettingsBeforeLeaving(nullptr) == LeaveStep::WaitForAnswer) return;
    } else {
        SaveDesktopLayout();
    }
    // The effect queue goes first, as in the quit: each effect window that the teardown closes would start
    // the next record of its sequence, and those would live on into the main menu.
    ResetEffectQueue();
    // 1.-2. Every connection hears that the client leaves and closes; the list is empty afterwards.
    CloseEveryConnection();
    // 3.-4. A client socket object for the next login; out of the world, no login under way; the player's
    // last reported statistics forgotten, so that the next status shows no change.
    EnsureClientSocket();
    g_worldEntered = false;
    GetLoginFlow().inWorld = false;
    g_connectionLossNoticeArmed = false;
    if (g_player != nullptr) g_player->reportedStatistics = LastReportedStatistics();
    // 5. The name plates go.
    UpdateObjectHandles(false, false);
    // 6. The game link's state, the session's state and windows, the manager's lookup maps.
    GetLoginFlow().gameLogin = false;
    EnsureClientSocket();
    ResetSessionState();
    CloseWorldSessionGumps();
    ClearObjectHandleRegistry();
    ClearGumpPositions();
    ClearPointGumps();
    ClearObjectLabels();
    ClearReopenQueue();
    // 7.-8. The world view hidden; the base title; no shard or character chosen.
    boundary.hideWorldViewGump();
    boundary.setMainWindowTitle("");
    ForgetLoginChoices();
    // 9. The system messages and the speech lookup.
    boundary.clearSystemMessages();
    // 10. A new messenger link, without the old mail.
    DeleteMessengerConnection();
    boundary.clearMailLists();
    CreateMessengerConnection();
    // The new link waits for the next world entry; a link error does not make it anew before that.
    MessengerLinkMarker = -1;
    // 11.-12. A 640 x 480 window unless full screen; a cleared back buffer.
    const bool fullScreen = boundary.isFullScreen();
    if (!fullScreen) boundary.setMainWindowClientSize(kFrontEndWidth, kFrontEndHeight);
    ClearBackBuffer();
    // 13. A fresh main menu, which enters front-end mode.
    CreateMainMenu();
    // 14. The party, the targets, the data repository and the chat state.
    boundary.clearPartyMembers();
    boundary.resetTargetSystem();
    boundary.clearDataRepository();
    boundary.resetChatState();
}
