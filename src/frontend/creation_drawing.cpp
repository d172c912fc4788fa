// The paper-doll layers, swatches and style lists of the creation and race change windows.
#include "frontend/creation_drawing.h"

#include <algorithm>

#include "gumps/gump.h"
#include "gumps/hue_control.h"
#include "gumps/input_control.h"
#include "gumps/list_box_control.h"
#include "gumps/mouse_input.h"
#include "render/cursor.h"
#include "render/hues/hues.h"
#include "render/spans.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"

namespace {

// Picks the art for a race and sex, draws it and colour swatches into a caller's surface, and
// handles the style fields. OpenStyleList offers the entries a sex may wear in a list aimed at a
// field, and ShowStyleInField writes one entry into such a field. The drawing functions change
// only the pixels of the surface they are given, apart from the hue index shared by the spans.
constexpr int kSwatchWidth = 121;
constexpr int kSwatchHeight = 24;
constexpr int32_t kListArt = 3000;
constexpr int kListRows = 30;

}  // namespace

int32_t CreationBodyArt(int race, int sex) {
    // A race that is neither gargoyle nor elf gets the human body. A female elf is 1894 - 1 =
    // 1893.
    const int32_t male = race == kRaceGargoyle ? 1899 : (race == kRaceElf ? 1894 : 1889);
    return male - (sex == kSexFemale ? 1 : 0);
}

CreationClothes CreationClothesFor(int race, int sex) {
    // Gargoyles have a single layer, so legs and underwear stay 0; the other races share one set
    // for each sex.
    if (race == kRaceGargoyle) return sex == kSexFemale ? CreationClothes{1959, 0, 0} : CreationClothes{1912, 0, 0};
    return sex == kSexFemale ? CreationClothes{1812, 1892, 1891} : CreationClothes{1849, 1848, 1890};
}

void DrawCreationArt(GumpSurface& surface, int32_t art, int x, int y, int32_t hue, bool greyOnly) {
    SpanFunction span = CopySpanTransparent;
    // The hue spans get no hue as an argument, so the index must be set before the draw below.
    if (hue != 0) {
        // A picker's value v is the hue the server gets as v + 1, which the spans draw as table entry v.
        SetSpanHueIndex(ClampHueIndex(hue));
        span = greyOnly ? PartialHueTransparentSpan : HueTransparentSpan;
    }
    DrawGumpArt(span, art, x, y, surface.Pixels(), surface.width, surface.height);
}

void FillCreationSwatch(GumpSurface& surface, int x, int y, int32_t hue) {
    const uint16_t colour = HueSwatchColour(hue);
    // Both edges are clamped, so a swatch at x = -10 fills columns 0 to 110, and one wholly
    // outside gives left equal to right and fills nothing.
    const int left = std::clamp(x, 0, static_cast<int>(surface.width));
    const int right = std::clamp(x + kSwatchWidth, 0, static_cast<int>(surface.width));
    for (int row = std::max(y, 0); row < std::min(y + kSwatchHeight, static_cast<int>(surface.height)); ++row) {
        uint16_t* pixels = surface.Pixels() + static_cast<size_t>(row) * surface.width;
        std::fill(pixels + left, pixels + right, colour);
    }
}

void ShowStyleInField(CInputControl* field, const HairStyleEntry& entry) {
    if (field == nullptr) return;
    field->value = entry.itemGraphic;
    field->SetText(entry.name);
    field->Redraw();
}

void OpenStyleList(CInputControl* field, const HairStyleEntry* table, int count, int sex, int localX, int localY,
                   int listWidth) {
    if (field == nullptr || field->parent == nullptr) return;
    // The list is attached without a parent, so the window's local point is first turned into
    // screen coordinates.
    int sx = localX;
    int sy = localY;
    CGump::LocalToScreen(field->parent, sx, sy);
    auto* list = new CPlainListBoxControl(sx, sy, kListArt, listWidth, 0, field->parent, field->font, field->hue,
                                          kListRows);
    int row = 0;
    // The row counts only allowed entries and is not the table index: if entry 1 is refused, entry
    // 2 becomes row 1. Whoever turns a row back into an entry must apply the same filter.
    for (int i = 0; i < count; ++i)
        if (StyleAllowed(table[i], sex)) list->AddItem(row++, table[i].name);
    list->highlighted = -1;
    list->target = field;
    list->visible = 1;
    CGump::Attach(list, nullptr);
    SetMouseCaptureGump(list);
    // A resting pointer sends no move, so one is made by hand, in the list's own coordinates.
    int mx = 0;
    int my = 0;
    GetMousePosition(&mx, &my);
    CGump::ScreenToLocal(list, mx, my);
    list->OnMouseMove(mx, my);
}
