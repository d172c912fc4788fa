// The race change window: its controls, preview, style lists, colours and the reply.
#include "frontend/race_change_gump.h"

#include <algorithm>

#include "base/log.h"
#include "base/log_limit.h"
#include "frontend/creation_drawing.h"
#include "gumps/button_gump.h"
#include "gumps/choice_gumps.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/hue_control.h"
#include "gumps/input_control.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "net/general_info_requests.h"
#include "render/game_view.h"
#include "render/text/gump_art.h"

namespace {

// ---- Layout ----
constexpr int32_t kBackgroundArt = 1260;
constexpr int32_t kFrameArt = 3600;
constexpr int kPreviewX = 183;
constexpr int kPreviewY = 18;
constexpr int kLeftColumnX = 27;
constexpr int kRightColumnX = 420;
constexpr int kColumnY = 45;
constexpr int kStyleFieldX = 42;
constexpr int kHairFieldY = 74;
constexpr int kFacialFieldY = 119;
// Labels sit this far above their field, at 74 - 14 = 60 and 119 - 14 = 105, which are also the
// heights of the first two colour panels in the right column.
constexpr int kLabelOffset = 14;
constexpr int kStyleFieldWidth = 121;
constexpr int kStyleFieldHeight = 24;
constexpr int kHairListWidth = 130;
constexpr int kFacialListWidth = 170;
constexpr int kListShift = 3;
constexpr int kPanelX = 435;
constexpr int kPanelY = 60;
// Distance between colour panels, at y 60, 105 and 150. The swatches in `Redraw` keep the same
// step at 74, 119 and 164, so each swatch lies 14 below the top of its panel.
constexpr int kRowStep = 45;
constexpr int kPanelWidth = 130;
constexpr int kPanelHeight = 40;
constexpr int32_t kPanelArt = 3500;
constexpr int kSwatchX = 435;
// The pickers start one pixel left of the first panel and two above it, so an open picker takes up
// the area of the panels.
constexpr int kPickerX = 434;
constexpr int kPickerY = 58;
constexpr int kPickerWidth = 125;  // 125 wide, as on the creation page
constexpr int kPickerHeight = 280;
constexpr int32_t kPickerArt = 3604;
constexpr int32_t kChoiceIconArt = 253;
constexpr uint16_t kFieldHue = 902;
constexpr uint16_t kLabelHue = 1153;

// ---- Tooltips ----
constexpr int32_t kHairTip = 100036;
constexpr int32_t kFacialTip = 100037;
constexpr int32_t kSkinTip = 100039;
constexpr int32_t kHairColourTip = 100035;
constexpr int32_t kSexTip = 1072211;
constexpr int32_t kHumanTip = 1072212;
constexpr int32_t kElfTip = 1072213;
constexpr int32_t kOkTip = 100045;

// The one registered window: set at the end of the constructor and cleared by the destructor. Read
// it through `GetRaceChangeGump`, which also checks that the object still exists.
RaceChangeGump* g_raceChangeGump = nullptr;

// Builds a caption and attaches it even when it is not shown; a hidden caption is still a child of
// the window and only its `visible` flag differs.
CInputControl* MakeLabel(CGump* window, int y, const char* text, int32_t tip, bool shown) {
    auto* label = new CInputControl(CInputControl::NoArt::Field, kStyleFieldX, y, window, 160, 30,
                                    CInputControl::kText, 30, 9, kLabelHue, 0, 0, 0);
    label->tooltipId = tip;
    label->SetText(text);
    label->visible = shown ? 1 : 0;
    CGump::Attach(label, window);
    return label;
}

// Builds a drop-down style field. The window opens its list in `OnChoiceClicked` and reads the
// chosen row from `value` in `OnChildKey`; the displayed style comes from the window's own
// `Redraw`.
CNameInputControl* MakeStyleField(CGump* window, int y, int font, int32_t tip, bool shown) {
    auto* field = new CNameInputControl(kStyleFieldX, y, window, kStyleFieldWidth, kStyleFieldHeight,
                                        CInputControl::kDropDown, 10, font, kFieldHue, 0, 0, 0);
    field->iconArt = kChoiceIconArt;
    field->tooltipId = tip;
    field->visible = shown ? 1 : 0;
    field->Redraw();
    CGump::Attach(field, window);
    return field;
}

// Builds a one-line panel that stands for a colour choice; `OnChildKey` answers it by opening the
// matching picker. Row 2, for example, lands at y 60 + 45 * 2 = 150.
CPanelChoiceGump* MakePanel(CGump* window, int row, const char* text, int32_t tip, bool shown) {
    auto* panel = new CPanelChoiceGump(kPanelX, kPanelY + kRowStep * row, kPanelWidth, kPanelHeight, window, nullptr,
                                       kPanelArt, false);
    panel->AddItem(0, text, kLabelHue);
    panel->Layout();
    panel->tooltipId = tip;
    panel->visible = shown ? 1 : 0;
    CGump::Attach(panel, window);
    return panel;
}

// Builds a colour picker of the given kind. All pickers share one position, and `OnChildKey` makes
// the wanted one visible when its panel is used.
CHueControl* MakePicker(CGump* window, int kind, int32_t tip) {
    auto* picker = new CHueControl(kPickerX, kPickerY, kPickerWidth, kPickerHeight, kind, window, kPickerArt, false);
    picker->tooltipId = tip;
    CGump::Attach(picker, window);
    return picker;
}

// Builds a button that only displays a state: it gets no action and is disabled.
CButtonGump* MakeIndicator(CGump* window, int x, int y, int32_t up, int32_t down, int32_t hover, int32_t tip,
                           bool shown) {
    CButtonGump* button = AttachPushButton(window, x, y, up, down, hover, nullptr, tip);
    button->disabled = 1;
    button->visible = shown ? 1 : 0;
    return button;
}

}  // namespace

// Settles sex and race first, because the controls, the style tables and the art all depend on
// them. The surface and the controls must exist before the start values are read and `Redraw`
// paints them.
RaceChangeGump::RaceChangeGump(int32_t sexValue, int32_t raceValue)
    : CGump(0, 0, 0, nullptr, 1, kWidth, kHeight) {
    kindName = "RaceChange gump";
    artId = kBackgroundArt;
    tooltipId = -1;
    // Anything other than female counts as male, and the race is clamped, so the table lookups
    // below get a known race even if a caller passes something else.
    sex = sexValue == kSexFemale ? kSexFemale : kSexMale;
    race = std::clamp(raceValue, kRaceHuman, kRaceGargoyle);
    // Centres the window on the game view: the middle of the view less half the window's own size.
    x = GetGameViewHalfWidth() - kWidth / 2;
    y = GetGameViewHalfHeight() - kHeight / 2;
    MakeSurface(0, width, height);
    BuildControls();
    // Start values: the first usual style of the race and sex, the pickers' first colours.
    if (race == kRaceGargoyle)
        hairIndex = sex == kSexFemale ? 9 : 1;
    else
        hairIndex = race == kRaceElf ? 2 : 1;
    // Index and graphic must always describe the same table entry: the preview takes its art from
    // the index, while the reply sends the graphic.
    hairGraphic = tables.HairTable(race)[hairIndex].itemGraphic;
    facialIndex = 0;
    facialGraphic = 0;
    // The start colours come from the pickers of this race, so this has to follow `BuildControls`.
    skinHue = SkinPicker()->selectedHue;
    hairHue = HairPicker()->selectedHue;
    // An elf has no facial picker and keeps 0. The test is on race alone, so a human or gargoyle
    // female also takes the picker's first colour, though her facial graphic stays 0.
    facialHue = FacialPicker() != nullptr ? FacialPicker()->selectedHue : 0;
    Redraw();
    // Registered last, once the window is fully built.
    g_raceChangeGump = this;
}

RaceChangeGump::~RaceChangeGump() {
    // Clears the registration only if it is still this window's, so that destroying an
    // unregistered one leaves the current entry alone.
    if (g_raceChangeGump == this) g_raceChangeGump = nullptr;
}

// Creates the controls of every race and sex and shows only those that fit, so the member pointers
// are set whatever the race. Human and gargoyle variants of a caption or panel share a place, and
// their conditions exclude each other.
void RaceChangeGump::BuildControls() {
    const bool gargoyle = race == kRaceGargoyle;
    const bool humanFacial = sex == kSexMale && race == kRaceHuman;
    const bool hornFacial = sex == kSexMale && gargoyle;
    hairLabel = MakeLabel(this, kHairFieldY - kLabelOffset, "Hair Style", kHairTip, !gargoyle);
    hornLabel = MakeLabel(this, kHairFieldY - kLabelOffset, "Horn Style", kHairTip, gargoyle);
    hairField = MakeStyleField(this, kHairFieldY, 9, kHairTip, true);
    facialHairLabel = MakeLabel(this, kFacialFieldY - kLabelOffset, "Facial Hair Style", kFacialTip, humanFacial);
    facialHornLabel = MakeLabel(this, kFacialFieldY - kLabelOffset, "Facial Horn Style", kFacialTip, hornFacial);
    facialField = MakeStyleField(this, kFacialFieldY, 1, kFacialTip, HasFacial());
    skinPanel = MakePanel(this, 0, "Skin Tone", kSkinTip, true);
    hairColourPanel = MakePanel(this, 1, "Hair Color", kHairColourTip, !gargoyle);
    hornColourPanel = MakePanel(this, 1, "Horn Color", kHairColourTip, gargoyle);
    facialHairColourPanel = MakePanel(this, 2, "Facial Hair Color", kFacialTip, humanFacial);
    facialHornColourPanel = MakePanel(this, 2, "Facial Horn Color", kFacialTip, hornFacial);
    humanSkinPicker = MakePicker(this, 0, kSkinTip);
    elfSkinPicker = MakePicker(this, 6, kSkinTip);
    gargoyleSkinPicker = MakePicker(this, 8, kSkinTip);
    humanHairPicker = MakePicker(this, 1, kHairColourTip);
    elfHairPicker = MakePicker(this, 7, kHairColourTip);
    hornPicker = MakePicker(this, 9, kHairColourTip);
    humanFacialPicker = MakePicker(this, 2, kFacialTip);
    facialHornPicker = MakePicker(this, 10, kFacialTip);
    // The indicators only show the sex and race; none shows a gargoyle.
    maleIndicator = MakeIndicator(this, 425, 360, 1808, 1810, 1809, kSexTip, sex == kSexMale);
    // Shares its place with the male indicator, as the elf's does with the human's; at most one of
    // each pair is visible.
    femaleIndicator = MakeIndicator(this, 425, 360, 1805, 1807, 1806, kSexTip, sex == kSexFemale);
    humanIndicator = MakeIndicator(this, 95, 360, 1794, 1796, 1795, kHumanTip, race == kRaceHuman);
    elfIndicator = MakeIndicator(this, 95, 360, 1797, 1799, 1798, kElfTip, race == kRaceElf);
    okButton = AttachPushButton(this, 550, 360, 5540, 5542, 5541, OnRaceChangeOk, kOkTip);
}

// The three picker functions choose by race, so the constructor and `OnChildKey` agree on which
// control supplies a colour.
CHueControl* RaceChangeGump::SkinPicker() const {
    if (race == kRaceGargoyle) return gargoyleSkinPicker;
    return race == kRaceElf ? elfSkinPicker : humanSkinPicker;
}

CHueControl* RaceChangeGump::HairPicker() const {
    if (race == kRaceGargoyle) return hornPicker;
    return race == kRaceElf ? elfHairPicker : humanHairPicker;
}

// Null for an elf, so callers must check. Sex is not considered here; where it matters,
// `HasFacial` is tested as well.
CHueControl* RaceChangeGump::FacialPicker() const {
    if (race == kRaceHuman) return humanFacialPicker;
    return race == kRaceGargoyle ? facialHornPicker : nullptr;
}

// Repaints the whole surface from the current choices, back to front: frames, body, hair, facial
// hair, swatches, fields. Later art covers earlier art, so the order matters. Whatever changes a
// choice has to call it.
void RaceChangeGump::Redraw() {
    if (surfaces.empty() || !surfaces[0].surface) return;
    GumpSurface& surface = *surfaces[0].surface;
    // 1. Clear; without the body's art there is nothing to show.
    std::fill(surface.pixels.begin(), surface.pixels.end(), uint16_t{0});
    const int32_t body = CreationBodyArt(race, sex);
    // Leaves the surface cleared, without frames or swatches.
    if (!GumpArtSizeOf(body).Exists()) return;
    // 2. Frames and ornaments.
    DrawResizePic(0, 0, kWidth, kHeight, kFrameArt, surface, true);
    DrawResizePic(kLeftColumnX, kColumnY, kCreationColumnWidth, kCreationColumnHeight, kFrameArt, surface, true);
    DrawResizePic(kRightColumnX, kColumnY, kCreationColumnWidth, kCreationColumnHeight, kFrameArt, surface, true);
    DrawCreationArt(surface, 1800, kPreviewX, kPreviewY, 0, false);
    DrawCreationArt(surface, 1897, 213, 18, 0, false);
    // 3. The body, its grey pixels in the skin colour; no clothes.
    DrawCreationArt(surface, body, kPreviewX, kPreviewY, skinHue, true);
    // 4. Hair as chosen: this window never moves the index.
    const HairStyleEntry* hairTable = tables.HairTable(race);
    // The clamp keeps the lookup inside the table whatever the index holds.
    const HairStyleEntry& hair = hairTable[std::clamp(hairIndex, 0, kLastHairIndex)];
    if (hairGraphic != 0) {
        // One entry carries art for both sexes; an art number of 0 means there is nothing to draw
        // for this one.
        const int32_t art = sex == kSexFemale ? hair.femaleArt : hair.maleArt;
        if (art != 0) DrawCreationArt(surface, art, kPreviewX, kPreviewY, hairHue, false);
    }
    // 5. Facial hair or horns of a male human or gargoyle.
    const HairStyleEntry* facialTable = tables.FacialTable(race);
    const HairStyleEntry& facial = facialTable[std::clamp(facialIndex, 0, kLastFacialIndex)];
    // Only `maleArt` is needed, since facial styles are drawn for males alone. A graphic of 0, the
    // start value, means none chosen.
    if (facialGraphic != 0 && HasFacial() && facial.maleArt != 0)
        DrawCreationArt(surface, facial.maleArt, kPreviewX, kPreviewY, facialHue, false);
    // 6. Swatches.
    FillCreationSwatch(surface, kSwatchX, kHairFieldY, skinHue);
    // The hair swatch uses the facial field's height because the right column has the skin in its
    // first row, which moves hair to the second and facial hair to the third.
    FillCreationSwatch(surface, kSwatchX, kFacialFieldY, hairHue);
    if (HasFacial()) FillCreationSwatch(surface, kSwatchX, kFacialFieldY + kRowStep, facialHue);
    // 7. The style fields.
    ShowStyleInField(hairField, hair);
    ShowStyleInField(facialField, facial);
}

void RaceChangeGump::Draw(const GumpRect& clip) {
    if (visible == 0) return;
    CGump::Draw(clip);
}

// The full rectangle counts as a hit, transparent pixels included. The right and bottom limits are
// exclusive.
bool RaceChangeGump::HitTest(int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; }

// Remembers where the window was grabbed; `OnMouseMove` measures the drag from this point until
// the release clears `pressed`.
void RaceChangeGump::OnLeftDown(int px, int py) {
    pressX = px;
    pressY = py;
    pressed = 1;
}

void RaceChangeGump::OnLeftUp(int, int) {
    pressed = 0;
    SetMouseCaptureGump(nullptr);
}

void RaceChangeGump::OnMouseMove(int px, int py) {
    if (pressed == 0) return;
    GumpRect area;
    // Passes the distance from the grab point: grabbed at x 100 with the mouse now at 130, the
    // shift is 30.
    MoveClamped(this, px - pressX, py - pressY, true, &area, true);
}

void RaceChangeGump::OnRightUp(int, int) {
    // The cancel: the bare sub-command, then the window goes.
    SetMouseCaptureGump(nullptr);
    // A null pointer stands for the cancel; OK sends five values through the same function.
    SendRaceChangeReply(nullptr);
    // Must stay the last statement, as no member may be touched afterwards.
    delete this;
}

void RaceChangeGump::OnMouseOver(int, int) { GetGumpBoundary().setDefaultCursor(0); }

// Handles two kinds of child event. A colour panel opens its picker and returns; a picker or style
// field hands over its new value, which is stored and then painted by the `Redraw` at the end.
void RaceChangeGump::OnChildKey(CGump* child) {
    if (child == nullptr) return;
    CHueControl* open = nullptr;
    if (child == skinPanel) open = SkinPicker();
    if (child == hairColourPanel) open = race == kRaceElf ? elfHairPicker : humanHairPicker;
    if (child == hornColourPanel && race == kRaceGargoyle) open = hornPicker;
    // Without facial styles `open` stays null, and the event falls through to the final `else`,
    // which does nothing.
    if ((child == facialHairColourPanel || child == facialHornColourPanel) && HasFacial()) open = FacialPicker();
    if (open != nullptr) {
        // Shows the picker, refreshes its swatches and attaches it again. No choice has changed
        // yet, so the preview is not repainted.
        open->visible = 1;
        open->DrawSwatches();
        CGump::Attach(open, this);
        return;
    }
    if (child == SkinPicker()) {
        skinHue = SkinPicker()->selectedHue;
    } else if (child == humanHairPicker || child == elfHairPicker || child == hornPicker) {
        hairHue = static_cast<CHueControl*>(child)->selectedHue;
    } else if (child == humanFacialPicker || child == facialHornPicker) {
        facialHue = static_cast<CHueControl*>(child)->selectedHue;
    } else if (child == hairField) {
        const HairStyleEntry* table = tables.HairTable(race);
        // The field holds a row of the list shown for this sex, not a table index, so it has to be
        // translated. A negative result matches no entry and leaves the earlier style in place.
        const int index = StyleIndexOfRow(table, kHairStyleCount, sex, hairField->value);
        if (index < 0) return;
        hairIndex = index;
        hairGraphic = table[index].itemGraphic;
    } else if (child == facialField) {
        const HairStyleEntry* table = tables.FacialTable(race);
        const int index = StyleIndexOfRow(table, kFacialStyleCount, sex, facialField->value);
        if (index < 0) return;
        facialIndex = index;
        facialGraphic = table[index].itemGraphic;
    } else {
        return;
    }
    Redraw();
}

// Opens the list with the same table, count and sex that `OnChildKey` later uses to translate the
// row. If the two calls differed, a picked row could map to another style.
void RaceChangeGump::OnChoiceClicked(CGump* field) {
    if (field == hairField) {
        OpenStyleList(hairField, tables.HairTable(race), kHairStyleCount, sex, kStyleFieldX, kHairFieldY,
                      kHairListWidth);
    } else if (field == facialField && HasFacial()) {
        // The facial list starts 3 to the right of its field, at x 42 + 3 = 45.
        OpenStyleList(facialField, tables.FacialTable(race), kFacialStyleCount, sex, kStyleFieldX + kListShift,
                      kFacialFieldY, kFacialListWidth);
    }
}

// Fills the reply in its fixed order: skin colour, hair style, hair colour, facial style, facial
// colour. Colours go out one higher than they are held, so a `skinHue` of 1001 is sent as 1002 and
// an elf's facial colour of 0 as 1; styles go out unchanged.
void RaceChangeGump::ReplyValues(uint16_t (&values)[5]) const {
    values[0] = static_cast<uint16_t>(skinHue + 1);
    values[1] = static_cast<uint16_t>(hairGraphic);
    values[2] = static_cast<uint16_t>(hairHue + 1);
    values[3] = static_cast<uint16_t>(facialGraphic);
    values[4] = static_cast<uint16_t>(facialHue + 1);
}

RaceChangeGump* GetRaceChangeGump() {
    return g_raceChangeGump != nullptr && IsValidObject(g_raceChangeGump) ? g_raceChangeGump : nullptr;
}

void CloseRaceChangeGump() {
    if (RaceChangeGump* window = GetRaceChangeGump()) delete window;
    // The destructor has already cleared the pointer if a window was deleted; this also drops one
    // that failed the validity check.
    g_raceChangeGump = nullptr;
}

void OpenRaceChangeGump(int32_t sexValue, int32_t raceValue) {
    // Runs before the values are checked, so a refused request still closes an open window, and no
    // reply is sent for it.
    CloseRaceChangeGump();
    // A race the tables do not know, or a sex beyond female, would pick arbitrary art: refused like the
    // server's own "no window" value. A server that repeats such a request writes a few lines a second.
    if (raceValue < kRaceHuman || raceValue > kRaceGargoyle || sexValue < 0 || sexValue > kSexFemale) {
        // Static, so that the limit spans repeated calls.
        static LogLineLimit ignored("race change requests ignored");
        if (ignored.Allow())
            LogError("race change request with sex %d and race %d ignored", static_cast<int>(sexValue),
                     static_cast<int>(raceValue));
        return;
    }
    // The constructor registers the window itself; attaching it without a parent is all that
    // remains.
    auto* window = new RaceChangeGump(sexValue, raceValue);
    CGump::Attach(window, nullptr);
}

void OnRaceChangeOk(CGump* window) {
    // The kind check must precede the cast, since the action receives a plain `CGump`.
    if (window == nullptr || !IsValidObject(window) || !window->IsRaceChangeGump()) return;
    auto* raceChange = static_cast<RaceChangeGump*>(window);
    uint16_t values[5];
    raceChange->ReplyValues(values);
    SendRaceChangeReply(values);
    // Values are read and sent before this, because the delete ends the window they come from,
    // along with the OK button's owner.
    delete raceChange;
}
