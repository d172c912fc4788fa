// The list controls that the mail windows place inside themselves: `HTMLMailList` shows the messages of the
// mail table grouped by recipient (one group open at a time, its messages in columns), `HTMLAddressList`
// shows the address book. Their rows are made of read-only HTML boxes and are rebuilt on every `Refresh`
// from the tables of gumps/mail_tables.h.
#pragma once

#include <cstdint>
#include <vector>

#include "gumps/chat_control.h"
#include "render/gump_rect.h"

class ChatScrollBar;
class HTMLBox;

inline constexpr int32_t kMailRowHeight = 18;
/// At most this many rows are made per array; further rows only count for the scroll range.
inline constexpr int32_t kMailMaxRows = 500;
/// The command a second click on the one selected message asks of the owning window: open it.
inline constexpr int32_t kMailOpenCommand = 49;
/// The flags of every row box: single line, read-only, no scroll bar, ellipsis, plain text, no frame,
/// shrink to fit; an unread entry adds italic (0x1000).
inline constexpr uint32_t kMailRowBoxFlags = 0x1B7;

/// A group row: "<n> Messages for <name>" (or "from"), italic when any of its messages is unread.
class HTMLMailGroup : public ChatControl {
public:
    HTMLMailGroup(CGump* list, int32_t firstIndex, int32_t rowWidth, const char16_t* text, bool unread);
    ~HTMLMailGroup() override;
    void Draw(const GumpRect& clip) override;

    int32_t firstMessage = 0;
    HTMLBox* box = nullptr;
    uint8_t expanded = 0;
};

/// A message row of the open group: sender, subject and date boxes at the list's columns.
class HTMLMailHeader : public ChatControl {
public:
    HTMLMailHeader(CGump* list, int32_t messageIndex, int32_t rowWidth, const int32_t columns[3],
                   const char16_t* const texts[3], bool unread, bool isSelected);
    ~HTMLMailHeader() override;
    void Draw(const GumpRect& clip) override;

    int32_t message = 0;
    HTMLBox* boxes[3] = {};
    uint8_t selected = 0;
};

/// An address book row: the name, and " (place)" for a person with a place.
class HTMLMailAddress : public ChatControl {
public:
    HTMLMailAddress(CGump* list, int32_t entryIndex, int32_t rowWidth, const char16_t* text, bool isSelected);
    ~HTMLMailAddress() override;
    void Draw(const GumpRect& clip) override;

    int32_t entry = 0;
    HTMLBox* box = nullptr;
    uint8_t selected = 0;
};

/// What both lists share: the window they belong to, the frame, the list area inside it, the scroll range
/// in whole rows and the scroll bar. Both lists are children of their window; their rows, their scroll bar
/// and the rows' boxes are their children. Presses, releases and moves go on to the window when it is a
/// chat control; Escape gives the focus up. Main thread only.
class MailListControl : public ChatControl {
public:
    static constexpr int32_t kFrameArts = 3500;
    static constexpr int32_t kScrollBarWidthArt = 252;

    /// Frame arts, scroll bar; attached under `window`. `ownerControl` is kept for the window.
    MailListControl(CGump* parentWindow, CGump* owningControl, const char* kind);
    ~MailListControl() override;

    /// Repaints the frame and rebuilds the rows from the tables.
    virtual void Refresh() = 0;
    /// Scrolls to y, kept a multiple of 18 within 0..`contentHeight`.
    void SetScroll(int32_t y);
    /// True for the address list (the mail tables refresh each kind on its own news).
    virtual bool ShowsAddresses() const = 0;

    void Draw(const GumpRect& clip) override;
    void OnLeftUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnKey(uint32_t code) override;
    bool IsHTMLMailList() const override { return true; }
    void OnBarThumbMoved(int value, int range, ChatScrollBar* bar) override;
    void OnBarArrow(int direction, ChatScrollBar* bar) override;

    CGump* window = nullptr;
    CGump* ownerControl = nullptr;
    int32_t areaLeft = 0;
    int32_t areaTop = 0;
    int32_t areaWidth = 0;
    int32_t areaBottom = 0;
    int32_t contentHeight = 1;
    int32_t scrollY = 0;
    int32_t frameArts[9] = {};
    ChatScrollBar* scrollBar = nullptr;

protected:
    /// Places and sizes the list and its area (inside the frame, left of the scroll bar).
    void PlaceArea(const GumpRect& rect);
    /// A fresh surface with the frame beside the scroll bar; false without a surface slot.
    bool PaintFrame();
    /// The scroll range for `rows` rows from `firstRowTop`, the scroll position held in it, the thumb.
    void SetScrollRange(int64_t rows, int32_t firstRowTop);
    /// The press goes on to the window (after the list acted on it, unless that closed the list).
    void PressToWindow(int px, int py);
};

/// The messages, grouped by recipient (by sender where there is none).
class HTMLMailList : public MailListControl {
public:
    /// No selection; attached under `window`.
    HTMLMailList(CGump* window, CGump* ownerControl);
    ~HTMLMailList() override;

    /// Places and sizes the list; a negative column gets its default (sender at the area's left, date
    /// where "12/30/99    " still fits, subject between them); then `Refresh`.
    void SetLayout(const GumpRect& rect, int32_t fromColumn, int32_t subjectColumn, int32_t dateColumn);
    /// Repaints the frame and the state line or the column titles and rebuilds the rows.
    void Refresh() override;
    /// Makes the one message the selection (opening its group); on the one already selected message the
    /// window is asked to open it (command 49).
    void Select(int32_t index);
    /// Shift-click: an index above the selection becomes its first (the old first its last), any other
    /// its last; nothing without a selection.
    void ExtendSelection(int32_t index);
    /// Selection ends as message indices (-1 none); first may lie after last.
    int32_t FirstSelected() const { return firstSelected; }
    int32_t LastSelected() const { return lastSelected; }
    /// The selected message indices in ascending order (empty without a selection).
    std::vector<int32_t> SelectedMessages() const;
    /// Forgets the selection without refreshing (a window that deleted the selected messages).
    void ClearSelection();
    bool ShowsAddresses() const override { return false; }

    /// A press on a row selects (see `Select`, `ExtendSelection`); on a group row it opens or closes it.
    void OnLeftDown(int px, int py) override;

    int32_t firstSelected = -1;
    int32_t lastSelected = -1;
    int32_t fromX = 0;
    int32_t subjectX = 0;
    int32_t dateX = 0;
    /// Group rows above and including the open group, the open group's message rows, group rows below.
    std::vector<HTMLMailGroup*> groupsAbove;
    std::vector<HTMLMailHeader*> messageRows;
    std::vector<HTMLMailGroup*> groupsBelow;

private:
    void DestroyRows();
    void RebuildRows();
};

/// The address book entries, one row each.
class HTMLAddressList : public MailListControl {
public:
    HTMLAddressList(CGump* window, CGump* ownerControl, int32_t listMode);
    ~HTMLAddressList() override;

    void SetLayout(const GumpRect& rect);
    void Refresh() override;
    /// Selects the entry (-1 none) and refreshes.
    void Select(int32_t index);
    int32_t Selected() const { return selected; }
    bool ShowsAddresses() const override { return true; }

    /// A press on a row selects its entry.
    void OnLeftDown(int px, int py) override;

    int32_t mode = 0;
    int32_t selected = -1;
    std::vector<HTMLMailAddress*> rows;

private:
    void DestroyRows();
    void RebuildRows();
};
