// The front end's calls into the frame and the floors beside it, and its answers to the gump framework.
#include "frame/frontend_hooks.h"

#include "audio/pending_audio.h"
#include "audio/sound_effects.h"
#include "chat/pending_chat.h"
#include "frame/client_config.h"
#include "frame/config_keys.h"
#include "frame/main_window.h"
#include "frame/pending_frame.h"
#include "frame/shell_services.h"
#include "frontend/command_buttons.h"
#include "frontend/frontend_links.h"
#include "frontend/frontend_registry.h"
#include "frontend/minimized_gumps.h"
#include "frontend/quit_logout.h"
#include "frontend/message_boxes.h"
#include "game_windows/map_gump.h"
#include "game_windows/pending_game_windows.h"
#include "gumps/gump_links.h"
#include "mahjong/pending_mahjong.h"
#include "platform/window.h"
#include "render/back_buffer.h"
#include "server_windows/container_gump.h"
#include "server_windows/journal.h"
#include "server_windows/pending_server_windows.h"
#include "server_windows/resize_gump.h"
#include "server_windows/text_gump.h"

namespace {

/// A yes/no box attached at the head of the list (it makes itself modal).
void OpenYesNoBox(const char* question, ButtonCallback yes, ButtonCallback no) {
    CGump::Attach(new CYesNoGump(question, yes, no, 0), nullptr);
}


constexpr int kIntroMovieMode = 3;
constexpr int kIntroMovieSubtitles = 1;

bool FullScreenOption() { return FullScreen; }
bool WindowResizeAllowed() { return AllowWindowResize; }

void SizeClientAreaInPlace(int width, int height) {
    int left = 0;
    int top = 0;
    GetMainWindowPosition(left, top);
    SetMainWindowClientSize(left, top, width, height);
}

void SetWindowResizable(bool resizable) {
    if (g_mainWindow != nullptr) g_mainWindow->SetResizable(resizable);
}

bool WriteKey(const char* key, const char* value) { return WriteConfigKey(LookupConfigKey(key), value, false); }
bool WriteGlobalKey(const char* key, const char* value) { return WriteGlobalConfigKey(LookupConfigKey(key), value); }
void SetPasswordNotRemembered(bool on) { ForgetPasswordFlag = on; }

void PlayIntroMovie() { CreateIntroMovieGump(kIntroMovieMode, kIntroMovieSubtitles); }

void ClearMailLists() {
    ClearMailMessages();
    ClearMailAddresses();
}

void ShowSystemLine(uint16_t hue, uint16_t font, const char* text) { ShowSystemMessage(hue, font, text); }

}  // namespace

void RegisterFrontEndHooks() {
    FrontEndLinks& links = GetFrontEndLinks();
    links.fullScreenOption = FullScreenOption;
    links.isFullScreen = IsMainWindowFullScreen;
    links.switchToWindowed = SwitchToWindowed;
    links.switchToFullScreen = SwitchToFullScreen;
    links.leaveFullScreen = LeaveFullScreen;
    links.setMainWindowClientSize = SizeClientAreaInPlace;
    links.setWindowResizable = SetWindowResizable;
    links.setMainWindowTitle = SetMainWindowTitle;
    links.openUrlInBrowser = OpenUrlInBrowser;
    links.clientVersionString = GetClientVersionString;
    links.writeConfigKey = WriteKey;
    links.writeGlobalConfigKey = WriteGlobalKey;
    links.setPasswordNotRemembered = SetPasswordNotRemembered;
    links.usesServerFiles = CServerSettingsSync::UsesServerFiles;
    links.createResizeGump = CreateResizeGump;
    links.isMusicOn = IsMusicOn;
    links.playMusicTrack = PlayMusicTrack;
    links.playIntroMovie = PlayIntroMovie;
    links.hideWorldViewGump = HideWorldViewGump;
    links.clearSystemMessages = ClearSystemMessages;
    links.clearMailLists = ClearMailLists;
    links.clearPartyMembers = ClearPartyMembers;
    links.resetTargetSystem = ResetTargetSystem;
    links.clearDataRepository = ClearDataRepository;
    links.resetChatState = ResetChatState;

    GumpLinks& gumps = GetGumpLinks();
    gumps.logoutToMainMenu = LogoutToMainMenu;
    gumps.forgetLoginWaitingBox = ForgetLoginWaitingBox;
    gumps.showSystemMessage = ShowSystemLine;
    ConnectMinimizedGumps();

    // The world view's yes/no questions are the front end's boxes; its borders follow the resize setting.
    GetMapGumpLinks().openYesNoBox = OpenYesNoBox;
    GetMapGumpLinks().allowWindowResize = WindowResizeAllowed;

    // The journal: art 7 and the thumb through the framework, the resize grip and the mahjong table's
    // text window through its hooks.
    ConnectJournalWindow();
    // Container windows: opened through the framework, told by the world of their items; window sounds
    // play without position.
    ConnectContainerGumps();
    gumps.playSoundEffect = [](int32_t sound) { PlaySoundEffect(sound, 0, 0, 0, 0, 0); };
    JournalHooks& journal = GetJournalHooks();
    journal.startGumpResize = OnResizeColumn;
    journal.mahjongGameOpen = IsMahjongGameOpen;
    journal.mahjongTextDropping = MahjongTextWindowDropping;
    journal.mahjongTextFollow = MahjongTextWindowFollow;
}
