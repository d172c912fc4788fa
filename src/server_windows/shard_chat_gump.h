// CShardChatGump, the shard chat window: the current contact's conversation in the journal window's frame,
// with its contacts panel kept beside it; and what the roster and the menu ask of the window.
#pragma once

#include <cstdint>

#include "server_windows/text_gump.h"

class CButtonGump;
class CShardChatContactsGump;

// One window at most (art 1596 raises an open one). It shows conversation ring `contactIndex`, whose
// lines are wide and drawn in the 15-bit colour each keeps as its hue. The panel is a top-level window of
// its own, made and destroyed with the window; both keep a link to the other, cleared by whichever goes
// first. While the window is minimised the panel is hidden (its minimised flag). Main thread only.
class CShardChatGump : public CTextGump {
public:
    /// The window at (x, y) on the current contact's conversation (contact 0 without one), scrolled to its
    /// newest line; its panel is made and attached at the top level. The window itself is not attached.
    CShardChatGump(int32_t gx, int32_t gy);
    ~CShardChatGump() override;

    void ScrollToBottom() override;
    void Redraw() override;
    /// The journal's resize, then the panel: same width, 59 rows shorter (at least its 380), put back beside
    /// the window; the contacts toggle to its place on the left edge.
    void ResizeTo(int32_t newWidth, int32_t newHeight);
    void Resize(int w, int h, int unused) override;

    /// A press on a restored window clears the new-message mark.
    void OnLeftDown(int px, int py) override;
    /// A double click on the minimised window restores it with its panel.
    void OnLeftUp(int px, int py) override;
    /// Minimises the window with its panel (the journal closes instead).
    void OnRightUp(int px, int py) override;
    /// A drag takes the panel along.
    void OnMouseMove(int px, int py) override;
    bool IsTextGump() const override { return false; }
    bool IsShardChatGump() const override { return true; }

    /// Shows conversation `index` from its oldest line.
    void ShowContact(int32_t index);
    /// Puts the panel beside the window: (x - panel width + 12, y + 20).
    void PlacePanel();
    /// Minimises the window and hides the panel, remembering whether it was hidden already.
    void MinimizeWithPanel();
    /// Restores a minimised window; the panel comes back unless it was hidden before.
    void RestoreWithPanel();
    /// A line came while minimised: the mark (art 1671) over the minimised picture.
    void MarkNewMessage();
    /// The minimised picture without the mark.
    void ClearNewMessage();

    CShardChatContactsGump* panel = nullptr;
    int32_t contactIndex = 0;
    int32_t newMessage = 0;
    uint8_t panelWasHidden = 0;
    CButtonGump* contactsToggle = nullptr;

    static constexpr int32_t kBackgroundArt = 1596;
    static constexpr int32_t kHeight = 439;

protected:
    void PlaceTextArea() override;
};

/// The open shard chat window (the first top-level gump answering `IsShardChatGump`), or null.
CShardChatGump* FindShardChatGump();
/// Art 1596 of `OpenGumpByArtId`: raises the open window (restored with its panel when minimised), or makes
/// one at (screen width / 2, 0) and attaches it on top.
CGump* OpenShardChatWindow();
/// Steps 2-7 of adding a line to conversation `contact`: the current contact, the unread mark, the
/// minimised mark, the view and the panel.
void ShowShardChatLine(int32_t contact);
/// The conversations were emptied: the window shows nothing of them and is drawn again.
void ShardChatConversationsEmptied();
/// Redraws the open contacts panel.
void RedrawShardChatContacts();

/// The buttons: the contacts panel hidden or shown (`ShardChatContactsToggle`), and minimising the window
/// with its panel. Each takes the chat window.
void ShardChatContactsToggle(CGump* window);
void ShardChatMinimizeWithPanel(CGump* window);
/// A contact chosen on the panel (`ShardChatSelectContact`): the id its select button wrote into the panel.
void ShardChatSelectContact(CGump* panel);
