// Moving effects: `CMissileGump` (kind "missile gump"), a top-level gump that draws nothing itself but
// moves and animates one effect per frame, and `CMissileItem`, the world draw item that shows the effect
// in depth order among the world's objects. An effect flies from a source to a target (homing in on a
// mobile target), plays in place at a position or on a mobile, or strikes as lightning; on arrival it can
// leave an explosion and fly back to its source.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gumps/gump.h"
#include "render/art.h"
#include "world/draw_item.h"

class CMobile;

/// What an effect does.
enum class MissileKind : uint8_t { Moving, Lightning, StationaryAtPlace, StationaryOnMobile };

/// Where an effect starts or ends: a mobile by serial (0: none) or a tile position.
struct EffectEnd {
    uint32_t mobile = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
};

class CMissileGump;

/// The effect's picture in the world's cell grid. Its tile position is its world position truncated.
class CMissileItem : public CDrawItem {
public:
    explicit CMissileItem(CMissileGump* effect, double wx, double wy, double wz);
    /// Leaves the grid and clears the owner's link to it.
    ~CMissileItem() override;

    void Draw(const ClipRect& clip) override;
    void ComputeScreenRect() override;
    bool IsMissile() const override { return true; }
    uint64_t GetTileFlags() const override { return 4; }
    /// The owner deletes it; a cell scrolling out of the view only unlinks it.
    bool CanReleaseWithCell() const override { return false; }
    /// Unplace, take the truncated world position, place.
    void Reposition();

    CMissileGump* owner = nullptr;
    double worldX = 0, worldY = 0, worldZ = 0;
    double velocityX = 0, velocityY = 0, velocityZ = 0;
};

class CMissileGump : public CGump {
public:
    /// Every form: moving (position or mobile to position or mobile), stationary at a position or on a
    /// mobile, lightning on a mobile or at a position. For moving forms `flagA` is the fixed-direction
    /// setting and `flagB` the impact flags (bit 0 explode, bit 1 fly back); for stationary forms they are
    /// the backwards and ping-pong settings. Hue and blend mode 0: the hue-less twin.
    CMissileGump(MissileKind kind, uint16_t graphic, const EffectEnd& source, const EffectEnd& target, uint8_t speed,
                 uint8_t duration, int32_t flagA, int32_t flagB, uint32_t hue, uint32_t blendMode);
    /// Deletes the missile item, unhooks an effect on a mobile and starts the next effect of its sequence.
    ~CMissileGump() override;

    void Draw(const GumpRect&) override {}
    bool HitTest(int, int) override { return false; }
    void Tick() override { UpdateMissile(); }
    bool CloseWithAll() const override { return false; }
    bool IsMissileGump() const override { return true; }

    /// One frame of the effect: motion, arrival, animation. May delete the effect.
    void UpdateMissile();

    /// The mobile the effect homes on or plays on (null: none, or gone).
    CMobile* TargetMobile() const;

    // What the effect was made with (the effect queue's records compare these).
    MissileKind kind = MissileKind::Moving;
    uint16_t graphic = 0;
    EffectEnd source;
    EffectEnd target;
    uint32_t hue = 0;
    uint32_t renderMode = 0;  ///< the blend mode
    /// The sequence that started it, -1 for an effect started at once.
    int32_t sequence = -1;

    // The state of the flight and the animation.
    int16_t targetX = 0, targetY = 0, targetZ = 0;
    uint32_t targetSerial = 0;  ///< the homing or carrying mobile
    CMissileItem* item = nullptr;
    int32_t targetScreenX = 0, targetScreenY = 0;
    double velocityX = 0, velocityY = 0;
    double positionX = 0, positionY = 0;
    uint8_t angle = 0;
    /// Held wide: a long flight keeps its length and a slow one still moves.
    int32_t countdown = 0;
    int32_t frameDelay = 1;
    int32_t tickCounter = 0;
    int32_t stepLength = 0;
    uint16_t firstArt = 0;
    uint16_t lastArt = 0;  ///< or, animated, the frame index
    uint16_t currentArt = 0;
    int32_t explode = 0, directional = 0, stationary = 0, backwards = 0, pingPong = 0, holdLastFrame = 0,
            animated = 0, gumpArt = 0, returnFlag = 0;
    int32_t fixedDirection = 0;
    uint32_t sourceSerial = 0;
    int16_t sourceX = 0, sourceY = 0, sourceZ = 0;

private:
    void InitMoving(uint8_t speed);
    void InitStationary(uint8_t speed, uint8_t duration, int32_t back, int32_t bounce);
    void InitLightning();
    void ChooseArt(bool movingForm, uint8_t speed);
    void TurnWithVelocity();
    void Animate();
    void Impact(uint16_t explosionArt, int32_t ticks, bool homing);
    /// The attachment on the carrying mobile takes the current art; the mobile is placed again.
    void RefreshAttachment();
    /// Joins the live effects, pushing out the oldest beyond `kMaxLiveEffects`; leaves them (an effect that
    /// ends can no longer be pushed out).
    void JoinLiveEffects();
    void LeaveLiveEffects();
};

/// Effects alive at once: a busy fight shows a few dozen, while a server that starts effects faster than they
/// end (a slow flight across the view lasts minutes) would otherwise grow the list without end. A new effect
/// beyond it pushes out the oldest, which ends without starting the rest of its sequence.
inline constexpr size_t kMaxLiveEffects = 256;
/// Serves tests: the effects alive now.
size_t LiveEffectCount();

/// An effect attached at the head of the top-level list.
CMissileGump* AttachMissile(MissileKind kind, uint16_t graphic, const EffectEnd& source, const EffectEnd& target,
                            uint8_t speed, uint8_t duration, int32_t flagA, int32_t flagB, uint32_t hue,
                            uint32_t renderMode);
/// The effect behind a gump, or null.
CMissileGump* AsMissile(CGump* gump);

/// `DestroyAllMissiles`: deletes every top-level missile gump (the view centre moved to a new place).
void DestroyAllMissileGumps();
/// A mobile is being destroyed: its attached effects and every effect homing on it go.
void DestroyMissilesOf(CMobile& mobile);
/// What the world's `DrawItemArtCentered` does: an item art (number + 0x4000) centred in a rectangle of the
/// view, turned by an angle (256ths of a turn), hued (0: none) and blended by a blend mode (0: plain).
void DrawEffectArtCentered(uint16_t art, uint8_t angle, const ClipRect& rect, const ClipRect& clip, uint16_t hue,
                         uint32_t blendMode);

/// The random numbers of lightning frames; null: the client's own.
using MissileRandomSource = int32_t (*)();
// Serves tests.
void SetMissileRandomSource(MissileRandomSource source);
