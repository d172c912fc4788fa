// Which gump art shows a container item, and where inside that art its contents (or a sign's text) lie.
#pragma once

#include <cstdint>

#include "render/gump_rect.h"

/// The art a container that is not listed opens with.
inline constexpr int32_t kDefaultContainerArt = 9;

/// `ContainerGumpArtForItem`: the gump art of a container item's graphic; with the larger-art option
/// (`NewerContainerArt`) a few containers use their alternative art. A graphic that is not listed gives 9.
int32_t ContainerGumpArtForItem(uint16_t graphic);
/// The same with the option given.
int32_t ContainerGumpArtForItem(uint16_t graphic, bool alternativeArt);
/// `GetContainerItemArea`: the rectangle (left, top, right, bottom in the art's pixels) in which items or
/// a sign's text are laid out; an art that is not listed gives (0, 0, 200, 200).
GumpRect GetContainerItemArea(int32_t art);
