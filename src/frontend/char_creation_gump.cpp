// The character creation appearance page: its controls, preview, sex and race rules, style lists and
// Next and Back.
#include "frontend/char_creation_gump.h"

#include <algorithm>
#include <cstring>

#include "frontend/character_selection.h"
#include "frontend/creation_drawing.h"
#include "frontend/frontend_registry.h"
#include "frontend/login_start.h"
#include "frontend/login_windows.h"
#include "frontend/profession_gump.h"
#include "gumps/button_gump.h"
#include "gumps/choice_gumps.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/hue_control.h"
#include "gumps/input_control.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "gumps/waiting_gump.h"
#include "net/client_state.h"
#include "net/feature_flags.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "net/login_packets.h"
#include "render/text/gump_art.h"

namespace {

// ---- Layout ----
constexpr int32_t kBackgroundArt = 1260;
constexpr int kLeftColumnX = 82;
constexpr int kRightColumnX = 475;
constexpr int kColumnY = 125;
constexpr int kPanelX = 490;
constexpr int kPanelY = 140;
constexpr int kPanelWidth = 130;
constexpr int kPanelHeight = 40;
constexpr int32_t kPanelArt = 3500;
constexpr int kPickerX = 489;
constexpr int kPickerY = 138;
constexpr int kPickerWidth = 125;  // 125 wide so that the grid stays on the 640-pixel screen
constexpr int kPickerHeight = 280;
constexpr int32_t kPickerArt = 3604;
constexpr int kStyleFieldX = 97;
constexpr int kHairFieldY = 154;
constexpr int kFacialFieldY = 199;
constexpr int kStyleFieldWidth = 121;
constexpr int kStyleFieldHeight = 24;
constexpr int kHairListWidth = 130;
constexpr int kFacialListX = 100;
constexpr int kFacialListWidth = 170;
constexpr int32_t kChoiceIconArt = 253;
constexpr uint16_t kFieldHue = 902;
constexpr uint16_t kLabelHue = 1153;

// ---- Tooltips ----
constexpr int32_t kNameTip = 100043;
constexpr int32_t kHairTip = 100036;
constexpr int32_t kFacialTip = 100037;
constexpr int32_t kSkinTip = 100039;
constexpr int32_t kShirtTip = 100040;
constexpr int32_t kPantsTip = 100041;
constexpr int32_t kSkirtTip = 100042;
constexpr int32_t kHairColourTip = 100035;
constexpr int32_t kSexTip = 1072211;
constexpr int32_t kRaceTips[3] = {1072212, 1072213, 1073282};
constexpr int32_t kNextTip = 100045;
constexpr int32_t kBackTip = 100044;
constexpr int32_t kElvesNotListedTip = 1072217;
constexpr int32_t kElvesNotEnabledTip = 1072218;

// ---- Buttons: position and up, pressed, hover art ----
struct ButtonRow {
    int x;
    int y;
    int32_t up;
    int32_t pressed;
    int32_t hover;
    int markerX;
};
constexpr ButtonRow kSexRows[2] = {{445, 435, 1808, 1810, 1809, 425}, {445, 455, 1805, 1807, 1806, 425}};
constexpr ButtonRow kRaceRows[3] = {
    {200, 435, 1794, 1796, 1795, 180}, {200, 455, 1797, 1799, 1798, 180}, {80, 435, 2003, 2005, 2004, 60}};
constexpr int32_t kMarkerOnArt = 1895;
constexpr int32_t kMarkerOffArt = 1896;
constexpr ButtonRow kNextButton{610, 435, 5540, 5542, 5541, 0};
constexpr ButtonRow kBackButton{586, 435, 5537, 5539, 5538, 0};

const ButtonCallback kSexActions[2] = {OnCreationMale, OnCreationFemale};
const ButtonCallback kRaceActions[3] = {OnCreationHuman, OnCreationElf, OnCreationGargoyle};

CCharCreationGump* AsCreation(CGump* window) {
    return window != nullptr && IsValidObject(window) && window->IsCharCreationGump()
               ? static_cast<CCharCreationGump*>(window)
               : nullptr;
}

void Show(CGump* gump, bool on) {
    if (gump != nullptr) gump->visible = on ? 1 : 0;
}

CInputControl* MakeLabel(CGump* window, int y, const char* text, int32_t tip) {
    auto* label = new CInputControl(CInputControl::NoArt::Field, kStyleFieldX, y, window, 160, 30,
                                    CInputControl::kText, 30, 9, kLabelHue, 0, 0, 0);
    label->tooltipId = tip;
    label->SetText(text);
    CGump::Attach(label, window);
    return label;
}

CNameInputControl* MakeStyleField(CGump* window, int y, int font, int32_t tip) {
    auto* field = new CNameInputControl(kStyleFieldX, y, window, kStyleFieldWidth, kStyleFieldHeight,
                                        CInputControl::kDropDown, 10, font, kFieldHue, 0, 0, 0);
    field->iconArt = kChoiceIconArt;
    field->tooltipId = tip;
    field->Redraw();
    CGump::Attach(field, window);
    return field;
}

CPanelChoiceGump* MakePanel(CGump* window, int row, const char* text, int32_t tip, bool shown) {
    auto* panel = new CPanelChoiceGump(kPanelX, kPanelY + CCharCreationGump::kRowStep * row, kPanelWidth, kPanelHeight,
                                       window, nullptr, kPanelArt, false);
    panel->AddItem(0, text, kLabelHue);
    panel->Layout();
    panel->tooltipId = tip;
    panel->visible = shown ? 1 : 0;
    CGump::Attach(panel, window);
    return panel;
}

CHueControl* MakePicker(CGump* window, int kind, int32_t tip, bool randomise) {
    auto* picker = new CHueControl(kPickerX, kPickerY, kPickerWidth, kPickerHeight, kind, window, kPickerArt, randomise);
    picker->tooltipId = tip;
    CGump::Attach(picker, window);
    return picker;
}

/// A modal box owned by the window; its OK shows the window again.
void RefuseName(CGump* window, const char* text) {
    window->visible = 0;
    ShowWaitingGump(text, window, true, false, true);
}

bool ElvesListed() { return IsCharacterListFlagSet(kListFlagElvesBit) || IsDirectServerMode(); }

}  // namespace

// ---- Construction ----

CCharCreationGump::CCharCreationGump() : CGump(0, 0, 0, nullptr, 1, kFrontEndWidth, kFrontEndHeight) {
    kindName = "CharCreation gump";
    artId = kBackgroundArt;
    tooltipId = -1;
    MakeSurface(0, width, height);
    BuildControls();
    skinHue = humanSkinPicker->selectedHue;
    hairHue = humanHairPicker->selectedHue;
    facialHue = humanFacialPicker->selectedHue;
    pantsHue = pantsPicker->selectedHue;
    shirtHue = shirtPicker->selectedHue;
    Redraw();
}

CCharCreationGump::~CCharCreationGump() {
    if (CurrentCharCreation == this) CurrentCharCreation = nullptr;
}

void CCharCreationGump::BuildControls() {
    // The name.
    nameField = new CNameInputControl(250, 63, this, 210, 30, CInputControl::kText, 16, 5, kFieldHue, 1, 0, 0);
    nameField->marginX = 7;
    nameField->marginY = 2;
    nameField->nameCharacters = 1;
    nameField->tooltipId = kNameTip;
    nameField->Redraw();
    CGump::Attach(nameField, this);
    // Style labels and fields; the horn labels start hidden.
    hairLabel = MakeLabel(this, 140, "Hair Style", kHairTip);
    hornLabel = MakeLabel(this, 140, "Horn Style", kHairTip);
    hornLabel->visible = 0;
    facialHairLabel = MakeLabel(this, 185, "Facial Hair Style", kFacialTip);
    facialHornLabel = MakeLabel(this, 185, "Facial Horn Style", kFacialTip);
    facialHornLabel->visible = 0;
    hairField = MakeStyleField(this, kHairFieldY, 9, kHairTip);
    facialField = MakeStyleField(this, kFacialFieldY, 1, kFacialTip);
    // Colour panels, one per colour and look.
    skinPanel = MakePanel(this, 0, "Skin Tone", kSkinTip, true);
    shirtPanel = MakePanel(this, 1, "Shirt Color", kShirtTip, true);
    pantsPanel = MakePanel(this, 2, "Pants Color", kPantsTip, true);
    skirtPanel = MakePanel(this, 2, "Skirt Color", kSkirtTip, false);
    hairColourPanel = MakePanel(this, 3, "Hair Color", kHairColourTip, true);
    hornColourPanel = MakePanel(this, 3, "Horn Color", kHairColourTip, false);
    facialHairColourPanel = MakePanel(this, 4, "Facial Hair Color", kFacialTip, true);
    facialHornColourPanel = MakePanel(this, 4, "Facial Horn Color", kFacialTip, false);
    // Hue pickers, hidden until their panel is clicked; shirt and pants open on a random colour.
    humanSkinPicker = MakePicker(this, 0, kSkinTip, false);
    elfSkinPicker = MakePicker(this, 6, kSkinTip, false);
    gargoyleSkinPicker = MakePicker(this, 8, kSkinTip, false);
    humanHairPicker = MakePicker(this, 1, kHairColourTip, false);
    elfHairPicker = MakePicker(this, 7, kHairColourTip, false);
    hornPicker = MakePicker(this, 9, kHairColourTip, false);
    humanFacialPicker = MakePicker(this, 2, kFacialTip, false);
    facialHornPicker = MakePicker(this, 10, kFacialTip, false);
    shirtPicker = MakePicker(this, 3, kShirtTip, true);
    pantsPicker = MakePicker(this, 4, kPantsTip, true);
    // Sex and race rows: the button and its two markers, which act as the button does.
    for (int i = 0; i < 2; ++i) {
        const ButtonRow& row = kSexRows[i];
        sexButtons[i] = AttachPushButton(this, row.x, row.y, row.up, row.pressed, row.hover, kSexActions[i], kSexTip);
        sexSelected[i] = AttachPushButton(this, row.markerX, row.y, kMarkerOnArt, kMarkerOnArt, kMarkerOnArt,
                                          kSexActions[i], kSexTip);
        sexUnselected[i] = AttachPushButton(this, row.markerX, row.y, kMarkerOffArt, kMarkerOffArt, kMarkerOffArt,
                                            kSexActions[i], kSexTip);
    }
    for (int i = 0; i < 3; ++i) {
        const ButtonRow& row = kRaceRows[i];
        raceButtons[i] =
            AttachPushButton(this, row.x, row.y, row.up, row.pressed, row.hover, kRaceActions[i], kRaceTips[i]);
        raceSelected[i] = AttachPushButton(this, row.markerX, row.y, kMarkerOnArt, kMarkerOnArt, kMarkerOnArt,
                                           kRaceActions[i], kRaceTips[i]);
        raceUnselected[i] = AttachPushButton(this, row.markerX, row.y, kMarkerOffArt, kMarkerOffArt, kMarkerOffArt,
                                             kRaceActions[i], kRaceTips[i]);
    }
    ShowSexMarkers();
    ShowRaceMarkers();
    nextButton = AttachPushButton(this, kNextButton.x, kNextButton.y, kNextButton.up, kNextButton.pressed,
                                  kNextButton.hover, OnCreationNext, kNextTip);
    backButton = AttachPushButton(this, kBackButton.x, kBackButton.y, kBackButton.up, kBackButton.pressed,
                                  kBackButton.hover, OnCreationBack, kBackTip);
}

// ---- Drawing ----

void CCharCreationGump::Redraw() {
    if (surfaces.empty() || !surfaces[0].surface) return;
    GumpSurface& surface = *surfaces[0].surface;
    // 1. Clear; without the body's art there is nothing to show.
    std::fill(surface.pixels.begin(), surface.pixels.end(), uint16_t{0});
    const int32_t body = CreationBodyArt(race, sex);
    if (!GumpArtSizeOf(body).Exists()) return;
    // 2.-3. The clothes follow from sex and race; the frames and ornaments go first.
    const CreationClothes clothes = CreationClothesFor(race, sex);
    DrawResizePic(kLeftColumnX, kColumnY, kCreationColumnWidth, kCreationColumnHeight, kCreationColumnArt, surface,
                  true);
    DrawResizePic(kRightColumnX, kColumnY, kCreationColumnWidth, kCreationColumnHeight, kCreationColumnArt, surface,
                  true);
    const struct {
        int32_t art;
        int x;
        int y;
    } ornaments[] = {{1800, kPreviewX, kPreviewY}, {1801, 280, 53}, {1802, 240, 73}, {1803, 247, 73}, {1804, 463, 73}};
    for (const auto& ornament : ornaments) DrawCreationArt(surface, ornament.art, ornament.x, ornament.y, 0, false);
    // 4. Body and clothes.
    DrawCreationArt(surface, body, kPreviewX, kPreviewY, skinHue, race == kRaceGargoyle);
    if (clothes.underwear != 0) DrawCreationArt(surface, clothes.underwear, kPreviewX, kPreviewY, 0, false);
    if (clothes.legs != 0) DrawCreationArt(surface, clothes.legs, kPreviewX, kPreviewY, pantsHue, false);
    DrawCreationArt(surface, clothes.top, kPreviewX, kPreviewY, shirtHue, false);
    // 5. Hair: the walk keeps the index on a style this sex may wear.
    const HairStyleEntry* hairTable = tables.HairTable(race);
    if (hairGraphic != 0) {
        hairIndex = AdjustStyleIndex(hairTable, kLastHairIndex, hairIndex, sex);
        const HairStyleEntry& entry = hairTable[hairIndex];
        hairGraphic = entry.itemGraphic;
        const int32_t art = sex == kSexFemale ? entry.femaleArt : entry.maleArt;
        if (art != 0) DrawCreationArt(surface, art, kPreviewX, kPreviewY, hairHue, false);
    }
    // 6. Facial hair, for males of the races that have it (an elf's hidden style is not drawn).
    const HairStyleEntry* facialTable = tables.FacialTable(race);
    if (facialGraphic != 0 && sex == kSexMale && race != kRaceElf) {
        facialIndex = AdjustStyleIndex(facialTable, kLastFacialIndex, facialIndex, sex);
        const HairStyleEntry& entry = facialTable[facialIndex];
        facialGraphic = entry.itemGraphic;
        if (entry.maleArt != 0) DrawCreationArt(surface, entry.maleArt, kPreviewX, kPreviewY, facialHue, false);
    }
    // 7. Swatches of the chosen colours.
    FillCreationSwatch(surface, kSwatchX, kSwatchY, skinHue);
    FillCreationSwatch(surface, kSwatchX, kSwatchY + kRowStep, shirtHue);
    if (race != kRaceGargoyle) FillCreationSwatch(surface, kSwatchX, kSwatchY + 2 * kRowStep, pantsHue);
    FillCreationSwatch(surface, kSwatchX, kSwatchY + 3 * kRowStep, hairHue);
    if (sex == kSexMale && race != kRaceElf) FillCreationSwatch(surface, kSwatchX, kSwatchY + 4 * kRowStep, facialHue);
    // 8. The style fields show the current entries.
    ShowStyleInField(hairField, hairTable[std::clamp(hairIndex, 0, kLastHairIndex)]);
    ShowStyleInField(facialField, facialTable[std::clamp(facialIndex, 0, kLastFacialIndex)]);
}

void CCharCreationGump::Draw(const GumpRect& clip) {
    if (visible == 0) return;
    CGump::Draw(clip);
}

bool CCharCreationGump::HitTest(int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; }

void CCharCreationGump::OnLeftDown(int px, int py) {
    pressX = px;
    pressY = py;
    pressed = 1;
}

void CCharCreationGump::OnLeftUp(int, int) {
    pressed = 0;
    SetMouseCaptureGump(nullptr);
}

void CCharCreationGump::OnRightUp(int, int) { SetMouseCaptureGump(nullptr); }

void CCharCreationGump::OnMouseOver(int, int) { GetGumpBoundary().setDefaultCursor(0); }

std::string CCharCreationGump::TrimmedName() const {
    std::string name = nameField != nullptr ? nameField->text : std::string();
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// ---- Sex and race ----

void CCharCreationGump::ShowSexMarkers() {
    for (int i = 0; i < 2; ++i) {
        Show(sexSelected[i], i == sex);
        Show(sexUnselected[i], i != sex);
    }
}

void CCharCreationGump::ShowRaceMarkers() {
    for (int i = 0; i < 3; ++i) {
        Show(raceSelected[i], i + 1 == race);
        Show(raceUnselected[i], i + 1 != race);
    }
}

void CCharCreationGump::ShowFacialItems() {
    const bool human = sex == kSexMale && race == kRaceHuman;
    const bool gargoyle = sex == kSexMale && race == kRaceGargoyle;
    Show(facialField, human || gargoyle);
    Show(facialHairLabel, human);
    Show(facialHairColourPanel, human);
    Show(facialHornLabel, gargoyle);
    Show(facialHornColourPanel, gargoyle);
    if (!human) Show(humanFacialPicker, false);
    if (!gargoyle) Show(facialHornPicker, false);
}

void CCharCreationGump::ShowPantsPanel() {
    Show(pantsPanel, race != kRaceGargoyle && sex == kSexMale);
    Show(skirtPanel, race != kRaceGargoyle && sex == kSexFemale);
    if (race == kRaceGargoyle) Show(pantsPicker, false);
}

void CCharCreationGump::ChooseSex(int newSex) {
    sex = newSex == kSexFemale ? kSexFemale : kSexMale;
    ShowSexMarkers();
    ShowFacialItems();
    ShowPantsPanel();
    const HairStyleEntry* table = tables.HairTable(race);
    if (!StyleAllowed(table[std::clamp(hairIndex, 0, kLastHairIndex)], sex)) {
        hairIndex = FallbackHairIndex(race, 0);
        hairGraphic = table[hairIndex].itemGraphic;
    }
    Redraw();
}

void CCharCreationGump::ChooseRace(int newRace) {
    // 1. Gargoyles need their feature; without it the click does nothing.
    if (newRace == kRaceGargoyle && !IsFeatureEnabled(kFeatureGargoyles)) return;
    if (newRace == race) {
        Redraw();
        return;
    }
    // 2.-3. Markers, labels and panels.
    race = newRace;
    ShowRaceMarkers();
    const bool gargoyle = race == kRaceGargoyle;
    Show(hairLabel, !gargoyle);
    Show(hairColourPanel, !gargoyle);
    Show(hornLabel, gargoyle);
    Show(hornColourPanel, gargoyle);
    ShowPantsPanel();
    ShowFacialItems();
    // 4. Only this race's pickers may stay open; skin and hair take its pickers' colours.
    for (CHueControl* picker : {humanSkinPicker, elfSkinPicker, gargoyleSkinPicker, humanHairPicker, elfHairPicker,
                                hornPicker, humanFacialPicker, facialHornPicker})
        if (picker != SkinPicker() && picker != HairPicker()) Show(picker, false);
    skinHue = SkinPicker()->selectedHue;
    hairHue = HairPicker()->selectedHue;
    // 5. The hair index stays when the new table allows it.
    const HairStyleEntry* table = tables.HairTable(race);
    if (hairIndex < 0 || hairIndex > kLastHairIndex || !StyleAllowed(table[hairIndex], sex))
        hairIndex = FallbackHairIndex(race, 1);
    hairGraphic = table[hairIndex].itemGraphic;
    // 6. Elves need the list flag (or a direct server) and their feature.
    nextButton->disabled = 0;
    nextButton->tooltipId = kNextTip;
    if (race == kRaceElf && !(ElvesListed() && IsFeatureEnabled(kFeatureElves))) {
        nextButton->disabled = 1;
        nextButton->tooltipId = ElvesListed() ? kElvesNotEnabledTip : kElvesNotListedTip;
    }
    // 7. The redraw brings the facial style in line with the new table.
    Redraw();
}

CHueControl* CCharCreationGump::SkinPicker() const {
    if (race == kRaceGargoyle) return gargoyleSkinPicker;
    return race == kRaceElf ? elfSkinPicker : humanSkinPicker;
}

CHueControl* CCharCreationGump::HairPicker() const {
    if (race == kRaceGargoyle) return hornPicker;
    return race == kRaceElf ? elfHairPicker : humanHairPicker;
}

CCharCreationGump::ColourGroup CCharCreationGump::GroupOf(const CHueControl* picker) const {
    if (picker == humanSkinPicker || picker == elfSkinPicker || picker == gargoyleSkinPicker) return ColourGroup::Skin;
    if (picker == humanHairPicker || picker == elfHairPicker || picker == hornPicker) return ColourGroup::Hair;
    if (picker == humanFacialPicker || picker == facialHornPicker) return ColourGroup::Facial;
    return picker == shirtPicker ? ColourGroup::Shirt : ColourGroup::Pants;
}

// ---- Children ----

void CCharCreationGump::ShowPicker(CHueControl* picker) {
    if (picker == nullptr) return;
    picker->visible = 1;
    picker->DrawSwatches();
    CGump::Attach(picker, this);
}

void CCharCreationGump::OnChildKey(CGump* child) {
    if (child == nullptr) return;
    // A colour panel opens its picker.
    if (child == skinPanel) return ShowPicker(SkinPicker());
    if (child == hairColourPanel) return ShowPicker(race == kRaceElf ? elfHairPicker : humanHairPicker);
    if (child == hornColourPanel) return ShowPicker(race == kRaceGargoyle ? hornPicker : nullptr);
    if (child == facialHairColourPanel)
        return ShowPicker(sex == kSexMale && race == kRaceHuman ? humanFacialPicker : nullptr);
    if (child == facialHornColourPanel)
        return ShowPicker(sex == kSexMale && race == kRaceGargoyle ? facialHornPicker : nullptr);
    if (child == shirtPanel) return ShowPicker(shirtPicker);
    if (child == pantsPanel || child == skirtPanel) return ShowPicker(pantsPicker);
    // A picker reports its colour.
    for (CHueControl* picker : {humanSkinPicker, elfSkinPicker, gargoyleSkinPicker, humanHairPicker, elfHairPicker,
                                hornPicker, humanFacialPicker, facialHornPicker, shirtPicker, pantsPicker}) {
        if (child != picker) continue;
        const int32_t hue = picker->selectedHue;
        switch (GroupOf(picker)) {
            case ColourGroup::Skin: skinHue = hue; break;
            case ColourGroup::Hair: hairHue = hue; break;
            case ColourGroup::Facial: facialHue = hue; break;
            case ColourGroup::Shirt: shirtHue = hue; break;
            case ColourGroup::Pants: pantsHue = hue; break;
        }
        Redraw();
        return;
    }
    // A style list wrote its row into a field.
    if (child == hairField) {
        const HairStyleEntry* table = tables.HairTable(race);
        const int index = StyleIndexOfRow(table, kHairStyleCount, sex, hairField->value);
        if (index < 0) return;
        hairIndex = index;
        hairGraphic = table[index].itemGraphic;
        Redraw();
    } else if (child == facialField) {
        const HairStyleEntry* table = tables.FacialTable(race);
        const int index = StyleIndexOfRow(table, kFacialStyleCount, sex, facialField->value);
        if (index < 0) return;
        facialIndex = index;
        facialGraphic = table[index].itemGraphic;
        Redraw();
    }
}

void CCharCreationGump::OnChoiceClicked(CGump* field) {
    if (field == hairField) {
        OpenStyleList(hairField, tables.HairTable(race), kHairStyleCount, sex, kStyleFieldX, kHairFieldY,
                      kHairListWidth);
    } else if (field == facialField && sex == kSexMale && (race == kRaceHuman || race == kRaceGargoyle)) {
        OpenStyleList(facialField, tables.FacialTable(race), kFacialStyleCount, sex, kFacialListX, kFacialFieldY,
                      kFacialListWidth);
    }
}

void CCharCreationGump::OnEnter() {
    if (nextButton != nullptr && nextButton->disabled == 0) OnCreationNext(this);
}

void CCharCreationGump::OnEscape() { OnCreationBack(this); }

// ---- Actions ----

void OnCreationMale(CGump* window) {
    if (CCharCreationGump* creation = AsCreation(window)) creation->ChooseSex(kSexMale);
}
void OnCreationFemale(CGump* window) {
    if (CCharCreationGump* creation = AsCreation(window)) creation->ChooseSex(kSexFemale);
}
void OnCreationHuman(CGump* window) {
    if (CCharCreationGump* creation = AsCreation(window)) creation->ChooseRace(kRaceHuman);
}
void OnCreationElf(CGump* window) {
    if (CCharCreationGump* creation = AsCreation(window)) creation->ChooseRace(kRaceElf);
}
void OnCreationGargoyle(CGump* window) {
    if (CCharCreationGump* creation = AsCreation(window)) creation->ChooseRace(kRaceGargoyle);
}

void OnCreationNext(CGump* window) {
    CCharCreationGump* creation = AsCreation(window);
    if (creation == nullptr) return;
    const std::string name = creation->TrimmedName();
    if (name.size() <= 1) return RefuseName(creation, kNameTooShortText);
    if (ValidateCharacterName(name.c_str()) != 0) return RefuseName(creation, kNameUnacceptableText);
    if (name.back() == '.') return RefuseName(creation, kNameEndsWithPeriodText);
    NewCharacterRecord& record = GetNewCharacterRecord();
    std::memset(record.name, 0, sizeof(record.name));
    std::memcpy(record.name, name.data(), std::min(name.size(), sizeof(record.name) - 1));
    creation->visible = 0;
    if (CurrentProfession != nullptr && IsValidObject(CurrentProfession)) {
        CurrentProfession->visible = 1;
        CGump::Attach(CurrentProfession, nullptr);
    } else {
        OpenProfessionGump();
    }
}

void OnCreationBack(CGump* window) {
    CCharCreationGump* creation = AsCreation(window);
    if (creation == nullptr) return;
    const GumpHandle self(creation);
    CLoginGump* selection = GetCharacterSelection();
    if (selection != nullptr && selection->GetCharacterCount() > 0)
        ShowCharacterSelectionWindow();
    else
        OnCharSelectBack(selection);
    if (CurrentCharCreation == self.Get()) CurrentCharCreation = nullptr;
    if (CGump* live = self.Get()) delete live;
}

CCharCreationGump* GetCharacterCreation() { return AsCreation(CurrentCharCreation); }

void OpenCharacterCreationWindow() {
    ReportFrontEndCall("OpenCharacterCreationWindow");
    DestroyRegisteredGump(CurrentCharCreation);
    auto* window = new CCharCreationGump();
    CurrentCharCreation = window;
    CGump::Attach(window, nullptr);
    SetFocusGump(window->nameField);
}
