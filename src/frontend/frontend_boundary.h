// What the front end asks of the program's spine and of the window floors beside it: one table, claimed
// at start-up by the frame's wiring.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/boundary.h"

class CGump;
class CItem;

/// A key press the window procedure took for the options window's key field: its virtual key and its
/// message parameter (scan code in bits 16-23).
struct CapturedKey {
    uint32_t virtualKey = 0;
    uint32_t keyParam = 0;
};

/// A player recently heard in channel chat: the id the chat read from the sender text, and that text.
struct RecentSpeaker {
    uint32_t id = 0;
    std::u16string name;
};

// The front end's windows drive the main window (its size, title and display mode), write the
// configuration file and start music and movies; and leaving the world clears state that the world view,
// item and chat windows keep. Those live in the frame and in floors the front end may not include, so it
// calls them through this table. Unclaimed, a slot does what its comment says: usually nothing, or false.
// Main thread only.
struct FrontEndBoundary : BoundaryTable {
    FrontEndBoundary() : BoundaryTable("frontend") {}

    // ---- The main window and the display ----
    /// The `FullScreen` option. Unclaimed: off.
    BoundarySlot<bool()> fullScreenOption{this, "fullScreenOption"};
    /// True while the display is full screen. Unclaimed: false.
    BoundarySlot<bool()> isFullScreen{this, "isFullScreen"};
    /// `SwitchToWindowed`, `SwitchToFullScreen`: change the display mode at the current game-area size.
    BoundarySlot<void()> switchToWindowed{this, "switchToWindowed"};
    BoundarySlot<void()> switchToFullScreen{this, "switchToFullScreen"};
    /// `LeaveFullScreen`: a window again when the display is full screen; true when it switched.
    BoundarySlot<bool()> leaveFullScreen{this, "leaveFullScreen"};
    /// `SetMainWindowClientSize`: sizes the main window's client area where the window stands.
    BoundarySlot<void(int width, int height)> setMainWindowClientSize{this, "setMainWindowClientSize"};
    /// Whether the user may resize the main window.
    BoundarySlot<void(bool resizable)> setWindowResizable{this, "setWindowResizable"};
    /// `SetMainWindowTitle`: the base title, or the base title and the text.
    BoundarySlot<void(const char* text)> setMainWindowTitle{this, "setMainWindowTitle"};

    // ---- Shell, version, configuration ----
    /// `OpenUrlInBrowser`: opens a web page (it says so itself when it cannot).
    BoundarySlot<bool(const char* url)> openUrlInBrowser{this, "openUrlInBrowser"};
    /// `GetClientVersionString`: "%d.%d.%d.%d". Unclaimed: "".
    BoundarySlot<const char*()> clientVersionString{this, "clientVersionString", EmptyText};
    /// `WriteConfigKey` (newline flag clear) and `WriteGlobalConfigKey`, the key named as in "kz.cfg".
    BoundarySlot<bool(const char* key, const char* value)> writeConfigKey{this, "writeConfigKey"};
    BoundarySlot<bool(const char* key, const char* value)> writeGlobalConfigKey{this, "writeGlobalConfigKey"};
    /// Whether the settings live on the server (`CServerSettingsSync::UsesServerFiles`). Unclaimed: no.
    BoundarySlot<bool()> usesServerFiles{this, "usesServerFiles"};
    /// `CServerSettingsSync::SetUseServerFiles`: the settings live on the server (or not) from now on.
    BoundarySlot<void(bool on)> setUseServerFiles{this, "setUseServerFiles"};
    /// `CServerSettingsSync::Update` (forced): every changed settings file sent now, none read again.
    BoundarySlot<void()> uploadChangedSettings{this, "uploadChangedSettings"};
    /// The byte a logout or quit sets while it waits for the server's logout answer. Unclaimed: clear.
    BoundarySlot<bool()> settingsSavePending{this, "settingsSavePending"};
    BoundarySlot<void(bool pending)> setSettingsSavePending{this, "setSettingsSavePending"};
    /// The token of the quit that the server's logout answer resumes.
    BoundarySlot<void(void* token)> setPendingQuitToken{this, "setPendingQuitToken"};
    /// The password-not-remembered switch of the configuration: while set, no password key is written
    /// or applied.
    BoundarySlot<void(bool on)> setPasswordNotRemembered{this, "setPasswordNotRemembered"};
    /// `ShowErrorBox` (text, caption, no exit): the modal error message box of the platform.
    BoundarySlot<void(const char* text, const char* caption)> showErrorBox{this, "showErrorBox"};

    // ---- The option store (frame/option_store.h) and the filter lock's password ----
    // Keys are UTF-16 and match a row they equal or begin, case-sensitive, first row first. Unclaimed: no
    // row matches (false, 0, the empty text) and a setter does nothing.
    BoundarySlot<bool(std::u16string_view key)> isBoolOption{this, "isBoolOption"};
    BoundarySlot<bool(std::u16string_view key)> getOptionBool{this, "getOptionBool"};
    BoundarySlot<bool(std::u16string_view key)> getOptionBoolDefault{this, "getOptionBoolDefault"};
    BoundarySlot<void(std::u16string_view key, bool value)> setOptionBool{this, "setOptionBool"};
    BoundarySlot<bool(std::u16string_view key)> isColorOption{this, "isColorOption"};
    BoundarySlot<int32_t(std::u16string_view key)> getOptionColor{this, "getOptionColor"};
    BoundarySlot<int32_t(std::u16string_view key)> getOptionColorDefault{this, "getOptionColorDefault"};
    BoundarySlot<void(std::u16string_view key, int32_t value)> setOptionColor{this, "setOptionColor"};
    /// The numbers table, as the window's sliders use it.
    BoundarySlot<int32_t(std::u16string_view key)> getOptionSlider{this, "getOptionSlider"};
    BoundarySlot<int32_t(std::u16string_view key)> getOptionSliderDefault{this, "getOptionSliderDefault"};
    BoundarySlot<void(std::u16string_view key, int32_t value)> setOptionSlider{this, "setOptionSlider"};
    BoundarySlot<int32_t(std::u16string_view key)> getFontOption{this, "getFontOption"};
    BoundarySlot<int32_t(std::u16string_view key)> getFontOptionDefault{this, "getFontOptionDefault"};
    BoundarySlot<void(std::u16string_view key, int32_t value)> setFontOption{this, "setFontOption"};
    /// 8-bit texts; the setter narrows the UTF-16 value.
    BoundarySlot<std::string(std::u16string_view key)> getOptionText{this, "getOptionText"};
    BoundarySlot<std::string(std::u16string_view key)> getOptionTextDefault{this, "getOptionTextDefault"};
    BoundarySlot<void(std::u16string_view key, std::u16string_view value)> setOptionText{this, "setOptionText"};
    /// `PerCharacterOptionChanged`: read, and put down before the window applies its rows.
    BoundarySlot<bool()> perCharacterOptionChanged{this, "perCharacterOptionChanged"};
    BoundarySlot<void()> clearPerCharacterOptionChanged{this, "clearPerCharacterOptionChanged"};
    /// The obscenity filter switch (`ObscenityFilter`) and the lock over its settings (`FilterPWOn`), live
    /// in memory. Unclaimed: off, and setting does nothing.
    BoundarySlot<bool()> obscenityFilterOn{this, "obscenityFilterOn"};
    BoundarySlot<void(bool on)> setObscenityFilter{this, "setObscenityFilter"};
    BoundarySlot<bool()> filterLockOn{this, "filterLockOn"};
    BoundarySlot<void(bool on)> setFilterLock{this, "setFilterLock"};
    /// The filter lock's check: true when the typed text is the password (an old stored value is
    /// accepted once and then rewritten as a hash). Unclaimed: false.
    BoundarySlot<bool(std::string_view typed)> checkFilterPassword{this, "checkFilterPassword"};
    /// A new lock password, held hashed at once.
    BoundarySlot<void(std::string_view password)> setFilterPassword{this, "setFilterPassword"};
    /// The value the lists page's Apply writes for `FilterPassword` (already in its stored form: write it
    /// as it is). Unclaimed: "".
    BoundarySlot<std::string()> filterPasswordValue{this, "filterPasswordValue"};

    // ---- The window floors beside the front end ----
    /// `CResizeGump` (x, y, width, height, minimum and maximum sizes, target, flag), not attached. Unclaimed:
    /// none.
    BoundarySlot<CGump*(int32_t x, int32_t y, int32_t width, int32_t height, int32_t minWidth,
                        int32_t minHeight, int32_t maxWidth, int32_t maxHeight, CGump* target, int32_t flag)>
        createResizeGump{this, "createResizeGump"};
    /// `CEULAGump` (), not attached. Unclaimed: none.
    BoundarySlot<CGump*()> createAgreementWindow{this, "createAgreementWindow"};
    /// The key the window procedure captured last for an options window's key field. Unclaimed: none.
    BoundarySlot<CapturedKey()> capturedKey{this, "capturedKey"};
    /// `RecentChatSpeakers`, newest first, as the options window's pick list offers them. Unclaimed: none.
    BoundarySlot<std::vector<RecentSpeaker>()> recentChatSpeakers{this, "recentChatSpeakers"};
    /// The translation client's two flags (automatic translation, translation on request), as the options
    /// window's automatic-translation row applies them.
    BoundarySlot<void(bool automatic, bool onRequest)> setTranslationFlags{this, "setTranslationFlags"};

    // ---- Audio and video ----
    /// The music option. Unclaimed: off.
    BoundarySlot<bool()> isMusicOn{this, "isMusicOn"};
    /// `PlayMusic` (track, 1, 0).
    BoundarySlot<void(int track)> playMusicTrack{this, "playMusicTrack"};
    /// `StopMusic`: the piece that plays ends.
    BoundarySlot<void()> stopMusic{this, "stopMusic"};
    /// `UpdateSounds`: the sound channels and the MIDI music refilled, for a loop of its own that keeps
    /// the main loop waiting (the credits roll).
    BoundarySlot<void()> updateSounds{this, "updateSounds"};
    /// What the world session asked of the music is forgotten (`MusicRequestStack::Reset`).
    BoundarySlot<void()> forgetMusicRequests{this, "forgetMusicRequests"};
    /// The intro movie with its subtitles (`CGumpBinkIntroMovie` with 3 and 1).
    BoundarySlot<void()> playIntroMovie{this, "playIntroMovie"};

    // ---- Leaving the world: the state of the floors beside the front end ----
    BoundarySlot<void()> hideWorldViewGump{this, "hideWorldViewGump"};
    /// The system-message slots and the speech lookup.
    BoundarySlot<void()> clearSystemMessages{this, "clearSystemMessages"};
    /// `ClearMailMessages`, `ClearMailAddresses`.
    BoundarySlot<void()> clearMailLists{this, "clearMailLists"};
    BoundarySlot<void()> clearPartyMembers{this, "clearPartyMembers"};
    /// The follower and hostile target lists emptied and the target system reset.
    BoundarySlot<void()> resetTargetSystem{this, "resetTargetSystem"};
    BoundarySlot<void()> clearDataRepository{this, "clearDataRepository"};
    BoundarySlot<void()> resetChatState{this, "resetChatState"};

    // ---- The macros' actions in the window floors and the world view's input ----
    /// `ShowClilocMessage`: a localised text as a system line in hue 995, font 3.
    BoundarySlot<void(int32_t cliloc)> showClilocMessage{this, "showClilocMessage"};
    /// The target system's wait for a target cursor (0 none, else the ticks waited plus 1). Unclaimed: 0.
    BoundarySlot<int32_t()> getTargetWait{this, "getTargetWait"};
    BoundarySlot<void(int32_t ticks)> setTargetWait{this, "setTargetWait"};
    /// The open target cursor answered with the last target and ended.
    BoundarySlot<void()> answerTargetWithLastTarget{this, "answerTargetWithLastTarget"};
    /// The serial of the last target (0 none). Unclaimed: 0.
    BoundarySlot<uint32_t()> lastTargetSerial{this, "lastTargetSerial"};
    /// The target system switched on or off (the `CurrentStatusGump` key), announced.
    BoundarySlot<void()> toggleTargetSystem{this, "toggleTargetSystem"};
    /// `SetWarMode` (-1): war mode toggles.
    BoundarySlot<void()> toggleWarMode{this, "toggleWarMode"};
    /// The last target becomes an object (kind 1) with the serial.
    BoundarySlot<void(uint32_t serial)> setLastTargetObject{this, "setLastTargetObject"};
    /// The target system's choice of the next (0), previous (1) or nearest (2) object of a category (0-4),
    /// made the current target; its serial, or 0 when none was chosen (the system says why). Unclaimed: 0.
    BoundarySlot<uint32_t(int32_t choice, int32_t category)> chooseTarget{this, "chooseTarget"};
    /// The current target attacked, used (double-clicked), or given to the open target cursor, each with
    /// the target system's own checks and messages.
    BoundarySlot<void()> attackCurrentTarget{this, "attackCurrentTarget"};
    BoundarySlot<void()> useCurrentTarget{this, "useCurrentTarget"};
    BoundarySlot<void()> targetCurrentTarget{this, "targetCurrentTarget"};
    /// `OpenTargetGump`: the target window of an object.
    BoundarySlot<void(CItem* object)> openTargetGump{this, "openTargetGump"};
    /// The clipboard's text pasted into the focused text field or the speech line.
    BoundarySlot<void()> pasteClipboard{this, "pasteClipboard"};
    /// Windows of other floors: the mail list, the party manifest and the party chat opened; the guild
    /// and quest buttons' requests sent.
    BoundarySlot<void()> openMailGump{this, "openMailGump"};
    BoundarySlot<void()> openPartyManifest{this, "openPartyManifest"};
    BoundarySlot<void()> openPartyChat{this, "openPartyChat"};
    BoundarySlot<void()> sendGuildButton{this, "sendGuildButton"};
    BoundarySlot<void()> sendQuestButton{this, "sendQuestButton"};
    /// The party chat window when it is open. Unclaimed: none.
    BoundarySlot<CGump*()> partyChatWindow{this, "partyChatWindow"};

private:
    static const char* EmptyText() { return ""; }
};

/// The table in use.
FrontEndBoundary& GetFrontEndBoundary();
