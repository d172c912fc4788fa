// CShardChatContactsGump, the contacts panel beside the shard chat window: the roster's names with their
// presence and unread marks, the select and remove buttons of each, the query and own-presence buttons.
#pragma once

#include <cstdint>

#include "base/wide_string.h"
#include "gumps/gump.h"

class CButtonGump;
class CShardChatGump;
class CThumbGump;

// A top-level window of one surface, kept beside its chat window (the chat window makes and destroys it).
// Its rows follow the roster in index order from the first visible record; it scrolls by whole records.
// While its minimised flag is set it is hidden: it draws nothing and takes no clicks. Main thread only.
class CShardChatContactsGump : public CGump {
public:
    /// The panel with its right edge at x (placed at (x - width, y)); not attached.
    CShardChatContactsGump(int32_t gx, int32_t gy);
    ~CShardChatContactsGump() override;

    /// Repaints the surface: strip, title, own name, own presence, the rows and their buttons.
    void RedrawContacts();
    /// Height only (at least 380); the text area, thumb and lower arrow follow; redrawn.
    void ResizeTo(int32_t newWidth, int32_t newHeight);

    // ---- Scrolling by records ----

    /// The previous or next record in use in the roster order becomes the first visible.
    void ScrollUp();
    void ScrollDown();
    /// The thumb was dragged to `position` of `range`.
    void OnScroll(int32_t position, int32_t range);
    /// A press on the scroll track: ten records towards it, the thumb not past it.
    void TrackClick(int px, int py);
    /// The thumb from the records before the first visible one.
    void SyncThumb();
    /// Records before the first visible one and records in use, both in the roster order.
    void ScrollState(int32_t* above, int32_t* total) const;

    // ---- Virtual operations ----

    void Draw(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    CGump* ChildAt(int px, int py, const CGump* excluded) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Hides the panel.
    void OnRightUp(int px, int py) override;
    void OnWheel(int px, int py, int notches) override;
    void OnMouseOver(int px, int py) override;
    /// A drag takes the chat window along.
    void OnMouseMove(int px, int py) override;
    void OnHover() override;
    void OnThumbMoved(int position, int range, CGump* thumb) override;
    void Resize(int w, int h, int unused) override;
    bool IsShardChatContactsGump() const override { return true; }

    // ---- Fields ----

    int32_t textLeft = 0;
    int32_t textTop = 0;
    int32_t textRight = 0;
    int32_t textBottom = 0;
    CThumbGump* thumb = nullptr;
    /// The index of the first visible record (it may have been freed since).
    int32_t firstRecord = 0;
    int32_t offset = 0;
    CButtonGump* selectButtons[50] = {};
    CButtonGump* removeButtons[50] = {};
    CButtonGump* presenceButton = nullptr;
    CButtonGump* downArrow = nullptr;
    CWideString title;
    CShardChatGump* chatWindow = nullptr;
    int32_t dragging = 0;
    int32_t pressed = 0;
    uint32_t firstClickTime = 0;
    int32_t clickState = 0;
    int32_t repeatCounter = 0;

    static constexpr int32_t kBackgroundArt = 1600;
    static constexpr int32_t kHeight = 380;
    /// Rows shorter than the chat window.
    static constexpr int32_t kHeightBelowWindow = 59;
    /// Where the panel stands against the chat window: its right edge 12 pixels into it, 20 lower.
    static constexpr int32_t kOverlap = 12;
    static constexpr int32_t kDrop = 20;

private:
    void PlaceTextArea();
    int32_t WrapWidth() const { return textRight - textLeft + 1; }
    /// A record's name height as the thumb measures it (font 1 wrapped to the text width, at least 1).
    int32_t NameHeight(int32_t index) const;
};

/// The arrows' callbacks (`ShardChatContactsUp`, `ShardChatContactsDown`); each takes the panel.
void ShardChatContactsUp(CGump* panel);
void ShardChatContactsDown(CGump* panel);
/// The thumb's scroll state of a panel, in row heights; false for another gump.
bool ShardChatContactsListScroll(CGump* list, int32_t* above, int32_t* offset, int32_t* total);
