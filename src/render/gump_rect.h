// The gump framework's rectangle: left, top, exclusive right and bottom. The renderer's gump pass takes it,
// so it lives below the gumps.
#pragma once

#include <cstdint>

struct GumpRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
};
