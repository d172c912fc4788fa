// The bulletin board message window: reading and composing a message, its body's drawing and keys,
// scrolling, resizing, and its buttons.
#include "server_windows/bb_msg_gump.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/wide_text.h"
#include "gumps/button_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/menu_bar_height.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "gumps/thumb_gump.h"
#include "gumps/unicode_input_control.h"
#include "net/login_flow.h"
#include "net/packet_codec.h"
#include "net/window_requests.h"
#include "render/back_buffer.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "server_windows/bb_gump.h"
#include "server_windows/server_window_boundary.h"
#include "server_windows/window_moves.h"
#include "world/container.h"

namespace {

// The window's layout.
constexpr int32_t kBackgroundArt = 2080;
constexpr int32_t kComposeMarkArt = 2179;
constexpr int32_t kRuleArt = 2091;
constexpr int32_t kDividerArt = 2101;
constexpr int32_t kThumbArt = 2088;
constexpr int32_t kGripArt = 2094;
constexpr int32_t kGripPressedArt = 2095;
constexpr int32_t kUpArt = 2084;
constexpr int32_t kDownArt = 2085;
constexpr int32_t kPostArt = 2182;
constexpr int32_t kReplyArt = 2180;
constexpr int32_t kComposeMarkX = 97;
constexpr int32_t kComposeMarkY = 12;
constexpr int32_t kRuleTop = 34;
constexpr int32_t kDividerY = 110;
constexpr int32_t kThumbX = 254;
constexpr int32_t kGripX = 139;
constexpr int32_t kArrowX = 246;
constexpr int32_t kUpY = 106;
constexpr int32_t kActionX = 37;
constexpr int32_t kSubjectFieldHeight = 20;
// Lower than the 79 units the subject member keeps, so a long prefilled subject is cut once more
// when it goes into the field.
constexpr int32_t kSubjectFieldLimit = 60;
/// Header rows below the bitmap font's baseline.
constexpr int32_t kAuthorRow = 40;
constexpr int32_t kTimeRow = 58;
constexpr int32_t kSubjectRow = 76;
constexpr int32_t kSubjectFieldRow = 74;
constexpr int32_t kLabelGap = 4;
constexpr int32_t kCaretDrop = 3;
/// The body wraps two pixels inside the text area.
constexpr int32_t kWrapWidth = CBBMsgGump::kTextRight - CBBMsgGump::kTextLeft - 2;
// This bitmap font is only measured: the height and ascent of "Aq" give the body's line step and
// the header's baseline. The text itself is drawn in the Unicode font kTextFont.
constexpr int kBodyFont = 9;
constexpr int kTextFont = 1;
constexpr uint16_t kTextColour = 0x8842;
constexpr size_t kAuthorUnits = 29;
constexpr size_t kSubjectUnits = 79;
constexpr size_t kTimeUnits = 39;
constexpr uint8_t kPostSubCommand = 5;
/// A post of 79 lines of 80 characters of three bytes each fits.
constexpr uint32_t kPostCapacity = 0x8000;

// The liveness test has to come before IsBBMsgGump, because a virtual call through a deleted
// window would read freed memory. Null, a dead window and a window of another kind give null
// alike.
CBBMsgGump* AsMessage(CGump* window) {
    if (window == nullptr || !IsValidObject(window) || !window->IsBBMsgGump()) return nullptr;
    return static_cast<CBBMsgGump*>(window);
}

/// The Unicode font of the window for the length of a scope.
class BoardFont {
public:
    // The Unicode font is one global setting, so the previous one is saved here and put back on
    // every way out of the scope. Scopes may nest; copying is deleted because a copy would restore
    // the font a second time.
    BoardFont() : saved_(GetUnicodeFont()) { SetUnicodeFont(kTextFont); }
    ~BoardFont() { SetUnicodeFont(saved_); }
    BoardFont(const BoardFont&) = delete;
    BoardFont& operator=(const BoardFont&) = delete;

private:
    int saved_;
};

int TextWidth(const std::u16string& text) {
    const BoardFont font;
    return GetUnicodeTextWidth(text.c_str());
}

// Handed to the body's key handling as its wrap function. It selects the font itself because OnKey
// calls in without one selected. The width is 245 - 30 - 2 = 213 pixels.
int BodyWrapPoint(const std::u16string& line) {
    const BoardFont font;
    return FindUnicodeWrapPoint(line.c_str(), kWrapWidth);
}

void StartMessageResize(CGump* window) {
    if (CBBMsgGump* message = AsMessage(window)) GetServerWindowBoundary().startMessageResize(message);
}

}  // namespace

// The order of the steps matters: the texts and the line metrics must be set before the static
// picture is drawn, and the static picture before the body, which starts as a copy of it. Received
// lines come later through AddBodyLine, so a reading window's body is still empty here.
CBBMsgGump::CBBMsgGump(CItem* item, uint32_t parentMessage, const std::u16string& authorText,
                       const std::u16string& subjectText, const std::u16string& timeText, bool composing)
    : CGump(0, kMenuBarHeight, 0, item, 2, GumpArtWidth(kBackgroundArt), kHeight) {
    // It opens at the left edge below the menu bar, its header and scroll arrow in reach.
    kindName = "bbmsg gump";
    // 1. What the window shows.
    compose = composing ? 1 : 0;
    parentSerial = parentMessage;
    author = authorText.substr(0, kAuthorUnits);
    subject = subjectText.substr(0, kSubjectUnits);
    time = timeText.substr(0, kTimeUnits);
    // Gives the caret a line to stand on before the first key; a reading window has no lines until
    // some are added.
    if (compose != 0) body.lines.emplace_back();
    // 2. The size and the body's line step.
    minWidth = maxWidth = width;
    minHeight = kMinHeight;
    MakeSurface(0, width, height);
    MakeSurface(1, width, height);
    int w = 0;
    int ascent = 0;
    if (MeasureText(kBodyFont, "Aq", &w, &lineHeight, &ascent)) baseline = ascent;
    // The line height is a divisor in RoomLines and OnLeftDown and the loop step in ShownLines and
    // DrawBody. At 0 the first two would divide by zero and the loops would never end, also when
    // the font could not be measured.
    lineHeight = std::max(lineHeight, 1);
    // 3.-5. The static picture.
    DrawStaticPicture();
    if (compose != 0) {
        // The same place at which DrawStaticPicture would put the subject's value: with a label 50
        // pixels wide, 30 + 50 + 4 = 84. The picture leaves that value out for a composer, so
        // nothing is painted under the field.
        const int32_t fieldX = kTextLeft + TextWidth(u"Subject:") + kLabelGap;
        subjectField = new CUnicodeInputControl(CUnicodeInputControl::NoArt::Field, fieldX, baseline + kSubjectFieldRow,
                                                this, std::max(kTextRight - fieldX, 1), kSubjectFieldHeight,
                                                CUnicodeInputControl::kText, kSubjectFieldLimit, kTextFont, 0, 1, 0, 0);
        subjectField->colour = kTextColour;
        subjectField->SetText(subject.substr(0, kSubjectFieldLimit));
        // The caret goes behind the prefilled text, so typing continues after it. Text and caret
        // are both set before the Redraw that shows them.
        subjectField->caret = static_cast<int32_t>(subjectField->text.size());
        subjectField->Redraw();
        CGump::Attach(subjectField, this);
    }
    // 7. The thumb, the grip, the arrows and the action button.
    const int32_t grip = GumpArtHeight(kGripArt);
    thumb = new CThumbGump(kThumbX, kTextTop, true, TextBottom(), this, kThumbArt);
    thumb->SetPosition(0, 1);
    CGump::Attach(thumb, this);
    CGump::Attach(new CResizeGripButton(kGripX, height - grip - 3, this, CButtonGump::kPush, 0, StartMessageResize,
                                        kGripArt, kGripPressedArt, 0),
                  this);
    CGump::Attach(new CButtonGump(kArrowX, kUpY, this, CButtonGump::kRepeat, 0, OnBulletinBodyUp, kUpArt, kUpArt, 0),
                  this);
    // The offset 52 puts the down arrow's top two pixels above TextBottom, which lies 50 above the
    // grip's height.
    CGump::Attach(new CButtonGump(kArrowX, height - grip - 52, this, CButtonGump::kRepeat, 0, OnBulletinBodyDown,
                                  kDownArt, kDownArt, 0),
                  this);
    // One button place serves both modes; its art and its callback must be chosen by the same
    // flag, since each callback returns at once in the other mode.
    const int32_t action = compose != 0 ? kPostArt : kReplyArt;
    CGump::Attach(new CButtonGump(kActionX, height - grip - 24, this, CButtonGump::kPush, 0,
                                  compose != 0 ? OnBulletinPost : OnBulletinReply, action, action, 0),
                  this);
    // 6. The body.
    DrawBody();
}

CBBMsgGump::~CBBMsgGump() = default;

// Follows the window's height: with a grip 20 pixels high, a window of 300 gives 300 - 20 - 50 =
// 230. The lower rule is drawn two pixels below this.
int32_t CBBMsgGump::TextBottom() const { return height - GumpArtHeight(kGripArt) - 50; }

// Uses the same strict test as the loop in DrawBody, and the two must stay alike. A line that
// would end exactly on the bottom is not counted: from 120 to 230 with lines of 22, the fifth
// would end at 230, so 4 are shown.
int32_t CBBMsgGump::ShownLines() const {
    int32_t shown = 0;
    for (int32_t y = kTextTop; y + lineHeight < TextBottom(); y += lineHeight) ++shown;
    return shown;
}

// Unlike ShownLines this counts a line that ends exactly on the bottom: 110 pixels with lines of
// 22 give 5, where ShownLines gives 4. An area of negative height counts as 0.
int32_t CBBMsgGump::RoomLines() const { return std::max(TextBottom() - kTextTop, 0) / lineHeight; }

void CBBMsgGump::DrawStaticPicture() {
    GumpSurface& picture = *surfaces[1].surface;
    // The pieces are copied with their transparent pixels left out, so anything not cleared first
    // would show through the new picture.
    std::fill(picture.pixels.begin(), picture.pixels.end(), 0);
    const int32_t grip = GumpArtHeight(kGripArt);
    DrawVerticalTiledArt(kBackgroundArt, 2, picture, 0, 0);
    if (compose != 0)
        DrawGumpArt(CopySpanTransparent, kComposeMarkArt, kComposeMarkX, kComposeMarkY, picture.Pixels(),
                    picture.width, picture.height);
    DrawGumpArt(CopySpanTransparent, kRuleArt, kTextLeft, kRuleTop, picture.Pixels(), picture.width, picture.height);
    DrawGumpArt(CopySpanTransparent, kRuleArt, kTextLeft, height - grip - 48, picture.Pixels(), picture.width,
                picture.height);
    // The header.
    const BoardFont font;
    const GumpRect clip{0, 0, kTextRight, height};
    struct Row {
        const char16_t* label;
        const std::u16string* value;
        int32_t y;
    };
    // A null value means that the label is drawn alone. A composer's subject is one, because the
    // input field stands in that place.
    const Row rows[] = {{u"Author:", &author, kAuthorRow},
                        {u"Time:", &time, kTimeRow},
                        {u"Subject:", compose != 0 ? nullptr : &subject, kSubjectRow}};
    for (const Row& row : rows) {
        DrawUnicodeTextEllipsis(picture.Pixels(), picture.width, row.label, kTextLeft, baseline + row.y, kTextColour,
                                clip);
        if (row.value == nullptr) continue;
        const int32_t valueX = kTextLeft + GetUnicodeTextWidth(row.label) + kLabelGap;
        DrawUnicodeTextEllipsis(picture.Pixels(), picture.width, row.value->c_str(), valueX, baseline + row.y,
                                kTextColour, clip);
    }
    const int32_t dividerHeight = GumpArtHeight(kDividerArt);
    // Art that has no height gives nothing to tile, so the divider is left out.
    if (dividerHeight > 0)
        FillRectWithArt(kDividerArt, picture, kTextLeft, kDividerY, kTextRight - kTextLeft, dividerHeight);
}

void CBBMsgGump::DrawBody() {
    GumpSurface& shown = *surfaces[0].surface;
    // Starting from the whole static picture wipes the old text and caret without painting the
    // background again. Both surfaces are made with the same size, which this copy of the full
    // pixel array relies on.
    shown.pixels = surfaces[1].surface->pixels;
    const BoardFont font;
    const int32_t bottom = TextBottom();
    // Keeps the clip from turning upside down if tall grip art pushes the text bottom above the
    // top.
    const GumpRect clip{kTextLeft, kTextTop, kTextRight, std::max(bottom, kTextTop)};
    // While the subject field has the focus, FocusGump is that field and the body shows no caret.
    const bool focused = FocusGump == this && compose != 0;
    int32_t y = kTextTop;
    for (int32_t i = body.firstVisible; y + lineHeight < bottom; ++i, y += lineHeight) {
        if (focused && i == body.caretLine) {
            const std::u16string& line = body.CaretLineText();
            const int32_t caretX = kTextLeft + GetUnicodeTextWidthN(body.caretColumn, line.c_str());
            DrawUnicodeText(shown.Pixels(), shown.width, u"_", caretX, y + kCaretDrop, kTextColour, clip);
        }
        if (i >= body.LineCount()) {
            if (i > body.caretLine) break;
            continue;
        }
        DrawUnicodeTextEllipsis(shown.Pixels(), shown.width, body.lines[static_cast<size_t>(i)].c_str(), kTextLeft, y,
                                kTextColour, clip);
    }
}

// Stores the line without drawing it. After adding lines the caller has to use DrawBody and
// SyncThumb to make the picture and the thumb agree with the body.
void CBBMsgGump::AddBodyLine(const std::u16string& text) { body.AddLine(text); }

// A reading window has no subject field, so the focus stays where it is.
void CBBMsgGump::TakeFocus() {
    if (subjectField != nullptr) SetFocusGump(subjectField);
}

// DrawBody does not do this, so code that scrolls the body or changes its line count must call it
// as well.
void CBBMsgGump::SyncThumb() {
    if (thumb != nullptr) thumb->SetPosition(body.firstVisible, body.LineCount());
}

// The thumb is not set again here, as it is the thumb that reported this position.
void CBBMsgGump::OnScroll(int32_t position, int32_t range) {
    body.ScrollTo(position, range);
    DrawBody();
}

void CBBMsgGump::OnThumbMoved(int position, int range, CGump*) { OnScroll(position, range); }

// A message being read ignores keys. Typing can change the line count and the first shown line, so
// the thumb is matched to the body after the drawing.
void CBBMsgGump::OnKey(uint32_t code) {
    if (compose == 0) return;
    body.Key(code, BodyWrapPoint, ShownLines(), RoomLines());
    DrawBody();
    SyncThumb();
}

// ---- Mouse and size ----

bool CBBMsgGump::HitTest(int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; }

// A press anywhere in the window raises it and starts a drag; a press inside a composer's text
// area goes on to move the focus and the caret.
void CBBMsgGump::OnLeftDown(int px, int py) {
    BringToFront(false);
    pressed = 1;
    pressX = px;
    pressY = py;
    if (compose == 0 || px < kTextLeft || px >= kTextRight || py < kTextTop || py >= TextBottom()) return;
    // Must come before the DrawBody below, which draws the caret only if this window already has
    // the focus.
    SetFocusGump(this);
    // The row counts from the first line shown, so that a scrolled body puts the caret where it was clicked.
    const int32_t row = (py - kTextTop) / lineHeight;
    const int32_t line = std::clamp(body.firstVisible + row, 0, body.LineCount());
    int32_t column = 0;
    if (line < body.LineCount()) {
        const BoardFont font;
        column = CountUnicodeCharsFitting(body.lines[static_cast<size_t>(line)].c_str(), px - kTextLeft);
    }
    // Takes the row on the screen, not the clamped line worked out above, which serves only to
    // find the column.
    body.PlaceCaret(row, column);
    DrawBody();
}

void CBBMsgGump::OnMouseMove(int px, int py) {
    if (pressed == 0) return;
    GumpRect area;
    // The points are relative to the window, so the difference is how far it must move to keep the
    // grabbed point under the pointer: pressed at 100 and now at 107, it moves by 7.
    CGump::MoveClamped(this, px - pressX, py - pressY, true, &area, true);
}

void CBBMsgGump::OnLeftUp(int, int) {
    pressed = 0;
    ReleaseCaptureIfGump(this);
}

void CBBMsgGump::OnRightUp(int, int) {
    // The capture is given up first, as it would otherwise still refer to the window once it is
    // deleted.
    ReleaseCaptureIfGump(this);
    delete this;  // the pointer routing tests the gump's liveness after this call
}

void CBBMsgGump::OnMouseOver(int, int) { GetGumpBoundary().setDefaultCursor(0); }

void CBBMsgGump::Resize(int w, int h, int) { ResizeTo(w, h); }

void CBBMsgGump::ResizeTo(int32_t, int32_t newHeight) {
    newHeight = std::max(newHeight, kMinHeight);
    // Runs while the window still holds its old height and is handed the new one, so it has to
    // stay ahead of the assignment below. A requested height of 200 has already become 260 here.
    MoveChildrenWithEdges(*this, thumb, nullptr, width, newHeight);
    height = newHeight;
    MakeSurface(0, width, height);
    MakeSurface(1, width, height);
    // The new surfaces are empty. The static picture comes first because DrawBody copies it.
    DrawStaticPicture();
    DrawBody();
}

// ---- Buttons ----

void OnBulletinPost(CGump* window) {
    CBBMsgGump* message = AsMessage(window);
    if (message == nullptr || message->compose == 0) return;
    CObj* boardObject = message->owner != nullptr && IsValidObject(message->owner) ? message->owner : nullptr;
    const uint32_t board = boardObject != nullptr ? static_cast<CItem*>(boardObject)->serial : 0;
    // What stands in the field is what gets posted; the subject given at construction is used only
    // when there is no field.
    const std::u16string subject = message->subjectField != nullptr ? message->subjectField->text : message->subject;
    // The buffer takes 32 KB, so it is kept on the heap and not on the stack.
    auto packet = std::make_unique<PacketBuffer<kPostCapacity>>();
    BuildBulletinPostPacket(*packet, kPostSubCommand, board, message->parentSerial, subject, message->body.lines);
    SendPacket(*packet);
    // The window goes last, because the packet is built from its subject, parent serial and body
    // lines. Nothing may use the message after this.
    delete message;
}

void OnBulletinReply(CGump* window) {
    CBBMsgGump* message = AsMessage(window);
    if (message == nullptr || message->compose != 0) return;
    if (message->owner == nullptr || !IsValidObject(message->owner)) return;
    auto* item = static_cast<CItem*>(message->owner);
    // The message item must still lie in its board for a reply: its parent leads to the board
    // item, and that item's serial to the open board window. If one of these is gone, nothing
    // opens.
    CItem* boardItem = item->parent;
    if (boardItem == nullptr || !boardItem->IsContainer()) return;
    CBBGump* board = FindBulletinBoard(boardItem->serial);
    if (board == nullptr) return;
    // Every reply belongs to its thread's first post.
    const uint32_t replyTo = message->parentSerial != 0 ? message->parentSerial : item->serial;
    board->OpenComposer(replyTo, u"RE: " + message->subject);
}

void OnBulletinBodyUp(CGump* window) {
    CBBMsgGump* message = AsMessage(window);
    if (message == nullptr) return;
    // The body changes first, then the picture and the thumb are brought in line with its new
    // first shown line.
    message->body.ScrollUp();
    message->DrawBody();
    message->SyncThumb();
}

void OnBulletinBodyDown(CGump* window) {
    CBBMsgGump* message = AsMessage(window);
    if (message == nullptr) return;
    message->body.ScrollDown();
    message->DrawBody();
    message->SyncThumb();
}

void CommitBulletinMessage(CGump* gump) {
    // DrawBody looks at FocusGump, so this has the wanted effect only once the focus has already
    // moved. The typed text stays in the body.
    if (CBBMsgGump* message = AsMessage(gump); message != nullptr) message->DrawBody();
}

// The login choices hold the name as UTF-8, while the window's texts are UTF-16.
std::u16string PlayerCharacterName() { return Utf8StringToWide(g_loginChoices.characterName); }
