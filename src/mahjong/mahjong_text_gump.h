// CMahjongTextGump: the journal shown on the mahjong board, and the journal's calls into it.
#pragma once

#include <cstdint>

#include "server_windows/text_gump.h"

class CMahjongBoardGump;
struct JournalEntry;

// A child of the board over its centre that shows the journal's ring as the journal window does (the same
// lines, wrapping, scrolling by the thumb and by ten entries in the scroll column), without the journal's
// frame: a plain background, a thumb and a return button that shows only while the view is held away from
// the newest line. Dragging it drags the board; a right click asks the board to close. It answers
// `IsMahjongTextGump`, not `IsTextGump`, so the journal's own windows and buttons leave it alone. Made and
// destroyed by the board. Main thread only.
class CMahjongTextGump : public CTextGump {
public:
    /// The window at (170, 170) of the board, scrolled to the newest line; attached to the board.
    explicit CMahjongTextGump(CMahjongBoardGump* ownerBoard);
    ~CMahjongTextGump() override;

    /// `ScrollToEnd`: the newest lines fill the text area.
    void ScrollToEnd() { ScrollToBottom(); }
    /// `DrawLines`: the background and the visible lines into the surface.
    void Redraw() override;
    /// The width to a multiple of 8; the thumb and the return button keep to the right and bottom edges;
    /// the text area follows; the view goes to the end unless held.
    void ResizeTo(int32_t newWidth, int32_t newHeight);

    void Resize(int w, int h, int /*unused*/) override { ResizeTo(w, h); }
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Asks the board to close (its confirmation).
    void OnRightUp(int px, int py) override;
    /// Drags the board.
    void OnMouseMove(int px, int py) override;
    void OnHover() override;
    /// The wheel does not scroll this window.
    void OnWheel(int px, int py, int notches) override;
    bool IsTextGump() const override { return false; }
    bool IsMahjongTextGump() const override { return true; }

    CMahjongBoardGump* board = nullptr;

    static constexpr int32_t kX = 170;
    static constexpr int32_t kY = 170;
    static constexpr int32_t kWidth = 336;
    static constexpr int32_t kHeight = 330;
    static constexpr int32_t kBackgroundArt = 2080;
    static constexpr int32_t kThumbX = 302;
    static constexpr int32_t kThumbY = 15;
    static constexpr int32_t kThumbArt = 9780;
    static constexpr int32_t kReturnX = 305;
    static constexpr int32_t kReturnArt = 2092;

    /// Wide lines in the Unicode font current at the time.
    int32_t EntryHeight(const JournalEntry& entry) const override;

protected:
    void PlaceTextArea() override;
    /// Paints the background art into surface 1.
    void PaintBackground();
};

/// The return button's action: a released hold scrolls to the newest line, syncs the thumb and redraws.
void OnMahjongTextFollow(CGump* window);

// The journal's calls into the board's text window (claimed at start-up).
/// Whether a board is open.
bool IsMahjongGameOpen();
/// The journal drops its oldest line: the text window moves past it when it shows it first.
void MahjongTextWindowDropping(JournalEntry* oldest);
/// A journal line was added: the text window follows it unless held, syncs its thumb and redraws.
void MahjongTextWindowFollow();
