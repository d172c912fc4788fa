// Message boxes: the three box classes, the login box's button and progress boxes, and the Cancel action.
#include "frontend/message_boxes.h"

#include "frontend/frontend_registry.h"
#include "frontend/login_windows.h"
#include "frontend/quit_logout.h"
#include "gumps/gump_manager.h"
#include "gumps/html_box.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "gumps/waiting_gump.h"
#include "render/game_view.h"
#include "render/spans.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/unicode_text.h"

namespace {

// The question of the yes/no box: font 1, hue 902, wrapped at 115 from (33, 30), cut at (148, 63).
constexpr int kQuestionX = 33;
constexpr int kQuestionY = 30;
constexpr int kQuestionFont = 1;
constexpr int kQuestionHue = 902;
constexpr int kQuestionWrap = 115;
constexpr GumpRect kQuestionClip{33, 30, 148, 63};
constexpr int kYesX = 100;
constexpr int kNoX = 37;
constexpr int kButtonsY = 75;
// The OK box: its outer frame over the whole box, the inner frame, the HTML view and the button's margin.
constexpr int32_t kOuterFrameArt = 5054;
constexpr int32_t kInnerFrameArt = 3500;
constexpr int kInnerFrameInset = 10;
constexpr int kInnerFrameWidth = 380;
constexpr int kInnerFrameHeight = 250;
constexpr GumpRect kHtmlRect{25, 30, 25 + 350, 30 + 200};
constexpr uint32_t kHtmlFlags = 0x2082;
constexpr int kOkBottomMargin = 10;
// The saving notice: one Unicode line in colour 1 from (33, 30), kept 33 and 30 inside the edges.
constexpr uint16_t kNoticeColour = 0x0001;

/// Centred on the game area, each half taken separately.
void Centre(CGump& box) {
    box.x = box.restoreX = box.minimizedX = GetGameViewWidth() / 2 - box.width / 2;
    box.y = box.restoreY = box.minimizedY = GetGameViewHeight() / 2 - box.height / 2;
}

}  // namespace

// ---- The shared box ----

CMessageBoxGump::CMessageBoxGump(int32_t boxWidth, int32_t boxHeight, int32_t boxValue)
    : CGump(0, 0, 0, nullptr, 1, boxWidth, boxHeight), value(boxValue) {
    MakeSurface(0, width, height);
}

CMessageBoxGump::~CMessageBoxGump() {
    if (ModalGump == this) ModalGump = nullptr;
}

bool CMessageBoxGump::HitTest(int px, int py) {
    return hitTestDisabled == 0 && px >= 0 && py >= 0 && px < width && py < height;
}

void CMessageBoxGump::OnLeftDown(int px, int py) {
    BringToFront(false);
    dragging = true;
    dragX = px;
    dragY = py;
}

void CMessageBoxGump::OnLeftUp(int, int) {
    dragging = false;
    SetMouseCaptureGump(nullptr);
}

void CMessageBoxGump::OnRightUp(int, int) { SetMouseCaptureGump(nullptr); }

void CMessageBoxGump::OnMouseMove(int px, int py) {
    if (!dragging) return;
    GumpRect area;
    MoveClamped(this, px - dragX, py - dragY, true, &area, true);
}

// ---- The yes/no box ----

CYesNoGump::CYesNoGump(const char* question, ButtonCallback yesAction, ButtonCallback noAction,
                       int32_t boxValue)
    : CMessageBoxGump(GumpArtSizeOf(kBackgroundArt).width, GumpArtSizeOf(kBackgroundArt).height, boxValue) {
    // 1. Modal; the kind and the background.
    ModalGump = this;
    kindName = "YesNo gump";
    artId = kBackgroundArt;
    // 2.-3. Centred, with the background drawn.
    Centre(*this);
    GumpSurface& surface = *surfaces[0].surface;
    DrawGumpArt(CopySpanTransparent, kBackgroundArt, 0, 0, surface.Pixels(), surface.width, surface.height);
    // 4. The question, wrapped inside its rectangle.
    DrawTextWrapped(kQuestionX, kQuestionY, kQuestionFont, kQuestionHue, question != nullptr ? question : "",
                    kQuestionWrap, surface.Pixels(), surface.width, kQuestionClip, 0, 0, false);
    // 5.-6. Yes, then No.
    AttachPushButton(this, kYesX, kButtonsY, kYesArts[0], kYesArts[1], kYesArts[2], yesAction);
    AttachPushButton(this, kNoX, kButtonsY, kNoArts[0], kNoArts[1], kNoArts[2], noAction);
}

// ---- The OK box ----

COKGumpUnicode::COKGumpUnicode(const char16_t* htmlText, ButtonCallback okAction, int32_t boxValue)
    : CMessageBoxGump(kWidth, kHeight, boxValue) {
    // 1. The kind (shared with the yes/no box) and the background id, which is not drawn.
    kindName = "YesNo gump";
    artId = CYesNoGump::kBackgroundArt;
    // 2. Centred on the game area.
    x = restoreX = minimizedX = GetGameViewWidth() / 2 - kWidth / 2;
    y = restoreY = minimizedY = GetGameViewHeight() / 2 - kHeight / 2;
    // 3. The two frames.
    GumpSurface& surface = *surfaces[0].surface;
    DrawResizePic(0, 0, kWidth, kHeight, kOuterFrameArt, surface, false);
    DrawResizePic(kInnerFrameInset, kInnerFrameInset, kInnerFrameWidth, kInnerFrameHeight, kInnerFrameArt, surface,
                  false);
    // 4. The text in its HTML view.
    htmlBox = CreateHTMLBox(this, kHtmlFlags, htmlText, kHtmlRect);
    // 5. OK, centred near the bottom.
    const GumpArtSize ok = GumpArtSizeOf(CYesNoGump::kYesArts[0]);
    AttachPushButton(this, kWidth / 2 - ok.width / 2, kHeight - ok.height - kOkBottomMargin,
                     CYesNoGump::kYesArts[0], CYesNoGump::kYesArts[1], CYesNoGump::kYesArts[2], okAction);
}

// ---- The saving notice ----

CIGR_SaveGump::CIGR_SaveGump(const char16_t* notice, int32_t boxValue)
    : CMessageBoxGump(GumpArtSizeOf(CYesNoGump::kBackgroundArt).width,
                      GumpArtSizeOf(CYesNoGump::kBackgroundArt).height, boxValue) {
    // 1. Modal; the kind and the background.
    ModalGump = this;
    kindName = "IGRSave gump";
    artId = CYesNoGump::kBackgroundArt;
    // 2. Centred, with the background drawn.
    Centre(*this);
    GumpSurface& surface = *surfaces[0].surface;
    DrawGumpArt(CopySpanTransparent, artId, 0, 0, surface.Pixels(), surface.width, surface.height);
    // 3. The notice on one line.
    const GumpRect clip{kQuestionX, kQuestionY, width - kQuestionX, height - kQuestionY};
    if (!clip.IsEmpty()) {
        DrawUnicodeText(surface.Pixels(), surface.width, notice != nullptr ? notice : u"", kQuestionX, kQuestionY,
                        kNoticeColour, clip);
    }
}

bool CIGR_SaveGump::HitTest(int, int) { return hitTestDisabled == 0; }

// ---- Actions ----

void CloseParentGump(CGump* window) { DestroyGumpIfLive(window); }

void OnWaitingBoxButton(CGump* box) {
    // The waiting box's own OK action does the three steps: the owner shown while it lives, the login's
    // reference forgotten, then the logout or the box destroyed.
    OnWaitingGumpOk(box);
}

CWaitingGump* ShowProgressBox(const char* text, CGump* owner, bool buttonShown) {
    ReportFrontEndCall("ShowProgressBox", text, LoginWindowOf(owner), buttonShown);
    return MakeProgressBox(text, owner, buttonShown);
}

CWaitingGump* MakeProgressBox(const char* text, CGump* owner, bool buttonShown) {
    DestroyCurrentWaitingBox();
    auto* box = new CWaitingGump(-1, -1, text, owner, true, true, false, false);
    CurrentWaitingBox = box;
    if (box->firstChild != nullptr) box->firstChild->visible = buttonShown ? 1 : 0;
    CGump::Attach(box, nullptr);
    return box;
}
