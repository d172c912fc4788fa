// CTipsGump, the tips window: a tip of the day or a notice from the server as a scrolled list of short
// lines in the journal's frame, with buttons for the previous and the next tip and a "Don't show again"
// toggle that writes `ShowTips`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gumps/gump.h"

class CThumbGump;
class CToggleControl;

// Made by the tip packet's handler (`OpenTipsGump`) and attached at the top. Surface 0 is the window
// (`stride` x `height`), surface 1 the minimised picture (2507 for a tip, 2515 for a notice); minimised it
// draws and hits surface 1 only. The first line always lies in 0 to max(line count - 1, 0). A tip's
// buttons and right click close it through `CloseTip`, which writes `ShowTips` from the toggle; a notice
// writes nothing. Main thread only.
class CTipsGump : public CGump {
public:
    /// At (x, y) for a tip, (20, 20) for a notice; at most `kMaxLines` lines of at most `kMaxLineLength`
    /// characters are kept. Not attached.
    CTipsGump(int32_t gx, int32_t gy, const std::vector<std::string>& text, bool tip);
    ~CTipsGump() override;

    /// Repaints surface 0: the strip, the heading and rules, the lines from the first one.
    void Redraw();
    /// Shows new text from its first line (a tip that came while this window was open).
    void ReplaceText(const std::vector<std::string>& text);
    /// The thumb was dragged: the first line from its place.
    void OnScroll(int32_t position, int32_t range);
    /// The scroll track pressed at a window point: ten lines towards it, the thumb no further than the
    /// point.
    void TrackClick(int px, int py);
    /// New size: children move with the edges, the surface and the text area follow.
    void ResizeTo(int32_t newWidth, int32_t newHeight);
    /// Writes `ShowTips` from the toggle (a tip only), then destroys the window.
    void CloseTip();

    void Draw(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    CGump* ChildAt(int px, int py, const CGump* excluded) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override;
    void OnThumbMoved(int position, int range, CGump* thumb) override;
    void OnThumbReleased(int position, int range, CGump* thumb) override;
    void Resize(int w, int h, int unused) override;

    std::vector<std::string> lines;
    int32_t firstLine = 0;
    int32_t isTip = 0;
    int32_t textLeft = 0;
    int32_t textTop = 0;
    int32_t textRight = 0;
    int32_t textBottom = 0;
    CThumbGump* thumb = nullptr;
    CToggleControl* dontShow = nullptr;
    int32_t repeatCounter = 0;
    int32_t pressed = 0;
    int32_t dragging = 0;
    int32_t clickState = 0;
    uint32_t firstClickTime = 0;

    static constexpr int32_t kMaxLines = 100;
    static constexpr size_t kMaxLineLength = 79;
    static constexpr int32_t kLineHeight = 14;
    static constexpr int32_t kHeight = 300;
    static constexpr int32_t kFont = 6;

private:
    /// Keeps at most `kMaxLines` of the text, each cut to `kMaxLineLength` characters.
    void KeepLines(const std::vector<std::string>& text);
    void PlaceTextArea();
    int32_t LineCount() const { return static_cast<int32_t>(lines.size()); }
    int32_t LastFirstLine() const { return LineCount() > 0 ? LineCount() - 1 : 0; }
    void SyncThumb();
};

/// The handler's opener: a tip (kind 0) or notice window at (x, y) with the lines, attached at the top; a
/// tip's number becomes `LastTip`, and kind 1 only sets `CurrentVer`. When a window of the same kind is
/// open it takes the lines instead and is raised.
void OpenTipsGump(int32_t x, int32_t y, uint8_t kind, uint32_t number, const std::vector<std::string>& lines);

/// The tip buttons: request the next (flag 1) or previous (flag 0) tip after `LastTip`, then close.
void TipNext(CGump* window);
void TipPrevious(CGump* window);
