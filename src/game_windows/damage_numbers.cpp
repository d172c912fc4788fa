// Damage numbers: the hue rule, construction and the push below an earlier number, placement over the
// object, the rise, and the opaque then half-transparent drawing.
#include "game_windows/damage_numbers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/time_source.h"
#include "game_windows/label_pixels.h"
#include "gumps/gump_manager.h"
#include "render/back_buffer.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "render/text/bitmap_text.h"
#include "world/character_records.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/world_object.h"

// Shows amounts as short-lived numbers that rise over a world object. ShowDamageNumber picks a hue
// and creates the gump, whose constructor renders the text once into a surface and enters the gump
// in this list. PlaceOverObject takes an anchor from the object; UpdatePosition turns anchor, rise
// and push-down into screen coordinates. Draw copies the surface, and Tick deletes the expired
// gump, which also takes it off the list.
std::list<CDamageNumbersGump*> DamageNumbersList;

namespace {

// Both spans count from creation, so the half-transparent phase is the last 500 ms.
constexpr uint32_t kLifeMs = 1500;
constexpr uint32_t kFadeMs = 1000;
constexpr int32_t kWrapWidth = 200;
constexpr int32_t kPushStep = 20;
constexpr int32_t kPushLimit = 100;

}  // namespace

// The player is tested first, so that number keeps 52 even if the party also holds the serial. A
// serial that matches nothing ends at 33.
uint16_t DamageNumberHue(uint32_t serial) {
    if (g_player != nullptr && serial == g_player->serial) return 52;
    if (PartyHasMember(serial)) return 19;
    CItem* object = FindObjBySerial(serial);
    if (object != nullptr && object->IsMobile() && static_cast<CMobile*>(object)->renamable != 0) return 19;
    return 33;
}

void ShowDamageNumber(uint32_t serial, int32_t amount) {
    if (amount == 0) return;
    new CDamageNumbersGump(serial, amount, DamageNumberHue(serial));
}

CDamageNumbersGump::CDamageNumbersGump(uint32_t objectSerial, int32_t amount, uint16_t textHue)
    : CGump(0, 0, 0, nullptr, 1, 0, 0) {
    kindName = "DamageNumbers Gump";
    serial = objectSerial;
    hue = textHue;
    const uint32_t now = g_timeSource();
    createdTime = lastRiseTime = now;
    fadeTime = now + kFadeMs;
    expiryTime = now + kLifeMs;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", amount);
    text = digits;
    int w = 0, h = 0, a = 0;
    MeasureTextWrapped(font, text.empty() ? " " : text.c_str(), kWrapWidth, &w, &h, &a, 0);
    width = std::max(w, 1);
    height = std::max(h, 1);
    stride = width;
    MakeSurface(0, width, height);
    if (GumpSurface* surface = surfaces[0].surface.get())
        DrawTextWrapped(0, 0, font, hue, text.c_str(), width, surface->Pixels(), surface->width,
                        GumpRect{0, 0, surface->width, surface->height}, 0, 0, false);
    Attach(this, nullptr);
    // Runs while pushDown is still 0, because the comparison below needs this number's unpushed y.
    PlaceOverObject();
    // The number goes first in the list; the latest earlier number over the same object may push it down.
    DamageNumbersList.push_front(this);
    // Starts at the second element, since the first is this gump and comparing it with itself
    // would always push it by 20.
    for (auto it = std::next(DamageNumbersList.begin()); it != DamageNumbersList.end(); ++it) {
        CDamageNumbersGump* previous = *it;
        if (previous->serial != serial) continue;
        if (y < previous->y + kPushStep) {
            const int32_t push = previous->y - y + kPushStep;
            // With no rise in between, a burst at y 300 lands at 300, 320 and so on to 400; the
            // seventh would need a push of 120, over the limit, and is back at 300.
            pushDown = push > kPushLimit ? 0 : push;
        }
        break;
    }
    PlaceOverObject();
}

// Without the removal a later constructor could read a deleted gump through the list.
CDamageNumbersGump::~CDamageNumbersGump() { DamageNumbersList.remove(this); }

void CDamageNumbersGump::PlaceOverObject() {
    // If the object is not found, the last anchor stays and the number goes on rising from it.
    if (CItem* object = FindObjBySerial(serial)) {
        const WorldRect& rect = object->screenRect;
        if (object->IsMobile()) {
            const auto* mobile = static_cast<const CMobile*>(object);
            int32_t margin = 0;
            for (const CMobile::Attachment& attachment : mobile->attachments) margin += attachment.centringY;
            anchorX = rect.left + (rect.right - rect.left) / 2 - width / 2 - 10;
            const int32_t lift = GetBodyLabelLift(mobile->graphic, mobile->IsFlying());
            // A body with a lift is measured up from the bottom edge: bottom 500, margin 10 and
            // lift 80 give 410.
            anchorY = lift != 0 ? rect.bottom - margin - lift : rect.top + margin;
        } else if (object->createdAsItem != 0) {
            anchorX = (rect.left + rect.right) / 2 - width / 2 - 10;
            anchorY = rect.top + 30;
        } else {
            anchorX = 10 - width / 2 - 10;
            anchorY = 400;
        }
    }
    UpdatePosition();
}

void CDamageNumbersGump::UpdatePosition() {
    x = anchorX - ViewCorner.x + GameViewPos.x;
    y = anchorY - ViewCorner.y + GameViewPos.y + pushDown;
    const uint32_t now = g_timeSource();
    // Only time since the previous call counts, so repeated calls in one frame add nothing twice.
    // At 1.2 pixels per 24 ms, 16 ms adds 0.8 and a whole life about 75.
    const uint32_t elapsed = ElapsedTicks(now, lastRiseTime);
    // Floating point: at 60 frames a second each frame's 16 or 17 ms would truncate to nothing.
    risen += static_cast<float>(elapsed) / 24.0F * riseSpeed;
    lastRiseTime = now;
    y -= static_cast<int32_t>(risen);
    const int32_t viewWidth = GetGameViewWidth();
    const int32_t viewHeight = GetGameViewHeight();
    if (x + width > viewWidth - 1) x = viewWidth - 1 - width;
    // The left limit is applied last, so a number wider than the view starts at 0.
    x = std::max(x, 0);
    y -= height;
    if (y + height > viewHeight - 1) y = viewHeight - 1 - height;
    y = std::max(y, 0);
}

void CDamageNumbersGump::Tick() {
    // The signed difference keeps the test right when the tick counter wraps. Nothing may touch
    // the gump after the delete.
    if (static_cast<int32_t>(g_timeSource() - expiryTime) > 0) delete this;
}

void CDamageNumbersGump::Draw(const GumpRect& clip) {
    const uint32_t now = g_timeSource();
    // An expired number draws nothing; the frame's tick deletes it (the drawing walk may not lose a gump).
    if (static_cast<int32_t>(now - expiryTime) > 0) return;
    if (fading == 0 && static_cast<int32_t>(now - fadeTime) > 0) fading = 1;
    GumpSurface* surface = surfaces.empty() ? nullptr : surfaces[0].surface.get();
    uint16_t* back = GetGumpDrawBits();
    if (surface == nullptr || back == nullptr) return;
    const GumpRect area{x, y, x + surface->width, y + surface->height};
    const GumpRect screen{0, 0, GetScreenWidth(), GetScreenHeight()};
    if (!RectsIntersect(area, clip) || !RectsIntersect(area, screen)) return;
    GumpRect cut;
    ClipRect(area, clip, cut);
    ClipRect(cut, screen, cut);
    if (cut.right <= cut.left || cut.bottom <= cut.top) return;
    const int32_t pitch = GetScreenWidth();
    uint16_t* target = back + cut.top * pitch + cut.left;
    // Skips the part cut away: with y 50 and a cut starting at 60, copying begins at surface row
    // 10.
    const uint16_t* source = surface->Pixels() + (cut.top - y) * surface->width + (cut.left - x);
    if (fading != 0) {
        BlendRectHalf(cut.bottom - cut.top, cut.right - cut.left, target, source, pitch, surface->width);
    } else {
        BlitRows16(cut.bottom - cut.top, cut.right - cut.left, target, source, pitch, surface->width);
    }
}

void PlaceDamageNumber(CGump* number) {
    // The order matters: the virtual type test runs only on a pointer that passed IsValidObject,
    // and the cast relies on both.
    if (number != nullptr && IsValidObject(number) && number->IsDamageNumbersGump())
        static_cast<CDamageNumbersGump*>(number)->PlaceOverObject();
}

// Keeps the stored anchor, unlike PlaceDamageNumber, which looks the object up again.
void UpdateDamageNumber(CGump* number) {
    if (number != nullptr && IsValidObject(number) && number->IsDamageNumbersGump())
        static_cast<CDamageNumbersGump*>(number)->UpdatePosition();
}
