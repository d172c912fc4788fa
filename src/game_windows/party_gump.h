// The party windows: the manifest (`CPartyGump`), one row per member with tell and kick buttons, the loot
// permission toggle and the leader's buttons; and the party chat (`CPartyChatGump`), a resizable scrolling
// window that collects the party's text lines. The party table itself is world/character_records.h.
#pragma once

#include <cstdint>

#include "base/wide_string.h"
#include "gumps/chat_control.h"
#include "gumps/gump.h"
#include "world/character_records.h"

class CButtonGump;
class CToggleControl;
class ChatScrollBar;
class ChatTextBox;

/// The party table under its documented name.
inline PartyMember (&PartyMemberTable)[kPartySize] = PartyMembers;

/// Empties every entry holding the serial.
void RemovePartyMember(uint32_t serial);
/// Empties all ten entries (the party handler, logout).
void ClearPartyMembers();

class CPartyGump : public CGump {
public:
    CPartyGump();
    ~CPartyGump() override;

    void Draw(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnKey(uint32_t code) override;
    void OnCommand(int commandIdentifier) override;
    bool IsPartyGump() const override { return true; }

    /// The leader's buttons (ten kick buttons and the invite button) made or destroyed.
    void ShowLeaderButtons(bool leader);
    /// Redraws the frame, the rows and the titles into surface 0.
    void RedrawFrame();

    static constexpr int32_t kFrameWidth = 450;
    static constexpr int32_t kFrameHeight = 480;

    CButtonGump* tellButtons[kPartySize] = {};
    CButtonGump* kickButtons[kPartySize] = {};
    CButtonGump* inviteButton = nullptr;
    CToggleControl* lootToggle = nullptr;
    /// The toggle's state the last frame saw (starts on).
    int32_t lastToggleState = 1;
    int32_t pressed = 0;
    int32_t dragX = 0;
    int32_t dragY = 0;
};

/// The one party manifest, or null.
extern CPartyGump* g_partyGump;
/// Raises the manifest (kept on screen) or makes it.
void OpenPartyManifest();
/// The open manifest shows its leader's or its member's controls.
void ShowPartyGumpControls(bool leader);

/// The party chat window's layout for width w and height h: where its borders, scroll bar, text box and
/// resize grip go (the chat controls take these rectangles).
struct PartyChatLayout {
    GumpRect topBorder, bottomBorder, leftBorder, rightBorder;
    GumpRect scrollBar;
    GumpRect textBox;
    GumpRect resizeGrip;
};
PartyChatLayout ComputePartyChatLayout(int32_t w, int32_t h);

class CPartyChatGump : public ChatControl {
public:
    /// At (1, 1), 200 x 100: the borders, the scroll bar, a wrapping box of at most 128 lines and the grip.
    CPartyChatGump();
    ~CPartyChatGump() override;

    /// Any child takes the point.
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Closes the window.
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    /// The default pointer: the window has no parent to hand the hover to.
    void OnMouseOver(int px, int py) override { CGump::OnMouseOver(px, py); }
    /// The new size, and every control laid out for it.
    void Resize(int w, int h, int unused) override;
    void OnContentChanged(int position, int range, int boxId) override;
    void OnBarThumbMoved(int value, int range, ChatScrollBar* bar) override;
    void OnBarArrow(int direction, ChatScrollBar* bar) override;

    /// Appends a line in the colour of the party message option (at most 128 are kept).
    void AddLine(const CWideString& text);

    /// The grip's press: the front end's free resize frame from the window's size, at least 93 x 98, at
    /// most to the screen's right and bottom edges.
    void StartResize();

    PartyChatLayout layout;
    ChatBorder* borders[4] = {};  // top, bottom, left, right
    ChatScrollBar* scrollBar = nullptr;
    ChatTextBox* textBox = nullptr;
    CButtonGump* grip = nullptr;
    int32_t pressed = 0;
    int32_t dragX = 0;
    int32_t dragY = 0;

    static constexpr int32_t kMaxLines = 128;
    static constexpr int32_t kGripArt = 2703;

private:
    void LayOut();
};

/// `CPartyChatGump::AddLine` when the party chat window is open (the party handler's text messages).
void AddPartyChatLine(const char16_t* line);
/// The one party chat window, or null.
extern CPartyChatGump* g_partyChatGump;
/// Raises the party chat or, in a party, makes it at (1, 1), 200 x 100 with "Party Chat" as its first
/// line; null outside a party.
CPartyChatGump* OpenPartyChat();
