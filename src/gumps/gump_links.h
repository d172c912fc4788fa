// What the gump framework asks of the windows above it, of the frame, and of world objects: one table of
// calls, filled at start-up by the program's spine and by tests.
#pragma once

#include <cstdint>

class CGump;
class CObj;
class CWideString;

// The manager drives every window, but most window classes live in the floors above the framework
// (front end, world view, item and server windows, chat). Where the manager or the base class needs one
// of their operations (an overhead text's window, a server gump's reply, a status bar's refresh) it calls
// through this table. A null slot does what its comment says: the neutral answer, usually nothing.
// What the framework reads of world objects goes through the table too, so that tests can stand objects
// in; its slots start out as the world model's own answers. Main thread only.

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

struct GumpLinks {
    // ---- The frame ----
    /// `PlaySoundEffect` of a sound without position (windows opening and closing, refusals). Null: nothing.
    void (*playSoundEffect)(int32_t sound) = nullptr;
    /// `SetDefaultCursor`: the default pointer of a kind (gumps pass 0). Null: nothing.
    void (*setDefaultCursor)(int kind) = nullptr;
    /// The key state of a virtual key (Ctrl and Shift for the object handles). Null: no key is down.
    bool (*isKeyDown)(uint32_t virtualKey) = nullptr;

    // ---- Front end ----
    /// `LogoutToMainMenu`. Null: nothing.
    void (*logoutToMainMenu)() = nullptr;
    /// Clears the login flow's reference to a waiting box when it names the box. Null: nothing.
    void (*forgetLoginWaitingBox)(CGump* box) = nullptr;
    /// `FreeMinimizedSlot`: releases a cell of the minimised-gump grid. Null: nothing.
    void (*freeMinimizedSlot)(int32_t cellX, int32_t cellY) = nullptr;
    /// `CGump::Minimize`. Null: nothing.
    void (*minimizeGump)(CGump* gump) = nullptr;
    /// Whether a control is the key-capture field of its options window, and that window's capture
    /// operation with the control. Null: no field; nothing.
    bool (*isKeyCaptureField)(CGump* window, CGump* control) = nullptr;
    void (*runKeyCapture)(CGump* window, CGump* control) = nullptr;
    /// The window that owns a text field's player pick (the options window's ignore lists): told when a
    /// pick starts from a field; asked whether a double-clicked field is a row of its pick list (it then
    /// goes back to its idle state and the row fills the pick); asked whether it refuses a target (it says
    /// why itself and the cursor stays), otherwise going back to its idle state. Null: nothing; no; no.
    void (*playerPickStarted)(CGump* field) = nullptr;
    bool (*playerPickRowChosen)(CGump* field) = nullptr;
    bool (*playerPickRefuses)(CObj* target) = nullptr;

    // ---- World view and character windows ----
    /// A new menu bar (`CGumpMenuBar`), not yet attached. Null: the framework's stand-in.
    CGump* (*createMenuBar)() = nullptr;
    /// A new tooltip (`ToolTipGump`) that attaches itself at the head. Null: no tooltip.
    CGump* (*createToolTip)(int32_t x, int32_t y, const CWideString& text) = nullptr;
    /// The amount splitter (`CStackGump`) for an item at a screen point, attached at the head, pressed at
    /// its centre and holding the mouse capture, so that it follows the pointer. Null: none.
    CGump* (*openStackGump)(CObj* item, int32_t x, int32_t y) = nullptr;
    /// `HideItemPropGump`. Null: nothing.
    void (*hideItemPropGump)(int32_t how) = nullptr;
    /// The window an overhead text (type test 77) is attached to. Null: none.
    CGump* (*overheadTextWindow)(CGump* text) = nullptr;
    /// True when a timed gump (an overhead text, or an item property gump whose timing is armed) has
    /// outlived its lifetime at `now`. Null: none expires.
    bool (*timedGumpExpired)(CGump* gump, uint32_t now) = nullptr;
    /// Re-places a gump that follows a world object: an overhead-text chain from its first member, damage
    /// numbers. Null: nothing.
    void (*placeOverObject)(CGump* gump) = nullptr;
    /// The name plates (`CObjectHandleGump`): a new plate for an object (not attached, not placed), its
    /// placement over the object (`PlaceOverObject`, forced or not) and its text (`SetText`). Null: no
    /// plate; nothing; nothing.
    CGump* (*createObjectHandle)(CObj* object) = nullptr;
    void (*placeObjectHandle)(CGump* plate, bool force) = nullptr;
    void (*setObjectHandleText)(CGump* plate, const char* text) = nullptr;
    /// The radar's periodic rebuild and point blink; the item property gump's timed hide and show. Null:
    /// nothing.
    void (*radarTick)() = nullptr;
    void (*itemPropTick)() = nullptr;
    /// `CStatusGump::UpdateFields` with every part, and the target health bar's refresh. Null: nothing.
    void (*updateStatusFields)(CGump* status) = nullptr;
    void (*updateTargetStatus)() = nullptr;
    /// For a status bar that heads a group of linked bars: the group's outermost screen edges (left of
    /// the leftmost, right of the rightmost, top of the topmost, bottom of the bottommost). False when it
    /// heads none. Null: none.
    bool (*statusGroupEdges)(CGump* status, int32_t* left, int32_t* right, int32_t* top, int32_t* bottom) = nullptr;
    /// The companion window a shop window keeps. Null: none.
    CGump* (*shopCompanion)(CGump* shop) = nullptr;
    /// `LoadSkillGroups`, and the clearing of the window globals other gump classes keep (start-up).
    void (*loadSkillGroups)() = nullptr;
    void (*clearWindowGlobals)() = nullptr;

    // ---- Item, book and server-driven windows ----
    /// A server gump's gump id, its closable flag, and its reply with a button (`GenericGump::SendReply`).
    /// Null: id 0; not closable; nothing.
    uint32_t (*serverGumpId)(CGump* gump) = nullptr;
    bool (*serverGumpClosable)(CGump* gump) = nullptr;
    void (*sendServerGumpReply)(CGump* gump, int32_t button) = nullptr;
    /// The scroll state of the text list a thumb follows: the height above the first shown line, the
    /// pixel offset into it, and the total height. Null: all 0.
    void (*textListScroll)(CGump* list, int32_t* above, int32_t* offset, int32_t* total) = nullptr;
    /// Raises and restores the open journal window, or opens one (art 7 of `OpenGumpByArtId`). Null: none.
    CGump* (*openJournal)() = nullptr;
    /// A new container window (`CContainerGump`) for a container at a gump art, placed, not attached
    /// (the container branch of `OpenGumpByArtId`). Null: none.
    CGump* (*openContainerGump)(CObj* container, int32_t art) = nullptr;
    /// The class-specific commit of a gump that loses the focus. Null: nothing.
    void (*commitFocus)(CGump* gump, FocusCommit what) = nullptr;

    /// `ShowSystemMessage`: a line of system text. Null: nothing.
    void (*showSystemMessage)(uint16_t hue, uint16_t font, const char* text) = nullptr;
    /// The name request for a serial (the reply names the object later). Null: nothing.
    void (*requestObjectName)(uint32_t serial) = nullptr;

    // ---- Chat ----
    /// `CInputWindow::UpdateDisplay` when the speech line exists. Null: nothing.
    void (*redrawSpeechLine)() = nullptr;

    // ---- World objects ----
    /// What the framework reads of an owner object; by default the world model's answers for a live
    /// object (false, 0 or null for one that is gone). Null: false, or 0, or null.
    bool (*objectIsPlayer)(const CObj* object) = nullptr;
    bool (*objectIsMobile)(const CObj* object) = nullptr;
    bool (*objectIsContainer)(const CObj* object) = nullptr;
    bool (*objectIsCorpse)(const CObj* object) = nullptr;
    uint32_t (*objectSerial)(const CObj* object) = nullptr;
    /// The object's status flag byte (a status bar shows it).
    bool (*objectHasStatusFlag)(const CObj* object) = nullptr;
    /// The container or mobile that holds the object.
    CObj* (*objectParent)(const CObj* object) = nullptr;
    /// Clears the object's reference to its open gump, and a container's reference to its container
    /// gump, when they name the gump. Null: nothing.
    void (*forgetObjectGump)(CObj* object, CGump* gump) = nullptr;
};

/// The table in use.
GumpLinks& GetGumpLinks();
/// Puts the table back to its start: the world-object slots answered by the world model, every other
/// slot null.
void ResetGumpLinks();
