// The dice window: its faces, setting and rolling the dice, and the mouse.
#include "server_windows/dice_gump.h"

#include <algorithm>
#include <cstring>

#include "base/std_random.h"
#include "gumps/mouse_input.h"
#include "render/spans.h"
#include "render/text/gump_art.h"

// Keeps the dice as plain numbers and paints them as a row of face pictures on one surface.
// Storing and painting are separate steps, so a value set without a redraw stays unseen until the
// next `Redraw`. Activation raises the window first and then runs the callback, which is `Roll`
// unless the owner replaced it.
CDiceGump::RandomSource CDiceGump::randomSource = DrawStdRandom;

CDiceGump::CDiceGump(int32_t gx, int32_t gy, int32_t diceCount) : CIconGump(gx, gy) {
    kindName = "dice gump";
    count = std::max(diceCount, 0);
    dice.assign(static_cast<size_t>(count), 1);
    const GumpArtSize face = GumpArtSizeOf(kFirstFaceArt);
    MakeIconSurface(std::max(GumpStride(count * face.width), 1), std::max(face.height, 1));
    Redraw();
}

CDiceGump::~CDiceGump() = default;

void CDiceGump::SetDie(int32_t index, int32_t value, bool redraw) {
    if (index < 0 || index >= count) return;
    dice[static_cast<size_t>(index)] = value;
    if (redraw) Redraw();
}

void CDiceGump::Redraw() {
    if (surfaces.empty() || surfaces[0].surface == nullptr) return;
    GumpSurface& surface = *surfaces[0].surface;
    // The loop below skips values outside 1 to 6, so without this clear such a die would keep its
    // earlier face.
    std::memset(surface.Pixels(), 0, sizeof(uint16_t) * static_cast<size_t>(surface.width) * surface.height);
    const int32_t faceWidth = GumpArtWidth(kFirstFaceArt);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t value = dice[static_cast<size_t>(i)];
        if (value < 1 || value > 6) continue;
        DrawGumpArt(CopySpanTransparent, kFirstFaceArt - 1 + value, i * faceWidth, 0, surface.Pixels(), surface.width,
                    surface.height);
    }
}

void CDiceGump::Roll(CDiceGump* window) {
    if (window == nullptr) return;
    // The unsigned cast keeps the remainder within 0 to 5 even for a negative number; 17 leaves 5,
    // a six.
    for (int32_t& die : window->dice) die = 1 + static_cast<int32_t>(static_cast<uint32_t>(randomSource()) % 6);
    window->Redraw();
}

void CDiceGump::Activate(int, int) {
    BringToFront(false);
    if (onActivate != nullptr) onActivate(this);
}

void CDiceGump::OnRightUp(int, int) {
    ReleaseCaptureIfGump(this);
    BringToFront(false);
}

void CDiceGump::OnMouseMove(int px, int py) {
    // The base moves first, since the clamp corrects the position it leaves.
    CIconGump::OnMouseMove(px, py);
    ClampToParent(this);
}
