// The book window: opening, the page store, page turns, the mouse, drawing and sending changes back.
// The page editor's keys live in book_editor.cpp.
#include "server_windows/book_gump.h"

#include <algorithm>
#include <cstdio>

#include "gumps/double_click_time.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/unicode_input_control.h"
#include "net/packet_codec.h"
#include "net/window_requests.h"
#include "platform/clock.h"
#include "render/spans.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "server_windows/book_internal.h"
#include "world/item.h"
#include "world/object_lists.h"

namespace {

// The spread's layout.
constexpr int32_t kLeftTextX = 38;
// The right page repeats the left one 186 pixels further along: 224 - 38 for the text and 302 -
// 116 for the page number. A shift of one side has to be made to both pairs.
constexpr int32_t kRightTextX = 224;
constexpr int32_t kTextTop = 32;
// With the top at 32 this leaves 242 - 32 = 210 pixels, the same height as kPageTextHeight,
// against which the editor's line limits are checked. The two must change together.
constexpr int32_t kTextBottom = 242;
constexpr int32_t kByX = 41;
constexpr int32_t kByY = 132;
// The caret is an underscore drawn this many pixels below the top of its line.
constexpr int32_t kCaretDrop = 4;
constexpr int32_t kLeftNumberCentre = 116;
constexpr int32_t kRightNumberCentre = 302;
constexpr int32_t kNumberY = 234;
constexpr uint16_t kInkColour = 0xa106;
constexpr uint16_t kLineColour = 0xc8c6;
constexpr uint16_t kCaretColour = 0x9821;
// The cover's fields.
constexpr int32_t kFieldX = 38;
constexpr int32_t kTitleY = 62;
constexpr int32_t kAuthorY = 156;
constexpr int32_t kFieldWidth = 157;
constexpr int32_t kFieldFont = 1;
constexpr int32_t kFieldHue = 0;
/// Bitmap font 4 sets the page's line limits; below 10 pixels more than 21 lines would fit 210.
constexpr int kLineFont = 4;
constexpr int32_t kMinLineHeight = 10;
/// Room for the header and a page of 21 lines of 240 bytes.
constexpr uint32_t kPacketCapacity = 6000;

const BookPageRecord kEmptyPage{};

/// The line height of bitmap font 4 on "Aq". An install without that font takes the line step of the
/// page font, so that every line typed is also drawn.
int32_t MeasureLineHeight() {
    int w = 0;
    int h = 0;
    int ascent = 0;
    if (!MeasureText(kLineFont, "Aq", &w, &h, &ascent) || h <= 0) {
        // The scope ends with this block, so the font selected before is back in place when the
        // height is returned.
        const BookFontScope font;
        int top = 0;
        MeasureUnicodeText(u"Aq", &w, &h, &top);
    }
    return std::max<int32_t>(h, kMinLineHeight);
}

void PlayBookSound() { GetGumpBoundary().playSoundEffect(CBookGump::kSound); }

// Counts UTF-16 units. A text shorter than the limit, or an empty one, comes back whole, since
// substr from position 0 does not throw.
std::u16string Cut(const std::u16string& text, int32_t limit) {
    return text.substr(0, static_cast<size_t>(limit));
}

}  // namespace

// ---- Opening and closing ----

CBookGump::CBookGump() {
    kindName = "book gump";
}

// The window is sized from kArt, and Redraw paints kArt too; the `art` argument ends up in artId
// alone. The flags and the page count must be stored before the later steps, which read them for
// the fields, the drawing and the first request.
CBookGump::CBookGump(int32_t gx, int32_t gy, int32_t art, CItem* item, const std::u16string& bookTitle,
                     const std::u16string& bookAuthor, uint16_t pages, int32_t isWritable, int32_t isEditable,
                     HeaderFormat format)
    : CGump(gx, gy, 0, item, 1, GumpArtWidth(kArt), GumpArtHeight(kArt)) {
    // 1. The item's window, placed where asked; the art id is negated so that the framework does not draw
    // it as a background.
    kindName = "book gump";
    artId = -art;
    // The serial is kept beside the owner pointer so that ItemLives can ask the object list about
    // the item without reading through a pointer that may be out of date.
    ownerSerial = item != nullptr ? item->serial : 0;
    writable = isWritable;
    editable = isEditable;
    headerFormat = format;
    pageCount = pages;
    // 2. The surface and the header texts.
    MakeSurface(0, width, height);
    title = Cut(bookTitle, kTitleLength);
    author = Cut(bookAuthor, kAuthorLength);
    // 3. The cover spread: the caret waits on page 1. Pages are kept only once something is put in them.
    leftPage = 0;
    // Replaces the class default of 1: with left page 0 and the caret on the right side, CaretPage
    // gives 0 + 1 = page 1.
    caretLeft = 0;
    // 4. The line limits.
    lineHeight = MeasureLineHeight();
    // 5. The cover's fields, editable only in a writable, editable book.
    const int32_t canEdit = writable != 0 && editable != 0 ? 1 : 0;
    // The title field is two lines high and the author field one: at a line height of 14 that is 2
    // * (14 + 4) = 36 pixels against 18.
    titleControl = new CUnicodeInputControl(CUnicodeInputControl::NoArt::Field, kFieldX, kTitleY, this, kFieldWidth,
                                            2 * (lineHeight + 4), CUnicodeInputControl::kText, kTitleLength,
                                            kFieldFont, kFieldHue, canEdit, 0, 0);
    titleControl->multiLine = 1;
    titleControl->SetText(title);
    titleControl->Redraw();
    authorControl = new CUnicodeInputControl(CUnicodeInputControl::NoArt::Field, kFieldX, kAuthorY, this, kFieldWidth,
                                             lineHeight + 4, CUnicodeInputControl::kText, kAuthorLength, kFieldFont,
                                             kFieldHue, canEdit, 0, 0);
    authorControl->SetText(author);
    authorControl->Redraw();
    CGump::Attach(titleControl, this);
    CGump::Attach(authorControl, this);
    // 6. The cover needs no request; page 1 does.
    Redraw();
    // A writable book sends no page request, here or at a turn; it shows what ReceivePage has
    // stored and what was typed. A book of no pages asks for nothing.
    if (writable == 0 && pageCount >= 1) RequestPage(1);
    // 7.
    PlayBookSound();
}

CBookGump::~CBookGump() {
    // The focus is given up while the window is whole: the commit redraws it.
    if (FocusGump == this) CommitFocusGump();
    // A book without surfaces closes silently and sends nothing. Otherwise the last edits go out
    // here, provided the item still lives.
    if (surfaceCount > 0) {
        SendChanges();
        PlayBookSound();
    }
}

// Compares addresses without reading through the owner pointer. An item that is gone, or another
// item found under the same serial, fails the test, and SendChanges then sends nothing.
bool CBookGump::ItemLives() const {
    return ownerSerial != 0 && owner != nullptr && FindObjBySerial(ownerSerial) == owner;
}

void CBookGump::ItemReleased() {
    owner = nullptr;
}

// Walks the top-level list alone, so a book nested in another gump is not found. The walk ends at
// the first invalid gump because its link to the next one cannot be followed. The cast relies on
// IsBookGump being true just for CBookGump and classes derived from it.
CBookGump* FindBookGump(uint32_t serial) {
    if (serial == 0) return nullptr;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        if (gump->IsBookGump() && gump->ownerSerial == serial) return static_cast<CBookGump*>(gump);
    }
    return nullptr;
}

void CloseBookWindowsOfItem(CItem& item) {
    // The released item's book closes; it has nothing left to send to.
    while (CBookGump* book = FindBookGump(item.serial)) {
        // Clearing the owner makes ItemLives fail, so the destructor's SendChanges returns at
        // once. Clearing the serial next keeps look-ups from finding this book while it is being
        // deleted. Both have to happen before the delete.
        book->ItemReleased();
        book->ownerSerial = 0;
        delete book;
    }
}

// The caret disappears because Redraw draws it only while FocusGump is this book, so the focus
// must already have moved when this runs.
void CommitBookGump(CGump* gump) {
    if (gump != nullptr && gump->IsBookGump()) static_cast<CBookGump*>(gump)->Redraw();
}

// ---- The page store ----

int32_t CBookGump::LeftPageNumber() const { return leftPage > 0 && leftPage <= pageCount ? leftPage : 0; }

// In a book of 4 pages, left page 4 has no right neighbour (5 > 4) and this gives 0; on the cover
// it gives page 1.
int32_t CBookGump::RightPageNumber() const { return leftPage + 1 <= pageCount ? leftPage + 1 : 0; }

const BookPageRecord* CBookGump::FindPage(int32_t page) const {
    if (page < 1 || page > pageCount) return nullptr;
    if (writable != 0) {
        // Uses find rather than the index operator, so that looking at a page does not create a
        // record for it.
        const auto it = writablePages_.find(page);
        return it != writablePages_.end() ? &it->second : nullptr;
    }
    if (page < leftPage || page > leftPage + 1) return nullptr;
    // The index is 0 for the left page and 1 for the right. On the cover, page 1 therefore sits in
    // slot 1, the slot it is also drawn from.
    return &spread_[static_cast<size_t>(page - leftPage)];
}

const BookPageRecord& CBookGump::PageOrEmpty(int32_t page) const {
    const BookPageRecord* record = FindPage(page);
    return record != nullptr ? *record : kEmptyPage;
}

// For a writable book the index operator makes the record when it is missing. The range check
// comes first, so a page number outside the book cannot add an entry to the map.
BookPageRecord* CBookGump::EditPage(int32_t page) {
    if (page < 1 || page > pageCount) return nullptr;
    if (writable != 0) return &writablePages_[page];
    if (page < leftPage || page > leftPage + 1) return nullptr;
    return &spread_[static_cast<size_t>(page - leftPage)];
}

void CBookGump::ReceivePage(uint16_t page, const std::vector<std::u16string>& pageLines) {
    // 1. A page the window does not hold is dropped: page 0, past the book, or off a read-only spread.
    BookPageRecord* record = EditPage(page);
    if (record == nullptr) return;
    // 2. The lines, each kept to 78 characters; the slots after them emptied.
    const auto count = std::min<int32_t>(static_cast<int32_t>(pageLines.size()), BookPageRecord::kMaxLines);
    // Runs over all 22 slots, not just the received lines: when 3 lines replace 10, slots 3 to 21
    // are emptied. The caret code counts on slots past the line count being empty.
    for (int32_t i = 0; i < BookPageRecord::kLineSlots; ++i) {
        record->lines[static_cast<size_t>(i)] =
            i < count ? Cut(pageLines[static_cast<size_t>(i)], kReceivedLineLength) : std::u16string();
    }
    record->lineCount = count;
    KeepCaretInPage();
    // 3. A writable book holds pages that are not shown: those need no drawing.
    if (writable == 0 || page == LeftPageNumber() || page == RightPageNumber()) Redraw();
}

void CBookGump::KeepCaretInPage() {
    const BookPageRecord& record = PageOrEmpty(CaretPage());
    caretLine = std::clamp(caretLine, 0, record.lineCount);
    ClampColumn();
}

void CBookGump::ClampColumn() {
    const BookPageRecord& record = PageOrEmpty(CaretPage());
    // Indexes with the caret line unchecked, so the line must be in range already. On a full page
    // it can be 21, which the spare slot covers.
    const auto length = static_cast<int32_t>(record.lines[static_cast<size_t>(caretLine)].size());
    caretColumn = std::clamp(caretColumn, 0, length);
}

// ---- Turning ----

void CBookGump::NextPage() {
    BringToFront(false);
    // Stops when the right page is the last or beyond it: 4 pages go through left pages 0, 2 and
    // 4, where 5 >= 4 ends it; 5 pages also end at 4, with page 5 on the right.
    if (leftPage + 1 >= pageCount) return;
    TurnTo(static_cast<uint16_t>(leftPage + 2));
}

void CBookGump::PrevPage() {
    BringToFront(false);
    // The turns in these methods keep the left page even, so past this test it is at least 2 and
    // the subtraction cannot wrap below zero.
    if (leftPage == 0) return;
    TurnTo(static_cast<uint16_t>(leftPage - 2));
}

// The one path for turns by click, double click and NextPage or PrevPage. Edits go out first; the
// new left page must be set before SpreadChanged, as the requests, the caret limits and the
// drawing all read it.
void CBookGump::TurnTo(uint16_t newLeftPage) {
    SendChanges();
    leftPage = newLeftPage;
    ShowCoverControls(leftPage == 0);
    SpreadChanged();
    PlayBookSound();
}

void CBookGump::ShowCoverControls(bool show) {
    // The fields are null in a book made with the default constructor.
    if (titleControl != nullptr) titleControl->visible = show ? 1 : 0;
    if (authorControl != nullptr) authorControl->visible = show ? 1 : 0;
}

void CBookGump::SpreadChanged() {
    if (writable == 0) {
        // The shown pages come again from the server.
        spread_ = {};
        // The cover has no left page to ask for, and the next line skips a right page past the
        // end. The shown pages are blank until ReceivePage stores them.
        if (leftPage != 0) RequestPage(leftPage);
        if (leftPage + 1 <= pageCount) RequestPage(static_cast<uint16_t>(leftPage + 1));
    }
    KeepCaretInPage();
    Redraw();
}

void CBookGump::RequestPage(uint16_t page) {
    PacketBuffer<64> packet;
    // No record of the request is kept. An answer is matched by its page number alone, so one that
    // arrives after a further turn is dropped by ReceivePage.
    BuildBookPageRequestPacket(packet, ownerSerial, page);
    SendPacket(packet);
}

namespace {

bool OnBackCorner(int px, int py) {
    return px >= 0 && py >= 0 && px < GumpArtWidth(CBookGump::kBackCornerArt) &&
           py < GumpArtHeight(CBookGump::kBackCornerArt);
}

// Measured back from the window's right edge, the place where Redraw puts the forward corner. Like
// the back corner's test it takes the whole rectangle of the art, transparent pixels included.
bool OnForwardCorner(const CGump& book, int px, int py) {
    return px >= book.width - GumpArtWidth(CBookGump::kForwardCornerArt) && px < book.width && py >= 0 &&
           py < GumpArtHeight(CBookGump::kForwardCornerArt);
}

}  // namespace

// Needs no check for the first or last spread, since PrevPage and NextPage stop there themselves.
void CBookGump::HandleClick(int px, int py) {
    if (OnBackCorner(px, py)) {
        PrevPage();
    } else if (OnForwardCorner(*this, px, py)) {
        NextPage();
    }
}

void CBookGump::HandleDoubleClick(int px, int py) {
    if (OnBackCorner(px, py)) {
        if (leftPage > 0) TurnTo(0);
    } else if (OnForwardCorner(*this, px, py)) {
        // Clearing the lowest bit gives the last spread's left page: 7 pages give 6 (pages 6 and
        // 7), 8 give 8 (page 8 alone), 1 gives 0, the cover. The test after it avoids resending
        // and replaying the sound when that spread is already open.
        const auto last = static_cast<uint16_t>(pageCount & ~1u);
        if (last != leftPage) TurnTo(last);
    }
}

// ---- The mouse ----

void CBookGump::OnLeftDown(int px, int py) {
    // Read before the commit and the raise below, either of which may take the focus away. The
    // last line gives it back unless another gump has it by then.
    const bool hadFocus = FocusGump == this;
    // 1. An edit of the title or author is committed before anything else.
    if (FocusGump != nullptr && (FocusGump == titleControl || FocusGump == authorControl)) CommitFocusGump();
    BringToFront(false);
    pressed = 1;
    // A first press sets state 1 and starts the clock; a second press while state 1 lasts makes it
    // 2. OnHover ends state 1 once the double-click time is over.
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        firstClickTime = Platform::TickMs();
    }
    // This point serves twice: OnMouseMove measures the drag from it, and OnHover clicks on it
    // after the wait.
    pressX = px;
    pressY = py;
    if (writable != 0 && editable != 0) PlaceCaret(px, py);
    if (hadFocus && FocusGump == nullptr) SetFocusGump(this);
}

void CBookGump::OnMouseMove(int px, int py) {
    if (pressed == 0) return;
    GumpRect area;
    // The difference is how far the pointer has left the grabbed point, so moving the window by it
    // brings that point back under the pointer.
    MoveClamped(this, px - pressX, py - pressY, true, &area, true);
}

void CBookGump::OnHover() {
    if (clickState != 1 || Platform::TickMs() - firstClickTime <= kDoubleClickTimeMs) return;
    clickState = 0;
    // Still held when the time is up: the press counts as a drag, and OnLeftUp then clears the
    // state without a click.
    if (pressed != 0) {
        dragged = 1;
    } else {
        HandleClick(pressX, pressY);
    }
}

void CBookGump::OnLeftUp(int px, int py) {
    pressed = 0;
    // A first short press leaves state 1 standing here, so that OnHover can still run the single
    // click or a second press can make it a double click.
    if (dragged != 0) {
        dragged = 0;
        clickState = 0;
    } else if (clickState == 2) {
        clickState = 0;
        HandleDoubleClick(px, py);
    }
    ReleaseCaptureIfGump(this);
}

void CBookGump::OnRightUp(int, int) {
    // The capture is dropped before the delete, so the mouse routing does not keep a pointer to a
    // dead window. No member may be touched afterwards.
    SetMouseCaptureGump(nullptr);
    delete this;
}

void CBookGump::OnMouseOver(int, int) { GetGumpBoundary().setDefaultCursor(0); }

// Sets just the mark; SendChanges reads the texts from the fields when it builds the packet.
void CBookGump::OnChildKey(CGump*) { headerChanged = 1; }

// ---- Drawing ----

void CBookGump::Redraw() {
    if (surfaces.empty() || surfaces[0].surface == nullptr) return;
    GumpSurface& surface = *surfaces[0].surface;
    // Stays selected until the method returns, so DrawPage and the width measurements below use
    // the same font.
    const BookFontScope font;
    // 2. The spread and its corners.
    std::fill(surface.pixels.begin(), surface.pixels.end(), uint16_t{0});
    DrawGumpArt(CopySpanTransparent, kArt, 0, 0, surface.Pixels(), surface.width, surface.height);
    if (leftPage > 0) DrawGumpArt(CopySpanTransparent, kBackCornerArt, 0, 0, surface.Pixels(), surface.width, surface.height);
    // The opposite of NextPage's stopping test, so the corner shows exactly when a forward turn is
    // possible.
    if (leftPage + 1 < pageCount) {
        DrawGumpArt(CopySpanTransparent, kForwardCornerArt, surface.width - GumpArtWidth(kForwardCornerArt), 0,
                    surface.Pixels(), surface.width, surface.height);
    }
    // 3. The line step of the drawing font.
    int w = 0;
    int h = 0;
    int top = 0;
    MeasureUnicodeText(u"Aq", &w, &h, &top);
    // Keeps the lines from all landing on one row should the measurement give 0. This step comes
    // from the page font, while lineHeight, which limits typing, comes from bitmap font 4.
    h = std::max(h, 1);
    // The corners are inclusive: 38 to 194 becomes the range 38 up to, not including, 195, which
    // is 157 pixels. The right page has the same width.
    const GumpRect leftArea = ClipToSurface({kLeftTextX, kTextTop, 194, kTextBottom}, surface);
    const GumpRect rightArea = ClipToSurface({kRightTextX, kTextTop, 380, kTextBottom}, surface);
    const bool focused = FocusGump == this;
    // 4. The cover.
    const int32_t left = LeftPageNumber();
    const int32_t right = RightPageNumber();
    if (left == 0) DrawUnicodeText(surface.Pixels(), surface.width, u"by", kByX, kByY, kInkColour, leftArea);
    // 5, 6. The pages.
    if (left != 0) DrawPage(surface, PageOrEmpty(left), kLeftTextX, leftArea, focused && caretLeft != 0, h);
    if (right != 0) DrawPage(surface, PageOrEmpty(right), kRightTextX, rightArea, focused && caretLeft == 0, h);
    // 7. The page numbers.
    const GumpRect whole = ClipToSurface({0, 0, surface.width, surface.height}, surface);
    for (const auto& [number, centre] : {std::pair{left, kLeftNumberCentre}, std::pair{right, kRightNumberCentre}}) {
        if (number == 0) continue;
        // The largest page count, 65535, needs five digits and the terminator, which fit.
        char digits[8];
        std::snprintf(digits, sizeof digits, "%d", static_cast<int>(number));
        std::u16string text(digits, digits + std::char_traits<char>::length(digits));
        const int textWidth = GetUnicodeTextWidth(text.c_str());
        DrawUnicodeText(surface.Pixels(), surface.width, text.c_str(), centre - textWidth / 2, kNumberY, kInkColour,
                        whole);
    }
}

void CBookGump::DrawPage(GumpSurface& surface, const BookPageRecord& record, int32_t textX, const GumpRect& area,
                         bool caretHere, int32_t h) {
    for (int32_t i = 0; i < record.lineCount && kTextTop + (i + 1) * h <= kTextBottom; ++i) {
        const std::u16string& line = record.lines[static_cast<size_t>(i)];
        const int32_t lineY = kTextTop + i * h;
        DrawUnicodeText(surface.Pixels(), surface.width, line.c_str(), textX, lineY, kLineColour, area);
        if (caretHere && caretLine == i) {
            // The caret stands in front of the character at its column, so the width of the
            // characters before it is added.
            const int caretX = textX + GetUnicodeTextWidthN(caretColumn, line.c_str());
            DrawUnicodeText(surface.Pixels(), surface.width, u"_", caretX, lineY + kCaretDrop, kCaretColour, area);
        }
    }
    // The place after the last line is an index the loop does not reach. On an empty page this is
    // the caret on the first row.
    if (caretHere && caretLine == record.lineCount) {
        DrawUnicodeText(surface.Pixels(), surface.width, u"_", textX, kTextTop + record.lineCount * h + kCaretDrop,
                        kCaretColour, area);
    }
}

void CBookGump::Draw(const GumpRect& clip) {
    if (visible == 0) return;
    DrawRestoredOrMinimized(clip);
}

// ---- Sending changes ----

void CBookGump::SendChanges() {
    if (writable == 0 || !ItemLives()) return;
    PacketBuffer<kPacketCapacity> packet;
    // 1. The header, in the format it came in.
    if (headerChanged != 0) {
        // The fields hold the current text; the members are refreshed from them only here, cut
        // again to the lengths the header allows.
        if (titleControl != nullptr) title = Cut(titleControl->text, kTitleLength);
        if (authorControl != nullptr) author = Cut(authorControl->text, kAuthorLength);
        if (headerFormat == HeaderFormat::kLengthPrefixed) {
            BuildBookHeaderLengthPrefixedPacket(packet, ownerSerial, title, author);
        } else {
            BuildBookHeaderPacket(packet, ownerSerial, title, author);
        }
        SendPacket(packet);
        headerChanged = 0;
    }
    // 2. Every changed page, in page order.
    for (auto& [page, record] : writablePages_) {
        if (record.changed == 0) continue;
        // Copies just the used lines; the empty slots after them stay out of the packet.
        const std::vector<std::u16string> lines(record.lines.begin(), record.lines.begin() + record.lineCount);
        BuildBookPagePacket(packet, ownerSerial, static_cast<uint16_t>(page), lines);
        SendPacket(packet);
        // Cleared as soon as the page is sent, without waiting for an answer, so that closing
        // right after a turn does not send it twice.
        record.changed = 0;
    }
}
