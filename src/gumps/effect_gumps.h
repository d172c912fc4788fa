// Stand-ins for the effect windows the effect queue and the pointer arrows make until their own classes
// exist: the missile window (`CMissileGump`) and the pointer arrow (`PointGump`).
#pragma once

#include <cstdint>

#include "gumps/dumb_gump.h"

/// What an effect does.
enum class MissileKind : uint8_t { Moving, Lightning, StationaryAtPlace, StationaryOnMobile };

/// Where an effect starts or ends: a mobile by serial (0: none) or a tile position.
struct EffectEnd {
    uint32_t mobile = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
};

/// Stands in for `CMissileGump`: a game-view gump that shows the effect's item art where it starts, is
/// never hit, lives a number of drawn frames (its duration, or a short flight) and, when it ends, hands
/// its sequence on to the next record.
class CMissileGumpStandIn : public CMapAlignedDumbGump {
public:
    CMissileGumpStandIn(MissileKind kind, uint16_t graphic, const EffectEnd& source, const EffectEnd& target,
                        uint8_t speed, uint8_t duration, int32_t flagA, int32_t flagB, uint32_t hue,
                        uint32_t renderMode);
    /// Advances the sequence that started it before the gump goes.
    ~CMissileGumpStandIn() override;

    /// One frame of its life; at the end the gump destroys itself.
    void Tick() override;
    bool IsMissileGump() const override { return true; }

    MissileKind kind;
    uint16_t graphic;
    EffectEnd source;
    EffectEnd target;
    uint8_t speed;
    uint8_t duration;
    int32_t flagA;
    int32_t flagB;
    uint32_t hue;
    uint32_t renderMode;
    /// The sequence that started it, -1 for an effect started at once.
    int32_t sequence = -1;
    /// Frames left.
    int32_t life = 0;
};

/// A missile stand-in attached at the head of the top-level list.
CMissileGumpStandIn* AttachMissile(MissileKind kind, uint16_t graphic, const EffectEnd& source,
                                   const EffectEnd& target, uint8_t speed, uint8_t duration, int32_t flagA,
                                   int32_t flagB, uint32_t hue, uint32_t renderMode);

/// The missile stand-in behind a gump, or null.
CMissileGumpStandIn* AsMissile(CGump* gump);

/// Stands in for `PointGump`: the quest arrow at a screen point, carrying the key the server placed it
/// under.
class CPointGumpStandIn : public CGump {
public:
    CPointGumpStandIn(int32_t gx, int32_t gy, int32_t pointKey);
    void Draw(const GumpRect& clip) override;
    bool HitTest(int, int) override { return false; }
    bool IsPointGump() const override { return true; }
    bool CloseWithAll() const override { return false; }

    int32_t key;
    /// Set while the arrow is in the active list.
    int32_t active = 0;
    static constexpr int32_t kSize = 16;
};
