// The messenger's window frame, its dialogs and the page window.
#include "chat/html_base_gump.h"

#include <algorithm>
#include <cstring>

#include "chat/chat_boundary.h"
#include "chat/chat_options.h"
#include "chat/gm_chat_gump.h"
#include "gumps/button_gump.h"
#include "gumps/desktop_layout.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/html_box.h"
#include "gumps/mail_lists.h"
#include "gumps/mail_tables.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "net/login_flow.h"
#include "net/messenger_protocol.h"
#include "net/wire_constants.h"
#include "render/back_buffer.h"
#include "render/text/gump_art.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"

namespace {

// Run: the one page window.
HTMLGump* g_htmlGump = nullptr;

constexpr int32_t kTitleStyle = 20;
constexpr int32_t kTitleY = 16;
constexpr int32_t kHeaderStyle = 4;
constexpr int32_t kMessageStyle = 0;
/// The header labels: To, From, Date, Subject.
constexpr const char16_t* kHeaderLabels[4] = {u"TO:  ", u"FROM:  ", u"DATE:  ", u"SUBJECT:  "};
/// The art whose height sets a one-line box's height (twice it, plus a line).
constexpr int32_t kLineArt = 2700;
/// Window text is drawn in this 555 colour (0 is transparent).
constexpr uint16_t kTextColour = 1;
/// The messenger's commands of the page window.
constexpr int32_t kEchoCommand = 0;
constexpr int32_t kFetchPageCommand = 1;
// The dialogs put these in place of the frame's default minimum of 320 x 160, which would be too
// large for a short message.
constexpr int32_t kDialogMinimumWidth = 150;
constexpr int32_t kDialogMinimumHeight = 100;
constexpr int32_t kEditLineMinimumHeight = 75;
/// The space between a dialog's message text and its buttons when the two are centred together.
constexpr int32_t kMessageGap = 4;

// An art number of 0 or less measures 0, so layout arithmetic can use it without a test of its
// own.
int32_t ArtWidth(int32_t art) { return art > 0 ? GumpArtWidth(art) : 0; }
int32_t ArtHeight(int32_t art) { return art > 0 ? GumpArtHeight(art) : 0; }

// Null becomes an empty string, and anything longer than 512 units loses its end.
std::u16string Cut(const char16_t* text) {
    std::u16string out(text != nullptr ? text : u"");
    if (out.size() > HTMLBaseGump::kTextUnits) out.resize(HTMLBaseGump::kTextUnits);
    return out;
}

// Button callbacks receive a plain gump pointer. The validity test has to come before the virtual
// call, which would otherwise run on a window that is already gone.
HTMLBaseGump* WindowOf(CGump* gump) {
    return gump != nullptr && IsValidObject(gump) && gump->IsHTMLBaseGump() ? static_cast<HTMLBaseGump*>(gump)
                                                                           : nullptr;
}

// Hands the window's `commandId` to its own `OnCommand`. The overrides compare that number with
// standard button indices such as `kHtmlOk`, the same numbers `AddButton` stores as `buttonId`.
void OnCommandButton(CGump* window) {
    if (HTMLBaseGump* html = WindowOf(window)) html->OnCommand(html->commandId);
}
// The window no longer exists when this returns, so nothing after the delete may touch it.
void OnCloseButton(CGump* window) {
    if (HTMLBaseGump* html = WindowOf(window)) delete html;
}
void OnMinimizeButton(CGump* window) {
    if (HTMLBaseGump* html = WindowOf(window)) html->Minimize();
}
void OnResizeButton(CGump* window) {
    if (HTMLBaseGump* html = WindowOf(window)) GetChatBoundary().startFreeResize(html);
}

/// A line in a Unicode text style; `right` makes x its right end.
void DrawStyled(GumpSurface& surface, uint32_t textStyle, const std::u16string& text, int32_t tx, int32_t ty,
                bool right, uint16_t colour) {
    if (text.empty()) return;
    // The text style is shared state: it must be set before the width is measured, or the measure
    // belongs to another style, and it is restored afterwards for the next drawer. With `right`, a
    // label 40 wide at x 120 starts at 80.
    SetUnicodeTextStyle(textStyle);
    const int32_t width = GetUnicodeTextWidth(text.c_str());
    DrawUnicodeText(surface.Pixels(), surface.width, text.c_str(), right ? tx - width : tx, ty, colour,
                    GumpRect{0, 0, surface.width, surface.height});
    RestoreUnicodeTextStyle();
}

}  // namespace

// ---- The frame ----

HTMLBaseGump::HTMLBaseGump(CGump* owner, int32_t gx, int32_t gy, int32_t w, int32_t h, int32_t frameStyle)
    : ChatControl(gx, gy, 0, nullptr, 2, std::max(w, 1), std::max(h, 1)), style(frameStyle), ownerGump(owner) {
    kindName = "HTMLBaseGump";
}

// A window destroyed during a drag gives up the mouse capture, so no later mouse input is routed
// to a dead gump.
HTMLBaseGump::~HTMLBaseGump() { ReleaseCaptureIfGump(this); }

// Subclass constructors call this last, because drawing and layout read the minimum size, buttons,
// boxes and texts they set up. The constructor turns a requested width of 0 into 1, and a dialog's
// minimum then raises it to 150.
void HTMLBaseGump::Open() {
    width = std::max(width > 0 ? width : minimumWidth, minimumWidth);
    height = std::max(height > 0 ? height : minimumHeight, minimumHeight);
    stride = GumpStride(width);
    Render();
    Layout();
    RenderIcon();
    // An owner that has died since it was passed in counts as none, and the window then goes to
    // the top level.
    CGump::Attach(this, ownerGump != nullptr && IsValidObject(ownerGump) ? ownerGump : nullptr);
}

int32_t HTMLBaseGump::CornerWidth() const { return ArtWidth(HtmlFrameBase(style) + 2); }
int32_t HTMLBaseGump::CornerHeight() const { return ArtHeight(HtmlFrameBase(style) + 2); }

int32_t HTMLBaseGump::IconArt() { return CountUnreadMail() > 0 ? kUnreadIconArt : kIconArt; }

void HTMLBaseGump::AddButton(int32_t index, int32_t code) {
    if (index < 0 || index >= kHtmlButtonCount) return;
    // The code is stored even when the button already exists, so a second call gives it a new
    // position at the next `Layout` without making a second button.
    buttonCodes[index] = code;
    if (buttons[index] != nullptr) return;
    const HtmlButtonArts arts = StandardButtonArts(index, style);
    const ButtonCallback action = index == kHtmlResize     ? OnResizeButton
                                  : index == kHtmlMinimize ? OnMinimizeButton
                                  : index == kHtmlClose    ? OnCloseButton
                                                           : OnCommandButton;
    // Only the quote check box keeps its state between clicks; the other indices are push buttons.
    const int32_t kind = index == kHtmlQuoteCheck ? CButtonGump::kToggle : CButtonGump::kPush;
    auto* button = new CButtonGump(0, 0, this, kind, 0, action, arts.normal, arts.pressed, 0);
    button->hoverArt = arts.hover;
    button->buttonId = index;
    button->hasButtonId = 1;
    CGump::Attach(button, this);
    buttons[index] = button;
}

void HTMLBaseGump::Render() {
    if (!MakeSurface(0, width, height)) return;
    GumpSurface& surface = *surfaces[0].surface;
    // Pixels of 0 are transparent. Clearing first keeps the previous title and text from showing
    // through a redraw.
    std::fill(surface.pixels.begin(), surface.pixels.end(), uint16_t{0});
    const int32_t c = CornerWidth();
    const int32_t ch = CornerHeight();
    // The frame: nine pieces of the style's art, edges and centre tiled.
    DrawResizePic(0, 0, width, height, HtmlFrameBase(style), surface, true);
    // The title, centred or after the corner.
    if (!title.empty()) {
        // `DrawStyled` aligns only left or right, so a centred title is measured here first. In a
        // window 640 wide, a title 100 wide starts at x 270.
        SetUnicodeTextStyle(kTitleStyle);
        const int32_t titleWidth = GetUnicodeTextWidth(title.c_str());
        RestoreUnicodeTextStyle();
        DrawStyled(surface, kTitleStyle, title, titleCentred ? (width - titleWidth) / 2 : c + 2, kTitleY, false,
                   kTextColour);
    }
    // The message text, unless a message box shows it.
    if (!messageText.empty() && (messageBox == nullptr || style == 0)) {
        // `Layout` asks `PlaceMessage` too, so the text drawn here and the button row placed there
        // agree as long as the message, the size and the buttons are unchanged between the two.
        const int32_t textTop = PlaceMessage().textTop;
        SetUnicodeTextStyle(kMessageStyle);
        DrawUnicodeTextWrapped(surface.Pixels(), MessageWrapWidth(), surface.width, messageText.c_str(), c / 2,
                               textTop, kTextColour, GumpRect{0, 0, surface.width, surface.height}, false);
        RestoreUnicodeTextStyle();
    }
    // The header lines: labels ending at x 120, values from there.
    int32_t lineY = ch + 5;
    for (int i = 0; i < 4; ++i) {
        // A hidden header takes no line, so the shown ones close up. `Layout` steps through the
        // same flags with the same start and step; change both together or the boxes leave their
        // labels.
        if (!headerShown[i]) continue;
        DrawStyled(surface, kHeaderStyle, kHeaderLabels[i], kHeaderX, lineY, true, kTextColour);
        // To and Subject may have an edit box that shows the value itself. Then only the label is
        // drawn here, since the value would otherwise appear twice.
        const bool boxed = (i == 0 && toBox != nullptr) || (i == 3 && subjectBox != nullptr);
        if (!boxed) DrawStyled(surface, kHeaderStyle, headers[i], kHeaderX, lineY, false, kTextColour);
        lineY += kHeaderStep;
    }
    // The check box's label beside it.
    if (buttons[kHtmlQuoteCheck] != nullptr && !checkboxLabel.empty()) {
        const CButtonGump* box = buttons[kHtmlQuoteCheck];
        DrawStyled(surface, kHeaderStyle, checkboxLabel, box->x + box->width + 5, box->y, false,
                   static_cast<uint16_t>(ChatColorInput));
    }
}

void HTMLBaseGump::RenderIcon() {
    const int32_t art = IconArt();
    // Art that is missing measures 0, and the icon surface is kept at least 1 x 1.
    const int32_t w = std::max(ArtWidth(art), 1);
    const int32_t h = std::max(ArtHeight(art), 1);
    if (!MakeSurface(1, w, h)) return;
    GumpSurface& icon = *surfaces[1].surface;
    std::fill(icon.pixels.begin(), icon.pixels.end(), uint16_t{0});
    DrawGumpArt(CopySpanTransparent, art, 0, 0, icon.Pixels(), icon.width, icon.height);
    minimizedWidth = w;
    minimizedHeight = h;
}

// Counts only buttons whose position code belongs to the bottom row. A result of 0 tells
// `PlaceMessage` that there is no row to keep clear of the text.
int32_t HTMLBaseGump::BottomRowHeight() const {
    int32_t row = 0;
    for (int32_t i = kHtmlOk; i < kHtmlButtonCount; ++i)
        if (buttons[i] != nullptr && IsBottomRowCode(buttonCodes[i])) row = std::max(row, buttons[i]->height);
    return row;
}

// Half a corner is taken off twice, matching the c / 2 left margin in `Render`. Integer division
// matters for odd sizes: a corner of 25 in a width of 200 leaves 176, not 175.
int32_t HTMLBaseGump::MessageWrapWidth() const { return width - CornerWidth() / 2 - CornerWidth() / 2; }

HTMLBaseGump::MessagePlace HTMLBaseGump::PlaceMessage() const {
    const int32_t ch = CornerHeight();
    MessagePlace place{ch + 2, -1};
    // Only a plain dialog: a window with a body or a list lays that out between its text and its buttons.
    const bool drawnText = !messageText.empty() && (messageBox == nullptr || style == 0);
    // In these cases the text keeps its normal top and `rowY` stays -1, which `Layout` reads as
    // the usual bottom margin.
    if (!drawnText || bodyBox != nullptr || addressList != nullptr || mailList != nullptr) return place;
    const int32_t row = BottomRowHeight();
    if (row == 0) return place;
    int textWidth = 0;
    int textHeight = 0;
    int textAbove = 0;
    SetUnicodeTextStyle(kMessageStyle);
    MeasureUnicodeTextWrapped(messageText.c_str(), MessageWrapWidth(), &textWidth, &textHeight, &textAbove);
    RestoreUnicodeTextStyle();
    // With height 100, corner 20 and a row of 22, text 30 high ends at 22 + 30 + 4 = 56, within
    // the limit of 58, and nothing moves. Text 40 high would end at 66, so the block is centred:
    // text at (100 - 40 - 4 - 22) / 2 = 17, row at 61.
    if (place.textTop + textHeight + kMessageGap <= height - row - ch) return place;
    place.textTop = std::max((height - textHeight - kMessageGap - row) / 2, 0);
    place.rowY = place.textTop + textHeight + kMessageGap;
    return place;
}

// Only positions and sizes child gumps; it draws nothing on the window's surface. It runs after
// each change of size or page, as the positions derive from the current width, height and shown
// headers.
void HTMLBaseGump::Layout() {
    const int32_t c = CornerWidth();
    const int32_t ch = CornerHeight();
    const int32_t lineHeight = 2 * ArtHeight(kLineArt) + 18;
    // 1. The command buttons on the bottom edge by their codes (a small dialog's row below its text).
    const MessagePlace message = PlaceMessage();
    const int32_t row = BottomRowHeight();
    for (int32_t i = kHtmlOk; i < kHtmlButtonCount; ++i) {
        CButtonGump* button = buttons[i];
        if (button == nullptr) continue;
        const int32_t code = buttonCodes[i];
        // The x position depends on the button's own width, so buttons of different art sizes can
        // share a code.
        button->x = HtmlButtonX(code, width, c, button->width);
        // In a moved row the buttons line up by their bottom edges: with the row at 61 and 30
        // high, a button 22 high goes to y 69.
        if (IsBottomRowCode(code) && message.rowY >= 0)
            button->y = message.rowY + row - button->height;
        else
            button->y = std::max(IsBottomRowCode(code) ? height - button->height - ch : height - ch, 0);
    }
    // 2. Close at the top right, minimise left of it, the resize handle in the bottom-right corner.
    CButtonGump* close = buttons[kHtmlClose];
    // Close is placed before minimise, whose x is taken from it. With width 320, a corner of 20
    // and buttons 16 wide, close lands at 284 and minimise at 268. Without a close button,
    // minimise takes that corner place.
    if (close != nullptr) {
        close->x = std::max(width - close->width - c, 0);
        close->y = 12;
    }
    if (CButtonGump* minimize = buttons[kHtmlMinimize]) {
        minimize->x = std::max(close != nullptr ? close->x - minimize->width : width - minimize->width - c, 0);
        minimize->y = 12;
    }
    if (CButtonGump* grip = buttons[kHtmlResize]) {
        grip->x = std::max(width - grip->width, 0);
        grip->y = std::max(height - grip->height, 0);
    }
    // 3. The header boxes on their lines.
    int32_t lineY = ch + 5;
    int32_t lastLine = -1;
    for (int i = 0; i < 4; ++i) {
        if (!headerShown[i]) continue;
        HTMLBox* box = i == 0 ? toBox : i == 3 ? subjectBox : nullptr;
        // The box runs from the value column to half a corner short of the right edge, the margin
        // the body area has as well.
        if (box != nullptr) box->SetRect(kHeaderX, lineY, width - c / 2 - kHeaderX, lineHeight);
        lastLine = lineY;
        lineY += kHeaderStep;
    }
    // 4. The list or the body below the headers.
    const int32_t areaY = lastLine >= 0 ? lastLine + kHeaderStep : ch + 5;
    const int32_t areaX = c / 2;
    const int32_t areaWidth = width - c;
    // The corner height and 5 more are kept free at the bottom. A window 480 high with a corner of
    // 20 and no headers gets 480 - 25 - 20 - 5 = 430.
    const int32_t areaHeight = height - areaY - ch - 5;
    const GumpRect area{areaX, areaY, areaX + areaWidth, areaY + areaHeight};
    // One area serves one control: an address list goes before a mail list, and a mail list before
    // the body box. A window holding more than one has only the first of them placed here.
    if (addressList != nullptr) {
        static_cast<HTMLAddressList*>(addressList)->SetLayout(area);
    } else if (mailList != nullptr) {
        // Negative columns: the list's own defaults for the sender, subject and date.
        static_cast<HTMLMailList*>(mailList)->SetLayout(area, -1, -1, -1);
    } else if (bodyBox != nullptr) {
        // A one-line body sits 31 below the area's top, which leaves room for the prompt drawn
        // above it, and it keeps the line height however tall the window is.
        if (singleLineBody)
            bodyBox->SetRect(areaX, areaY + 31, areaWidth, lineHeight);
        else
            bodyBox->SetRect(areaX, areaY + 4, areaWidth, areaHeight);
    }
    // 5. A framed dialog's message box over the centre.
    if (messageBox != nullptr && style != 0)
        messageBox->SetRect(c, ch, width - 2 * c, height - 2 * ch - ArtHeight(249));
}

void HTMLBaseGump::Resize(int w, int h, int) {
    // For a page window, `Resize(0, 50, 0)` keeps the width and ends at the minimum height of 160.
    if (w > 0) width = w;
    if (h > 0) height = h;
    width = std::max(width, minimumWidth);
    height = std::max(height, minimumHeight);
    stride = GumpStride(width);
    Render();
    Layout();
}

void HTMLBaseGump::SetHtml(const char16_t* text) {
    // The box's layout reads the page's header: its TITLE (at most 512 units) names the window.
    if (bodyBox != nullptr) bodyBox->SetText(text != nullptr ? text : u"", kHtmlWindowTextColour);
    // Must follow `SetText`, which produces the layout read here. Without a body box or a layout
    // the title becomes empty rather than keeping the old page's.
    title = bodyBox != nullptr && bodyBox->layout ? bodyBox->layout->title.substr(0, kTextUnits) : std::u16string();
    Render();
    Layout();
}

// By default an HTML window lets its dialogs close; an owner that wants the answer, or wants to
// refuse it, overrides this.
bool HTMLBaseGump::OnNotify(int32_t, const char16_t*, int32_t) { return true; }

// A missing or dead owner yields true, so its dialog can still be closed. An owner that is not an
// HTML window gets the code and value through `OnDialogResult`, but not the text.
bool HTMLBaseGump::AskOwner(int32_t code, const char16_t* text, int32_t value) {
    CGump* owner = ownerGump != nullptr && IsValidObject(ownerGump) ? ownerGump : nullptr;
    if (owner == nullptr) return true;
    if (HTMLBaseGump* html = WindowOf(owner)) return html->OnNotify(code, text, value);
    return owner->OnDialogResult(code, value, 0);
}

void HTMLBaseGump::Draw(const GumpRect& clip) {
    // Runs before drawing so that the buttons show their current state in this same frame.
    Refresh();
    // The icon depends on the unread mail count, so it is painted again on each draw while
    // minimised.
    if (minimized != 0) RenderIcon();
    DrawRestoredOrMinimized(clip);
}

bool HTMLBaseGump::HitTest(int px, int py) {
    const GumpSurface* surface = CurrentSurface();
    // The whole rectangle counts as hit, transparent pixels included. The right and bottom edges
    // are exclusive: on a surface 640 wide, x 639 hits and 640 misses.
    if (surface == nullptr || px < 0 || py < 0 || px >= surface->width || py >= surface->height) return false;
    return true;
}

// `press` carries the state of this click on to the hover, move and release handlers, so all four
// must be given the same one.
void HTMLBaseGump::OnLeftDown(int px, int py) { ChatWindowLeftDown(*this, press, px, py); }

void HTMLBaseGump::OnLeftUp(int, int) {
    // Read before the release is handled, since that call can restore the window and the old state
    // would be lost.
    const bool wasMinimized = minimized != 0;
    bool alert = false;
    ChatWindowLeftUp(*this, press, alert);
    // A double click restored the window: the restore sound, and the icon drawn again as read.
    if (wasMinimized && minimized == 0) {
        GetGumpBoundary().playSoundEffect(kRestoreSound);
        RenderIcon();
    }
}

void HTMLBaseGump::OnHover() { ChatWindowHover(press); }

void HTMLBaseGump::OnMouseMove(int px, int py) {
    // Only a window with a resize handle moves with the mouse.
    if (buttons[kHtmlResize] != nullptr || minimized != 0) ChatWindowMouseMove(*this, press, px, py);
}

// For the page window this also runs its destructor, so a right click sends "leaving" while in the
// world.
void HTMLBaseGump::OnRightUp(int, int) { delete this; }

void HTMLBaseGump::OnKey(uint32_t code) {
    if (bodyBox != nullptr && IsValidObject(bodyBox)) bodyBox->OnKey(code);
}

// ---- The dialogs ----

OkGump::OkGump(CGump* owner, int32_t gx, int32_t gy, int32_t w, int32_t h, int32_t dialogId, const char16_t* text)
    : HTMLBaseGump(owner, gx, gy, w, h, 0) {
    kindName = "OkGump";
    id = dialogId;
    messageText = Cut(text);
    minimumWidth = kDialogMinimumWidth;
    minimumHeight = kDialogMinimumHeight;
    // Added before `Open`, because the message placement measures the height of the button row.
    AddButton(kHtmlOk, 2);
    Open();
}

void OkGump::OnCommand(int command) {
    // The owner is asked first, and a refusal leaves the dialog open. The delete comes last, as no
    // member may be used after it.
    if (command == kHtmlOk && AskOwner(id, nullptr, 0)) delete this;
}

OkCancelGump::OkCancelGump(CGump* owner, int32_t gx, int32_t gy, int32_t w, int32_t h, int32_t dialogId,
                           const char16_t* text, int32_t frameStyle)
    : HTMLBaseGump(owner, gx, gy, w, h, frameStyle) {
    kindName = "OkCancelGump";
    id = dialogId;
    messageText = Cut(text);
    minimumWidth = kDialogMinimumWidth;
    minimumHeight = kDialogMinimumHeight;
    // In a framed style the box shows the text, and its presence stops `Render` from drawing the
    // same text on the surface. It therefore has to exist before `Open`.
    if (frameStyle != 0) {
        messageBox = new HTMLBox(this, 0, kMessageBoxFlags, 0, true);
        messageBox->SetText(messageText.c_str(), kHtmlWindowTextColour);
    }
    AddButton(kHtmlOk, 1);
    AddButton(kHtmlCancel, 5);
    Open();
}

void OkCancelGump::OnCommand(int command) {
    if (command == kHtmlCancel) {
        delete this;
        return;
    }
    if (command != kHtmlOk) return;
    // Tests only for a dialog made without an owner. One whose owner has since died goes on to
    // `AskOwner`, which answers true, so it just closes and opens no chat.
    if (ownerGump == nullptr) {
        // No owner: the GM's chat request is accepted here.
        const int32_t request = id;
        // The id was copied to a local because the member dies with the dialog here. The dialog is
        // gone before the chat window opens.
        delete this;
        if (request == kGMChatRequest) OpenGMChatGump();
        return;
    }
    if (AskOwner(id, nullptr, 0)) delete this;
}

EditLineGump::EditLineGump(CGump* owner, int32_t gx, int32_t gy, int32_t w, int32_t h, int32_t dialogId,
                           const char16_t* prompt, const char16_t* initialText)
    : HTMLBaseGump(owner, gx, gy, w, h, 0) {
    kindName = "EditLineGump";
    id = dialogId;
    title = u"Edit Description";
    titleCentred = true;
    messageText = Cut(prompt);
    // Has to be set before `Open`, whose `Layout` would otherwise stretch the box over the whole
    // body area.
    singleLineBody = true;
    minimumWidth = kDialogMinimumWidth;
    minimumHeight = kEditLineMinimumHeight;
    bodyBox = new HTMLBox(this, 0, kBodyFlags, 0, true);
    bodyBox->SetText(initialText != nullptr ? initialText : u"", kHtmlWindowTextColour);
    AddButton(kHtmlOk, 1);
    AddButton(kHtmlCancel, 5);
    Open();
}

void EditLineGump::OnCommand(int command) {
    if (command == kHtmlCancel) {
        delete this;
        return;
    }
    if (command != kHtmlOk) return;
    // A local copy, so the text handed to the owner stays valid even if the owner destroys this
    // dialog while handling it.
    const std::u16string edited = bodyBox != nullptr ? bodyBox->EditText() : std::u16string();
    // The owner may delete the dialog during `AskOwner`. The handle then returns null and a second
    // delete is avoided. Unlike the other dialogs, this one ignores the answer and closes either
    // way.
    const GumpHandle self(this);
    AskOwner(id, edited.c_str(), 0);
    if (self.Get() != nullptr) delete this;
}

// ---- The page window ----

HTMLGump::HTMLGump(int32_t gx, int32_t gy, int32_t w, int32_t h) : HTMLBaseGump(nullptr, gx, gy, w, h, 0) {
    kindName = "HTMLGump";
    titleCentred = true;
    bodyBox = new HTMLBox(this, 0, 0, 0, true);
    AddButton(kHtmlClose, 0);
    AddButton(kHtmlResize, 0);
    AddButton(kHtmlBack, 5);
    // The history starts with the default page, the same address `OpenHTMLGump` requests once the
    // window exists.
    PageHistory().StartWith(Wire::kDefaultMessengerPage);
    g_htmlGump = this;
    // Gives the window its loading text and title before `Open` attaches it, so it does not appear
    // empty while the page is fetched.
    SetHtml(kLoadingPage);
    Open();
}

HTMLGump::~HTMLGump() {
    // Clears the pointer only if it still names this window, so destroying an older one cannot
    // hide a newer one.
    if (g_htmlGump == this) g_htmlGump = nullptr;
    if (GetLoginFlow().inWorld) SendMessengerCommand(kEchoCommand, u"leaving");
}

void HTMLGump::Refresh() {
    if (CButtonGump* back = buttons[kHtmlBack]) back->disabled = PageHistory().CanGoBack() ? 0 : 1;
}

void HTMLGump::OnCommand(int command) {
    if (command != kHtmlBack) return;
    std::u16string address;
    // `address` is used only when `Back` reports a page; with nothing to go back to, no command is
    // sent.
    if (PageHistory().Back(address)) SendMessengerCommand(kFetchPageCommand, address.c_str());
    Refresh();
}

HTMLGump* GetHTMLGump() { return g_htmlGump != nullptr && IsValidObject(g_htmlGump) ? g_htmlGump : nullptr; }

void OpenHTMLGump() {
    if (HTMLGump* open = GetHTMLGump()) {
        if (open->minimized != 0) open->Maximize();
        open->BringToFront(false);
    } else {
        const DesktopPlacement place = GetDesktopState().messengerPage;
        // A saved place without a positive width and height is rejected as a whole, so its x and y
        // are dropped too.
        const bool known = place.known && place.width > 0 && place.height > 0;
        auto* page = new HTMLGump(known ? place.x : 0, known ? place.y : 0,
                                  known ? place.width : HTMLGump::kDefaultWidth,
                                  known ? place.height : HTMLGump::kDefaultHeight);
        // Follows construction, since `Open` is what renders the icon and sets the minimised size.
        if (known && place.minimized != 0) page->Minimize();
    }
    // Sent for a window that was already open as well, so opening it again asks for the default
    // page.
    SendMessengerCommand(kFetchPageCommand, Wire::kDefaultMessengerPage);
}

void ShowMessengerPage(const char16_t* text) {
    // A page that arrives after the window was closed is dropped; it does not open a new one.
    if (HTMLGump* page = GetHTMLGump()) page->SetHtml(text);
}
