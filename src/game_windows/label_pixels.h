// Pixel routines and the body lift that overhead text, the typed line and damage numbers share.
#pragma once

#include <cstdint>

/// The fixed height above a figure's bottom at which labels and damage numbers of a few large bodies sit:
/// 150 for body 47; 125 for bodies 666 and 667 when flying with `FlyingAnimations` on, else 80; 0 for the
/// others (their labels sit on the figure's top).
int32_t GetBodyLabelLift(uint16_t body, bool flying);

/// A one-pixel outline around drawn text: every 0 neighbour (of eight) of a pixel that is neither 0 nor the
/// outline colour, and that is not on the border, becomes the outline colour. Outline pixels never spread.
void OutlineTextPixels(uint16_t* pixels, int32_t width, int32_t height, uint16_t outlineColour);

/// Blends each non-zero source pixel half and half into the destination, each channel's lowest bit
/// dropped before adding and the result's lowest bit set; in the 565 format the values are halved and
/// masked with 0x7BEF, else masked with the averaging mask (0x7BDE) and the sum halved.
void BlendRectHalf(int32_t rows, int32_t rowWidth, uint16_t* destination, const uint16_t* source,
                   int32_t destinationPitch, int32_t sourcePitch);
