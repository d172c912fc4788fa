// What the front end asks of the program's spine and of the window floors beside it: one table of calls,
// filled at start-up by the frame and by tests.
#pragma once

#include <cstdint>

class CGump;

// The front end's windows drive the main window (its size, title and display mode), write the
// configuration file and start music and movies; and leaving the world clears state that the world view,
// item and chat windows keep. Those live in the frame and in floors the front end may not include, so it
// calls them through this table. A null slot does what its comment says: usually nothing, or false.
// Main thread only.
struct FrontEndLinks {
    // ---- The main window and the display ----
    /// The `FullScreen` option. Null: off.
    bool (*fullScreenOption)() = nullptr;
    /// True while the display is full screen. Null: false.
    bool (*isFullScreen)() = nullptr;
    /// `SwitchToWindowed`, `SwitchToFullScreen`: change the display mode at the current game-area size.
    void (*switchToWindowed)() = nullptr;
    void (*switchToFullScreen)() = nullptr;
    /// `LeaveFullScreen`: a window again when the display is full screen; true when it switched.
    bool (*leaveFullScreen)() = nullptr;
    /// `SetMainWindowClientSize`: sizes the main window's client area where the window stands.
    void (*setMainWindowClientSize)(int width, int height) = nullptr;
    /// Whether the user may resize the main window.
    void (*setWindowResizable)(bool resizable) = nullptr;
    /// `SetMainWindowTitle`: the base title, or the base title and the text.
    void (*setMainWindowTitle)(const char* text) = nullptr;

    // ---- Shell, version, configuration ----
    /// `OpenUrlInBrowser`: opens a web page (it says so itself when it cannot).
    bool (*openUrlInBrowser)(const char* url) = nullptr;
    /// `GetClientVersionString`: "%d.%d.%d.%d". Null: "".
    const char* (*clientVersionString)() = nullptr;
    /// `WriteConfigKey` (newline flag clear) and `WriteGlobalConfigKey`, the key named as in "kz.cfg".
    bool (*writeConfigKey)(const char* key, const char* value) = nullptr;
    bool (*writeGlobalConfigKey)(const char* key, const char* value) = nullptr;
    /// Whether the settings live on the server (`CServerSettingsSync::UsesServerFiles`). Null: no.
    bool (*usesServerFiles)() = nullptr;
    /// The password-not-remembered switch of the configuration: while set, no password key is written
    /// or applied.
    void (*setPasswordNotRemembered)(bool on) = nullptr;

    // ---- The window floors beside the front end ----
    /// `CResizeGump` (x, y, width, height, minimum and maximum sizes, target, flag), not attached. Null: none.
    CGump* (*createResizeGump)(int32_t x, int32_t y, int32_t width, int32_t height, int32_t minWidth,
                               int32_t minHeight, int32_t maxWidth, int32_t maxHeight, CGump* target,
                               int32_t flag) = nullptr;
    // ---- Audio and video ----
    /// The music option. Null: off.
    bool (*isMusicOn)() = nullptr;
    /// `PlayMusic` (track, 1, 0).
    void (*playMusicTrack)(int track) = nullptr;
    /// The intro movie with its subtitles (`CGumpBinkIntroMovie` with 3 and 1).
    void (*playIntroMovie)() = nullptr;

    // ---- Leaving the world: the state of the floors beside the front end ----
    void (*hideWorldViewGump)() = nullptr;
    /// The system-message slots and the speech lookup.
    void (*clearSystemMessages)() = nullptr;
    /// `ClearMailMessages`, `ClearMailAddresses`.
    void (*clearMailLists)() = nullptr;
    void (*clearPartyMembers)() = nullptr;
    /// The follower and hostile target lists emptied and the target system reset.
    void (*resetTargetSystem)() = nullptr;
    void (*clearDataRepository)() = nullptr;
    void (*resetChatState)() = nullptr;
};

/// The table in use.
FrontEndLinks& GetFrontEndLinks();
/// Every slot back to null.
void ResetFrontEndLinks();
