// What the game windows ask of the floors beside and above them: chat's bark font and translation client,
// the journal, the front end's yes/no box and the resize setting. One table, claimed at start-up by the
// frame's wiring.
#pragma once

#include <cstdint>
#include <vector>

#include "base/boundary.h"
#include "gumps/button_gump.h"

// Unclaimed, a slot does what its comment says: usually nothing, or false, 0 or null. Main thread only.
struct GameWindowBoundary : BoundaryTable {
    GameWindowBoundary() : BoundaryTable("game_windows") {}

    // ---- Chat: the bark font and the translation client ----
    /// The Unicode font labels and the typed line draw in (`BarkFontNumber`). Unclaimed: font 0.
    BoundarySlot<int32_t()> barkFontNumber{this, "barkFontNumber"};
    /// The translation client's translation-on-request flag.
    BoundarySlot<bool()> translateOnRequest{this, "translateOnRequest"};
    /// `SetTranslationSourceLanguage`: true when the language differs from the client's.
    BoundarySlot<bool(const char* language)> setTranslationSourceLanguage{this,
                                                                          "setTranslationSourceLanguage"};
    /// `RequestTranslation` of a text with a reply routine and its data.
    BoundarySlot<void(const char16_t* text, void (*reply)(uint32_t data, const char16_t* translated),
                      uint32_t data)>
        requestTranslation{this, "requestTranslation"};

    // ---- The journal ----
    /// Reads the pending prefix (`JournalPrefixMode` 1 plain, 2 speaker name, 3 look; `JournalSpeakerName`
    /// into `name`, 30 characters and a terminator) and sets them back to 1 and empty. Unclaimed: 1 and
    /// an empty name.
    BoundarySlot<uint8_t(char name[31])> takeJournalPrefix{this, "takeJournalPrefix", PlainPrefix};
    /// `AddJournalTextNarrow` and `AddJournalText`: one line in a hue.
    BoundarySlot<void(const char* text, int32_t hue)> addJournalTextNarrow{this, "addJournalTextNarrow"};
    BoundarySlot<void(const char16_t* text, int32_t hue)> addJournalText{this, "addJournalText"};

    // ---- The world view's neighbours ----
    /// The front end's yes/no box (it makes itself modal).
    BoundarySlot<void(const char* question, ButtonCallback yes, ButtonCallback no)> openYesNoBox{
        this, "openYesNoBox"};
    /// Whether the window may be resized; the game area's borders exist only then. Unclaimed: yes (the
    /// setting's default).
    BoundarySlot<bool()> allowWindowResize{this, "allowWindowResize", Yes};
    /// The front end's notice box with an OK button (a refused name).
    BoundarySlot<void(const char* text)> openNoticeBox{this, "openNoticeBox"};
    /// Puts a text into the speech line in a mode and redraws it (the party window's tell buttons).
    BoundarySlot<void(const char16_t* text, int32_t mode)> setSpeechLine{this, "setSpeechLine"};
    /// The colour of the `PartyMessageColor` setting (the party chat's lines). Unclaimed: 0.
    BoundarySlot<int32_t()> partyMessageColour{this, "partyMessageColour"};

    // ---- The configuration ----
    /// `WriteConfigKey`: one key's text written to the configuration file (the buff bar's orientation).
    BoundarySlot<void(int32_t key, const char* value)> writeConfigKey{this, "writeConfigKey"};

    // ---- What the paperdoll's and the menu bar's buttons ask of the floors above ----
    /// `SetWarMode` (-1): war mode toggles.
    BoundarySlot<void()> toggleWarMode{this, "toggleWarMode"};
    /// `SendHelpRequest`: the help request 0x9B.
    BoundarySlot<void()> sendHelpRequest{this, "sendHelpRequest"};
    /// The logout back to the main menu.
    BoundarySlot<void()> logout{this, "logout"};
    // ---- The target system's reading of the server's lists ----
    /// The follower list (0x31) and the hostile list (0xDE) the server sent. Unclaimed: empty.
    BoundarySlot<const std::vector<uint32_t>&()> followerSerials{this, "followerSerials", NoSerials};
    BoundarySlot<const std::vector<uint32_t>&()> hostileSerials{this, "hostileSerials", NoSerials};

    // ---- The resize grips (the front end's actions) ----
    /// The party chat window's grip (`OnResizeFree`): at least 93 x 98, at most to the screen's edge.
    BoundarySlot<void(CGump* window)> startFreeResize{this, "startFreeResize"};
    /// The profile window's grip (`OnResizeColumn`): its own width, from 220 high to 20 above the screen's
    /// bottom.
    BoundarySlot<void(CGump* window)> startColumnResize{this, "startColumnResize"};

    // ---- The skills window's neighbours in the item and server windows ----
    /// `CResizeGump` (x, y, width, height, minimum and maximum sizes, target, flag), not attached.
    /// Unclaimed: none (the window keeps its size).
    BoundarySlot<CGump*(int32_t x, int32_t y, int32_t width, int32_t height, int32_t minWidth,
                        int32_t minHeight, int32_t maxWidth, int32_t maxHeight, CGump* target, int32_t flag)>
        createResizeGump{this, "createResizeGump"};
    /// A skill icon (`CSkillIconGump`) of a skill row centred on a screen point, attached at the top,
    /// pressed and holding the mouse capture so that it takes over a drag. Unclaimed: none.
    BoundarySlot<CGump*(int32_t screenX, int32_t screenY, int32_t skill)> createSkillIcon{this, "createSkillIcon"};

    // ---- The house designer ----
    /// The design mode's hover update, each time the pointer moves over or leaves the world view.
    BoundarySlot<void()> houseDesignHover{this, "houseDesignHover"};
    // ---- The chat windows ----
    /// The channel chooser at (x, y) with a size, attached; on a login's first call the chat name dialog
    /// too. Unclaimed: nothing opens.
    BoundarySlot<void(int32_t x, int32_t y, int32_t width, int32_t height)> openChannelSelectGump{
        this, "openChannelSelectGump"};
private:
    static uint8_t PlainPrefix(char name[31]) {
        name[0] = 0;
        return 1;
    }
    static bool Yes() { return true; }
    static const std::vector<uint32_t>& NoSerials() {
        static const std::vector<uint32_t> none;
        return none;
    }
};

/// The table in use.
GameWindowBoundary& GetGameWindowBoundary();
