// The context help window, its buttons' actions and the calls that open, place and feed it.
#include "gumps/context_help_gump.h"

#include <algorithm>
#include <string>

#include "assets/legacy/localisation.h"
#include "gumps/button_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/html_box.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "gumps/unicode_input_control.h"
#include "render/back_buffer.h"
#include "render/hues/hues.h"
#include "render/text/gump_art.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"

// Runs the one help window: a framed page box, four buttons and a search field that takes the
// buttons' place. Commands reach it as numbers through OnCommand, links through HandleHelpLink;
// both change the help history behind the gump boundary, read back the resulting page and give it
// to SetPage. The free functions find the window through the shared pointer, which the constructor
// sets and the destructor clears. A topic that arrives while no window can be shown stays in the
// history and raises the highlight flag, which the next construction clears.
CContextHelpInterface* g_contextHelpInterface = nullptr;
bool ContextHelpHighlight = false;

namespace {

// The window's layout.
constexpr int32_t kFrameArt = 2600;
constexpr uint32_t kBoxFlags = 0x2002;
constexpr GumpRect kBoxRect{20, 42, 20 + 362, 42 + 216};
constexpr int32_t kWideButtonArt = 2445;
constexpr int32_t kNarrowButtonArt = 2443;
constexpr int32_t kButtonY = 260;
constexpr int32_t kFirstButtonX = 42;
// Label, action and OnCommand number share one index, so these entries and kButtonActions must
// keep the same order.
constexpr uint32_t kButtonLabels[4] = {3010002, 3010003, 3010004, 3010005};
constexpr ButtonCallback kButtonActions[4] = {OnContextHelpButton0, OnContextHelpButton1, OnContextHelpButton2,
                                              OnContextHelpButton3};
constexpr int32_t kSearchArt = 3507;
constexpr int32_t kSearchY = 258;
constexpr int32_t kSearchLength = 80;
constexpr int32_t kSearchFont = 2;
constexpr int32_t kTextHue = 902;
constexpr uint32_t kTitleText = 3010000;
constexpr int32_t kTitleY = 20;
constexpr int32_t kTitleBottom = 40;
// A page's text and link colours.
constexpr int32_t kPageTextColour = 1;
constexpr int32_t kPageLinkColour = 31;

// The history kinds the window pushes (the help index's numbering).
constexpr int32_t kContentsPage = 0;
constexpr int32_t kTopicPage = 1;
constexpr int32_t kRelatedPage = 2;
constexpr int32_t kSearchPage = 3;

/// The number after a prefix: leading blanks, digits; anything else ends it (0 when there are none).
int32_t NumberAfter(std::u16string_view text, size_t start) {
    // Text such as "?12abc" read from 1 gives 12; a minus sign counts as a non-digit and gives 0.
    size_t i = start;
    while (i < text.size() && text[i] == u' ') ++i;
    int64_t value = 0;
    // Capping at INT32_MAX after each digit keeps the next multiplication by ten well inside 64
    // bits, so a digit string of any length is harmless and the final cast loses nothing.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - u'0'), INT32_MAX);
    return static_cast<int32_t>(value);
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// The window is looked up at the moment of the press, so a press with no live window does nothing.
void RunCommand(int command) {
    if (CContextHelpInterface* window = GetContextHelpInterface()) window->OnCommand(command);
}

}  // namespace

CContextHelpInterface::CContextHelpInterface()
    : CGump((GetScreenWidth() - kWidth) / 2, (GetScreenHeight() - kHeight) / 2, 0, nullptr, 1, kWidth, kHeight) {
    kindName = "Context Help";
    // 1. The frame.
    MakeSurface(0, kWidth, kHeight);
    // The frame and title are painted once into the window's own surface; Draw later only hands
    // over to the base class. Without a surface both are skipped and the rest is still built.
    if (GumpSurface* frame = CurrentSurface()) {
        DrawResizePic(0, 0, kWidth, kHeight, kFrameArt, *frame, false);
        // The title, centred over the width.
        CWideString title;
        CliLocLookup(title, kTitleText, 0, 1);
        SetUnicodeTextStyle(0);
        SetUnicodeFont(0);
        // The colour lookup gets 901, one below the hue number 902. The text starts at y 20 and is
        // clipped at 40, just above the page box at 42.
        DrawUnicodeTextWrapped(frame->Pixels(), kWidth, frame->width, title.c_str(), 0, kTitleY,
                               GetHueColor(kTextHue - 1, 30), GumpRect{0, kTitleY, kWidth, kTitleBottom}, true);
        RestoreUnicodeTextStyle();
    }
    // 2. The page box.
    box = new HTMLBox(this, 0, kBoxFlags, 0, true);
    // SetRect takes a width and a height while the constant holds edges, hence the subtractions:
    // 382 - 20 = 362 and 258 - 42 = 216.
    box->SetRect(kBoxRect.left, kBoxRect.top, kBoxRect.right - kBoxRect.left, kBoxRect.bottom - kBoxRect.top);
    // Must follow the creation of the box, because SetPage returns at once while the box is null.
    SetPage(u" ");
    // 3. Four labelled buttons; 4. where the search field goes.
    const ContextHelpButtonRow row =
        LayOutContextHelpButtons(GumpArtWidth(kWideButtonArt), GumpArtWidth(kNarrowButtonArt), GumpArtWidth(kSearchArt));
    for (int i = 0; i < 4; ++i) {
        auto* button =
            new CButtonGumpLabeled(row.x[i], kButtonY, this, CButtonGump::kPush, 0, kButtonActions[i], row.art, row.art, 0);
        button->SetLabelFromCliloc(kButtonLabels[i]);
        CGump::Attach(button, this);
        // Kept so that the search can hide and show the buttons later.
        buttons[i] = button;
    }
    searchX = row.searchX;
    searchY = kSearchY;
    // 5. The one window, on top.
    g_contextHelpInterface = this;
    ContextHelpHighlight = false;
    CGump::Attach(this, nullptr);
}

CContextHelpInterface::~CContextHelpInterface() {
    // Mouse capture is given up first, so that no further mouse event is sent to a destroyed
    // window.
    ReleaseCaptureIfGump(this);
    // The constructor overwrites the pointer without a test, so an older window that dies later
    // must not clear the entry of a newer one.
    if (g_contextHelpInterface == this) g_contextHelpInterface = nullptr;
}

// Replaces the box's text; null counts as an empty page. The link colour belongs to the layout,
// which can be null, and it is set after the text and before the refresh so that the refreshed
// page shows it.
void CContextHelpInterface::SetPage(const char16_t* text) {
    if (box == nullptr || !IsValidObject(box)) return;
    box->SetText(text != nullptr ? text : u"", kPageTextColour);
    if (box->layout) box->layout->linkColour = kPageLinkColour;
    box->SetScroll(0);
    box->Refresh();
}

// The longer prefixes are tested first because a bare "?" matches them too: "?Index" would
// otherwise be read as topic 0 and dropped. A null or foreign link changes neither the history nor
// the page.
void CContextHelpInterface::HandleHelpLink(const char16_t* href) {
    const std::u16string_view link(href != nullptr ? href : u"");
    GumpBoundary& help = GetGumpBoundary();
    if (StartsWith(link, u"?RelatedTopics")) {
        // 14 is the length of "?RelatedTopics", so "?RelatedTopics 12" skips the blank and pushes
        // 12.
        help.pushHelpHistory(kRelatedPage, NumberAfter(link, 14), u"");
    } else if (StartsWith(link, u"?Index")) {
        help.pushHelpHistory(kContentsPage, 0, u"");
    } else if (StartsWith(link, u"?")) {
        const int32_t topic = NumberAfter(link, 1);
        if (topic == 0) return;
        help.pushHelpHistory(kTopicPage, topic, u"");
    } else {
        return;
    }
    std::u16string page;
    // Read after the push, so the page shown is the one just added.
    help.helpCurrentPage(page);
    SetPage(page.c_str());
}

// Commands 0 to 2 fetch a page and show it; only Contents adds to the history here. Command 3
// leaves the switch and works in two steps, told apart by whether a live search field exists.
void CContextHelpInterface::OnCommand(int command) {
    GumpBoundary& help = GetGumpBoundary();
    std::u16string page;
    switch (command) {
        case 0:
            help.helpGoBack(page);
            SetPage(page.c_str());
            return;
        case 1:
            help.pushHelpHistory(kContentsPage, 0, u"");
            help.helpCurrentPage(page);
            SetPage(page.c_str());
            return;
        case 2:
            help.helpRecentPage(page);
            SetPage(page.c_str());
            return;
        case 3:
            break;
        default:
            return;
    }
    // The search: the first press shows the field in the buttons' place, the second searches.
    if (searchField == nullptr || !IsValidObject(searchField)) {
        searchField = new CUnicodeInputControl(searchX, searchY, this, kSearchArt, kSearchArt,
                                               CUnicodeInputControl::kText, kSearchLength, kSearchFont, kTextHue, 1,
                                               0, 0);
        CGump::Attach(searchField, this);
        // With the buttons hidden, Enter still reaches the second step through OnEnter.
        for (CButtonGumpLabeled* button : buttons)
            if (button != nullptr) button->visible = 0;
        // The field gets a press and a release at its local point (1, 1), as if the user had
        // clicked it. The press may run code that destroys this window, so the handle is tested
        // before any member is read again.
        const GumpHandle self(this);
        searchField->OnLeftDown(1, 1);
        if (self.Get() != nullptr && searchField != nullptr && IsValidObject(searchField)) searchField->OnLeftUp(1, 1);
        return;
    }
    // The words are copied out of the field and searched before the field is deleted.
    const std::u16string words = searchField->text;
    help.pushHelpHistory(kSearchPage, 0, words.c_str());
    help.helpCurrentPage(page);
    SetPage(page.c_str());
    delete searchField;
    // Null sends the next Search command back to the first step, and the buttons return.
    searchField = nullptr;
    for (CButtonGumpLabeled* button : buttons)
        if (button != nullptr) button->visible = 1;
}

// Without an open field, Enter opens one instead of searching.
void CContextHelpInterface::OnEnter() { OnCommand(3); }

void CContextHelpInterface::Draw(const GumpRect& clip) { CGump::Draw(clip); }

void CContextHelpInterface::OnLeftDown(int px, int py) {
    grabX = px;
    grabY = py;
    // Set even while the window is locked; OnMouseMove tests `movable` on each move, so a lock
    // that arrives during a drag takes effect at once.
    dragging = 1;
    BringToFront(false);
}

void CContextHelpInterface::OnLeftUp(int, int) {
    dragging = 0;
    ReleaseCaptureIfGump(this);
}

void CContextHelpInterface::OnMouseMove(int px, int py) {
    // The move is the distance from the grabbed point: grabbed at (50, 10) with the pointer now at
    // (57, 13), it is (7, 3).
    if (dragging != 0 && movable != 0) MoveClamped(this, px - grabX, py - grabY, true, nullptr, true);
}

void CContextHelpInterface::OnRightUp(int, int) {
    ReleaseCaptureIfGump(this);
    // The object is gone after this, so it has to stay the last statement. A pinned window has
    // still released the capture.
    if (pinned == 0) delete this;
}

ContextHelpButtonRow LayOutContextHelpButtons(int32_t wideArtWidth, int32_t narrowArtWidth, int32_t searchArtWidth) {
    ContextHelpButtonRow row;
    // 4 * w + 84 reaches 400 from w = 79 on, so art 78 pixels wide still counts as wide and 79
    // switches to the narrow art.
    const bool narrow = 4 * wideArtWidth + 84 >= CContextHelpInterface::kWidth;
    row.art = narrow ? kNarrowButtonArt : kWideButtonArt;
    const int32_t w = narrow ? narrowArtWidth : wideArtWidth;
    // Four buttons and three gaps fill 316 pixels (4 * 79), from x 42 to 358, which leaves 42 on
    // both sides. For w = 64 the gap is 15 * 4 / 3 = 20 and the buttons stand at 42, 126, 210 and
    // 294.
    const int32_t gap = (79 - w) * 4 / 3;
    row.x[0] = kFirstButtonX;
    row.x[1] = kFirstButtonX + w + gap;
    row.x[2] = kFirstButtonX + 2 * (w + gap);
    // Equals 42 + 3 * (w + gap), since 3 * 14 is 42.
    row.x[3] = 3 * (w + gap + 14);
    // Puts the right edge of the search art 4 pixels left of the fourth button: with w = 64 it
    // ends at 290, whatever the art's width.
    row.searchX = 3 * gap + 3 * w - searchArtWidth + 38;
    return row;
}

CContextHelpInterface* GetContextHelpInterface() {
    return g_contextHelpInterface != nullptr && IsValidObject(g_contextHelpInterface) ? g_contextHelpInterface
                                                                                      : nullptr;
}

bool RaiseContextHelpWindow() {
    CContextHelpInterface* window = GetContextHelpInterface();
    if (window == nullptr) return false;
    CGump::ClampToScreen(window);
    window->BringToFront(false);
    return true;
}

bool OpenContextHelp(const char16_t* text, bool create) {
    CContextHelpInterface* window = GetContextHelpInterface();
    if (window == nullptr && create) window = new CContextHelpInterface();
    if (window == nullptr) return false;
    // A null or empty text keeps the page already shown; a new window then keeps its blank one.
    if (text != nullptr && text[0] != 0) window->SetPage(text);
    CGump::ClampToScreen(window);
    window->BringToFront(false);
    return true;
}

void ShowContextHelpWindow() {
    // An open window is only raised and keeps its page; the history is read just for a new one.
    if (RaiseContextHelpWindow()) return;
    std::u16string page;
    GetGumpBoundary().helpCurrentPage(page);
    OpenContextHelp(page.c_str(), true);
}

void ShowHelpTopic(int32_t topic, int32_t openFlag) {
    // 1.-2. The topic becomes the newest page.
    if (topic == 0) return;
    GumpBoundary& help = GetGumpBoundary();
    // Pushed before the window is tried, so the topic is kept even when nothing can be shown.
    help.pushHelpHistory(kTopicPage, topic, u"");
    std::u16string page;
    help.helpCurrentPage(page);
    // 3. Shown, or "< ? >" says that a topic waits.
    if (!OpenContextHelp(page.c_str(), openFlag != 0)) ContextHelpHighlight = true;
}

void PlaceContextHelpWindow(int32_t place) {
    CContextHelpInterface* window = GetContextHelpInterface();
    if (window == nullptr) return;
    if (place >= 1 && place <= 9) {
        // Places run row by row from 1 at the top left to 9 at the bottom right. On an 800 by 600
        // screen place 6 is column 2, row 1, which gives x 400 and y 150.
        const int32_t column = (place - 1) % 3;
        const int32_t row = (place - 1) / 3;
        const int32_t right = GetScreenWidth() - CContextHelpInterface::kWidth;
        const int32_t bottom = GetScreenHeight() - CContextHelpInterface::kHeight;
        window->x = column == 0 ? 0 : column == 1 ? right / 2 : right;
        window->y = row == 0 ? 0 : row == 1 ? bottom / 2 : bottom;
    }
    // Runs for other values too: the window is not moved to a place but is still clamped and
    // raised.
    CGump::ClampToScreen(window);
    window->BringToFront(false);
}

void HandleHelpLink(const char16_t* href) {
    if (CContextHelpInterface* window = GetContextHelpInterface()) window->HandleHelpLink(href);
}

void LockContextHelpWindow(bool locked) {
    // Affects the present window only; a new one starts movable and unpinned.
    if (CContextHelpInterface* window = GetContextHelpInterface()) window->movable = locked ? 0 : 1;
}

void PinContextHelpWindow(bool pinned) {
    if (CContextHelpInterface* window = GetContextHelpInterface()) window->pinned = pinned ? 1 : 0;
}

void OnContextHelpButton0(CGump*) { RunCommand(0); }
void OnContextHelpButton1(CGump*) { RunCommand(1); }
void OnContextHelpButton2(CGump*) { RunCommand(2); }
void OnContextHelpButton3(CGump*) { RunCommand(3); }
