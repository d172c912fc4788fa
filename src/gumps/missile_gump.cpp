// Moving effects: construction of every form, the per-frame update (flight, homing, arrival, animation),
// impact, the missile item in the world's grid and its drawing.
#include "gumps/missile_gump.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "assets/legacy/anim_data.h"
#include "base/log.h"
#include "base/log_limit.h"
#include "base/std_random.h"
#include "gumps/effect_queue.h"
#include "gumps/gump_manager.h"
#include "render/art.h"
#include "render/blend_tables.h"
#include "render/effects.h"
#include "render/frame_drawing.h"
#include "render/spans.h"
#include "render/text/gump_art.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/tile_data.h"

namespace {

constexpr int32_t kItemArtBase = 0x4000;
// One tile further in x moves a point 22 pixels right and 22 down; one tile further in y moves it
// 22 left and 22 down. A step of one in both therefore drops it 44 pixels.
constexpr int32_t kTileStep = 22;
constexpr int32_t kZStep = 4;
// Added to a tile's point so that an effect stands on the tile. The picture's bottom edge lies on
// the effect's y, and 43 is one pixel short of the 44 that separate diagonal neighbours.
constexpr int32_t kStandOffset = 43;
// Measured on x and y separately, so the arrival zone is a square: offsets of 24 and 24 arrive, 25
// and 0 do not.
constexpr int32_t kArrivalReach = 24;
constexpr uint16_t kLightningFirstArt = 20000;
constexpr uint16_t kLightningArtCount = 10;
constexpr int32_t kLightningTicks = 6;
constexpr uint16_t kPlaceExplosionArt = 14001;
constexpr int32_t kPlaceExplosionTicks = 13;
constexpr uint16_t kHomingExplosionArt = 14027;
constexpr int32_t kHomingExplosionTicks = 9;
constexpr uint64_t kPartialHueFlag = 0x40000;
constexpr uint16_t kHueNumberMask = 0x3FFF;

// A source set here must return numbers that are not negative, because lightning adds the
// remainder of a division to its first art number.
MissileRandomSource g_random = nullptr;

// The live effects by window number, so oldest first (world session): an effect joins when it is made and
// leaves when it ends. At most kMaxLiveEffects (missile_gump.h); a newer one pushes out the oldest.
std::map<uint64_t, CMissileGump*> g_liveEffects;

int32_t Random() { return g_random != nullptr ? g_random() : DrawStdRandom(); }

// Effects keep serials, not pointers, and look the mobile up at each use, so a destroyed mobile
// shows up as null. Serial 0 means no mobile, and an object that is not a mobile counts as none.
CMobile* MobileBySerial(uint32_t serial) {
    if (serial == 0) return nullptr;
    CItem* object = FindObjBySerial(serial);
    return object != nullptr && object->IsMobile() ? static_cast<CMobile*>(object) : nullptr;
}

/// The game-area point of a tile position.
void TilePoint(int32_t tx, int32_t ty, int32_t tz, int32_t& px, int32_t& py) {
    // Height lifts the point by 4 pixels per unit: a z of 5 puts it 20 pixels higher. Subtracting
    // the view corner turns world pixels into game-area pixels.
    px = (tx - ty + FacetExtent) * kTileStep - ViewCorner.x;
    py = (tx + ty) * kTileStep - tz * kZStep - ViewCorner.y;
}

/// The game-area point of a world object: the middle of its screen rectangle.
void ObjectPoint(const CDrawItem& object, int32_t& px, int32_t& py) {
    const WorldRect& r = object.screenRect;
    px = r.left + ((r.right - r.left) >> 1) - ViewCorner.x;
    py = r.top + ((r.bottom - r.top) >> 1) - ViewCorner.y;
}

/// The unit vector of (dx, dy); a zero vector stays zero.
void Normalize(double dx, double dy, double& nx, double& ny) {
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0.0) {
        nx = ny = 0.0;
        return;
    }
    nx = dx / length;
    ny = dy / length;
}

}  // namespace

void SetMissileRandomSource(MissileRandomSource source) { g_random = source; }

// ---- The missile item ----

CMissileItem::CMissileItem(CMissileGump* effect, double wx, double wy, double wz)
    : owner(effect), worldX(wx), worldY(wy), worldZ(wz) {
    // The cast drops the fraction, which stays in worldX, worldY and worldZ, so slow motion adds
    // up between updates.
    x = static_cast<int16_t>(wx);
    y = static_cast<int16_t>(wy);
    z = static_cast<int16_t>(wz);
}

CMissileItem::~CMissileItem() {
    Unplace();
    // When the effect itself deletes the item it has already cleared both links, so this touches
    // the owner only if the item is destroyed by other means.
    if (owner != nullptr && owner->item == this) owner->item = nullptr;
}

void CMissileItem::Reposition() {
    // The item leaves the grid before its tile position changes and joins it again afterwards.
    // With a velocity of 0.3 from tile 10, the world position reads 10.3, 10.6, 10.9 and 11.2, so
    // the tile changes on the fourth call.
    Unplace();
    x = static_cast<int16_t>(worldX);
    y = static_cast<int16_t>(worldY);
    z = static_cast<int16_t>(worldZ);
    Place();
}

// The effect's x, y, angle, gumpArt and currentArt must be set before this runs, since the
// rectangle is derived from them. That is why the Init methods fill them in before they place the
// item.
void CMissileItem::ComputeScreenRect() {
    if (owner == nullptr) return;
    int w = 0, h = 0;
    if (owner->gumpArt != 0) {
        GetGumpArtSize(owner->currentArt, &w, &h);
    } else {
        GetArtSize(owner->currentArt + kItemArtBase, &w, &h);
    }
    // The effect's point is the middle of the picture's bottom edge. A 44 by 60 picture at (100,
    // 200) covers 78 to 122 across and 140 to 200 down.
    ClipRect rect{owner->x - w / 2, owner->y - h, owner->x - w / 2 + w, owner->y};
    if (owner->angle != 0) RotateRectBounds(owner->angle, &rect);
    // Stored in world pixels, as for other draw items; Draw takes the view corner off again.
    screenRect = WorldRect{rect.left + ViewCorner.x, rect.top + ViewCorner.y, rect.right + ViewCorner.x,
                           rect.bottom + ViewCorner.y};
}

void CMissileItem::Draw(const ClipRect& clip) {
    if (owner == nullptr) return;
    const ClipRect rect{screenRect.left - ViewCorner.x, screenRect.top - ViewCorner.y, screenRect.right - ViewCorner.x,
                        screenRect.bottom - ViewCorner.y};
    // Lightning is drawn from gump art and copied as it is: hue, blend mode and angle play no part
    // on this path.
    if (owner->gumpArt != 0) {
        uint16_t* bits = GetDrawTargetBits();
        if (bits == nullptr) return;
        const int pitch = GetDrawTargetPitch();
        const GumpRect cut{clip.left, clip.top, clip.right, clip.bottom};
        DrawGumpArtClipped(CopySpanTransparent, owner->currentArt, cut, rect.left, rect.top, bits, pitch,
                           std::max(clip.bottom, rect.bottom));
        return;
    }
    DrawEffectArtCentered(owner->currentArt, owner->angle, rect, clip, static_cast<uint16_t>(owner->hue),
                          owner->renderMode);
}

void DrawEffectArtCentered(uint16_t art, uint8_t angle, const ClipRect& rect, const ClipRect& clip, uint16_t hue,
                           uint32_t blendMode) {
    const ArtImage image(GetArtImage(art + kItemArtBase));
    if (!image.IsValid()) return;
    const int32_t w = image.Width();
    const int32_t h = image.Height();
    // The rectangle may be larger than the art, because a turned effect's rectangle is the bounds
    // of the turned picture. Centring the unturned art in it keeps the middle in place: art 44
    // wide in a rectangle 60 wide starts 8 pixels in.
    const int32_t left = rect.left + ((rect.right - rect.left) - w) / 2;
    const int32_t top = rect.top + ((rect.bottom - rect.top) - h) / 2;
    // Hue numbers start at 1 and table indices at 0, and the bits above the low 14 are dropped:
    // 0x8005 gives index 4. The 0 chosen for no hue is never used, as each hued path tests hue
    // first.
    const int32_t hueIndex = hue != 0 ? (hue & kHueNumberMask) - 1 : 0;
    const bool blended = !IsPlainBlendMode(static_cast<int>(blendMode));
    // None of the drawing calls below is given the blend mode, so it has to be passed on here,
    // before them.
    if (blended) GetBlendTable(static_cast<int>(blendMode));
    if (angle != 0) {
        const ClipRect placement{left, top, left + w, top + h};
        if (hue != 0 && blended) {
            DrawRotatedArtBlendedHued(image, placement, angle, clip, hueIndex);
        } else if (hue != 0) {
            DrawRotatedArtHued(image, placement, angle, clip, hueIndex);
        } else if (blended) {
            DrawRotatedArtBlended(image, placement, angle, clip);
        } else {
            DrawRotatedArt(image, placement, angle, clip);
        }
        return;
    }
    SpanFunction span = CopySpanTransparent;
    if (hue != 0) {
        // The span functions take no hue argument, so the index is set before the draw. The turned
        // drawings above receive it as a parameter instead.
        SetSpanHueIndex(hueIndex);
        const bool partial = (GetItemTileDataFlags(art) & kPartialHueFlag) != 0;
        // Blending takes precedence over partial hueing: the tile's partial-hue flag matters just
        // for art that is hued, unturned and not blended.
        span = blended ? HueBlendSpan : (partial ? PartialHueTransparentSpan : HueTransparentSpan);
    } else if (blended) {
        span = BlendSpan;
    }
    DrawArtImageClipped(span, image, clip, left, top);
}

// ---- The effect ----

CMissileGump::CMissileGump(MissileKind missileKind, uint16_t art, const EffectEnd& from, const EffectEnd& to,
                           uint8_t speed, uint8_t duration, int32_t flagA, int32_t flagB, uint32_t effectHue,
                           uint32_t blendMode)
    : CGump(0, 0, 0, nullptr, 0, 1, 1),
      kind(missileKind),
      graphic(art),
      source(from),
      target(to),
      hue(effectHue),
      renderMode(blendMode) {
    kindName = "missile gump";
    // The flags must be stored before InitMoving runs, because the choice of art and the turning
    // both depend on fixedDirection. With flagB 3 the effect both explodes and flies back.
    switch (kind) {
        case MissileKind::Moving:
            fixedDirection = flagA != 0 ? 1 : 0;
            explode = (flagB & 1) != 0 ? 1 : 0;
            returnFlag = (flagB & 2) != 0 ? 1 : 0;
            InitMoving(speed);
            break;
        case MissileKind::StationaryAtPlace:
        case MissileKind::StationaryOnMobile:
            InitStationary(speed, duration, flagA, flagB);
            break;
        case MissileKind::Lightning:
            InitLightning();
            break;
    }
    // Joining comes last, so the effect pushed out to make room can never be the one under
    // construction.
    JoinLiveEffects();
}

CMissileGump::~CMissileGump() {
    // Erasing by number does nothing if the effect has already left the list, as it has after an
    // impact.
    LeaveLiveEffects();
    // 1. The item leaves the grid.
    if (item != nullptr) {
        // Both links are cut before the delete, so the item's destructor does not reach back into
        // an effect that is being destroyed.
        CMissileItem* owned = item;
        item = nullptr;
        owned->owner = nullptr;
        delete owned;
    }
    // 2. An effect on a mobile leaves the mobile's list, and the mobile is placed again.
    if (kind == MissileKind::StationaryOnMobile) {
        if (CMobile* mobile = MobileBySerial(targetSerial)) {
            auto& list = mobile->attachments;
            const size_t before = list.size();
            // Matching by gump number leaves the attachments of other effects on the same mobile
            // alone.
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [this](const CMobile::Attachment& a) { return a.effectId == gumpId; }),
                       list.end());
            // The mobile is placed again only if an attachment was really removed and it is in the
            // grid now. DestroyMissilesOf relies on this: it empties the list first, so this step
            // is skipped for a mobile on its way out.
            if (list.size() != before && mobile->placed != 0) {
                mobile->Unplace();
                mobile->Place();
            }
        }
    }
    // 3. The next record of the sequence starts when this effect ends.
    const int32_t handedOn = sequence;
    // The number is copied and cleared before the call, as starting the next record can create
    // another effect while this one is still being destroyed. Sequence 0 is valid; -1 means none.
    sequence = -1;
    if (handedOn >= 0) AdvanceEffectSequence(handedOn);
}

CMobile* CMissileGump::TargetMobile() const { return MobileBySerial(targetSerial); }

void CMissileGump::JoinLiveEffects() {
    // The loop moves on because the deleted effect's destructor takes it out of the map. With 256
    // alive one goes, and the new effect brings the count back to 256.
    while (g_liveEffects.size() >= kMaxLiveEffects) {
        CMissileGump* oldest = g_liveEffects.begin()->second;
        static LogLineLimit pushedOut("effects pushed out");
        if (pushedOut.Allow())
            LogWarning("effects: %zu alive; the oldest (graphic 0x%04X) is pushed out", g_liveEffects.size(),
                       unsigned{oldest->graphic});
        // It starts nothing when it goes: the rest of its sequence would only push out the next oldest.
        const int32_t sequenceOfOldest = oldest->sequence;
        // With -1 here the destructor does not advance the sequence; the saved number is used to
        // end it once the effect is gone.
        oldest->sequence = -1;
        delete oldest;
        if (sequenceOfOldest >= 0) EndEffectSequence(sequenceOfOldest);
    }
    g_liveEffects[gumpId] = this;
}

void CMissileGump::LeaveLiveEffects() { g_liveEffects.erase(gumpId); }

// Sets up one of two schemes that Animate must read in the same way. With an animation record,
// firstArt is the base for the frame offsets and lastArt holds a frame index; without one, the two
// are the first and last art numbers of a run.
void CMissileGump::ChooseArt(bool movingForm, uint8_t speed) {
    const AnimDataEntry* record = GetAnimDataEntry(graphic);
    if (record != nullptr && record->frameCount != 0) {
        animated = 1;
        // The start delay covers the first picture; Animate replaces it with the record's interval
        // at the first change.
        frameDelay = record->startDelay;
        firstArt = graphic;
        lastArt = 0;
        currentArt = static_cast<uint16_t>(graphic + record->frameOffsets[0]);
        holdLastFrame = (GetItemTileDataFlags(graphic) & kTileFlagPlayOnce) != 0 ? 1 : 0;
        return;
    }
    animated = 0;
    firstArt = currentArt = graphic;
    if (movingForm && fixedDirection != 0) {
        lastArt = graphic;
    } else {
        // The tile's layer value serves as the number of pictures: graphic 1000 with layer 10 runs
        // from 1000 to 1009.
        lastArt = static_cast<uint16_t>(graphic + GetStaticTileRecord(graphic).layer - 1);
    }
    // A higher speed means a shorter delay: speed 1 waits 10 ticks per picture and speed 10 waits
    // one. Speeds above 10 give zero or less, which also changes the picture on every tick.
    frameDelay = movingForm ? 1 : 11 - speed;
}

void CMissileGump::TurnWithVelocity() {
    if (directional == 0) {
        angle = 0;
        return;
    }
    // Adding 128 turns the picture half way round from the flight direction, and the mask wraps
    // the sum into 0 to 255: 200 + 128 = 328 becomes 72.
    angle = static_cast<uint8_t>((RadiansToAngle256(std::atan2(velocityY, velocityX)) + 128) & 0xFF);
}

void CMissileGump::InitMoving(uint8_t speed) {
    directional = fixedDirection == 0 ? 1 : 0;
    // 1. Source and target.
    CMobile* sourceMobile = MobileBySerial(source.mobile);
    CMobile* targetMobile = MobileBySerial(target.mobile);
    // The serial is kept only if the mobile was found. A target that cannot be found leaves
    // targetSerial at 0, and the effect then flies to the given position instead of homing.
    sourceSerial = sourceMobile != nullptr ? source.mobile : 0;
    sourceX = sourceMobile != nullptr ? sourceMobile->x : source.x;
    sourceY = sourceMobile != nullptr ? sourceMobile->y : source.y;
    sourceZ = sourceMobile != nullptr ? sourceMobile->z : source.z;
    targetSerial = targetMobile != nullptr ? target.mobile : 0;
    targetX = targetMobile != nullptr ? targetMobile->x : target.x;
    targetY = targetMobile != nullptr ? targetMobile->y : target.y;
    targetZ = targetMobile != nullptr ? targetMobile->z : target.z;
    // 2. Screen points.
    int32_t startX = 0, startY = 0;
    // A mobile is aimed at through the middle of its screen rectangle, a bare position through the
    // foot of its tile; hence the offset is added in the second case alone.
    if (sourceMobile != nullptr) {
        ObjectPoint(*sourceMobile, startX, startY);
    } else {
        TilePoint(sourceX, sourceY, sourceZ, startX, startY);
        startY += kStandOffset;
    }
    if (targetMobile != nullptr) {
        ObjectPoint(*targetMobile, targetScreenX, targetScreenY);
    } else {
        TilePoint(targetX, targetY, targetZ, targetScreenX, targetScreenY);
        targetScreenY += kStandOffset;
    }
    // The position keeps fractions of a pixel while x and y hold it truncated, so rounding does
    // not build up along the flight.
    positionX = startX;
    positionY = startY;
    x = startX;
    y = startY;
    // 3. Velocity. Every moving form keeps its step length, so that a flight back goes at its speed.
    stepLength = 2 * speed + 6;
    const double dx = targetScreenX - startX;
    const double dy = targetScreenY - startY;
    const double screenDistance = std::sqrt(dx * dx + dy * dy);
    double itemVX = 0, itemVY = 0, itemVZ = 0;
    if (targetMobile == nullptr) {
        const auto distance = static_cast<int32_t>(std::sqrt(static_cast<float>(dx * dx + dy * dy)));
        // A flight to a place is cut into whole steps. At speed 8 a distance of 260 pixels is
        // divided by 26, giving 10 steps, and both the screen and the world velocity are a tenth
        // of the way.
        const int32_t steps = distance / (2 * speed + 10);
        // A flight shorter than one step arrives at its first update without moving.
        if (steps > 0) {
            velocityX = dx / steps;
            velocityY = dy / steps;
            itemVX = static_cast<double>(targetX - sourceX) / steps;
            itemVY = static_cast<double>(targetY - sourceY) / steps;
            itemVZ = static_cast<double>(targetZ - sourceZ) / steps;
        }
        // The extra tick lets the effect reach the target on the last step and burst on the update
        // after it. With 10 steps the count starts at 11.
        countdown = steps + 1;
    } else {
        double nx = 0, ny = 0;
        Normalize(dx, dy, nx, ny);
        velocityX = nx * stepLength;
        velocityY = ny * stepLength;
        countdown = 0;
        // The share of the remaining path covered in one tick, applied to the tile distance so
        // that item and picture arrive together. A 16 pixel step over 160 pixels is 0.1, so 5
        // tiles away means half a tile per tick. A distance of 0 gives 0 and avoids the division.
        const double share = screenDistance > 0.0 ? stepLength / screenDistance : 0.0;
        itemVX = (targetX - sourceX) * share;
        itemVY = (targetY - sourceY) * share;
        itemVZ = (targetZ - sourceZ) * share;
    }
    // 4.-6. Angle, art, flags.
    TurnWithVelocity();
    ChooseArt(true, speed);
    // 7. The missile item at the source position.
    item = new CMissileItem(this, sourceX, sourceY, sourceZ);
    item->velocityX = itemVX;
    item->velocityY = itemVY;
    item->velocityZ = itemVZ;
    item->Place();
}

void CMissileGump::InitStationary(uint8_t speed, uint8_t duration, int32_t back, int32_t bounce) {
    stationary = 1;
    backwards = back != 0 ? 1 : 0;
    pingPong = bounce != 0 ? 1 : 0;
    // A duration of 0 lasts 256 ticks.
    countdown = duration != 0 ? duration : 256;
    angle = 0;
    CMobile* mobile = kind == MissileKind::StationaryOnMobile ? MobileBySerial(source.mobile) : nullptr;
    if (mobile != nullptr) {
        // Source and target are the same for a stationary effect. Setting targetSerial lets later
        // updates, the destructor and DestroyMissilesOf find the carrying mobile.
        targetSerial = sourceSerial = source.mobile;
        targetX = sourceX = mobile->x;
        targetY = sourceY = mobile->y;
        targetZ = sourceZ = mobile->z;
    } else {
        targetX = sourceX = source.x;
        targetY = sourceY = source.y;
        targetZ = sourceZ = source.z;
    }
    // Must precede the attachment below, which copies currentArt.
    ChooseArt(false, speed);
    if (kind == MissileKind::StationaryOnMobile) {
        if (mobile == nullptr) return;  // the first update removes an effect whose mobile is gone
        CMobile::Attachment attachment;
        // This number is the link back to the effect: RefreshAttachment and the destructor find
        // the entry by it.
        attachment.effectId = gumpId;
        attachment.graphic = currentArt;
        attachment.hue = static_cast<uint16_t>(hue);
        attachment.blendMode = renderMode;
        mobile->attachments.push_back(attachment);
        if (mobile->placed != 0) {
            mobile->Unplace();
            mobile->Place();
        }
        return;
    }
    TilePoint(targetX, targetY, targetZ, x, y);
    y += kStandOffset;
    positionX = x;
    positionY = y;
    item = new CMissileItem(this, targetX, targetY, targetZ);
    item->Place();
}

// The mobile's position is read once and targetSerial stays 0, so the strike neither follows the
// mobile nor ends with it.
void CMissileGump::InitLightning() {
    CMobile* mobile = MobileBySerial(source.mobile);
    targetX = sourceX = mobile != nullptr ? mobile->x : source.x;
    targetY = sourceY = mobile != nullptr ? mobile->y : source.y;
    targetZ = sourceZ = mobile != nullptr ? mobile->z : source.z;
    firstArt = kLightningFirstArt;
    lastArt = kLightningFirstArt + kLightningArtCount - 1;
    // The remainder picks one of ten pictures, 20000 to 20009; Animate draws a new one on each
    // tick and may repeat the last.
    currentArt = static_cast<uint16_t>(kLightningFirstArt + Random() % kLightningArtCount);
    gumpArt = 1;
    stationary = 1;
    countdown = kLightningTicks;
    frameDelay = 1;
    angle = 0;
    TilePoint(targetX, targetY, targetZ, x, y);
    positionX = x;
    positionY = y;
    item = new CMissileItem(this, targetX, targetY, targetZ);
    item->Place();
}

void CMissileGump::Animate() {
    ++tickCounter;
    // With a delay of 1 the picture changes on every tick, with 3 on every third.
    if (tickCounter < frameDelay) return;
    tickCounter = 0;
    if (animated != 0) {
        const AnimDataEntry* record = GetAnimDataEntry(graphic);
        if (record == nullptr || record->frameCount == 0) return;
        frameDelay = record->interval;
        // The frame index never passes the 64 offsets a record holds.
        const int32_t count = std::min<int32_t>(record->frameCount, kAnimDataFrameSlots);
        // Here lastArt is the frame index. With 4 frames it runs 0, 1, 2, 3 and then returns to 0,
        // or stays at 3 if the tile plays once.
        int32_t frame = lastArt + 1;
        if (frame >= count) frame = holdLastFrame != 0 ? count - 1 : 0;
        lastArt = static_cast<uint16_t>(frame);
        currentArt = static_cast<uint16_t>(firstArt + record->frameOffsets[frame]);
        return;
    }
    if (gumpArt != 0) {
        currentArt = static_cast<uint16_t>(firstArt + Random() % (lastArt - firstArt + 1));
        return;
    }
    // Art 100 to 103 played backwards starts at 100, as ChooseArt sets it, and goes on 103, 102,
    // 101, 100. With ping-pong the effect is already at the low end, so the first change turns it
    // forwards to 101.
    if (backwards != 0) {
        if (currentArt <= firstArt) {
            if (pingPong != 0) {
                backwards = 0;
                // The minimum keeps a run of one picture on that picture.
                currentArt = static_cast<uint16_t>(std::min<int32_t>(firstArt + 1, lastArt));
            } else {
                currentArt = lastArt;
            }
        } else {
            --currentArt;
        }
        return;
    }
    if (currentArt >= lastArt) {
        // Going forwards, 100 to 103 continues 102, 101, 100, 101. A run of one picture must not
        // turn round, or it would step below firstArt, so it falls to the branch that restarts it.
        if (pingPong != 0 && lastArt > firstArt) {
            backwards = 1;
            currentArt = static_cast<uint16_t>(lastArt - 1);
        } else {
            currentArt = firstArt;
        }
    } else {
        ++currentArt;
    }
}

void CMissileGump::RefreshAttachment() {
    CMobile* mobile = MobileBySerial(targetSerial);
    if (mobile == nullptr) return;
    for (CMobile::Attachment& attachment : mobile->attachments)
        if (attachment.effectId == gumpId) attachment.graphic = currentArt;
    if (mobile->placed != 0) {
        mobile->Unplace();
        mobile->Place();
    }
}

// Every path that deletes the effect, directly or through Impact, returns at once, because no
// member may be touched afterwards. A caller must likewise not use the effect after this call
// without checking it.
void CMissileGump::UpdateMissile() {
    // 1. The art before this frame.
    const uint16_t before = currentArt;
    const bool onMobile = kind == MissileKind::StationaryOnMobile;
    // 2. Without an item only an effect on a (living) mobile goes on.
    if (item == nullptr && !(onMobile && TargetMobile() != nullptr)) {
        delete this;
        return;
    }
    if (stationary == 0) {
        if (targetSerial != 0) {
            // 4. Homing: the target's destruction deletes the effect; a gone target ends it here too.
            CMobile* mobile = TargetMobile();
            if (mobile == nullptr) {
                delete this;
                return;
            }
            // The course is worked out again only when the target has changed tile; until then the
            // old velocity still points at it.
            if (mobile->x != targetX || mobile->y != targetY || mobile->z != targetZ) {
                targetX = mobile->x;
                targetY = mobile->y;
                targetZ = mobile->z;
                ObjectPoint(*mobile, targetScreenX, targetScreenY);
                // Measured from the current position, not the source, so the effect bends towards
                // the new place at an unchanged step length.
                const double dx = targetScreenX - positionX;
                const double dy = targetScreenY - positionY;
                double nx = 0, ny = 0;
                Normalize(dx, dy, nx, ny);
                velocityX = nx * stepLength;
                velocityY = ny * stepLength;
                const double distance = std::sqrt(dx * dx + dy * dy);
                const double share = distance > 0.0 ? stepLength / distance : 0.0;
                // The item's remaining tile distance is scaled by the same share, which keeps its
                // depth among the world's objects in step with the picture.
                item->velocityX = (targetX - item->worldX) * share;
                item->velocityY = (targetY - item->worldY) * share;
                item->velocityZ = (targetZ - item->worldZ) * share;
                TurnWithVelocity();
            }
            // Tested before this tick's movement, so an effect made within reach of its mobile
            // bursts on its first update.
            if (std::abs(x - targetScreenX) <= kArrivalReach && std::abs(y - targetScreenY) <= kArrivalReach) {
                Impact(kHomingExplosionArt, kHomingExplosionTicks, true);
                return;
            }
            positionX += velocityX;
            positionY += velocityY;
            x = static_cast<int32_t>(positionX);
            y = static_cast<int32_t>(positionY);
        } else {
            // 5. A flight to a position.
            positionX += velocityX;
            positionY += velocityY;
            x = static_cast<int32_t>(positionX);
            y = static_cast<int32_t>(positionY);
            // Arrival is decided by the count alone. The position may by now be one step past the
            // target, which does no harm because Impact works from the target tile.
            if (--countdown <= 0) {
                Impact(kPlaceExplosionArt, kPlaceExplosionTicks, false);
                return;
            }
        }
    }
    // 6. The animation.
    Animate();
    if (stationary == 0) {
        // 7. The item follows in the world.
        item->worldX += item->velocityX;
        item->worldY += item->velocityY;
        item->worldZ += item->velocityZ;
        item->Reposition();
        return;
    }
    // 8. A stationary effect counts down.
    if (--countdown <= 0) {
        delete this;
        return;
    }
    // The grid or the mobile is touched only when the picture has changed, as a stationary effect
    // does not move.
    if (currentArt != before) {
        if (item != nullptr) {
            item->Reposition();
        } else {
            RefreshAttachment();
        }
    }
}

void CMissileGump::Impact(uint16_t explosionArt, int32_t ticks, bool homing) {
    // An effect that ends is no longer one the explosion or the flight back could push out.
    LeaveLiveEffects();
    // Built from the target's last known tile with no mobile, so the explosion stays there even if
    // the mobile walks on.
    const EffectEnd place{0, targetX, targetY, targetZ};
    // 1. The explosion at the target.
    if (explode != 0) {
        // Speed 10 gives a delay of one tick per picture where the art has no animation record,
        // and the tick count becomes the duration. Neither follow-up effect is given a sequence,
        // so the sequence advances when this effect is deleted.
        CGump::Attach(new CMissileGump(MissileKind::StationaryAtPlace, explosionArt, place, place, 10,
                                       static_cast<uint8_t>(ticks), 0, 0, hue, renderMode),
                      nullptr);
    }
    // 2. The flight back, to the source mobile while it lives, else to the source position.
    if (returnFlag != 0) {
        EffectEnd back{0, sourceX, sourceY, sourceZ};
        if (MobileBySerial(sourceSerial) != nullptr) back.mobile = sourceSerial;
        // Undoes the step length formula of InitMoving: a step of 22 gives speed 8 again.
        const int32_t speed = std::max(0, (stepLength - 6) / 2);
        // The impact flags are 0, so the returning effect neither explodes nor flies back again;
        // otherwise the two flights would repeat for ever. It keeps the hue and blend mode only
        // after a homing flight.
        CGump::Attach(new CMissileGump(MissileKind::Moving, graphic, place, back, static_cast<uint8_t>(speed), 0,
                                       fixedDirection, 0, homing ? hue : 0, homing ? renderMode : 0),
                      nullptr);
    }
    // 3. This effect ends.
    delete this;
}

// ---- Free functions ----

CMissileGump* AttachMissile(MissileKind kind, uint16_t graphic, const EffectEnd& source, const EffectEnd& target,
                            uint8_t speed, uint8_t duration, int32_t flagA, int32_t flagB, uint32_t hue,
                            uint32_t renderMode) {
    // The returned pointer is for short use: the effect deletes itself when it ends and can be
    // pushed out by later ones.
    auto* missile = new CMissileGump(kind, graphic, source, target, speed, duration, flagA, flagB, hue, renderMode);
    CGump::Attach(missile, nullptr);
    return missile;
}

size_t LiveEffectCount() { return g_liveEffects.size(); }

CMissileGump* AsMissile(CGump* gump) {
    // The validity check comes first, so the virtual call is made only on a live gump.
    if (gump == nullptr || !IsValidObject(gump) || !gump->IsMissileGump()) return nullptr;
    return dynamic_cast<CMissileGump*>(gump);
}

void DestroyAllMissileGumps() {
    // Collected first and deleted afterwards, because a delete during the walk would take away the
    // gump whose next link is needed.
    std::vector<CMissileGump*> doomed;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        if (CMissileGump* missile = AsMissile(gump)) doomed.push_back(missile);
    }
    // Each entry is checked again, since deleting one effect can start the next of its sequence,
    // and that new effect may push out another one in this list.
    for (CMissileGump* missile : doomed)
        if (IsValidObject(missile)) delete missile;
}

void DestroyMissilesOf(CMobile& mobile) {
    const uint32_t serial = mobile.serial;
    // The mobile is going: its effects' attachments go first, so that no ending effect places it again.
    mobile.attachments.clear();
    std::vector<CMissileGump*> doomed;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        CMissileGump* missile = AsMissile(gump);
        // Matches effects homing on the mobile and those playing on it; one that merely started
        // from it flies on. Serial 0 is excluded because effects without a target mobile also hold
        // 0.
        if (missile != nullptr && serial != 0 && missile->targetSerial == serial) doomed.push_back(missile);
    }
    for (CMissileGump* missile : doomed)
        if (IsValidObject(missile)) delete missile;
}
