// The option rows: heights, drawing, presses, defaults, the store calls, and the one hue picker of the
// colour rows.
#include "frontend/option_items.h"

#include <algorithm>
#include <string>

#include "assets/legacy/localisation.h"
#include "base/wide_string.h"
#include "frontend/frontend_boundary.h"
#include "frontend/options_gump.h"
#include "gumps/gump_handle.h"
#include "gumps/hue_gump.h"
#include "render/colors.h"
#include "render/hues/hues.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"

namespace {

// Held with five bits per channel; `OptionsTextColour` widens it to 0x1082 when the screen uses
// 565 pixels.
constexpr uint16_t kTextColour = 0x0842;
constexpr int kSpaceWidth = 6;
/// Where rows draw: the art column, the label beside a check box or swatch, and the wrap widths.
constexpr int kArtX = 70;
constexpr int kLabelBesideArtX = 96;
constexpr int kNarrowWrap = 434;
constexpr int kWideWrap = 460;
/// The list rows of font and radio rows: 25 apart, the text 76 right of the mark art.
constexpr int kListStep = 25;
// Added to the mark art's width alone, not to `kArtX`: for art 20 wide drawn from 70 to 90, the
// text starts at 96, six pixels past its right edge.
constexpr int kListTextGap = 76;
constexpr int32_t kListMarkArt = 208;
constexpr int32_t kListMarkChosenArt = 209;
constexpr int32_t kCheckOffArt = 210;
constexpr int32_t kCheckOnArt = 211;
constexpr int32_t kSwatchArt = 212;
constexpr int32_t kTrackLeftArt = 213;
constexpr int32_t kTrackMiddleArt = 214;
constexpr int32_t kTrackRightArt = 215;
constexpr int32_t kSliderThumbArt = 216;
constexpr int kTrackMiddlePieces = 3;
/// The slider's track sits this far above the row's bottom; its number this far right of the track.
constexpr int kTrackFromBottom = 14;
constexpr int kNumberGap = 6;
constexpr const char16_t* kFontSample = u"This Font";
/// The picker a swatch opens: its place, picture, text flag, first hue and the graphic it previews.
constexpr int kPickerX = 100;
constexpr int kPickerY = 100;
constexpr int kPickerPicture = 120;
constexpr int kPickerFirstHue = 3;
constexpr uint16_t kPickerGraphic = 4011;
constexpr const char16_t* kAutomaticTranslationKey = u"TranslationServerAutomatic";

// The one picker of all colour rows and the row waiting for it (the window's lifetime at most).
GumpHandle g_picker;
// Not owned. It is set together with `g_picker` and cleared together with it, and the row's
// destructor clears it too, so a late pick cannot reach a destroyed row.
OptionItemColor* g_waitingItem = nullptr;

FrontEndBoundary& Store() { return GetFrontEndBoundary(); }

// Rectangles that do not overlap give right < left or bottom < top. Loops that run from left to
// right and top to bottom then do nothing, which `OptionItemColor::Draw` relies on.
GumpRect Intersect(const GumpRect& a, const GumpRect& b) {
    return GumpRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
}

void DrawArt(GumpSurface& surface, int32_t art, int ax, int ay, const GumpRect& clip, bool transparent) {
    DrawGumpArtClipped(transparent ? CopySpanTransparent : CopySpan, art, clip, ax, ay, surface.Pixels(),
                       surface.width, surface.height);
}

// The right and bottom edges are outside: art 20 wide at 70 takes presses from 70 to 89.
bool InsideArt(int32_t art, int ax, int ay, int px, int py) {
    const GumpArtSize size = GumpArtSizeOf(art);
    return px >= ax && py >= ay && px < ax + size.width && py < ay + size.height;
}

/// A list row under the pointer: rows 25 apart under the label, truncated towards zero, held to the list.
int ListRowAt(int py, int top, int labelHeight, int count) {
    // With top 100 and a label 18 high, py 118 to 142 gives row 0 and 143 gives row 1. A press on
    // the label, say py 105, gives -13 / 25 = 0, so it also picks the first row.
    const int row = (py - (top + labelHeight)) / kListStep;
    // The inner max keeps the upper bound from falling below the lower one, which `std::clamp`
    // does not allow. An empty list therefore yields 0, and the caller must check for that before
    // indexing.
    return std::clamp(row, 0, std::max(count - 1, 0));
}

// Red and green move up one bit and blue stays, which leaves the new lowest green bit 0: 0x7FFF
// becomes 0xFFC0 | 0x1F = 0xFFDF.
uint16_t To565(uint16_t colour) { return static_cast<uint16_t>(((colour & 0x7FE0) << 1) | (colour & 0x1F)); }

/// Colour 16 of a hue's ramp, the value used as the table index.
uint16_t RampColour(int32_t hue) { return g_hueTable[ClampHueIndex(hue)].colours[16]; }

}  // namespace

uint16_t OptionsTextColour() { return g_use565 ? To565(kTextColour) : kTextColour; }

// The Unicode text settings are global, so the old ones are saved in the initialisers, before the
// body replaces them. Keep the object alive for as long as text is measured or drawn in this
// style.
OptionsTextStyle::OptionsTextStyle(int font)
    : font_(GetUnicodeFont()), spaceWidth_(GetSpaceWidth()), compact_(GetUnicodeTextCompact()) {
    SetUnicodeFont(font);
    SetSpaceWidth(kSpaceWidth);
    SetUnicodeTextCompact(false);
}

// Puts back what the constructor found, not fixed defaults, so styles may be nested as long as
// they end in reverse order.
OptionsTextStyle::~OptionsTextStyle() {
    SetUnicodeFont(font_);
    SetSpaceWidth(spaceWidth_);
    SetUnicodeTextCompact(compact_);
}

// A label such as "#3000123" is a number in the localised string table; other labels are returned
// unchanged. Reading stops at the first non-digit, and "#" alone looks up number 0.
std::u16string OptionLabelText(const std::u16string& label) {
    if (label.empty() || label[0] != u'#') return label;
    int64_t number = 0;
    // The cap is applied after each digit, so the 64-bit product stays small however long the
    // label is: "#99999999999" ends as 4294967295, which still fits the cast below.
    for (size_t i = 1; i < label.size() && label[i] >= u'0' && label[i] <= u'9'; ++i)
        number = std::min<int64_t>(number * 10 + (label[i] - u'0'), UINT32_MAX);
    CWideString text;
    CliLocLookup(text, static_cast<uint32_t>(number));
    return std::u16string(text.c_str());
}

// ---- The base ----

OptionItem::OptionItem(int32_t itemTab, const std::u16string& labelText, const std::u16string& optionKey,
                       OptionsGump* owner)
    : tab(itemTab), label(labelText), key(optionKey), window(owner) {}

OptionItem::~OptionItem() = default;

// Measured at the narrow wrap even for the rows that draw their label at the wide one. Row
// heights, list positions and press tests all use this result, so a change here moves them
// together.
int OptionItem::LabelHeight() const {
    const OptionsTextStyle style;
    int w = 0;
    int h = 0;
    int top = 0;
    MeasureUnicodeTextWrapped(label.c_str(), kNarrowWrap, &w, &h, &top);
    return h;
}

void OptionItem::DrawLabel(GumpSurface& surface, int lx, int ly, int wrap, const GumpRect& clip) const {
    const OptionsTextStyle style;
    DrawUnicodeTextWrapped(surface.Pixels(), wrap, surface.width, label.c_str(), lx, ly, OptionsTextColour(), clip,
                           false);
}

// Raises the window's flag when a reset really altered a value and leaves it alone otherwise, so
// an unmoved row does not undo what an earlier row reported. It does not redraw.
void OptionItem::NoteReset(bool moved) {
    if (moved && window != nullptr) window->changed = 1;
}

// ---- Check box ----

OptionItemCheckbox::OptionItemCheckbox(int32_t itemTab, const std::u16string& labelText,
                                       const std::u16string& optionKey, OptionsGump* owner)
    : OptionItem(itemTab, labelText, optionKey, owner) {
    // The row works on its own copy: presses and resets change only `value`, and the store sees it
    // when `Apply` runs. The other kinds of row work the same way.
    value = Store().getOptionBool(key) ? 1 : 0;
}

int OptionItemCheckbox::GetHeight() const { return LabelHeight() + 1; }

void OptionItemCheckbox::Draw(GumpSurface& surface, int y, const GumpRect& clip) {
    DrawArt(surface, value != 0 ? kCheckOnArt : kCheckOffArt, kArtX, y, clip, false);
    DrawLabel(surface, kLabelBesideArtX, y, kNarrowWrap, clip);
}

void OptionItemCheckbox::Apply() {
    Store().setOptionBool(key, value != 0);
    // This key also drives a pair of flags that are opposites of each other. With a default of
    // off, a ticked box sends (true, false) and a cleared one (false, true).
    if (EqualsIgnoringAsciiCase(key, kAutomaticTranslationKey)) {
        const bool differs = (value != 0) != Store().getOptionBoolDefault(key);
        Store().setTranslationFlags(differs, !differs);
    }
}

bool OptionItemCheckbox::OnClick(int px, int py, int top) {
    // The size of the unticked art decides the press area in both states; the label beside it does
    // not toggle the box.
    if (InsideArt(kCheckOffArt, kArtX, top, px, py)) value = value != 0 ? 0 : 1;
    window->Redraw();
    return false;
}

void OptionItemCheckbox::ResetToDefault() {
    // Reduced to 0 or 1 like `value`, so the comparison below sees a real change only.
    const uint8_t fallback = Store().getOptionBoolDefault(key) ? 1 : 0;
    const bool moved = fallback != value;
    value = fallback;
    NoteReset(moved);
}

// ---- Colour and hue ----

OptionItemColor::OptionItemColor(int32_t itemTab, const std::u16string& labelText, const std::u16string& optionKey,
                                 OptionsGump* owner, bool hueItem)
    : OptionItem(itemTab, labelText, optionKey, owner), isHue(hueItem ? 1 : 0) {
    // A hue row holds a hue number here, a colour row a 15-bit colour. `isHue` tells which, and
    // `SwatchColour` and `OnHuePicked` convert accordingly.
    value = Store().getOptionColor(key);
}

OptionItemColor::~OptionItemColor() {
    // The picker can outlive the press that opened it. Closing it here keeps its answer from being
    // written into a destroyed row; a picker opened for another row is left open.
    if (g_waitingItem == this) ClosePicker();
}

int OptionItemColor::GetHeight() const { return LabelHeight() + 1; }

uint16_t OptionItemColor::SwatchColour() const {
    uint16_t colour = isHue != 0 ? RampColour(value) : static_cast<uint16_t>(value);
    if (g_use565) colour = To565(colour);
    // The lowest bit is set last, so black becomes 1 and the result is not 0, the value `Draw`
    // takes for an empty pixel. Pure red 0x7C00 on a 565 screen gives 0xF800 | 1 = 0xF801.
    return static_cast<uint16_t>(colour | 1);
}

void OptionItemColor::Draw(GumpSurface& surface, int y, const GumpRect& clip) {
    DrawArt(surface, kSwatchArt, kArtX, y, clip, false);
    // The art's empty pixels show the colour.
    const GumpArtSize size = GumpArtSizeOf(kSwatchArt);
    // The fill writes pixels directly, so the area is cut to the surface as well as to the clip.
    const GumpRect area = Intersect(Intersect(GumpRect{kArtX, y, kArtX + size.width, y + size.height}, clip),
                                    GumpRect{0, 0, surface.width, surface.height});
    const uint16_t colour = SwatchColour();
    // The test reads the surface, not the art, so the art has to be drawn before this loop.
    for (int py = area.top; py < area.bottom; ++py)
        for (int px = area.left; px < area.right; ++px)
            if (surface.At(px, py) == 0) surface.At(px, py) = colour;
    DrawLabel(surface, kLabelBesideArtX, y, kNarrowWrap, clip);
}

void OptionItemColor::Apply() { Store().setOptionColor(key, value); }

// The cast holds because `OnClick` stores nothing but a `CHueGump` in the handle. Null means that
// no picker is open.
CHueGump* OptionItemColor::OpenPicker() { return static_cast<CHueGump*>(g_picker.Get()); }

bool OptionItemColor::OnClick(int px, int py, int top) {
    if (!InsideArt(kSwatchArt, kArtX, top, px, py)) return false;
    // An open picker is only brought back onto the screen. It keeps serving the row that opened
    // it, even when another row's swatch was pressed.
    if (CHueGump* open = OpenPicker()) {
        CGump::ClampToScreen(open);
        return false;
    }
    auto* picker = new CHueGump(kPickerX, kPickerY, kPickerPicture, 1, "", kPickerFirstHue);
    picker->ReportToOptionItem(kPickerGraphic, OnHuePicked);
    CGump::Attach(picker, nullptr);
    g_picker = GumpHandle(picker);
    g_waitingItem = this;
    return false;
}

// Static, because the picker knows no row: the answer goes to `g_waitingItem`. Both globals are
// cleared before the result is examined, so a cancel also leaves the way free for the next picker.
void OptionItemColor::OnHuePicked(int32_t hue) {
    OptionItemColor* item = g_waitingItem;
    g_picker = GumpHandle();
    g_waitingItem = nullptr;
    // A hue of -1 is a cancel, and a null row means `ClosePicker` has already forgotten it.
    if (item == nullptr || hue == -1) return;
    // The picker deals in hues, so a colour row stores the ramp colour of the picked hue instead
    // of its number.
    const int32_t picked = item->isHue != 0 ? hue : RampColour(hue);
    if (picked == item->value) return;
    item->value = picked;
    item->window->Redraw();
}

void OptionItemColor::ClosePicker() {
    // The picker reports a cancel to nobody once the waiting row is forgotten.
    CGump* picker = g_picker.Get();
    g_waitingItem = nullptr;
    g_picker = GumpHandle();
    // Deleted last, with both globals already empty, so a callback during destruction finds no
    // row. Deleting null does nothing.
    delete picker;
}

void OptionItemColor::ResetToDefault() {
    const int32_t fallback = Store().getOptionColorDefault(key);
    const bool moved = fallback != value;
    value = fallback;
    NoteReset(moved);
}

// ---- Slider ----

OptionItemSlider::OptionItemSlider(int32_t itemTab, const std::u16string& labelText, const std::u16string& optionKey,
                                   OptionsGump* owner, int32_t low, int32_t high)
    : OptionItem(itemTab, labelText, optionKey, owner), minimum(low), maximum(high) {
    value = Store().getOptionSlider(key);
}

// The 21 covers the label's offset of 2, a gap of 5 and the 14 of `kTrackFromBottom`. A label 18
// high gives a row of 39 with the track at 25, five below the label's end at 20.
int OptionItemSlider::GetHeight() const { return LabelHeight() + 21; }

namespace {
int TrackLength() {
    return GumpArtWidth(kTrackLeftArt) + kTrackMiddlePieces * GumpArtWidth(kTrackMiddleArt) +
           GumpArtWidth(kTrackRightArt);
}
}  // namespace

int OptionItemSlider::ThumbX() const {
    // A range of one value has nowhere to go: the thumb stays at the track's start.
    if (maximum == minimum) return kArtX;
    // The thumb's own width is taken off, so at the maximum its right edge meets the track's end.
    // For 0 to 100, value 50, a track of 220 and a thumb of 20: 50 * 200 / 100 + 70 = 170.
    const int64_t travel = TrackLength() - GumpArtWidth(kSliderThumbArt);
    // In 64 bits: a damaged table's range may lie anywhere in 32 bits, so the difference may not fit them.
    return static_cast<int>((int64_t{value} - minimum) * travel / (int64_t{maximum} - minimum) + kArtX);
}

// Divides by the whole track, unlike `ThumbX`. On that same slider a press at 180 gives 110 * 100
// / 220 = 50, whose thumb spans 170 to 190 and so lies under the pointer.
int32_t OptionItemSlider::ValueAt(int px) const {
    const int length = TrackLength();
    if (px <= kArtX) return minimum;
    // The last pixel of the track rounds down to just under the maximum (219 * 100 / 220 = 99), so
    // the maximum itself needs a press at or beyond the end. The length test keeps zero out of the
    // division.
    if (px >= kArtX + length || length <= 0) return maximum;
    return static_cast<int32_t>(minimum + int64_t{px - kArtX} * (int64_t{maximum} - minimum) / length);
}

void OptionItemSlider::Draw(GumpSurface& surface, int y, const GumpRect& clip) {
    DrawLabel(surface, kArtX, y + 2, kWideWrap, clip);
    const int trackY = y + GetHeight() - kTrackFromBottom;
    int tx = kArtX;
    DrawArt(surface, kTrackLeftArt, tx, trackY, clip, false);
    tx += GumpArtWidth(kTrackLeftArt);
    for (int i = 0; i < kTrackMiddlePieces; ++i) {
        DrawArt(surface, kTrackMiddleArt, tx, trackY, clip, false);
        tx += GumpArtWidth(kTrackMiddleArt);
    }
    DrawArt(surface, kTrackRightArt, tx, trackY, clip, false);
    tx += GumpArtWidth(kTrackRightArt);
    const std::u16string number = WidenBytes(std::to_string(value));
    {
        const OptionsTextStyle style;
        DrawUnicodeText(surface.Pixels(), surface.width, number.c_str(), tx + kNumberGap, trackY, OptionsTextColour(),
                        clip);
    }
    // Drawn after the track and with transparency, so the track shows around the thumb.
    DrawArt(surface, kSliderThumbArt, ThumbX(), trackY, clip, true);
}

void OptionItemSlider::Apply() { Store().setOptionSlider(key, value); }

bool OptionItemSlider::OnClick(int px, int, int) {
    // Only the horizontal position counts: a press on the label sets the value just as one on the
    // track does.
    const int32_t next = ValueAt(px);
    if (next != value) {
        value = next;
        window->Redraw();
    }
    return true;
}

void OptionItemSlider::ResetToDefault() {
    const int32_t fallback = Store().getOptionSliderDefault(key);
    const bool moved = fallback != value;
    value = fallback;
    NoteReset(moved);
}

// ---- Font list ----

int OptionItemUnifont::FontCount() {
    // Font numbers run from 0, so the count is also the first number without a row.
    const int language = GetLanguageIndex();
    return language == 1 || language == 2 ? 3 : 7;
}

OptionItemUnifont::OptionItemUnifont(int32_t itemTab, const std::u16string& labelText,
                                     const std::u16string& optionKey, OptionsGump* owner)
    : OptionItem(itemTab, labelText, optionKey, owner) {
    value = Store().getFontOption(key);
    // With three fonts the rows are 0 to 2, so a stored 3 to 6 would leave no row marked; the
    // default replaces it. The store keeps the old number until `Apply`.
    if (FontCount() == 3 && value > 2) value = Store().getFontOptionDefault(key);
}

// One pixel more than the list: 3 * 25 + 1 = 76 and 7 * 25 + 1 = 176. A changed `kListStep` or
// font count needs these numbers changed too.
int OptionItemUnifont::GetHeight() const { return LabelHeight() + (FontCount() == 3 ? 76 : 176); }

void OptionItemUnifont::Draw(GumpSurface& surface, int y, const GumpRect& clip) {
    DrawLabel(surface, kArtX, y, kWideWrap, clip);
    const int labelHeight = LabelHeight();
    const int textX = GumpArtWidth(kListMarkArt) + kListTextGap;
    for (int i = 0; i < FontCount(); ++i) {
        const int rowY = y + labelHeight + kListStep * i;
        DrawArt(surface, i == value ? kListMarkChosenArt : kListMarkArt, kArtX, rowY, clip, false);
        // Made inside the loop so that each sample appears in its own font, with the previous
        // settings restored before the next row.
        const OptionsTextStyle style(i);
        DrawUnicodeText(surface.Pixels(), surface.width, kFontSample, textX, rowY, OptionsTextColour(), clip);
    }
}

void OptionItemUnifont::Apply() { Store().setFontOption(key, value); }

bool OptionItemUnifont::OnClick(int, int py, int top) {
    const int next = ListRowAt(py, top, LabelHeight(), FontCount());
    if (next != value) {
        value = next;
        window->Redraw();
    }
    return true;
}

void OptionItemUnifont::ResetToDefault() {
    const int32_t fallback = Store().getFontOptionDefault(key);
    const bool moved = fallback != value;
    value = fallback;
    NoteReset(moved);
}

// ---- Radio list ----

OptionItemRadio::OptionItemRadio(int32_t itemTab, const std::u16string& labelText, const std::u16string& optionKey,
                                 OptionsGump* owner, const std::vector<std::u16string>& choiceTexts)
    : OptionItem(itemTab, labelText, optionKey, owner), choices(choiceTexts) {
    // Cut before the stored text is matched, so a stored choice beyond the limit counts as unknown
    // and falls back to the first.
    if (choices.size() > kMaxRadioChoices) choices.resize(kMaxRadioChoices);
    choiceCount = static_cast<int32_t>(choices.size());
    TakeValue(WidenBytes(Store().getOptionText(key)));
}

// Matching ignores ASCII case but keeps the given spelling: with choices "Low" and "High", a
// stored "high" stays "high", and `Draw` still marks "High". Unknown text becomes the first
// choice, or empty text when there are none.
void OptionItemRadio::TakeValue(const std::u16string& text) {
    for (const std::u16string& choice : choices) {
        if (EqualsIgnoringAsciiCase(choice, text)) {
            value = text;
            return;
        }
    }
    value = choices.empty() ? std::u16string() : choices.front();
}

int OptionItemRadio::GetHeight() const { return LabelHeight() + kListStep * choiceCount + 1; }

void OptionItemRadio::Draw(GumpSurface& surface, int y, const GumpRect& clip) {
    DrawLabel(surface, kArtX, y, kWideWrap, clip);
    const int labelHeight = LabelHeight();
    const int textX = GumpArtWidth(kListMarkArt) + kListTextGap;
    const OptionsTextStyle style;
    for (int i = 0; i < choiceCount; ++i) {
        const int rowY = y + labelHeight + kListStep * i;
        const bool chosen = EqualsIgnoringAsciiCase(choices[static_cast<size_t>(i)], value);
        DrawArt(surface, chosen ? kListMarkChosenArt : kListMarkArt, kArtX, rowY, clip, false);
        DrawUnicodeText(surface.Pixels(), surface.width, choices[static_cast<size_t>(i)].c_str(), textX, rowY,
                        OptionsTextColour(), clip);
    }
}

void OptionItemRadio::Apply() { Store().setOptionText(key, value); }

bool OptionItemRadio::OnClick(int, int py, int top) {
    // `ListRowAt` returns 0 for an empty list, which would index a choice that does not exist.
    if (choiceCount == 0) return true;
    const std::u16string& choice = choices[static_cast<size_t>(ListRowAt(py, top, LabelHeight(), choiceCount))];
    if (!EqualsIgnoringAsciiCase(choice, value)) {
        value = choice;
        window->Redraw();
    }
    return true;
}

void OptionItemRadio::ResetToDefault() {
    // Compared after `TakeValue`, so a default missing from the list counts as the first choice; a
    // row already on that choice reports no change.
    const std::u16string before = value;
    TakeValue(WidenBytes(Store().getOptionTextDefault(key)));
    NoteReset(before != value);
}

// ---- From the table ----

std::unique_ptr<OptionItem> MakeOptionItem(const OptionRowLayout& row, OptionsGump* owner) {
    const std::u16string label = OptionLabelText(row.label);
    switch (row.kind) {
        case OptionRowKind::Checkbox:
            // A key the store does not know as a bool yields null instead of a row, and so does an
            // unknown colour key below. The caller must expect null; the other kinds are built
            // without such a check.
            if (!Store().isBoolOption(row.key)) return nullptr;
            return std::make_unique<OptionItemCheckbox>(row.tab, label, row.key, owner);
        case OptionRowKind::Color:
        case OptionRowKind::Hue:
            if (!Store().isColorOption(row.key)) return nullptr;
            return std::make_unique<OptionItemColor>(row.tab, label, row.key, owner, row.kind == OptionRowKind::Hue);
        case OptionRowKind::Slider:
            return std::make_unique<OptionItemSlider>(row.tab, label, row.key, owner, row.minimum, row.maximum);
        case OptionRowKind::Unifont:
            return std::make_unique<OptionItemUnifont>(row.tab, label, row.key, owner);
        case OptionRowKind::Radio:
            return std::make_unique<OptionItemRadio>(row.tab, label, row.key, owner, row.choices);
        case OptionRowKind::Dummy:
            break;
    }
    // Reached for a dummy row and for a kind with no case above, so such table entries still
    // produce a row object.
    return std::make_unique<DummyOptionItem>(row.tab, label, row.key, owner);
}
