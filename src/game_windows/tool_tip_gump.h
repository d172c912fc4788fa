// ToolTipGump: the small see-through box with centred HTML text that the gump pass shows beside the pointer.
#pragma once

#include <cstdint>

#include "base/wide_string.h"
#include "gumps/gump.h"

class HTMLBox;

// The gump pass builds one for a single frame when the pointer has rested on a gump with a tooltip text,
// places it, draws it with the other gumps and deletes it at the end of the same pass; so it holds no
// state between frames. Its background is art 9274 on every other pixel (a checkerboard), its text an
// HTML box. Main thread only.
class ToolTipGump : public CGump {
public:
    /// Builds the tooltip for a text at (x, y) and attaches it at the head of the top-level list.
    ToolTipGump(int32_t gx, int32_t gy, const char16_t* text);
    ~ToolTipGump() override;

    void OnLeftDown(int px, int py) override;
    /// Both delete the tooltip (which also clears the pass's reference to it).
    void OnRightUp(int px, int py) override;
    void OnMouseLeave() override;
    bool IsToolTipGump() const override { return true; }

    /// The tiled background's place and size inside the gump.
    int32_t framePos[2] = {0, 0};
    int32_t frameSize[2] = {0, 0};
    /// The text's box (a child, owned through the child list).
    HTMLBox* box = nullptr;

    static constexpr int32_t kBackgroundArt = 9274;
    static constexpr uint32_t kBoxFlags = 0x8086;
    /// The text buffer's size in UTF-16 units, its terminator included.
    static constexpr int32_t kTextUnits = 2048;
    /// A text this long or longer is shown as it is, without the centring and size tags.
    static constexpr int32_t kBareTextLength = 1947;
    /// The first trial width and its step.
    static constexpr int32_t kFirstTrialWidth = 65;
    static constexpr int32_t kTrialWidthStep = 16;
};

/// The text the tooltip shows for a text: the text cut to 2047 units when it has 1947 or more, else the
/// text inside the centring tag with the size tag that `ToolTipFont` chooses.
CWideString BuildToolTipText(const char16_t* text);

/// How the tooltip measures its text at a trial width: the HTML layout's measure by default.
using ToolTipMeasure = void (*)(const char16_t* text, int trialWidth, int* width, int* height);
/// Replaces the measure; null puts the layout's back. Serves tests: they script the heights.
void SetToolTipMeasure(ToolTipMeasure measure);

/// The pass's tooltip maker: a `ToolTipGump` of the text at (x, y).
CGump* CreateToolTipGump(int32_t x, int32_t y, const CWideString& text);
