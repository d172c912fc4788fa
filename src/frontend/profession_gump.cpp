// The profession page: its controls, the profession buttons, the custom template's sliders and skill
// pickers, the skills a new character may start with, and Next and Back.
#include "frontend/profession_gump.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <strings.h>

#include "base/log.h"
#include "base/wide_string.h"
#include "base/windows1252.h"
#include "frontend/char_creation_gump.h"
#include "frontend/frontend_boundary.h"
#include "frontend/frontend_registry.h"
#include "frontend/login_windows.h"
#include "frontend/orsk_map_gump.h"
#include "frontend/profession_file.h"
#include "gumps/button_gump.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_text.h"
#include "gumps/input_control.h"
#include "gumps/list_box_gump.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "gumps/slider_group.h"
#include "gumps/slider_gump.h"
#include "gumps/text_button.h"
#include "gumps/waiting_gump.h"
#include "net/feature_flags.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "net/login_packets.h"
#include "render/spans.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "world/skill_names.h"

// Runs the profession page of character creation and turns its choices into the new character's
// record. SelectProfession lays out one level: buttons for the top level or a category, sliders
// for a profession. A button press goes through OnProfessionButton, which opens a category,
// switches to the custom template's controls, or fills in a profession and moves on at once. The
// sliders, pickers and skill list report by code to Notify, which commits the values and redraws.
// Next demands four different skills before it opens the start map, and Back returns to the
// appearance page. Functions outside the class reach the page through CurrentProfession.
uint8_t g_customTemplateChosen = 0;

namespace {

// ---- Layout ----
constexpr int32_t kFrameArt = 2600;
// Stored as left, top, right and bottom, while DrawResizePic takes a width and a height; Redraw
// therefore subtracts again and gets 470 by 372.
constexpr GumpRect kFrameRect{100, 80, 100 + 470, 80 + 372};
struct ArtSpot {
    int32_t art;
    int x;
    int y;
};
constexpr ArtSpot kBannerArt{1419, 213, 57};     // drawn opaque
constexpr ArtSpot kOrnamentArts[2] = {{1417, 290, 44}, {5546, 299, 53}};
/// A press inside this art's rectangle at (231, 51), its borders excluded, goes up one level.
constexpr ArtSpot kUpOneLevelArt{5545, 231, 51};

constexpr int kCaptionX = 155;
constexpr int kCaptionY = 124;
constexpr int kCaptionWidth = 400;
constexpr int kCaptionHeight = 30;
constexpr int kCaptionFont = 2;
constexpr uint16_t kCaptionHue = 847;
constexpr int kCaptionLength = 16;
constexpr uint32_t kCaptionCliloc = 3000326;

constexpr int kStatSliderX = 160;
constexpr int kStatSliderY[3] = {191, 271, 351};
constexpr int kSkillSliderX = 340;
constexpr int kSkillSliderY[4] = {181, 261, 331, 401};
constexpr int kPickerX = 340;
// Each picker sits 30 pixels above its slider and each skill number 10 below the slider's top:
// 151, 181 and 191 for the first. The three tables have to move together.
constexpr int kPickerY[4] = {151, 231, 301, 371};
constexpr int kPickerWidth = 175;
constexpr int kPickerHeight = 25;

// The list covers x 320 to 520 and y 168 to 383, which overlaps all four pickers, so it stays
// hidden until one of them is pressed.
constexpr int kSkillListX = 320;
constexpr int kSkillListY = 168;
constexpr int kSkillListWidth = 200;
constexpr int kSkillListHeight = 215;
constexpr int32_t kSkillListArt = 3000;
constexpr int kSkillListFont = 9;

// The values while the statistics show: labels and numbers in font 1, hue 1; the skill numbers end in an
// ellipsis at x 530.
constexpr int kValueFont = 1;
constexpr int kValueHue = 1;
constexpr const char* kStatNames[3] = {"Strength", "Dexterity", "Intelligence"};
constexpr int kStatLabelX = 160;
constexpr int kStatLabelY[3] = {181, 261, 341};
constexpr int kStatValueX = 285;
constexpr int kSkillValueX = 495;
constexpr int kSkillValueY[4] = {191, 271, 341, 411};
constexpr int kSkillValueClipRight = 530;

// Statistics: three sliders 10-60 summing to 90; skills: four sliders 0-50 summing to 120.
constexpr int32_t kStatTotal = 90;
constexpr int32_t kStatMin = 10;
constexpr int32_t kStatMax = 60;
// The starting values must add up to the group's total: 45 + 35 + 10 = 90 here, and four skills at
// 30 make 120.
constexpr int32_t kStatStart[3] = {45, 35, 10};
constexpr int32_t kSkillTotal = 120;
constexpr int32_t kSkillMin = 0;
constexpr int32_t kSkillMax = 50;
constexpr int32_t kSkillStart = 30;

// Profession buttons: two columns, a row every 70 pixels.
constexpr int kButtonLeftX = 135;
constexpr int kButtonRightX = 330;
constexpr int kButtonTop = 155;
constexpr int kButtonRowStep = 70;

struct PushButton {
    int x;
    int y;
    int32_t up;
    int32_t pressed;
    int32_t hover;
};
constexpr PushButton kNextButton{610, 435, 5540, 5542, 5541};
constexpr PushButton kBackButton{586, 435, 5537, 5539, 5538};

// The button's look: a frame of art 3000 at (10, 13), the art at (130, 0), the label wrapped at (17, 20).
constexpr int32_t kButtonFrameArt = 3000;
constexpr GumpRect kButtonFrameRect{10, 13, 10 + 175, 13 + 34};
constexpr int kButtonArtX = 130;
// The pressed look is two numbers up here, not one as for listed entries (`gump` + 1), so it needs
// its own constant.
constexpr int32_t kCustomTemplateArt = 5504;
constexpr int32_t kCustomTemplatePressedArt = 5506;
constexpr uint32_t kLabelStyle = 0x12;
constexpr int kLabelX = 17;
constexpr int kLabelY = 20;
constexpr int kLabelWrap = 145;
constexpr uint16_t kLabelColour = 0x8000;  // black that the transparent copy does not skip
constexpr const char* kCustomTemplateTable = "professn";

// The expansions: features and character-list flag bits.
constexpr uint32_t kFeatureExpansion10 = 0x10;
constexpr uint32_t kFeatureExpansion40 = 0x40;
constexpr uint32_t kFeatureThirdDawn = 0x10000;
// These are bit positions for IsCharacterListFlagSet, while the features above are masks for
// IsFeatureEnabled; the two kinds cannot be exchanged.
constexpr int kListFlagBit20 = 5;  // 0x20
constexpr int kListFlagBit80 = 7;  // 0x80

/// The page is the registered one: there is never a second (the profile window answers the type test that
/// the name suggests, so the registry tells).
ProfessionGump* AsProfession(CGump* gump) {
    // Comparing with the registered pointer comes before the cast, because that equality is what
    // tells that the gump really is a ProfessionGump. A page that is no longer registered gives
    // null, and the callers then do nothing.
    return gump != nullptr && gump == CurrentProfession && IsValidObject(gump) ? static_cast<ProfessionGump*>(gump)
                                                                               : nullptr;
}

bool SameName(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// Direct server mode stands in for the character-list bit only; the expansion tests below still
// require the feature mask as well.
bool ListedOrDirect(int bit) { return IsCharacterListFlagSet(bit) || IsDirectServerMode(); }

/// The first expansion (necromancy, chivalry, and professions 4 and 5).
bool Expansion10Offered() { return IsFeatureEnabled(kFeatureExpansion10) && ListedOrDirect(kListFlagBit20); }
/// The second expansion (bushido, ninjitsu, and professions 6 and 7).
bool Expansion40Offered() { return IsFeatureEnabled(kFeatureExpansion40) && ListedOrDirect(kListFlagBit80); }

/// The text of a localised number in 8-bit form, as the caption field holds it.
std::string NarrowCliloc(uint32_t number) {
    CWideString text;
    GumpText::LocalisedText(number, text);
    std::string out;
    for (int32_t i = 0; i < text.Length(); ++i) {
        // Each wide character becomes exactly one byte, so the length is kept; one without a
        // Windows-1252 form gives a negative result and is written as a question mark.
        const int byte = Windows1252::FromUnicode(text.c_str()[i]);
        out += static_cast<char>(byte >= 0 ? byte : '?');
    }
    return out;
}

/// A framed box without an owner holding a localised text.
void ShowRefusal(uint32_t cliloc) {
    CWideString text;
    GumpText::LocalisedText(cliloc, text);
    ShowWaitingGump(text.c_str(), nullptr, true, false, true);
}

void Show(CGump* gump, bool on) {
    if (gump != nullptr) gump->visible = on ? 1 : 0;
}

}  // namespace

// ---- The button ----

ProfessionButton::ProfessionButton(ProfessionEntry* professionEntry, ProfessionGump* ownerWindow)
    : CGump(0, 0, 0, nullptr, 1, kWidth, kHeight), entry(professionEntry), window(ownerWindow) {
    kindName = "profession button";
    // Paint returns at once without a surface, so the surface has to be made first.
    MakeSurface(0, width, height);
    Paint();
}

ProfessionButton::~ProfessionButton() = default;

void ProfessionButton::Paint() {
    if (surfaces.empty() || !surfaces[0].surface) return;
    GumpSurface& surface = *surfaces[0].surface;
    // The art below is copied with its transparent pixels skipped. Without this clearing, parts of
    // the previous look would show through when `pressed` changes.
    std::fill(surface.pixels.begin(), surface.pixels.end(), uint16_t{0});
    DrawResizePic(kButtonFrameRect.left, kButtonFrameRect.top, kButtonFrameRect.right - kButtonFrameRect.left,
                  kButtonFrameRect.bottom - kButtonFrameRect.top, kButtonFrameArt, surface, true);
    // A null entry means the custom template, which shows 5504, or 5506 while pressed. An entry
    // whose `gump` is 100 shows 100, or 101 while pressed.
    int32_t art = kCustomTemplateArt;
    if (entry != nullptr)
        art = pressed != 0 ? entry->gump + 1 : entry->gump;
    else if (pressed != 0)
        art = kCustomTemplatePressedArt;
    DrawGumpArt(CopySpanTransparent, art, kButtonArtX, 0, surface.Pixels(), surface.width, surface.height);
    // The label: the profession's localised name, or the custom template's row of its string table.
    CWideString label;
    if (entry != nullptr) {
        label = GetProfessionNameText(entry->desc);
    } else {
        int32_t rows = 0;
        if (const CWideString* row = GumpText::StringTableRow(kCustomTemplateTable, 0, &rows)) label = *row;
    }
    // The early return stands before the style change, so each SetUnicodeTextStyle here is matched
    // by its restore. A new exit between the two would leave the label's style in force for other
    // text.
    if (label.Length() == 0) return;
    SetUnicodeTextStyle(kLabelStyle);
    DrawUnicodeTextWrapped(surface.Pixels(), kLabelWrap, surface.width, label.c_str(), kLabelX, kLabelY,
                           kLabelColour, GumpRect{0, 0, surface.width, surface.height}, false);
    RestoreUnicodeTextStyle();
}

// The whole rectangle counts, transparent pixels included, so the gaps between frame and art can
// be clicked too.
bool ProfessionButton::HitTest(int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; }

void ProfessionButton::OnLeftDown(int, int) {
    pressed = 1;
    Paint();
}

void ProfessionButton::OnLeftUp(int, int) {
    pressed = 0;
    // The capture is released and the button repainted before the owner is told, since the owner
    // may delete this button during the call.
    SetMouseCaptureGump(nullptr);
    Paint();
    // The window clears its buttons on most choices, this one among them: nothing of it is touched after.
    ProfessionGump* const owner = window;
    if (owner != nullptr && IsValidObject(owner)) owner->OnProfessionButton(this);
}

CWideString ProfessionButton::GetTooltipText(int, int) {
    if (GetProfessionWindow() == nullptr) return CWideString();
    // The custom template asks for number 0, for which GetProfessionDescText has a fixed text and
    // needs no entry.
    return GetProfessionDescText(entry != nullptr ? entry->desc : 0);
}

// ---- The window ----

ProfessionGump::ProfessionGump() : CGump(0, 0, 0, nullptr, 1, kFrontEndWidth, kFrontEndHeight) {
    tooltipId = -1;
    MakeSurface(0, width, height);
    // The list is read for the first page and kept; later pages find it filled. The links are set
    // again each time, which gives the same parents, and going up a level depends on them.
    LoadProfessions();
    LinkProfessionParents();
    // FillSkillList reads the skill name table, so the names must be loaded before it runs.
    LoadSkillNames();
    // Both groups must exist before BuildControls, which adds each slider to its group as it
    // creates it.
    statGroup = new SliderGroup(this, kStatTotal, kStatTotal, kStatGroupCode, this);
    skillGroup = new SliderGroup(this, kSkillTotal, kSkillTotal, kSkillGroupCode, this);
    BuildControls();
    FillSkillList();
    // Selecting nothing shows the top level. It hides the controls first, so it can only run after
    // BuildControls has made them.
    SelectProfession(nullptr);
    // A new page starts without skills.
    NewCharacterRecord& record = GetNewCharacterRecord();
    // Only the skill numbers are cleared; the values beside them stay until CommitProfession
    // writes them from the sliders.
    for (int i = 0; i < 4; ++i) {
        record.skills[i][0] = 0;
        chosenSkills[i] = 0;
    }
}

ProfessionGump::~ProfessionGump() {
    delete statGroup;
    delete skillGroup;
    statGroup = skillGroup = nullptr;
    // The sliders are still alive after their groups are deleted, so their group pointers are
    // cleared to keep them from reaching freed memory.
    for (SliderGump* slider : statSliders) slider->group = nullptr;
    for (SliderGump* slider : skillSliders) slider->group = nullptr;
    // The registry is cleared only if it still names this page, so a page registered in its place
    // is left alone.
    if (CurrentProfession == this) CurrentProfession = nullptr;
}

// Makes every fixed control once. The sliders, pickers and skill list start hidden, and
// SelectProfession and OnProfessionButton later only switch their visibility; the profession
// buttons alone are created and deleted as the level changes.
void ProfessionGump::BuildControls() {
    caption = new CInputControl(CInputControl::NoArt::Field, kCaptionX, kCaptionY, this, kCaptionWidth,
                                kCaptionHeight, CInputControl::kText, kCaptionLength, kCaptionFont, kCaptionHue,
                                0, 0, 0);
    caption->tooltipId = -1;
    caption->SetText(NarrowCliloc(kCaptionCliloc).c_str());
    CGump::Attach(caption, this);
    for (int i = 0; i < 3; ++i) {
        SliderGump* slider = new SliderGump(kStatSliderX, kStatSliderY[i], i + 1);
        // The range goes in before the value, so that the starting value is measured against these
        // bounds.
        slider->SetRange(kStatMin, kStatMax);
        slider->SetValue(kStatStart[i]);
        slider->visible = 0;
        CGump::Attach(slider, this);
        statGroup->Add(slider);
        statSliders[i] = slider;
    }
    for (int i = 0; i < 4; ++i) {
        // The numbering continues after the statistics: they use 1 to 3, the skills 4 to 7.
        SliderGump* slider = new SliderGump(kSkillSliderX, kSkillSliderY[i], i + 4);
        slider->SetRange(kSkillMin, kSkillMax);
        slider->SetValue(kSkillStart);
        slider->visible = 0;
        CGump::Attach(slider, this);
        skillGroup->Add(slider);
        skillSliders[i] = slider;
    }
    // Thumbs are placed in a second pass, once every slider has its value and has joined its
    // group. SelectProfession keeps the same order.
    for (SliderGump* slider : statSliders) slider->PlaceThumb();
    for (SliderGump* slider : skillSliders) slider->PlaceThumb();
    for (int i = 0; i < 4; ++i) {
        auto* picker = new TextButton(this, kPickerWidth, kPickerHeight);
        picker->x = kPickerX;
        picker->y = kPickerY[i];
        picker->SetText(kSkillPickerText);
        picker->notifyTarget = this;
        // The four codes must be consecutive, as Notify subtracts kFirstPickerCode to learn which
        // picker was pressed: the third one sends the base plus 2 and gives index 2.
        picker->notifyCode = kFirstPickerCode + i;
        picker->tooltipId = -1;
        picker->visible = 0;
        CGump::Attach(picker, this);
        skillPickers[i] = picker;
    }
    skillList = new ListBoxGump(this, kSkillListArt, kSkillListWidth, kSkillListHeight);
    skillList->x = kSkillListX;
    skillList->y = kSkillListY;
    skillList->font = kSkillListFont;
    skillList->notifyTarget = this;
    skillList->notifyCode = kSkillListCode;
    skillList->visible = 0;
    CGump::Attach(skillList, this);
    nextButton = AttachPushButton(this, kNextButton.x, kNextButton.y, kNextButton.up, kNextButton.pressed,
                                  kNextButton.hover, OnProfessionNext);
    backButton = AttachPushButton(this, kBackButton.x, kBackButton.y, kBackButton.up, kBackButton.pressed,
                                  kBackButton.hover, OnProfessionBack);
}

void ProfessionGump::FillSkillList() {
    // The count is held to the range 0 to kSkillRows, so neither a negative count nor a table with
    // more names than rows makes the loop run too far.
    const int32_t count = std::clamp(SkillNameTable.count, 0, kSkillRows);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t skill = SkillNameTable.sortedIndex[i];
        // The row's id is the skill number, which differs from its position because the rows are
        // sorted and skills not offered are left out. The test runs once per page; Back deletes
        // the page, so a race changed there counts at the next opening.
        if (IsSkillOffered(skill)) skillList->AddItem(skill, SkillNameTable.Name(skill), 0, nullptr, nullptr);
    }
    skillList->LayoutItems();
}

// ---- Drawing ----

void ProfessionGump::Redraw() {
    if (surfaces.empty() || !surfaces[0].surface) return;
    GumpSurface& surface = *surfaces[0].surface;
    // The page is painted from nothing each time, so numbers from the last drawing do not remain
    // under new ones.
    std::fill(surface.pixels.begin(), surface.pixels.end(), uint16_t{0});
    DrawResizePic(kFrameRect.left, kFrameRect.top, kFrameRect.right - kFrameRect.left,
                  kFrameRect.bottom - kFrameRect.top, kFrameArt, surface, true);
    DrawGumpArt(CopySpan, kBannerArt.art, kBannerArt.x, kBannerArt.y, surface.Pixels(), surface.width,
                surface.height);
    for (const ArtSpot& spot : kOrnamentArts)
        DrawGumpArt(CopySpanTransparent, spot.art, spot.x, spot.y, surface.Pixels(), surface.width, surface.height);
    // On levels that list buttons the sliders are hidden, and their values are left undrawn to
    // match.
    if (statsShown == 0) return;
    const GumpRect whole{0, 0, surface.width, surface.height};
    // Enough for any 32-bit number: -2147483648 takes 11 characters and the closing zero.
    char number[16];
    for (int i = 0; i < 3; ++i) {
        DrawText(kStatLabelX, kStatLabelY[i], kValueFont, kValueHue, kStatNames[i], surface.Pixels(), surface.width,
                 whole);
        std::snprintf(number, sizeof(number), "%d", statSliders[i]->value);
        DrawText(kStatValueX, kStatLabelY[i], kValueFont, kValueHue, number, surface.Pixels(), surface.width, whole);
    }
    // A number starting at x 495 has 35 pixels before the clip at 530; a narrower surface lowers
    // the limit further, so drawing never passes its right edge.
    const GumpRect skillClip{0, 0, std::min<int>(kSkillValueClipRight, surface.width), surface.height};
    for (int i = 0; i < 4; ++i) {
        std::snprintf(number, sizeof(number), "%d", skillSliders[i]->value);
        DrawTextEllipsis(kSkillValueX, kSkillValueY[i], kValueFont, kValueHue, number, surface.Pixels(),
                         surface.width, skillClip);
    }
}

void ProfessionGump::Draw(const GumpRect& clip) {
    if (visible == 0) return;
    CGump::Draw(clip);
}

void ProfessionGump::OnLeftDown(int px, int py) {
    // The size comes from the art itself. If it is reported as 0 by 0, no point can be both right
    // of 231 and left of 231, so the press does nothing.
    const GumpArtSize up = GumpArtSizeOf(kUpOneLevelArt.art);
    if (px > kUpOneLevelArt.x && px < kUpOneLevelArt.x + up.width && py > kUpOneLevelArt.y &&
        py < kUpOneLevelArt.y + up.height)
        Notify(kUpOneLevel);
}

void ProfessionGump::OnLeftUp(int, int) { SetMouseCaptureGump(nullptr); }

// ---- Buttons and choices ----

void ProfessionGump::AddProfessionButton(ProfessionEntry* entry, int n) {
    auto* button = new ProfessionButton(entry, this);
    // The page remembers these apart from its other children, because ClearProfessionButtons must
    // remove them and leave the sliders, pickers and push buttons in place.
    buttons.push_back(button);
    // Even numbers go left, odd ones right, and the row grows every second button. Button 3 lands
    // at x 330 and y 155 + 70 * 1 = 225.
    button->x = n % 2 == 0 ? kButtonLeftX : kButtonRightX;
    button->y = kButtonTop + kButtonRowStep * (n / 2);
    CGump::Attach(button, this);
}

void ProfessionGump::ClearProfessionButtons() {
    std::vector<ProfessionButton*> old;
    // The list is emptied before the first deletion, so `buttons` never holds a pointer to a
    // deleted button. The button whose click led here may be among those deleted.
    old.swap(buttons);
    for (ProfessionButton* button : old)
        if (IsValidObject(button)) delete button;
}

// A profession from the file shows sliders without pickers, since its skills are fixed; the custom
// template shows both.
void ProfessionGump::ShowTemplateControls(bool sliders, bool pickers) {
    for (SliderGump* slider : statSliders) Show(slider, sliders);
    for (SliderGump* slider : skillSliders) Show(slider, sliders);
    for (TextButton* picker : skillPickers) Show(picker, pickers);
}

// Fills the page for one entry, or for the top level when it is null. It adds buttons but removes
// none, so a caller changing levels must call ClearProfessionButtons first. It does not touch
// `current` either; the callers keep track of the level.
void ProfessionGump::SelectProfession(ProfessionEntry* entry) {
    // 1. Nothing of the template shows until the entry says so.
    ShowTemplateControls(false, false);
    Show(skillList, false);
    statsShown = 0;
    g_customTemplateChosen = 0;
    // 2. The top level, then the custom template.
    if (entry == nullptr) {
        // Only the entries shown are counted, so skipped ones leave no gap. With three top-level
        // entries the custom template becomes button 3, in the right column of the second row.
        int n = 0;
        for (const auto& listed : GetProfessionList())
            if (listed->topLevel != 0) AddProfessionButton(listed.get(), n++);
        AddProfessionButton(nullptr, n);
        Redraw();
        return;
    }
    // 3. A profession: its statistics and first four skills, each held to its slider's bounds.
    if (entry->isCategory == 0) {
        ShowTemplateControls(true, false);
        statsShown = 1;
        const uint16_t stats[3] = {entry->str, entry->dex, entry->intel};
        for (int i = 0; i < 3; ++i) statSliders[i]->SetValue(stats[i]);
        for (int i = 0; i < 4; ++i) {
            // Loading drops professions with fewer than four skills; the test still keeps the
            // index inside the vector and gives a missing skill number 0 and value 0.
            const bool listed = static_cast<size_t>(i) < entry->skills.size();
            skillSliders[i]->SetValue(listed ? entry->skills[i].value : 0);
            chosenSkills[i] = listed ? entry->skills[i].index : 0;
        }
        for (SliderGump* slider : statSliders) slider->PlaceThumb();
        for (SliderGump* slider : skillSliders) slider->PlaceThumb();
        Redraw();
        // CommitProfession puts this into the record. A category does not set it, so browsing
        // leaves the earlier number in place.
        professionNumber = entry->desc;
        return;
    }
    // 4. A category: its children in order, up to the first that the file does not hold.
    int n = 0;
    for (const std::string& childName : entry->children) {
        ProfessionEntry* child = FindProfessionByName(childName);
        if (child == nullptr) {
            // Child names are cut to 127 characters when read, and snprintf keeps the message
            // within the buffer in any case.
            char text[512];
            std::snprintf(text, sizeof(text), kMissingProfessionFormat, childName.c_str());
            LogError("%s", text);
            GetFrontEndBoundary().showErrorBox(text, kMissingProfessionCaption);
            break;
        }
        AddProfessionButton(child, n++);
    }
    Redraw();
}

void ProfessionGump::OnProfessionButton(ProfessionButton* button) {
    if (button == nullptr || !IsValidObject(button)) return;
    // The entry is taken out now because ClearProfessionButtons below deletes the button that
    // holds it.
    ProfessionEntry* const entry = button->entry;
    // 1. The custom template: the sliders keep their values, the skills start unchosen.
    if (entry == nullptr) {
        ClearProfessionButtons();
        ShowTemplateControls(true, true);
        g_customTemplateChosen = 1;
        statsShown = 1;
        // A profession chosen before (and refused at Next) is not sent with the template.
        professionNumber = 0;
        for (int i = 0; i < 4; ++i) {
            // Four equal zeros fail SkillsAreUnique, so Next is refused for a template whose
            // skills have not been picked yet.
            chosenSkills[i] = 0;
            skillPickers[i]->SetText(kSkillPickerText);
        }
        Redraw();
        return;
    }
    // 2.-3. Professions of an expansion the shard does not offer are refused; the page stays as it is.
    if ((entry->desc == 4 || entry->desc == 5) && !Expansion10Offered())
        return ShowRefusal(kProfessionNeedsFeature10Cliloc);
    if ((entry->desc == 6 || entry->desc == 7) && !Expansion40Offered())
        return ShowRefusal(kProfessionNeedsFeature40Cliloc);
    // 4. The entry's page; a profession goes on to the start location at once, a category only lists.
    ClearProfessionButtons();
    SelectProfession(entry);
    if (previous != current) previous = current;
    // Going up a level starts from this entry and follows its `parent`. It is set before Next
    // runs, so the page already knows its level if Next refuses and shows it again.
    current = entry;
    if (entry->isCategory == 0) {
        // Next opens other windows and may leave this page deleted; the handle then gives null,
        // and the redraw below must not touch the page.
        const GumpHandle self(this);
        OnProfessionNext(this);
        if (self.Get() == nullptr) return;
    }
    Redraw();
}

void ProfessionGump::Notify(int32_t code) {
    if (code == kUpOneLevel) {
        // A null parent leads to the top level, and going up from there simply shows the top level
        // again.
        if (current != nullptr) current = current->parent;
        ClearProfessionButtons();
        SelectProfession(current);
    } else if (code >= kFirstPickerCode && code < kFirstPickerCode + 4) {
        skillList->visible = 1;
        // The list's own message does not say which picker it serves, so the index is kept here
        // until a row is picked.
        pickerIndex = code - kFirstPickerCode;
        CGump::Attach(skillList, this);
    } else if (code == kSkillListCode) {
        const int32_t row = skillList->pickedRow;
        // Both indexes are checked, since a message may come with no row picked or before any
        // picker was pressed.
        if (row >= 0 && row < skillList->count && pickerIndex >= 0 && pickerIndex < 4) {
            const int32_t skill = skillList->rows[row].id;
            chosenSkills[pickerIndex] = skill;
            skillPickers[pickerIndex]->SetText(SkillNameTable.Name(skill));
        }
    }
    // 13 (statistics) and 14 (skills) only need the record and the numbers brought up to date.
    CommitProfession();
    Redraw();
}

// Copies the page's state into the record that the later steps use. Notify calls it after every
// message and Next once more, so the record follows the controls and needs no separate saving.
void ProfessionGump::CommitProfession() {
    NewCharacterRecord& record = GetNewCharacterRecord();
    for (int i = 0; i < 4; ++i) {
        // Numbers are stored as bytes. The sliders stop at 50 or 60, so their values fit.
        record.skills[i][0] = static_cast<uint8_t>(chosenSkills[i]);
        record.skills[i][1] = static_cast<uint8_t>(skillSliders[i]->value);
    }
    // The sliders already start at 10; the lower bound is applied again so that a smaller value,
    // such as 0, would still be recorded as 10.
    record.strength = static_cast<uint8_t>(std::max(statSliders[0]->value, kStatMin));
    record.dexterity = static_cast<uint8_t>(std::max(statSliders[1]->value, kStatMin));
    record.intelligence = static_cast<uint8_t>(std::max(statSliders[2]->value, kStatMin));
    // Only the low byte is kept, so profession numbers must lie between 0 and 255.
    record.profession = static_cast<uint8_t>(professionNumber);
}

bool ProfessionGump::SkillsAreUnique() const {
    // Each pair is compared once, six in all. An unpicked skill is 0, so two pickers left
    // untouched count as a repeat.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (chosenSkills[i] == chosenSkills[j]) return false;
    return true;
}

// ---- Skills a new character may start with ----

bool IsSkillOffered(int32_t skill) {
    // Skills are recognised by name, without regard to letter case, so the tests do not depend on
    // the order of the table.
    const char* name = SkillNameTable.Name(skill);
    // 1. Never at creation.
    for (const char* never : {"stealth", "remove trap", "spellweaving"})
        if (SameName(name, never)) return false;
    // 2.-4. The expansions' skills.
    if ((SameName(name, "necromancy") || SameName(name, "chivalry")) && !Expansion10Offered()) return false;
    // Expansion10Offered itself needs the list bit or direct mode, so the first test decides:
    // focus is offered with either of them, even when the feature that necromancy and chivalry
    // need is off.
    if (SameName(name, "focus") && !ListedOrDirect(kListFlagBit20) && !Expansion10Offered()) return false;
    if ((SameName(name, "bushido") || SameName(name, "ninjitsu")) && !Expansion40Offered()) return false;
    if ((SameName(name, "throwing") || SameName(name, "mysticism") || SameName(name, "imbuing")) &&
        !IsFeatureEnabled(kFeatureThirdDawn))
        return false;
    // 5. The race chosen on the appearance page.
    if (const CCharCreationGump* creation = GetCharacterCreation()) {
        // Gargoyles get throwing and lose archery, the other races the reverse. Without a creation
        // window the race is unknown and neither skill is refused on that ground.
        if (creation->race != kRaceGargoyle && SameName(name, "throwing")) return false;
        if (creation->race == kRaceGargoyle && SameName(name, "archery")) return false;
    }
    return true;
}

// ---- Registry, Next and Back ----

ProfessionGump* GetProfessionWindow() { return AsProfession(CurrentProfession); }

void OpenProfessionGump() {
    ReportFrontEndCall("OpenProfessionGump");
    DestroyRegisteredGump(CurrentProfession);
    auto* window = new ProfessionGump();
    // Registration comes before attaching, because AsProfession accepts only the registered page
    // and Next and Back would ignore any other.
    CurrentProfession = window;
    CGump::Attach(window, nullptr);
}

void OnProfessionNext(CGump* gump) {
    ProfessionGump* window = AsProfession(gump);
    if (window == nullptr) return;
    // This also holds for professions from the file, since OnProfessionButton comes through here;
    // one that lists a skill twice among its first four is refused as well.
    if (!window->SkillsAreUnique()) {
        // The box's OK shows the page again.
        window->visible = 0;
        ShowWaitingGump(kFourUniqueSkillsText, window, true, false, true);
        return;
    }
    window->visible = 0;
    // A profession chosen by button arrives here straight from OnProfessionButton, so the record
    // is written now and does not rely on an earlier Notify.
    window->CommitProfession();
    // An older map is destroyed before its pointer is replaced. The profession page itself stays
    // registered, only hidden.
    DestroyRegisteredGump(CurrentStartLocation);
    auto* map = new COrskMapGump(nullptr, kStartMapBackgroundArt);
    CurrentStartLocation = map;
    CGump::Attach(map, nullptr);
}

void OnProfessionBack(CGump* gump) {
    ProfessionGump* window = AsProfession(gump);
    if (window == nullptr) return;
    // The flag is global and outlives the page, so it is reset through SelectProfession before the
    // page goes.
    if (g_customTemplateChosen != 0) window->SelectProfession(nullptr);
    // A creation page that still exists is shown again with what was entered on it; a new one is
    // opened only if it is gone.
    if (CCharCreationGump* creation = GetCharacterCreation()) {
        creation->visible = 1;
        CGump::Attach(creation, nullptr);
    } else {
        OpenCharacterCreationWindow();
    }
    window->visible = 0;
    // The registry lets go of the page before it is deleted, so no lookup can return it while its
    // destructor runs. Nothing may use `window` after this.
    if (CurrentProfession == window) CurrentProfession = nullptr;
    delete window;
}
