// The fighting style's three bytes.
#include "net/fighting_style.h"

namespace {

// Program lifetime.
uint8_t g_fightingStyle[3] = {kStartFightingMode, 0, 0};

}  // namespace

// The pointer is to the live array, so bytes set later show through it.
const uint8_t* GetFightingStyleBytes() { return g_fightingStyle; }

void SetFightingStyleBytes(uint8_t mode, uint8_t sliderOne, uint8_t sliderTwo) {
    g_fightingStyle[0] = mode;
    g_fightingStyle[1] = sliderOne;
    g_fightingStyle[2] = sliderTwo;
}

// Repeats the array's initial values, so a first call changes nothing.
void InitFightingStyle() { SetFightingStyleBytes(kStartFightingMode, 0, 0); }
