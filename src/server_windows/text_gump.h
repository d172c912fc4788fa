// CTextGump, the journal window: the ring's lines in a scrolled text area with a thumb, arrows, a scroll
// lock, a resize grip and a minimised form; and the actions of its buttons.
#pragma once

#include <cstdint>

#include "gumps/gump.h"

class CButtonGump;
class CThumbGump;
struct JournalEntry;
struct JournalRing;

// Surface 0 is the window (`stride` x `height`), surface 1 the minimised picture (gump art 2096); while
// minimised the window draws and hit-tests surface 1 only and no children. The first visible entry is
// always an entry of the ring or null: the ring moves it forward when it drops that entry. Heights are
// those the lines are drawn with (narrow lines in bitmap font 9, wide ones in the Unicode font), wrapped to
// the text width, measured anew at each scrolling action. Main thread only.
class CTextGump : public CGump {
public:
    /// The journal window at (x, y) over the global ring, scrolled to the newest line; not attached.
    CTextGump(int32_t gx, int32_t gy);
    ~CTextGump() override;

    // ---- Scrolling ----

    /// Makes the newest lines fill the text area.
    virtual void ScrollToBottom();
    /// Repaints surface 0: the background strip, its ornaments and the visible lines.
    virtual void Redraw();
    /// 6 pixels up or down (the arrows and the wheel); both set the scroll lock, sync the thumb, redraw.
    void ScrollUp();
    void ScrollDown();
    /// The thumb was dragged to `position` of `range`: sets the scroll lock and the view, redraws.
    void OnScroll(int32_t position, int32_t range);
    /// A line was added: unless locked to the newest line, sync the thumb, redraw.
    void FollowNewLine();
    /// The thumb's travel from the scroll state.
    void SyncThumb();
    /// The scroll state the thumb follows: the height above the first visible line plus its offset, and the
    /// total height.
    void ScrollState(int32_t* above, int32_t* offsetInto, int32_t* total) const;
    /// The height of an entry as drawn in this window (at least 1), wrapped to the text width.
    virtual int32_t EntryHeight(const JournalEntry& entry) const;
    bool ScrollLocked() const;
    void SetScrollLock(bool on);
    /// The scroll track click at a window point (paging by ten lines towards it).
    void TrackClick(int px, int py);

    /// `ResizeTo`: width held to the background's, height to at least 300; children move with the edges.
    void ResizeTo(int32_t newWidth, int32_t newHeight);

    // ---- Virtual operations ----

    void Draw(const GumpRect& clip) override;
    /// Minimised: the small picture's pixels. Otherwise the background's pixels and the children's.
    bool HitTest(int px, int py) override;
    CGump* ChildAt(int px, int py, const CGump* excluded) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnWheel(int px, int py, int notches) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override;
    void OnThumbMoved(int position, int range, CGump* thumb) override;
    void OnThumbReleased(int position, int range, CGump* thumb) override;
    void Resize(int w, int h, int unused) override;
    bool IsTextGump() const override { return true; }

    // ---- Fields ----

    int32_t dragging = 0;
    int32_t pressed = 0;
    uint32_t firstClickTime = 0;
    int32_t clickState = 0;
    int32_t textLeft = 0;
    int32_t textTop = 0;
    int32_t textRight = 0;
    int32_t textBottom = 0;
    CThumbGump* thumb = nullptr;
    CButtonGump* scrollLock = nullptr;
    JournalEntry* firstVisible = nullptr;
    int32_t offset = 0;
    int32_t repeatCounter = 0;
    /// The ring shown (the journal's: the global one).
    JournalRing* ring = nullptr;

    /// The art numbers of the window.
    static constexpr int32_t kBackgroundArt = 2080;
    static constexpr int32_t kMinimizedArt = 2096;
    static constexpr int32_t kThumbArt = 31;
    static constexpr int32_t kMinimizeArt = 2093;
    static constexpr int32_t kResizeArt = 2094;
    static constexpr int32_t kScrollLockArt = 2092;
    static constexpr int32_t kUpArt = 2084;
    static constexpr int32_t kDownArt = 2085;
    static constexpr int32_t kHeight = 300;
    static constexpr int32_t kNarrowFont = 9;
    static constexpr int32_t kWideFont = 1;

protected:
    /// The start of a window built on this one (the shard chat window): the base gump with two surface
    /// slots at (x, y) and w x h, the kind "text gump"; the derived window lays out the rest.
    struct BareWindow {};
    CTextGump(BareWindow, int32_t gx, int32_t gy, int32_t w, int32_t h);
    /// The text area from the size (the right edge is always odd).
    virtual void PlaceTextArea();
    /// Fills the text area with the newest lines of the ring, `room` rows of it.
    void ScrollToBottomWithin(int32_t room);
    /// `EntryHeight` with the wide lines in the Unicode font given (below 0: the current one).
    int32_t EntryHeightInFont(const JournalEntry& entry, int wideFont) const;
    /// The visible lines into the surface, cut to the text area; wide lines in the Unicode font given
    /// (below 0: the current one).
    void DrawVisibleLines(GumpSurface& surface, int wideFont) const;
    /// The width lines wrap to.
    int32_t WrapWidth() const { return textRight - textLeft + 1; }
};

/// The journal's buttons: 6 pixels up, 6 pixels down, and the scroll lock toggled (off: to the newest
/// line). Each takes the window; nothing for one that is not a journal window.
void JournalScrollUp(CGump* window);
void JournalScrollDown(CGump* window);
void JournalScrollLockChanged(CGump* window);

/// Raises and restores the open journal window (the first top-level gump answering `IsTextGump`), or
/// opens one at (0, 0) on top; the window.
CGump* OpenJournalWindow();
/// The thumb's scroll state of a journal window (the framework's link); all 0 for another gump.
void JournalTextListScroll(CGump* list, int32_t* above, int32_t* offset, int32_t* total);
