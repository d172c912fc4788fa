// What the gump framework asks of the windows above it and of the frame: one table, claimed at start-up
// by the frame's wiring.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/boundary.h"
#include "gumps/desktop_layout.h"

class CGump;
class CObj;
class PointArrowBase;
class CWideString;

// The manager drives every window, but most window classes live in the floors above the framework
// (front end, world view, item and server windows, chat). Where the manager or the base class needs one
// of their operations (an overhead text's window, a server gump's reply, a status bar's refresh) it calls
// through this table. Unclaimed, a slot does the neutral thing its comment says: usually nothing, or
// false, 0 or null. What the framework reads of world objects is not here: gumps/gump_seams.h. Main thread
// only.

/// The class-specific commit that `CommitFocusGump` runs, chosen by the first type test that applies.
enum class FocusCommit {
    ServerGump,       // type test 68: the text-entry commit
    ChatControl,      // 90: its own commit
    ProfGump,         // 137
    EscalateGump,     // 138
    StackGump,        // 96: the amount is taken
    InputControl,     // 110 and 111, after the background art went from 2444 to 2443
    BookGump,         // 112
    BulletinMessage,  // 120
    SkillGroups,      // 102: group rename ends
    EditList,         // 127
    UnicodeEditList,  // 128
};
inline constexpr size_t kFocusCommitKinds = 11;

/// Where the main window and the game view stand, as the desktop layout keeps them.
struct MainWindowPlacement {
    int32_t viewX = 0;
    int32_t viewY = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 640;
    int32_t height = 480;
    bool maximized = false;
};

struct GumpBoundary : BoundaryTable {
    GumpBoundary() : BoundaryTable("gumps") {}

    // ---- The frame ----
    /// `PlaySoundEffect` of a sound without position (windows opening and closing, refusals).
    BoundarySlot<void(int32_t sound)> playSoundEffect{this, "playSoundEffect"};
    /// `PlaySoundAtObject` at a tile position with full volume (effect sequences, weather).
    BoundarySlot<void(int32_t sound, int32_t x, int32_t y, int32_t z)> playSoundAtPlace{this, "playSoundAtPlace"};
    /// `SetDefaultCursor`: the default pointer of a kind (gumps pass 0).
    BoundarySlot<void(int kind)> setDefaultCursor{this, "setDefaultCursor"};
    /// The key state of a virtual key (Ctrl and Shift for the object handles). Unclaimed: no key is down.
    BoundarySlot<bool(uint32_t virtualKey)> isKeyDown{this, "isKeyDown"};
    /// The Shift key's state, as the pointer's release notes it.
    BoundarySlot<bool()> isShiftDown{this, "isShiftDown"};
    /// `ShowErrorBox` (text, caption, no exit): the modal error message box of the platform.
    BoundarySlot<void(const char* text, const char* caption)> showErrorBox{this, "showErrorBox"};

    // ---- Front end ----
    /// `LogoutToMainMenu`.
    BoundarySlot<void()> logoutToMainMenu{this, "logoutToMainMenu"};
    /// Clears the login flow's reference to a waiting box when it names the box.
    BoundarySlot<void(CGump* box)> forgetLoginWaitingBox{this, "forgetLoginWaitingBox"};
    /// `FreeMinimizedSlot`: releases a cell of the minimised-gump grid.
    BoundarySlot<void(int32_t cellX, int32_t cellY)> freeMinimizedSlot{this, "freeMinimizedSlot"};
    /// `CGump::Minimize`.
    BoundarySlot<void(CGump* gump)> minimizeGump{this, "minimizeGump"};
    /// Whether a control is the key-capture field of its options window, and that window's capture
    /// operation with the control.
    BoundarySlot<bool(CGump* window, CGump* control)> isKeyCaptureField{this, "isKeyCaptureField"};
    BoundarySlot<void(CGump* window, CGump* control)> runKeyCapture{this, "runKeyCapture"};
    /// The window that owns a text field's player pick (the options window's ignore lists): told when a
    /// pick starts from a field; asked whether a double-clicked field is a row of its pick list (it then
    /// goes back to its idle state and the row fills the pick); asked whether it refuses a target (it says
    /// why itself and the cursor stays), otherwise going back to its idle state.
    BoundarySlot<void(CGump* field)> playerPickStarted{this, "playerPickStarted"};
    BoundarySlot<bool(CGump* field)> playerPickRowChosen{this, "playerPickRowChosen"};
    BoundarySlot<bool(CObj* target)> playerPickRefuses{this, "playerPickRefuses"};
    /// A new options window (`OptionsGump`), not attached (art 5000 of `OpenGumpByArtId`); null: none.
    BoundarySlot<CGump*()> createOptionsGump{this, "createOptionsGump"};

    // ---- World view and character windows ----
    /// A new menu bar (`CGumpMenuBar`), not yet attached. Unclaimed: null (no menu bar).
    BoundarySlot<CGump*()> createMenuBar{this, "createMenuBar"};
    /// The desktop layout's fighting-style window at (x, y), attached on top as the one such window.
    /// Unclaimed: null (the record restores nothing).
    BoundarySlot<CGump*(int32_t x, int32_t y)> createFightingGump{this, "createFightingGump"};
    /// A new tooltip (`ToolTipGump`) that attaches itself at the head; null: no tooltip.
    BoundarySlot<CGump*(int32_t x, int32_t y, const CWideString& text)> createToolTip{this, "createToolTip"};
    /// The amount splitter (`CStackGump`) for an item at a screen point, attached at the head, pressed at
    /// its centre and holding the mouse capture, so that it follows the pointer; null: none.
    BoundarySlot<CGump*(CObj* item, int32_t x, int32_t y)> openStackGump{this, "openStackGump"};
    /// `HideItemPropGump`.
    BoundarySlot<void(int32_t how)> hideItemPropGump{this, "hideItemPropGump"};
    /// `CNewItemPropGump::GetAnchorPosition` of an item property window (type test 143): the place the
    /// desktop layout saves for it. x and y come in as the window's own position; unclaimed, they stay so.
    BoundarySlot<void(const CGump* window, int32_t& x, int32_t& y)> itemPropAnchor{this, "itemPropAnchor"};
    /// The window an overhead text (type test 77) is attached to; null: none.
    BoundarySlot<CGump*(CGump* text)> overheadTextWindow{this, "overheadTextWindow"};
    /// True when a timed gump (an overhead text, or an item property gump whose timing is armed) has
    /// outlived its lifetime at `now`. Unclaimed: none expires.
    BoundarySlot<bool(CGump* gump, uint32_t now)> timedGumpExpired{this, "timedGumpExpired"};
    /// Re-places a gump that follows a world object: an overhead-text chain from its first member, damage
    /// numbers.
    BoundarySlot<void(CGump* gump)> placeOverObject{this, "placeOverObject"};
    /// A damage number's re-placement over its object when the view scrolls (`PlaceOverObject`), and its
    /// position from anchor, rise and push-down every frame (`UpdatePosition`).
    BoundarySlot<void(CGump* number)> placeDamageNumber{this, "placeDamageNumber"};
    BoundarySlot<void(CGump* number)> updateDamageNumber{this, "updateDamageNumber"};
    /// The name plates (`CObjectHandleGump`): a new plate for an object (not attached, not placed; null:
    /// no plate), its placement over the object (`PlaceOverObject`, forced or not) and its text (`SetText`).
    BoundarySlot<CGump*(CObj* object)> createObjectHandle{this, "createObjectHandle"};
    BoundarySlot<void(CGump* plate, bool force)> placeObjectHandle{this, "placeObjectHandle"};
    BoundarySlot<void(CGump* plate, const char* text)> setObjectHandleText{this, "setObjectHandleText"};
    /// A new overview map of a background art (5010 small, 5011 large), not attached; null when none.
    BoundarySlot<CGump*(int32_t art)> createRadarGump{this, "createRadarGump"};
    /// The radar's periodic rebuild and point blink; the item property gump's timed hide and show.
    BoundarySlot<void()> radarTick{this, "radarTick"};
    BoundarySlot<void()> itemPropTick{this, "itemPropTick"};
    /// `CStatusGump::UpdateFields` with every part, and the target health bar's refresh.
    BoundarySlot<void(CGump* status)> updateStatusFields{this, "updateStatusFields"};
    BoundarySlot<void()> updateTargetStatus{this, "updateTargetStatus"};
    /// For a status bar that heads a group of linked bars: the group's outermost screen edges (left of
    /// the leftmost, right of the rightmost, top of the topmost, bottom of the bottommost). False when it
    /// heads none.
    BoundarySlot<bool(CGump* status, int32_t* left, int32_t* right, int32_t* top, int32_t* bottom)>
        statusGroupEdges{this, "statusGroupEdges"};
    /// The companion window a shop window keeps; null: none.
    BoundarySlot<CGump*(CGump* shop)> shopCompanion{this, "shopCompanion"};
    /// A vendor's buy window (the shop window of art 48), not attached; null when the object is no vendor.
    BoundarySlot<CGump*(CObj* vendor)> createShopGump{this, "createShopGump"};
    /// `LoadSkillGroups`, and the clearing of the window globals other gump classes keep (start-up).
    BoundarySlot<void()> loadSkillGroups{this, "loadSkillGroups"};
    BoundarySlot<void()> clearWindowGlobals{this, "clearWindowGlobals"};

    // ---- Item, book and server-driven windows ----
    /// A server gump's gump id, its closable flag, and its reply with a button (`GenericGump::SendReply`).
    /// Unclaimed: id 0; not closable; nothing.
    BoundarySlot<uint32_t(CGump* gump)> serverGumpId{this, "serverGumpId"};
    BoundarySlot<bool(CGump* gump)> serverGumpClosable{this, "serverGumpClosable"};
    BoundarySlot<void(CGump* gump, int32_t button)> sendServerGumpReply{this, "sendServerGumpReply"};
    /// The scroll state of the text list a thumb follows: the height above the first shown line, the
    /// pixel offset into it, and the total height. Unclaimed: the values are left as they are.
    BoundarySlot<void(CGump* list, int32_t* above, int32_t* offset, int32_t* total)> textListScroll{
        this, "textListScroll"};
    /// Raises and restores the open journal window, or opens one (art 7 of `OpenGumpByArtId`); null: none.
    BoundarySlot<CGump*()> openJournal{this, "openJournal"};
    /// Raises and restores the open shard chat window, or opens one (art 1596 of `OpenGumpByArtId`); null:
    /// none.
    BoundarySlot<CGump*()> openShardChat{this, "openShardChat"};
    /// `CGump::MinimizeWithChild` on the shard chat window: it goes down together with its contacts panel,
    /// as its own minimise button takes it.
    BoundarySlot<void(CGump* window)> minimizeShardChat{this, "minimizeShardChat"};
    /// A new container window (`CContainerGump`) for a container at a gump art, placed, not attached
    /// (the container branch of `OpenGumpByArtId`); null: none.
    BoundarySlot<CGump*(CObj* container, int32_t art)> openContainerGump{this, "openContainerGump"};
    /// The class-specific commit of a gump that loses the focus, by the kind of gump; each kind's window
    /// claims its own.
    BoundaryByKind<FocusCommit, kFocusCommitKinds, void(CGump* gump)> commitFocus{
        this,
        "commitFocus",
        {"ServerGump", "ChatControl", "ProfGump", "EscalateGump", "StackGump", "InputControl", "BookGump",
         "BulletinMessage", "SkillGroups", "EditList", "UnicodeEditList"}};

    /// `ShowSystemMessage`: a line of system text.
    BoundarySlot<void(uint16_t hue, uint16_t font, const char* text)> showSystemMessage{this,
                                                                                        "showSystemMessage"};
    /// The name request for a serial (the reply names the object later).
    BoundarySlot<void(uint32_t serial)> requestObjectName{this, "requestObjectName"};

    // ---- The desktop layout ----
    /// A new status bar (`CStatusGump`) for an object, small or full, not attached; null: none.
    BoundarySlot<CGump*(CObj* object, bool small)> createStatusGump{this, "createStatusGump"};
    /// A new paperdoll (`CPaperdollGump`) for a mobile at a place, not attached; null: none.
    BoundarySlot<CGump*(CObj* mobile, int32_t x, int32_t y)> createPaperdollGump{this, "createPaperdollGump"};
    /// A new pointer arrow (`PointGump`) at a target tile with an art index and an id, not attached; null:
    /// none.
    BoundarySlot<PointArrowBase*(int32_t targetX, int32_t targetY, int32_t artIndex, uint32_t id)> createPointGump{
        this, "createPointGump"};
    /// `SetSkillGumpWanted`.
    BoundarySlot<void(bool wanted)> setSkillGumpWanted{this, "setSkillGumpWanted"};
    /// A skill icon (`CSkillIconGump`) of a skill row at a place, not attached. Unclaimed: null (nothing is
    /// restored).
    BoundarySlot<CGump*(int32_t x, int32_t y, int32_t skill)> createSkillIcon{this, "createSkillIcon"};
    /// A spell icon (`CSpellIconGump`), an ability icon (`CAbilityIconGump`, 1 the primary ability) or a
    /// racial ability icon (`CRacialAbilityIconGump`) at a place, not attached. Unclaimed: null (nothing is
    /// restored).
    BoundarySlot<CGump*(int32_t x, int32_t y, int32_t spell)> createSpellIcon{this, "createSpellIcon"};
    BoundarySlot<CGump*(int32_t x, int32_t y, int32_t which)> createAbilityIcon{this, "createAbilityIcon"};
    BoundarySlot<CGump*(int32_t x, int32_t y, int32_t ability)> createRacialAbilityIcon{this,
                                                                                       "createRacialAbilityIcon"};
    /// The combat ability book (`CAbilityBookGump`) and the racial ability book (`CRacialBookGump`) at a place
    /// (-1: centred on the game view), attached at the top. Unclaimed: null.
    BoundarySlot<CGump*(int32_t x, int32_t y)> createAbilityBook{this, "createAbilityBook"};
    BoundarySlot<CGump*(int32_t x, int32_t y)> createRacialBook{this, "createRacialBook"};
    /// The main window's placement now, and its restoration from a saved one (the screen size limited to
    /// the display, the corner kept on the screen). Unclaimed: 640 x 480 at 0, 0; nothing.
    BoundarySlot<MainWindowPlacement()> mainWindowPlacement{this, "mainWindowPlacement"};
    BoundarySlot<void(const MainWindowPlacement& saved)> restoreMainWindow{this, "restoreMainWindow"};
    /// The desktop's save: the character's macros and skill groups, the options (the global file, this
    /// character's desktop file, then the character's copy of the options: the same save as after a switch
    /// between full screen and window) and the house designs. Unclaimed: the desktop file alone.
    BoundarySlot<void()> saveCharacterFilesAndDesktop{this, "saveCharacterFilesAndDesktop", SaveDesktopFile};
    /// The character's files loaded before the desktop is read (with the configuration reset, music and
    /// sound).
    BoundarySlot<void()> loadCharacterFiles{this, "loadCharacterFiles"};
    /// `CServerSettingsSync::GetCharacterFlag`: the character was just created. Unclaimed: no.
    BoundarySlot<bool()> characterCreationFlag{this, "characterCreationFlag"};
    /// A generic desktop is being read: the newbie desktop flag goes on, and a client configured for a
    /// window that shows full screen switches to its window.
    BoundarySlot<void()> genericDesktopOpened{this, "genericDesktopOpened"};
    /// A saved messenger window of kind 13 (the page window) or 14 (the mailbox) that was open: it opens
    /// again when it is not open and the messenger is connected. Unclaimed: nothing opens.
    BoundarySlot<void(int32_t kind)> reopenMessengerWindow{this, "reopenMessengerWindow"};
    /// "ShowBuffIconsGumpAtStartup" above 0: it becomes 0 and the buff bar opens.
    BoundarySlot<void()> buffBarAtStartup{this, "buffBarAtStartup"};
    /// A new buff bar at its saved place, not attached (`CBuffIconsGump`). Unclaimed: none opens.
    BoundarySlot<CGump*()> createBuffIconsGump{this, "createBuffIconsGump"};
    /// `CDataRepository::RebuildBuffBar`: the open bar shows the stored buffs.
    BoundarySlot<void()> rebuildBuffBar{this, "rebuildBuffBar"};
    /// `ShowItemProps` of an object under the pointer (a hover waits, a click opens at once): the Single
    /// Click property mode, and the items of the container, shop and server windows.
    BoundarySlot<void(uint32_t serial, bool clicked)> showItemProps{this, "showItemProps"};

    // ---- Links of the HTML boxes ----
    /// `LeaveFullScreen` before a web page opens.
    BoundarySlot<bool()> leaveFullScreen{this, "leaveFullScreen"};
    /// `OpenUrlInBrowser`: a web address (UTF-8) in the user's browser; anything else is refused there.
    BoundarySlot<bool(const char* url)> openUrlInBrowser{this, "openUrlInBrowser"};

    // ---- Chat ----
    /// `CInputWindow::UpdateDisplay` when the speech line exists.
    BoundarySlot<void()> redrawSpeechLine{this, "redrawSpeechLine"};
    /// The help queue's pop-up menu for its page box, at a screen point.
    BoundarySlot<void(CGump* pageBox, int32_t screenX, int32_t screenY)> openGmPageMenu{this, "openGmPageMenu"};
    /// The open mail windows redraw their unread-mail marks (`RefreshMailIndicators`).
    BoundarySlot<void()> refreshMailWindows{this, "refreshMailWindows"};

    // ---- Help: the pages live with the help index in chat; the windows here ask for them ----
    /// `PushHelpHistory` (kind, value, text): a page becomes the newest of the help history.
    BoundarySlot<void(int32_t kind, int32_t value, const char16_t* text)> pushHelpHistory{this, "pushHelpHistory"};
    /// The HTML of the current help page (`ShowHelpCurrentPage`), of Back (`HelpGoBack`) and of the recent
    /// topics (`BuildRecentTopicsPage`). Unclaimed: empty.
    BoundarySlot<void(std::u16string& page)> helpCurrentPage{this, "helpCurrentPage"};
    BoundarySlot<void(std::u16string& page)> helpGoBack{this, "helpGoBack"};
    BoundarySlot<void(std::u16string& page)> helpRecentPage{this, "helpRecentPage"};
};

/// The table in use.
GumpBoundary& GetGumpBoundary();

class HTMLBox;
/// `GmPagePopupMenu`: the right-button handler of an HTML box whose GM-page flag is set; (px, py) is the
/// press in the box's coordinates. The help queue's menu opens there (`GumpBoundary::openGmPageMenu`).
void GmPagePopupMenu(HTMLBox* box, int32_t px, int32_t py);
