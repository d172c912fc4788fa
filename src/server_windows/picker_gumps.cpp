// The item picker and the text picker: layout, the sliding strip, the radio toggles and the menu choice.
#include "server_windows/picker_gumps.h"

#include <algorithm>

#include "base/log.h"
#include "base/log_limit.h"
#include "gumps/button_gump.h"
#include "gumps/double_click_time.h"
#include "gumps/gump_manager.h"
#include "gumps/input_control.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "gumps/toggle_control.h"
#include "gumps/waiting_gump.h"
#include "net/packet_codec.h"
#include "net/window_requests.h"
#include "platform/clock.h"
#include "render/art.h"
#include "render/back_buffer.h"
#include "render/colors.h"
#include "render/spans.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "server_windows/window_moves.h"
#include "world/tile_data.h"
#include "world/world_object.h"

namespace {

// Builds the two menu windows and sends the player's pick back in a menu choice packet. The item
// picker shows pictures in a strip that Tick slides one picture at a time, and a double click
// picks one; the text picker shows a column of toggles with Cancel and OK. Both answer with the
// entry's number counted from one, or 0 for no choice. The item picker answers from its
// destructor, so its handlers set the choice and then delete the window, while the text picker
// answers in Choose or Cancel before deleting itself. The openers first ask FindMenuSlot whether a
// new window may be made.
constexpr int32_t kFont = 1;
constexpr int32_t kTextHue = 902;
constexpr int32_t kTitleX = 39;
constexpr int32_t kTitleY = 18;
constexpr int32_t kLabelX = 39;
constexpr int32_t kLabelY = 103;
constexpr int32_t kLabelW = 218;
constexpr int32_t kLabelH = 16;
constexpr int32_t kLabelCharacters = 30;
struct HotArea {
    int32_t left, top, right, bottom;
};
constexpr HotArea kSlideLeftArea = {22, 61, 35, 79};
constexpr HotArea kSlideRightArea = {261, 61, 274, 79};
/// The strip's background: red, green and blue 8.
constexpr int32_t kStripShade = 8;
/// The width of a picture without any art.
constexpr int32_t kArtlessWidth = 44;
/// The offset a slide keeps from either end before it crawls at 3 pixels a frame.
constexpr int32_t kSlideMargin = 6;
constexpr int32_t kSlideCrawl = 3;

// The text picker's layout.
constexpr int32_t kTitleWrap = 360;
constexpr int32_t kEntryWrap = 330;
// Everything in the window's height besides the title and the entry rows: the space above the
// first row and the button area below the last.
constexpr int32_t kFixedHeight = 106;
constexpr int32_t kEntryGap = 6;
constexpr int32_t kPickerTitleX = 20;
constexpr int32_t kPickerTitleY = 16;
constexpr int32_t kFirstEntryY = 36;
constexpr int32_t kToggleX = 20;
constexpr int32_t kEntryTextX = 50;
constexpr int32_t kToggleOffArt = 5002;
constexpr int32_t kToggleOnArt = 5003;
struct ArtButton {
    int32_t x, normal, pressed;
};
constexpr ArtButton kCancelButton = {40, 5200, 5201};
constexpr ArtButton kOkButton = {160, 5042, 5043};
constexpr int32_t kButtonsFromBottom = 44;
constexpr const char* kMustChoose = "Must choose one to continue.";

// The index counts from one, which leaves 0 free to mean that nothing was chosen; the callers then
// pass 0 for graphic and hue as well.
void SendMenuChoice(uint32_t serial, uint16_t menuId, uint16_t index, uint16_t graphic, uint16_t hue) {
    PacketBuffer<16> packet;
    BuildMenuChoicePacket(packet, serial, menuId, index, graphic, hue);
    SendPacket(packet);
}

/// The height of a text wrapped in the picker's font (0 for an empty one).
int32_t WrappedHeight(const std::string& text, int32_t wrap) {
    int w = 0;
    int h = 0;
    int ascent = 0;
    // A failed measurement counts as no height, so the row sums in the constructor stay defined.
    if (!MeasureTextWrapped(kFont, text.c_str(), wrap, &w, &h, &ascent, 0)) return 0;
    return h;
}

/// The item art record of a picture, or that of item art 0 when it has none; null without either.
const uint8_t* PictureRecord(uint16_t graphic) {
    if (const uint8_t* record = GetItemArtImage(graphic); record != nullptr) return record;
    return GetItemArtImage(0);
}

// The validity check has to come before the cast, because dynamic_cast reads the object itself.
// Null, dead and foreign windows all give null, and the button callbacks then do nothing.
CObjPickerGump* AsObjPicker(CGump* window) {
    if (window == nullptr || !IsValidObject(window)) return nullptr;
    return dynamic_cast<CObjPickerGump*>(window);
}

CStringPickerGump* AsStringPicker(CGump* window) {
    if (window == nullptr || !IsValidObject(window)) return nullptr;
    return dynamic_cast<CStringPickerGump*>(window);
}

void ObjPickerSlideLeft(CGump* window) {
    if (CObjPickerGump* picker = AsObjPicker(window)) picker->SlideLeft();
}
void ObjPickerSlideRight(CGump* window) {
    if (CObjPickerGump* picker = AsObjPicker(window)) picker->SlideRight();
}
// Choose can delete the window, so the picker must not be used after the call; the same holds for
// Cancel below.
void StringPickerChoose(CGump* window) {
    if (CStringPickerGump* picker = AsStringPicker(window)) picker->Choose();
}
void StringPickerCancel(CGump* window) {
    if (CStringPickerGump* picker = AsStringPicker(window)) picker->Cancel();
}

// However often a held button fires, SlideLeft and SlideRight return while a slide is running, so
// the strip moves by one picture per slide.
void AttachHotArea(CGump* window, const HotArea& a, ButtonCallback action) {
    CGump::Attach(new CButtonGump(a.left, a.top, a.right, a.bottom, window, CButtonGump::kRepeat, 0, action, 0),
                  window);
}

}  // namespace

// ---- The item picker ----

CObjPickerGump::CObjPickerGump(int32_t gx, int32_t gy, const std::string& menuTitle, uint32_t menuSerial,
                               uint16_t id, const std::vector<PickMenuEntry>& entries)
    : CGump(gx, gy, 0, nullptr, 1, std::max(GumpArtWidth(kBackgroundArt), kStripRight + 1),
            std::max(GumpArtHeight(kBackgroundArt), kLabelY + kLabelH)),
      serial(menuSerial),
      menuId(id),
      title(menuTitle) {
    kindName = "objpicker gump";
    // Entries past the limit are left out from the end, so the numbers of the kept ones still
    // match their places in the menu.
    const size_t kept = std::min(entries.size(), static_cast<size_t>(kMostEntries));
    count = static_cast<int32_t>(kept);
    for (size_t i = 0; i < kept; ++i) {
        // graphics, hues and texts run in parallel: index i in each is the same entry. They must
        // be filled before Redraw, which reads them through EntryWidth as well.
        graphics.push_back(entries[i].graphic);
        hues.push_back(entries[i].hue);
        // A picture without text shows its tile-data name with its article.
        texts.push_back(entries[i].text.empty() ? std::string(GetTileName(entries[i].graphic, false))
                                                : entries[i].text);
    }
    // 1. The background and the title, drawn once.
    MakeSurface(0, width, height);
    // Redraw repaints just the strip's rectangle, so the background and title drawn here stay for
    // the window's life.
    GumpSurface& surface = *surfaces[0].surface;
    DrawGumpArt(CopySpanTransparent, kBackgroundArt, 0, 0, surface.Pixels(), surface.width, surface.height);
    int titleW = 0;
    int titleH = 0;
    int ascent = 0;
    // Measured for the ascent alone: DrawText is given a baseline, so the ascent is added to put
    // the top of the text at kTitleY.
    MeasureText(kFont, title.c_str(), &titleW, &titleH, &ascent);
    const GumpRect whole{0, 0, surface.width, surface.height};
    DrawText(kTitleX, kTitleY + ascent, kFont, kTextHue, title.c_str(), surface.Pixels(), surface.width, whole);
    // 2. The label under the strip, read-only.
    label = new CInputControl(CInputControl::NoArt::Field, kLabelX, kLabelY, this, kLabelW, kLabelH,
                              CInputControl::kText, kLabelCharacters, kFont, kTextHue, 0, 0, 0);
    CGump::Attach(label, this);
    // 3. The slide areas.
    AttachHotArea(this, kSlideLeftArea, ObjPickerSlideLeft);
    AttachHotArea(this, kSlideRightArea, ObjPickerSlideRight);
    // 4. The strip.
    Redraw();
}

CObjPickerGump::~CObjPickerGump() {
    // The one answer of the window, whichever way it closes.
    if (choice > 0 && choice <= count) {
        // Choice 3 reads graphics[2] and hues[2] but is sent as 3.
        const size_t index = static_cast<size_t>(choice - 1);
        // The answer carries the entry's own graphic and hue, not the remapped art or computed hue
        // that Redraw may have shown.
        SendMenuChoice(serial, menuId, static_cast<uint16_t>(choice), graphics[index], hues[index]);
    } else {
        SendMenuChoice(serial, menuId, 0, 0, 0);
    }
}

// Uses the same remapped picture as Redraw, so the widths that place the pictures are also those
// by which EntryAt finds them and the slides move. A bad index or missing art gives a fixed width,
// so the walk along the strip still advances.
int32_t CObjPickerGump::EntryWidth(int32_t index) const {
    if (index < 0 || index >= count) return kArtlessWidth;
    const uint8_t* record = PictureRecord(RemapArtGraphic(graphics[static_cast<size_t>(index)]));
    if (record == nullptr) return kArtlessWidth;
    return ArtImage(record).Width();
}

void CObjPickerGump::Redraw() {
    if (surfaces.empty() || !surfaces[0].surface) return;
    GumpSurface& surface = *surfaces[0].surface;
    // The strip is cut to the surface, since the fill and the colour pass below write pixels
    // directly without a clip.
    const int32_t right = std::min<int32_t>(kStripRight, surface.width);
    const int32_t bottom = std::min<int32_t>(kStripBottom, surface.height);
    const uint16_t shade = MakeColor(kStripShade, kStripShade, kStripShade);
    for (int32_t row = kStripTop; row < bottom; ++row)
        std::fill_n(&surface.At(kStripLeft, row), right - kStripLeft, shade);
    // The draw target and hue index are global; they are saved here and put back below so that
    // other drawing isn't sent into this surface.
    uint16_t* const savedBits = GetDrawTargetBits();
    const int savedPitch = GetDrawTargetPitch();
    const int savedHue = g_spanHueIndex;
    SetDrawTarget(surface.Pixels(), surface.width);
    const ::ClipRect clip{kStripLeft, kStripTop, right, bottom};
    // During a slide the first picture starts left of the strip and the clip hides that part: with
    // an offset of 10, its first 10 columns are cut. At rest the offset is ignored, so whatever
    // value the last step left in it has no effect.
    int32_t x = kStripLeft - (scrolling ? slideOffset : 0);
    for (int32_t i = firstVisible; i < count && x <= kStripRight; ++i) {
        const uint16_t graphic = graphics[static_cast<size_t>(i)];
        const uint16_t shown = RemapArtGraphic(graphic);
        uint16_t hue = hues[static_cast<size_t>(i)];
        // Remapped art without a hue of its own gets the hue computed from the original graphic,
        // not from the one shown.
        if (shown != graphic && hue == 0) hue = ComputeDrawHue(graphic, 0);
        const int32_t w = EntryWidth(i);
        if (shown <= kItemArtIdBase) {
            if (const uint8_t* record = PictureRecord(shown); record != nullptr) {
                const ArtImage image(record);
                const int32_t h = image.Height();
                // A picture that fits is centred: one 20 pixels lower than the strip starts 10
                // below its top. A taller one starts at the top and loses its lower part to the
                // clip.
                const int32_t y = h <= kStripBottom - kStripTop ? kStripTop + (kStripBottom - kStripTop - h) / 2
                                                                  : kStripTop;
                SpanFunction span = CopySpanTransparent;
                if (hue != 0) {
                    // The two top bits are masked off, and hues count from one while the index
                    // counts from zero: 0x8021 gives 0x21, which is 33, and so index 32.
                    g_spanHueIndex = (hue & 0x3FFF) - 1;
                    span = HueTransparentSpan;
                }
                DrawArtImageClipped(span, image, clip, x, y);
            }
        }
        x += w;
    }
    SetDrawTarget(savedBits, savedPitch);
    g_spanHueIndex = savedHue;
    // Converting in place works because the fill above rewrites the strip on each call. The pass
    // must keep to the strip: pixels outside it aren't redrawn here and would be converted again
    // each time.
    if (g_use565) {
        for (int32_t row = kStripTop; row < bottom; ++row)
            for (int32_t col = kStripLeft; col < right; ++col) surface.At(col, row) = ConvertColor555To565(surface.At(col, row));
    }
}

// Takes widths off the distance from the strip's left edge until it turns negative. With widths 44
// and 30 from firstVisible 2, a point 50 pixels in leaves 6, then -24, so entry 3 is hit. During a
// slide the pictures are shifted, so nothing is hit; the empty space after the last picture also
// gives -1.
int32_t CObjPickerGump::EntryAt(int px, int py) const {
    if (scrolling || px < kStripLeft || px > kStripRight || py < kStripTop || py > kStripBottom) return -1;
    int32_t rest = px - kStripLeft;
    for (int32_t i = firstVisible; i < count; ++i) {
        rest -= EntryWidth(i);
        if (rest < 0) return i;
    }
    return -1;
}

void CObjPickerGump::SlideLeft() {
    if (scrolling || firstVisible <= 0) return;
    // The index moves first, because the picture coming in on the left has to be the first one
    // drawn during the slide.
    --firstVisible;
    const int32_t w = EntryWidth(firstVisible);
    // Starts with all but one column hidden. For width 44 the offset is 43 and the step -(38 / 4)
    // = -9, so Tick goes 43, 34, 25, 16, 7, -2 and stops.
    slideOffset = w - 1;
    slideStep = -((w - kSlideMargin) / 4);
    scrolling = true;
    Redraw();
}

void CObjPickerGump::SlideRight() {
    // The last picture may reach the left edge but not leave it; an empty menu stops here too.
    if (scrolling || firstVisible + 1 >= count) return;
    slideOffset = 1;
    slideStep = (EntryWidth(firstVisible) - kSlideMargin) / 4;
    scrolling = true;
    Redraw();
}

// Advances a running slide by one step; the sign of slideStep tells the direction. Far from the
// end it moves by about a quarter of the width, and within kSlideMargin of the end by kSlideCrawl.
void CObjPickerGump::Tick() {
    if (!scrolling) return;
    const int32_t w = EntryWidth(firstVisible);
    if (slideStep < 0) {
        slideOffset += slideOffset > kSlideMargin ? slideStep : -kSlideCrawl;
        if (slideOffset <= 0) scrolling = false;
    } else {
        // For width 44 the offset goes 1, 10, 19, 28, 37, 46 and passes 43, which ends the slide.
        slideOffset += slideOffset < w - kSlideMargin ? slideStep : kSlideCrawl;
        if (slideOffset >= w - 1) {
            scrolling = false;
            // Moved on just at the end, unlike in SlideLeft: until then the picture going out must
            // still be drawn first.
            ++firstVisible;
        }
    }
    // Also needed on the last step, since it is this redraw that sets the pictures at rest,
    // without an offset.
    Redraw();
}

void CObjPickerGump::Draw(const GumpRect& clip) {
    if (visible != 0) CGump::Draw(clip);
}

void CObjPickerGump::OnLeftDown(int px, int py) { PressWindow(*this, px, py, pressed, clickState, firstClickTime); }

void CObjPickerGump::OnMouseMove(int px, int py) {
    if (pressed == 0) return;
    // Any movement while pressed drags the window.
    DragPressedWindow(*this, px, py, 0, dragging, clickState);
}

void CObjPickerGump::OnHover() {
    // A first click left too long is forgotten, so a later press doesn't count as the second one
    // that OnLeftUp looks for.
    if (clickState == 1 && Platform::TickMs() - firstClickTime > kDoubleClickTimeMs) clickState = 0;
}

void CObjPickerGump::OnLeftUp(int, int) {
    // Read before ReleasePressedWindow, which is handed both values. A pick takes a second click
    // without a drag.
    const bool second = dragging == 0 && clickState == 2;
    // The entry is looked up where the button went down, not where it was let go.
    const int32_t entry = second ? EntryAt(pressX, pressY) : -1;
    ReleasePressedWindow(*this, pressed, dragging, clickState);
    if (entry < 0) return;
    // Set before the delete, because the destructor sends whatever choice holds.
    choice = entry + 1;
    delete this;  // answers from the destructor
}

void CObjPickerGump::OnRightUp(int, int) {
    // The capture is let go while the window still exists, so that it isn't left on a deleted
    // gump.
    ReleaseCaptureIfGump(this);
    choice = 0;
    delete this;
}

void CObjPickerGump::OnMouseOver(int px, int py) {
    CGump::OnMouseOver(px, py);
    const int32_t entry = EntryAt(px, py);
    // The label is set just when the entry under the mouse changes, not on each move. Leaving the
    // pictures, or a slide under way, gives -1 and clears it.
    if (entry == hovered) return;
    hovered = entry;
    if (label != nullptr && IsValidObject(label))
        label->SetText(entry >= 0 ? texts[static_cast<size_t>(entry)].c_str() : "");
}

// ---- The text picker ----

CStringPickerGump::CStringPickerGump(const std::string& menuTitle, uint32_t menuSerial, uint16_t id,
                                     const std::vector<PickMenuEntry>& entries)
    : CGump(0, 0, 0, nullptr, 1, kWidth, 1), serial(menuSerial), menuId(id) {
    kindName = "stringpicker gump";
    // 1. The height from the wrapped title and entries.
    const int32_t titleH = WrappedHeight(menuTitle, kTitleWrap);
    // Kept from the measuring pass so that the rows below are placed by the same heights that make
    // up the total.
    std::vector<int32_t> entryH;
    // With a title 16 high and two entries of 16, the total is 16 + 106 + 22 + 22 = 166. The rows
    // start at 16 + 36 = 52 and 74, and the buttons stand at 166 - 44 = 122.
    int32_t total = titleH + kFixedHeight;
    for (const PickMenuEntry& entry : entries) {
        entryH.push_back(WrappedHeight(entry.text, kEntryWrap));
        total += entryH.back() + kEntryGap;
    }
    // The base constructor was given a height of 1 because the real one wasn't known yet. Centring
    // and MakeSurface both use it, so it must be set before them.
    height = total;
    // 2. Centred on the screen.
    x = restoreX = (GetScreenWidth() - width) / 2;
    y = restoreY = (GetScreenHeight() - height) / 2;
    // 3. The panel and the title.
    MakeSurface(0, width, height);
    GumpSurface& surface = *surfaces[0].surface;
    DrawFramedPanel(kPanelArt, surface, false);
    const GumpRect whole{0, 0, surface.width, surface.height};
    // This wrap width has to agree with kTitleWrap, at which the title was measured; a narrower
    // one could need more lines than titleH leaves room for.
    DrawTextWrapped(kPickerTitleX, kPickerTitleY, kFont, kTextHue, menuTitle.c_str(), width - 40, surface.Pixels(),
                    surface.width, whole, 0, 0, false);
    // 4. One toggle and text per entry.
    int32_t rowY = titleH + kFirstEntryY;
    for (size_t i = 0; i < entries.size(); ++i) {
        auto* toggle = new CToggleControl(kToggleX, rowY, this, kToggleOffArt, kToggleOnArt, kFont, kTextHue, nullptr,
                                          0, kToggleOffArt, kToggleOnArt);
        CGump::Attach(toggle, this);
        // toggles and ids grow together, so ids[i] belongs to toggles[i]; Choose relies on that.
        toggles.push_back(toggle);
        // For a text menu the entry's graphic field isn't drawn: it is the value sent back with
        // the choice.
        ids.push_back(entries[i].graphic);
        DrawTextWrapped(kEntryTextX, rowY + 2, kFont, kTextHue, entries[i].text.c_str(), kEntryWrap, surface.Pixels(),
                        surface.width, whole, 0, 0, false);
        rowY += entryH[i] + kEntryGap;
    }
    // 5. Cancel and OK at the bottom.
    const struct {
        ArtButton art;
        ButtonCallback action;
    } buttons[] = {{kCancelButton, StringPickerCancel}, {kOkButton, StringPickerChoose}};
    for (const auto& b : buttons)
        CGump::Attach(new CButtonGump(b.art.x, height - kButtonsFromBottom, this, CButtonGump::kPush, 0, b.action,
                                      b.art.normal, b.art.pressed, 0),
                      this);
}

// Sends nothing, unlike the item picker's destructor; the answer has gone out in Choose or Cancel.
// ModalGump is cleared only when it is this window, as another picker may have become the modal
// one since, and a pointer to a deleted window must not stay behind.
CStringPickerGump::~CStringPickerGump() {
    if (ModalGump == this) ModalGump = nullptr;
}

// The full rectangle counts as the window, whatever is drawn there; px equal to width is already
// outside.
bool CStringPickerGump::HitTest(int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; }

void CStringPickerGump::OnLeftDown(int px, int py) {
    PressWindow(*this, px, py, pressed, clickState, firstClickTime);
}

void CStringPickerGump::OnLeftUp(int, int) { ReleasePressedWindow(*this, pressed, dragging, clickState); }

void CStringPickerGump::OnRightUp(int, int) {
    ReleaseCaptureIfGump(this);
    // Deletes the window, so nothing may follow.
    Cancel();
}

void CStringPickerGump::OnHover() {
    if (clickState == 1 && Platform::TickMs() - firstClickTime > kDoubleClickTimeMs) clickState = 0;
}

// Keeps the toggles working as radio buttons. The pressed toggle is taken to have changed its own
// state already: with A on, pressing B arrives with B on and A is then switched off. Children that
// aren't toggles, such as the buttons, are passed over.
void CStringPickerGump::OnChildKey(CGump* child) {
    const auto found = std::find(toggles.begin(), toggles.end(), child);
    if (found == toggles.end()) return;
    CToggleControl* toggle = *found;
    // Off at this point means that the press hit the chosen toggle, so it is switched back on and
    // the others need no change.
    if (toggle->isOn == 0) {
        // The chosen one stays chosen.
        toggle->isOn = 1;
        toggle->Redraw();
        return;
    }
    for (CToggleControl* other : toggles) {
        if (other == toggle || other->isOn == 0) continue;
        other->isOn = 0;
        other->Redraw();
    }
}

// Answers with the toggle that is on, sending its place counted from one, its id and hue 0.
// Without a usable choice no packet goes out and the window stays open behind a message.
void CStringPickerGump::Choose() {
    for (size_t i = 0; i < toggles.size(); ++i) {
        if (toggles[i]->isOn == 0) continue;
        // Leaves the loop for the message below, as if no toggle were on; the radio rule leaves no
        // other toggle to look at.
        if (ids[i] == kUnchoosableId) break;
        SendMenuChoice(serial, menuId, static_cast<uint16_t>(i + 1), ids[i], 0);
        delete this;
        // The return must follow the delete at once: another turn of the loop would read the
        // toggles of a deleted window.
        return;
    }
    ShowWaitingGump(kMustChoose, nullptr, true, false, false);
}

void CStringPickerGump::Cancel() {
    // Sent before the delete, because serial and menuId are members.
    SendMenuChoice(serial, menuId, 0, 0, 0);
    delete this;
}

namespace {

// Free alone lets an opener build a window; Taken and Full both make it return null.
enum class MenuSlot { Free, Taken, Full };

/// Finds room for a menu: a menu with this serial and id that is on screen is raised (it still owes its
/// one answer) and takes the place of the repeat; other menus open beside it up to a fixed number, so a
/// server that repeats itself cannot pile up windows without end.
MenuSlot FindMenuSlot(uint32_t serial, uint16_t menuId) {
    int open = 0;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        // The walk ends at an invalid window, because its next pointer can't be relied on.
        if (!IsValidObject(gump)) break;
        uint32_t openSerial = 0;
        uint16_t openId = 0;
        if (auto* pictures = dynamic_cast<CObjPickerGump*>(gump)) {
            openSerial = pictures->serial;
            openId = pictures->menuId;
        } else if (auto* texts = dynamic_cast<CStringPickerGump*>(gump)) {
            openSerial = texts->serial;
            openId = texts->menuId;
        } else {
            continue;
        }
        // Both values must match, so the same serial with another menu id counts as a different
        // menu.
        if (openSerial == serial && openId == menuId) {
            static LogLineLimit raised("menus raised again");
            if (raised.Allow()) LogWarning("menu %08X/%u is already open: the repeat raises it", serial, menuId);
            gump->BringToFront(false);
            // A raised text picker becomes the modal window again, as when it was opened; an item
            // picker doesn't take that role.
            if (dynamic_cast<CStringPickerGump*>(gump) != nullptr) ModalGump = gump;
            return MenuSlot::Taken;
        }
        ++open;
    }
    // Checked after the whole walk, so a repeat is still raised when the limit is reached. Both
    // kinds of picker count towards it.
    if (open < kMostOpenMenus) return MenuSlot::Free;
    static LogLineLimit dropped("menus dropped");
    if (dropped.Allow()) LogWarning("menu %08X/%u dropped: %d menus are open", serial, menuId, open);
    return MenuSlot::Full;
}

}  // namespace

CGump* OpenObjPickerGump(uint32_t serial, uint16_t menuId, const std::string& title,
                         const std::vector<PickMenuEntry>& entries) {
    // Null tells the caller that no new window was made, either because an open one was raised or
    // because the limit was reached.
    if (FindMenuSlot(serial, menuId) != MenuSlot::Free) return nullptr;
    auto* picker = new CObjPickerGump(0, 0, title, serial, menuId, entries);
    CGump::Attach(picker, nullptr);
    return picker;
}

CGump* OpenStringPickerGump(uint32_t serial, uint16_t menuId, const std::string& title,
                            const std::vector<PickMenuEntry>& entries) {
    if (FindMenuSlot(serial, menuId) != MenuSlot::Free) return nullptr;
    auto* picker = new CStringPickerGump(title, serial, menuId, entries);
    CGump::Attach(picker, nullptr);
    // Set once the window is attached; the picker's destructor clears it again.
    ModalGump = picker;
    return picker;
}
