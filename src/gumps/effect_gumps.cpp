// Stand-ins for the missile window and the pointer arrow.
#include "gumps/effect_gumps.h"

#include <algorithm>
#include <set>

#include "gumps/effect_queue.h"
#include "gumps/gump_manager.h"
#include "render/art.h"
#include "render/back_buffer.h"
#include "render/game_view.h"
#include "world/object_lists.h"
#include "world/player.h"

namespace {

constexpr int32_t kItemArtBase = 0x4000;
constexpr int32_t kTileHalfWidth = 22;
constexpr int32_t kZStep = 4;
/// A flight lasts this many frames; a stationary effect its duration, at least this many.
constexpr int32_t kFlightFrames = 12;
constexpr int32_t kLightningFrames = 10;
constexpr int32_t kShortestStationary = 6;
constexpr int32_t kLongestStationary = 120;
constexpr uint16_t kArrowColour = 0x7C00;

std::set<const CGump*>& LiveMissiles() {
    static std::set<const CGump*> live;
    return live;
}

/// The game-view point of a tile position, measured from the player, who stands at the view's centre.
void ViewPointOf(const EffectEnd& end, int32_t& vx, int32_t& vy) {
    int32_t x = end.x;
    int32_t y = end.y;
    int32_t z = end.z;
    if (end.mobile != 0) {
        if (const CItem* mobile = FindObjBySerial(end.mobile); mobile != nullptr) {
            x = mobile->x;
            y = mobile->y;
            z = mobile->z;
        }
    }
    const int32_t px = g_player != nullptr ? g_player->x : x;
    const int32_t py = g_player != nullptr ? g_player->y : y;
    const int32_t pz = g_player != nullptr ? g_player->z : z;
    const int32_t dx = x - px;
    const int32_t dy = y - py;
    vx = GetGameViewHalfWidth() + (dx - dy) * kTileHalfWidth;
    vy = GetGameViewHalfHeight() + (dx + dy) * kTileHalfWidth - (z - pz) * kZStep;
}

int32_t LifeOf(MissileKind kind, uint8_t duration) {
    switch (kind) {
        case MissileKind::Moving:
            return kFlightFrames;
        case MissileKind::Lightning:
            return kLightningFrames;
        default:
            return std::clamp<int32_t>(duration, kShortestStationary, kLongestStationary);
    }
}

}  // namespace

CMissileGumpStandIn::CMissileGumpStandIn(MissileKind missileKind, uint16_t art, const EffectEnd& from,
                                         const EffectEnd& to, uint8_t flightSpeed, uint8_t frames, int32_t a,
                                         int32_t b, uint32_t effectHue, uint32_t mode)
    : CMapAlignedDumbGump(0, 0, 0, 1, 1, kItemArtBase + art, nullptr, -1),
      kind(missileKind),
      graphic(art),
      source(from),
      target(to),
      speed(flightSpeed),
      duration(frames),
      flagA(a),
      flagB(b),
      hue(effectHue),
      renderMode(mode),
      life(LifeOf(missileKind, frames)) {
    kindName = "missile gump";
    itemArtMode = 1;
    int w = 0;
    int h = 0;
    GetArtSize(kItemArtBase + art, &w, &h);
    width = std::max(w, 1);
    height = std::max(h, 1);
    // The art stands on its tile: its foot at the tile's point.
    int32_t vx = 0;
    int32_t vy = 0;
    ViewPointOf(from, vx, vy);
    x = restoreX = vx - width / 2;
    y = restoreY = vy - height;
    LiveMissiles().insert(this);
}

CMissileGumpStandIn::~CMissileGumpStandIn() {
    LiveMissiles().erase(this);
    // The next record of the sequence starts when this effect ends.
    const int32_t handedOn = sequence;
    sequence = -1;
    if (handedOn >= 0) AdvanceEffectSequence(handedOn);
}

void CMissileGumpStandIn::Tick() {
    if (--life > 0) {
        // A flight moves its picture a step toward the target each frame.
        if (kind == MissileKind::Moving) {
            int32_t fromX = 0;
            int32_t fromY = 0;
            int32_t toX = 0;
            int32_t toY = 0;
            ViewPointOf(source, fromX, fromY);
            ViewPointOf(target, toX, toY);
            const int32_t done = kFlightFrames - life;
            x = fromX + (toX - fromX) * done / kFlightFrames - width / 2;
            y = fromY + (toY - fromY) * done / kFlightFrames - height;
        }
        return;
    }
    delete this;
}

CMissileGumpStandIn* AttachMissile(MissileKind kind, uint16_t graphic, const EffectEnd& source,
                                   const EffectEnd& target, uint8_t speed, uint8_t duration, int32_t flagA,
                                   int32_t flagB, uint32_t hue, uint32_t renderMode) {
    auto* missile =
        new CMissileGumpStandIn(kind, graphic, source, target, speed, duration, flagA, flagB, hue, renderMode);
    CGump::Attach(missile, nullptr);
    return missile;
}

CMissileGumpStandIn* AsMissile(CGump* gump) {
    if (gump == nullptr || LiveMissiles().count(gump) == 0 || !IsValidObject(gump)) return nullptr;
    return static_cast<CMissileGumpStandIn*>(gump);
}

// ---- Pointer arrow ----

CPointGumpStandIn::CPointGumpStandIn(int32_t gx, int32_t gy, int32_t pointKey)
    : CGump(gx, gy, 0, nullptr, 0, kSize, kSize), key(pointKey) {
    kindName = "point gump";
}

void CPointGumpStandIn::Draw(const GumpRect& clip) {
    if (visible == 0) return;
    uint16_t* const bits = GetGumpDrawBits();
    if (bits == nullptr) return;
    int sx = 0;
    int sy = 0;
    LocalToScreen(this, sx, sy);
    const int screenWidth = GetScreenWidth();
    const int screenHeight = GetScreenHeight();
    // A small filled triangle pointing down at the spot.
    for (int row = 0; row < kSize / 2; ++row) {
        for (int col = row; col < kSize - row; ++col) {
            const int px = sx + col;
            const int py = sy + row * 2;
            if (px < std::max(clip.left, 0) || px >= std::min(clip.right, screenWidth) ||
                py < std::max(clip.top, 0) || py >= std::min(clip.bottom, screenHeight))
                continue;
            bits[static_cast<size_t>(py) * static_cast<size_t>(screenWidth) + static_cast<size_t>(px)] =
                kArrowColour;
        }
    }
}
