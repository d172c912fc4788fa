// What the creation and race change windows draw alike: the paper-doll layers, colour swatches, the style
// fields and their pick lists.
#pragma once

#include <cstdint>

#include "frontend/hair_styles.h"

struct GumpSurface;
class CGump;
class CInputControl;

/// The frames of the two columns.
inline constexpr int32_t kCreationColumnArt = 3600;
inline constexpr int kCreationColumnWidth = 151;
inline constexpr int kCreationColumnHeight = 310;

/// The body art: 1889 - sex for humans, 1894 - sex for elves, 1899 - sex for gargoyles.
int32_t CreationBodyArt(int race, int sex);

/// The clothes of the creation preview; 0 where a layer is not drawn.
struct CreationClothes {
    int32_t top = 0;        ///< shirt or robe
    int32_t legs = 0;       ///< pants or skirt
    int32_t underwear = 0;
};
CreationClothes CreationClothesFor(int race, int sex);

/// Draws a gump art at (x, y) with transparency: unhued for hue 0, else in the hue the picker value
/// stands for (grey pixels only when `greyOnly`).
void DrawCreationArt(GumpSurface& surface, int32_t art, int x, int y, int32_t hue, bool greyOnly);
/// Fills a 121 x 24 swatch with the colour a hue control shows for the value.
void FillCreationSwatch(GumpSurface& surface, int x, int y, int32_t hue);
/// The field shows the entry: its item graphic as the value and its name as the text.
void ShowStyleInField(CInputControl* field, const HairStyleEntry& entry);
/// Opens the pick list of a style field at a point of the field's window: the entries the sex may wear,
/// valued by row; the list takes the capture and highlights the row under the pointer at once.
void OpenStyleList(CInputControl* field, const HairStyleEntry* table, int count, int sex, int localX, int localY,
                   int listWidth);
