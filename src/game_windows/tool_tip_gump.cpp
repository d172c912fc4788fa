// The tooltip: its text with the centring and size tags, its size found by width trials, the checkerboard
// background and the text box.
#include "game_windows/tool_tip_gump.h"

#include <algorithm>

#include "gumps/gump_options.h"
#include "gumps/html_box.h"
#include "gumps/panel_drawers.h"
#include "render/back_buffer.h"
#include "render/text/surface.h"

namespace {

/// The size tags by `ToolTipFont`: 0 large, 1 normal, any other value small.
constexpr const char16_t* kLargePrefix = u"<CENTER><BASEFONT SIZE 7>";
constexpr const char16_t* kNormalPrefix = u"<CENTER><BASEFONT SIZE 4>";
constexpr const char16_t* kSmallPrefix = u"<CENTER><BASEFONT SIZE 1>";
constexpr const char16_t* kSuffix = u"</CENTER>";
/// The most units the buffer holds before its terminator.
constexpr int32_t kTextLimit = ToolTipGump::kTextUnits - 1;
/// The gump is this much wider and taller than the measured text; the box sits this far inside it.
constexpr int32_t kExtraWidth = 6;
constexpr int32_t kExtraHeight = 2;
constexpr int32_t kBoxInset = 2;
/// The layout a tooltip measures is made with these two arguments.
constexpr uint32_t kMeasureFlags = 0;
constexpr int32_t kMeasureColour = 1;

void MeasureWithLayout(const char16_t* text, int trialWidth, int* width, int* height) {
    HtmlLayout layout(text, kMeasureFlags, kMeasureColour);
    layout.Measure(trialWidth, width, height);
    layout.Clear();
}

ToolTipMeasure g_measure = MeasureWithLayout;

int32_t Length(const char16_t* text) {
    int32_t n = 0;
    while (text != nullptr && text[n] != 0) ++n;
    return n;
}

/// Appends at most what keeps the buffer within its limit.
void AppendBounded(std::u16string& buffer, const char16_t* part) {
    const int32_t room = kTextLimit - static_cast<int32_t>(buffer.size());
    if (room > 0) buffer.append(part, static_cast<size_t>(std::min(room, Length(part))));
}

/// The text's size at the first trial width whose whole-number quotient by the height is above 1.6 (2 or
/// more); a height of 0 counts as 1, so that an empty layout ends the trials at once. The trials end at the
/// screen's width: a server's text may be tall enough never to reach the proportion.
void MeasureByTrials(const char16_t* text, int32_t* width, int32_t* height) {
    int trial = ToolTipGump::kFirstTrialWidth;
    int w = 0;
    int h = 0;
    g_measure(text, trial, &w, &h);
    while (trial / std::max(h, 1) <= 1 && trial + ToolTipGump::kTrialWidthStep <= GetScreenWidth()) {
        trial += ToolTipGump::kTrialWidthStep;
        g_measure(text, trial, &w, &h);
    }
    *width = w;
    *height = h;
}

}  // namespace

CWideString BuildToolTipText(const char16_t* text) {
    std::u16string buffer;
    const int32_t length = Length(text);
    if (length >= ToolTipGump::kBareTextLength) {
        buffer.assign(text, static_cast<size_t>(std::min(length, kTextLimit)));
    } else {
        const char16_t* prefix = ToolTipFont == 0 ? kLargePrefix : ToolTipFont == 1 ? kNormalPrefix : kSmallPrefix;
        AppendBounded(buffer, prefix);
        AppendBounded(buffer, text != nullptr ? text : u"");
        AppendBounded(buffer, kSuffix);
    }
    return CWideString(buffer.c_str());
}

void SetToolTipMeasure(ToolTipMeasure measure) { g_measure = measure != nullptr ? measure : MeasureWithLayout; }

ToolTipGump::ToolTipGump(int32_t gx, int32_t gy, const char16_t* text) : CGump(gx, gy, 0, nullptr, 1, 0, 0) {
    // 1.-2. The text's box, a child from the start.
    box = new HTMLBox(this, 0, kBoxFlags, 0, true);
    // 3.-4. The text with its tags, in the tooltip colour.
    const CWideString shown = BuildToolTipText(text);
    box->SetText(shown.c_str(), ToolTipTextColor);
    // 5. The size from the width trials.
    int32_t textWidth = 0;
    int32_t textHeight = 0;
    MeasureByTrials(shown.c_str(), &textWidth, &textHeight);
    // No tooltip is larger than the screen, whatever its text measures: the surfaces follow this size.
    width = std::clamp(textWidth + kExtraWidth, 0, std::max(GetScreenWidth(), 0));
    height = std::clamp(textHeight + kExtraHeight, 0, std::max(GetScreenHeight(), 0));
    stride = GumpStride(width);
    frameSize[0] = width;
    frameSize[1] = height;
    // 6. The background: art 9274 tiled on every other pixel over a transparent surface.
    MakeSurface(0, width, height);
    DrawArtClipped(framePos[0], framePos[1], frameSize[0], frameSize[1], kBackgroundArt, *surfaces[0].surface, true);
    // 7. The box inside the edge.
    box->SetRect(kBoxInset, kBoxInset, width - 2 * kBoxInset, height - 2 * kBoxInset);
    // 8. Topmost.
    Attach(this, nullptr);
}

ToolTipGump::~ToolTipGump() = default;

void ToolTipGump::OnLeftDown(int, int) { BringToFront(false); }

void ToolTipGump::OnRightUp(int, int) { delete this; }

void ToolTipGump::OnMouseLeave() { delete this; }

CGump* CreateToolTipGump(int32_t x, int32_t y, const CWideString& text) {
    return new ToolTipGump(x, y, text.c_str());
}
