// The tips window: construction, drawing, the scroll track and thumb, resizing, the mouse, closing and the
// tip buttons.
#include "server_windows/tips_gump.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gumps/button_gump.h"
#include "gumps/double_click_time.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "gumps/thumb_gump.h"
#include "gumps/toggle_control.h"
#include "net/net_boundary.h"
#include "net/packet_codec.h"
#include "net/world_requests.h"
#include "platform/clock.h"
#include "render/spans.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "server_windows/server_window_boundary.h"
#include "server_windows/window_moves.h"
#include "server_windows/server_window_options.h"

namespace {

constexpr int32_t kBackgroundArt = 2080;
constexpr int32_t kUpArt = 2084;
constexpr int32_t kDownArt = 2085;
constexpr int32_t kRuleArt = 2091;
constexpr int32_t kMinimizeArt = 2093;
constexpr int32_t kResizeArt = 2094;
constexpr int32_t kResizePressedArt = 2095;
constexpr int32_t kThumbArt = 31;
constexpr int32_t kTipHeadingArt = 2506;
constexpr int32_t kTipMinimizedArt = 2507;
constexpr int32_t kPreviousArt = 2508;
constexpr int32_t kNextArt = 2509;
constexpr int32_t kToggleArt = 2510;
constexpr int32_t kToggleCheckedArt = 2511;
constexpr int32_t kNoticeHeadingArt = 2514;
constexpr int32_t kNoticeMinimizedArt = 2515;
constexpr int32_t kToggleFont = 9;
constexpr int32_t kToggleHue = 648;
constexpr const char* kToggleLabel = "Don't show again";
/// Where a notice stands, whatever the handler asks.
constexpr int32_t kNoticeX = 20;
constexpr int32_t kNoticeY = 20;
/// The text area: left and top, and the gaps to the right and bottom edges.
constexpr int32_t kTextLeft = 38;
constexpr int32_t kTextTop = 68;
constexpr int32_t kTextRightGap = 49;
constexpr int32_t kTextBottomGap = 78;
/// The scroll track strip, from the right edge: width - 48 to width - 25.
constexpr int32_t kTrackStripLeft = 48;
constexpr int32_t kTrackStripRight = 25;
constexpr int32_t kPressReach = 8;
constexpr int32_t kPageLines = 10;
constexpr int32_t kDragDistance = 4;

CTipsGump* AsTips(CGump* window) {
    if (window == nullptr || !IsValidObject(window)) return nullptr;
    return dynamic_cast<CTipsGump*>(window);
}

void MinimizeTips(CGump* window) {
    if (CTipsGump* tips = AsTips(window)) {
        tips->Minimize();
        tips->currentSurface = 1;
    }
}

void StartTipsResize(CGump* window) {
    if (window != nullptr && IsValidObject(window)) GetServerWindowBoundary().startGumpResize(window);
}

/// The arrows do nothing: the track and the thumb scroll the window.
void NoAction(CGump*) {}

void RequestTip(CGump* window, uint8_t flag) {
    CTipsGump* tips = AsTips(window);
    if (tips == nullptr) return;
    PacketBuffer<4> packet;
    BuildTipRequestPacket(packet, static_cast<uint16_t>(LastTip), flag);
    SendPacket(packet);
    tips->CloseTip();
}

}  // namespace

CTipsGump::CTipsGump(int32_t gx, int32_t gy, const std::vector<std::string>& text, bool tip)
    : CGump(tip ? gx : kNoticeX, tip ? gy : kNoticeY, 0, nullptr, 2, GumpStride(GumpArtWidth(kBackgroundArt)),
            kHeight) {
    kindName = "tips gump";
    isTip = tip ? 1 : 0;
    KeepLines(text);
    // 1.-2. The size, the surfaces and the text area.
    MakeSurface(0, std::max(stride, 1), height);
    const int32_t smallArt = tip ? kTipMinimizedArt : kNoticeMinimizedArt;
    minimizedWidth = std::max(GumpArtWidth(smallArt), 1);
    minimizedHeight = std::max(GumpArtHeight(smallArt), 1);
    MakeSurface(1, minimizedWidth, minimizedHeight);
    if (GumpSurface* small = surfaces[1].surface.get(); small != nullptr)
        DrawGumpArt(CopySpanTransparent, smallArt, 0, 0, small->Pixels(), small->width, small->height);
    PlaceTextArea();
    // 3. The children, the first made lowest.
    const int32_t h94 = GumpArtHeight(kResizeArt);
    thumb = new CThumbGump(256, 72, true, height - h94 - 56, this, kThumbArt);
    CGump::Attach(thumb, this);
    CGump::Attach(new CButtonGump(137, 0, this, CButtonGump::kPush, 0, MinimizeTips, kMinimizeArt, kMinimizeArt, 0),
                  this);
    CGump::Attach(new CResizeGripButton(137, height - h94 - 3, this, CButtonGump::kPush, 0, StartTipsResize, kResizeArt,
                                 kResizePressedArt, 0),
                  this);
    CGump::Attach(new CButtonGump(249, 56, this, CButtonGump::kRepeat, 0, NoAction, kUpArt, kUpArt, 0), this);
    CGump::Attach(new CButtonGump(249, height - h94 - 52, this, CButtonGump::kRepeat, 0, NoAction, kDownArt, kDownArt, 0),
                  this);
    // 4. A tip's toggle and buttons; the toggle's label may reach under the right-hand button, which stays
    //    on top of it.
    if (tip) {
        dontShow = new CToggleControl(96, height - h94 - 27, this, kToggleArt, kToggleCheckedArt, kToggleFont, kToggleHue,
                                      kToggleLabel, ShowTips ? 0 : 1, 0, 0);
        CGump::Attach(dontShow, this);
        CGump::Attach(new CButtonGump(251, height - h94 - 24, this, CButtonGump::kPush, 0, TipNext, kNextArt, kNextArt, 0),
                      this);
        CGump::Attach(
            new CButtonGump(35, height - h94 - 24, this, CButtonGump::kPush, 0, TipPrevious, kPreviousArt, kPreviousArt, 0),
            this);
    }
    firstLine = 0;
    SyncThumb();
    Redraw();
}

CTipsGump::~CTipsGump() = default;

void CTipsGump::KeepLines(const std::vector<std::string>& text) {
    // The first lines, each cut to a record's length.
    const size_t kept = std::min(text.size(), static_cast<size_t>(kMaxLines));
    lines.clear();
    lines.reserve(kept);
    for (size_t i = 0; i < kept; ++i) lines.push_back(text[i].substr(0, kMaxLineLength));
}

void CTipsGump::ReplaceText(const std::vector<std::string>& text) {
    KeepLines(text);
    firstLine = 0;
    SyncThumb();
    Redraw();
}

void CTipsGump::PlaceTextArea() {
    textLeft = kTextLeft;
    textTop = kTextTop;
    textRight = width - kTextRightGap;
    if (textRight % 2 == 0) textRight = width - kTextRightGap - 1;
    textBottom = height - kTextBottomGap;
}

void CTipsGump::SyncThumb() {
    if (thumb != nullptr) thumb->SetPosition(firstLine, LineCount());
}

// ---- Drawing ----

void CTipsGump::Redraw() {
    if (surfaces.empty() || surfaces[0].surface == nullptr) return;
    GumpSurface& surface = *surfaces[0].surface;
    std::memset(surface.Pixels(), 0, sizeof(uint16_t) * static_cast<size_t>(surface.width) * surface.height);
    const int32_t h93 = GumpArtHeight(kMinimizeArt);
    const int32_t h94 = GumpArtHeight(kResizeArt);
    // 1.-2. The strip, the heading and the two rules.
    DrawVerticalTiledArt(kBackgroundArt, 2, surface, h93 - 1, h94);
    if (isTip != 0) {
        DrawGumpArt(CopySpanTransparent, kTipHeadingArt, 127, h93 + 9, surface.Pixels(), surface.width, surface.height);
    } else {
        DrawGumpArt(CopySpanTransparent, kNoticeHeadingArt, 112, h93 + 11, surface.Pixels(), surface.width,
                    surface.height);
    }
    DrawGumpArt(CopySpanTransparent, kRuleArt, 30, h93 + 34, surface.Pixels(), surface.width, surface.height);
    DrawGumpArt(CopySpanTransparent, kRuleArt, 31, height - h94 - 48, surface.Pixels(), surface.width, surface.height);
    // 3. The lines from the first one, a row of 14 pixels each, while they start inside the area.
    const GumpRect clip{0, 0, surface.width, surface.height};
    int32_t y = textTop;
    for (int32_t i = std::max(firstLine, 0); i < LineCount() && y <= textBottom; ++i) {
        DrawTextWrapped(textLeft, y, kFont, 0, lines[static_cast<size_t>(i)].c_str(), textRight - textLeft + 1,
                        surface.Pixels(), surface.width, clip, 0, 0, false);
        y += kLineHeight;
    }
}

void CTipsGump::Draw(const GumpRect& clip) { DrawRestoredOrMinimized(clip); }

bool CTipsGump::HitTest(int px, int py) {
    if (minimized != 0) return px >= 0 && py >= 0 && px < minimizedWidth && py < minimizedHeight;
    return px >= 0 && py >= 0 && px < width && py < height;
}

CGump* CTipsGump::ChildAt(int px, int py, const CGump* excluded) {
    if (minimized != 0) return this != excluded && HitTest(px, py) ? this : nullptr;
    return CGump::ChildAt(px, py, excluded);
}

// ---- Scrolling ----

void CTipsGump::OnScroll(int32_t position, int32_t range) {
    // A thumb with no travel says nothing about where the text stands.
    if (range <= 0) return;
    if (position <= 1) {
        firstLine = 0;
    } else if (position >= range) {
        firstLine = LastFirstLine();
    } else {
        firstLine = static_cast<int32_t>(int64_t{position} * LineCount() / range);
    }
    firstLine = std::clamp(firstLine, 0, LastFirstLine());
    Redraw();
}

void CTipsGump::TrackClick(int px, int py) {
    if (px < width - kTrackStripLeft || px > width - kTrackStripRight || py < textTop || py > textBottom) return;
    if (lines.empty() || thumb == nullptr) return;
    // 1. Ten lines towards the press.
    const int32_t stop = py - kPressReach;
    const bool up = stop < thumb->y;
    firstLine = up ? std::max(firstLine - kPageLines, 0) : std::min(firstLine + kPageLines, LastFirstLine());
    // 2. The thumb follows, but not past the press point; where it stops, the text follows it.
    SyncThumb();
    bool held = false;
    if (up && thumb->y < stop) {
        thumb->y = std::min(std::max(stop, thumb->minY), std::max(thumb->minY, thumb->maxY));
        held = true;
    } else if (!up && thumb->y > stop) {
        thumb->y = std::max(stop, thumb->minY);
        held = true;
    }
    if (held) OnScroll(thumb->y - thumb->minY, thumb->maxY - thumb->minY);
    Redraw();
}

void CTipsGump::OnThumbMoved(int position, int range, CGump*) { OnScroll(position, range); }
void CTipsGump::OnThumbReleased(int, int, CGump*) {}

// ---- Resizing ----

void CTipsGump::Resize(int w, int h, int) { ResizeTo(w, h); }

void CTipsGump::ResizeTo(int32_t newWidth, int32_t newHeight) {
    // The resize frame gives the limits; a size of nothing is refused here.
    if (newWidth < 1 || newHeight < 1) return;
    MoveChildrenWithEdges(*this, thumb, nullptr, newWidth, newHeight);
    width = newWidth;
    height = newHeight;
    stride = GumpStride(newWidth);
    MakeSurface(0, stride, height);
    PlaceTextArea();
    SyncThumb();
    Redraw();
}

// ---- Mouse ----

void CTipsGump::OnLeftDown(int px, int py) {
    PressWindow(*this, px, py, pressed, clickState, firstClickTime);
    repeatCounter = 1;
}

void CTipsGump::OnHover() {
    if (pressed != 0 && dragging == 0) {
        const bool run = repeatCounter % 2 == 1;
        ++repeatCounter;
        if (run) TrackClick(pressX, pressY);
    }
    if (clickState == 1 && Platform::TickMs() - firstClickTime > kDoubleClickTimeMs) {
        clickState = 0;
        if (pressed != 0) dragging = 1;
    }
}

void CTipsGump::OnMouseOver(int, int) {
    const GumpBoundary& boundary = GetGumpBoundary();
    boundary.setDefaultCursor(0);
}

void CTipsGump::OnMouseMove(int px, int py) {
    const GumpBoundary& boundary = GetGumpBoundary();
    boundary.setDefaultCursor(0);
    if (pressed == 0) return;
    DragPressedWindow(*this, px, py, kDragDistance, dragging, clickState);
}

void CTipsGump::OnLeftUp(int, int) {
    ReleasePressedWindow(*this, pressed, dragging, clickState);
}

void CTipsGump::OnRightUp(int, int) {
    ReleaseCaptureIfGump(this);
    CloseTip();  // the pointer routing tests the gump's liveness after this call
}

void CTipsGump::CloseTip() {
    if (isTip != 0 && dontShow != nullptr && IsValidObject(dontShow)) {
        ShowTips = dontShow->isOn == 0;
        GetNetBoundary().writeConfigKey("ShowTips", ShowTips ? "yes" : "no");
    }
    delete this;
}

// ---- The handler's opener and the tip buttons ----

void OpenTipsGump(int32_t x, int32_t y, uint8_t kind, uint32_t number, const std::vector<std::string>& lines) {
    // The numbers are kept for the next request (and written to the configuration file by the handler).
    if (kind == 1) {
        CurrentVer = static_cast<int32_t>(number);
        return;  // a version number: no window
    }
    if (kind == 0) LastTip = static_cast<int32_t>(number);
    // One window of each kind: a tip (or notice) that comes while one is open takes its place in it.
    const bool tip = kind == 0;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        CTipsGump* open = AsTips(gump);
        if (open == nullptr || (open->isTip != 0) != tip) continue;
        open->ReplaceText(lines);
        open->BringToFront(false);
        return;
    }
    auto* window = new CTipsGump(x, y, lines, tip);
    CGump::Attach(window, nullptr);
}

void TipNext(CGump* window) { RequestTip(window, 1); }
void TipPrevious(CGump* window) { RequestTip(window, 0); }
