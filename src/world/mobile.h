// CMobile: a character or creature that the server moves; a container for its backpack and worn items.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "assets/definitions/kz_asset_animation.h"
#include "render/effects.h"
#include "world/container.h"

// The mobile's graphic is its body. Worn items hang from the equipment slots by layer (25 the mount, 1 and
// 2 the hands); they are not in the contents chain. The server's positions wait in a queue of at most four
// steps, which the world tick walks one by one, each drawn with pixel offsets over a number of ticks that
// the body's step timing gives. New mobiles go to the head of the mobile list and count as live mobiles
// until their release deletes them. Main thread only.
class CMobile : public CContainer, public CKZAssetAnimation, public AnimatedObject {
public:
    CMobile(uint32_t mobileSerial, uint16_t body, int8_t mobileIncrement);
    ~CMobile() override;

    // ---- Operations after those of the object, in their order ----
    /// The figure's rectangle from its frames; stores the anchor and the cell offset.
    virtual void GetFigureBounds(WorldRect& bounds);
    /// One tick of the movement animation: the frame counter advances and the movement action is refreshed
    /// (`RefreshMovementAction`).
    virtual void UpdateAnimation();
    /// The action frame while an action plays, else -1.
    virtual int32_t GetServerActionFrame() const { return actionPlaying != 0 ? animFrame : -1; }
    virtual void UpdateMovement();
    /// Yes for the ghost bodies 402, 403, 607, 608, 694 and 695, or with the ghost override.
    virtual bool IsGhost() const;
    /// The footstep of a walking human's frame: sounds 299 and 300 on foot, 297 and 298 riding at a run;
    /// nothing while it stands, flies, rides the silent mount, is hidden or a ghost, or with the "Footsteps"
    /// switch off. The player's plays without a position.
    virtual void PlayFootstep();
    /// Stores the notoriety and redraws the mobile.
    virtual void SetNotoriety(int32_t value);
    /// Notoriety % 100 is not 1.
    virtual bool IsNotInnocent() const;
    /// Notoriety % 100 is not 4, 5 or 6.
    virtual bool IsNotHostile() const;
    /// The rectangle of a mount item's picture (its mount table row's size) centred on a point.
    /// The client never calls it: a mobile keeps it among its operations, and no drawing asks a mount's
    /// bounds alone.
    virtual void GetArtBounds(uint16_t mountGraphic, int32_t centreX, int32_t centreY, WorldRect& bounds);

    // ---- The renderer's animated-object list steps the action (render/effects.h) ----
    bool AnimIsPlacedInWorld() const override { return placed != 0; }
    void AnimUnplaceObject() override { Unplace(); }
    void AnimPlaceObject() override { Place(); }
    /// The action is over: no action frame is shown.
    void AnimClearActionFrame() override { actionPlaying = 0; }
    /// A mobile's action frames come from the data files: it holds no resource of its own.
    void AnimReleaseActionResource() override {}
    bool AnimIsPlayer() const override { return IsPlayer(); }
    bool AnimHasPendingServerAction() const override { return animationSequence >= 0; }
    /// Hands the sequence on (`AdvanceSequence`); true when that released the mobile.
    bool AnimEndPendingServerAction() override;

    // ---- Earlier operations ----
    bool IsMobile() const override { return true; }
    bool IsMovable() const override { return false; }
    bool IsRenamable() const override { return renamable != 0; }
    int32_t GetHeight() const override { return 15; }
    int32_t GetAnimId() const override { return 1; }
    /// The item art of the body's figurine (`GetBodyFigurine`); null for a body without one.
    const uint8_t* GetArt() const override;
    uint64_t GetTileFlags() const override { return 0; }
    void ComputeScreenRect() override;
    void Draw(const ClipRect& clip) override;
    /// Sort key z (+1 with height), filed in the cell shifted by its cell offset.
    void Place() override;
    /// Nothing when not placed; its pieces go first.
    void Unplace() override;
    /// Unplaced, at or above the roof cut, under the level cut, or covered all around (cut_away.h); the
    /// player only when unplaced.
    bool IsHidden() const override;
    void GetScreenAnchor(int32_t& ax, int32_t& ay) const override;
    void Release() override;
    /// Stores the status byte; war mode follows bit 0x40 (never for a ghost).
    void SetStatus(uint8_t status) override;

    /// The step tick of the world tick: steps, pixel offsets, animation and attached texts; a step's frame
    /// that advances may sound a footstep.
    virtual void StepTick();
    /// A body drawn from its definitions takes the group of its movement state (standing, walking, running)
    /// in its animation state's collection, unless a server pose or a playing action holds it; the frame
    /// counter wraps at that group's frame count. Nothing for a legacy body.
    void RefreshMovementAction();
    /// Graphic = body; the animation follows; race from the body.
    void SetBody(uint16_t body);
    /// The item on a layer (0-29), or null.
    CItem* GetEquipment(int32_t layer) const;
    /// Notoriety % 100. Reading a stored value of 100 or more clears the criminal wording flag.
    int32_t GetNotoriety() const;
    /// True while layer 25 holds an item.
    bool HasMountItem() const { return equipment[kMountLayer] != nullptr; }

    /// The movement update of a server position (direction bit 7: running): queued as a step, or, with
    /// four steps waiting, the mobile jumps there at once. Also takes the hue, status and body.
    void UpdateFromServer(int32_t newX, int32_t newY, int32_t newZ, uint8_t newDirection, uint16_t newHue,
                          uint8_t status, uint16_t body);
    /// World ticks per step of the body: walk ticks, run ticks when running, or for a drop of 22 or more
    /// walk ticks + 2 x (drop / 11). A body of 2000 or more becomes body 50 first.
    int32_t StepFrames();
    /// The animation of an abstract action (0-15), by the body's definitions or the legacy table.
    void PlayAction(int32_t action, int32_t subAction, int32_t variant);
    /// Plays an animation group (not for a mobile held by a container; queued while the renderer
    /// records requests).
    void PlayGroup(int32_t group, int32_t frameCount, int32_t delay, int32_t repeatCount, int32_t backward,
                   int32_t repeat);
    /// A pose set by the server: stored, any playing action cleared.
    void SetServerAction(int32_t action, int32_t parameter);
    /// Ends a playing action: the mobile leaves the renderer's animated-object list.
    void EndServerAction();
    /// The death display: the serial gets bit 0x80000000, a death record is kept for a corpse, the death
    /// action plays and the mobile is dead.
    void ShowDeath(uint32_t corpseSerial, int32_t action);

    /// Puts an item on a mobile's layer (the item's own operation). Nothing for a null mobile, for a layer
    /// outside the 30 slots, and for an item that is the player, the mobile itself or one of the objects
    /// that hold the mobile (those would free the wearer or make a parent cycle; such a record is logged
    /// and dropped). An item still in the world leaves it first; an item that held the layer before is
    /// taken off. False when the item was refused.
    static bool Equip(CItem* item, CMobile* mobile, int32_t layer);
    /// The test `Equip` makes before it changes anything, for paths that move the item first: false, with a
    /// "warning: " line, for a null or refused item or mobile, or a layer outside the 30 slots.
    static bool MayWear(const CItem* item, const CMobile* mobile, int32_t layer);

    static constexpr int kLayerCount = 30;
    static constexpr int kMountLayer = 25;
    static constexpr int kStepQueueSize = 4;

    struct QueuedStep {
        int16_t x = 0;
        int16_t y = 0;
        int16_t z = 0;
        uint8_t direction = 0;  ///< with the running bit 0x80
    };

    CMobile* mobileNext = nullptr;
    CMobile* mobilePrev = nullptr;
    CItem* equipment[kLayerCount] = {};
    int32_t stepFramesLeft = 0;
    uint32_t animationFrame = 0;
    int32_t running = 0;
    int32_t standing = 1;
    uint32_t lastUpdate = 0;  ///< frame clock of the last server update or step start
    int32_t warMode = 0;
    QueuedStep stepQueue[kStepQueueSize];
    int16_t stepStartX = 0;
    int16_t stepStartY = 0;
    int16_t stepStartZ = 0;
    int32_t queuedSteps = 0;
    int32_t pixelOffsetX = 0;
    int32_t pixelOffsetY = 0;
    int32_t serverZ = 0;
    int32_t mounted = 0;
    int32_t silentMount = 0;
    int32_t zDrop = 0;
    int32_t serverPoseFlag = 0;
    int32_t serverPoseAction = 0;
    int32_t serverPoseParameter = 0;
    int32_t zDropAmount = 0;
    uint8_t handsChanged = 0;
    int32_t actionPlaying = 0;
    int32_t actionFrame = 0;
    int32_t actionFrameCount = 0;
    int32_t animationGroup = 0;
    int32_t actionDelay = 0;
    int32_t actionRepeatCount = 0;
    int32_t actionBackward = 0;
    int32_t actionRepeat = 0;
    int32_t actionRepeatIndex = 0;
    float frameRate = 62.0F;
    /// The recorded sequence whose request the playing action belongs to; -1 for none.
    int32_t animationSequence = -1;
    int32_t notoriety = 0;
    int32_t dead = 0;
    int32_t renamable = 0;
    int32_t ghostOverride = 0;
    int32_t race = 0;  ///< 1, 2 or 3 by body; other bodies leave it
    int16_t actionNumber = 0;
    std::set<int32_t> weaponActions;  ///< weapon action groups 9-14 of the weapon in hand
    uint8_t inMobileList = 0;
    int32_t noPartialHue = 0;  ///< set: worn items with the partial-hue flag take their hue whole
    int32_t stamina = 0;       ///< the status packet's copies; equal values let the player walk through
    int32_t maxStamina = 0;
    int32_t hits = 0;  ///< the status packets' hit and mana pairs
    int32_t maxHits = 0;
    int32_t mana = 0;
    int32_t maxMana = 0;
    int32_t drawZ = 0;  ///< the altitude the figure is drawn at during a step (`UpdateMovement`)
    /// The newest secure trade window with this mobile as the partner; the window sets it and clears it
    /// only while it names that window (an older window of the same partner leaves it alone).
    CGump* tradeWindow = nullptr;

    /// An item art shown on the mobile, centred on its picture: the current frame of an effect that plays
    /// on it (the effect window keeps it current and takes it away when it ends).
    struct Attachment {
        uint64_t effectId = 0;  ///< the effect window's id
        uint16_t graphic = 0;
        uint16_t hue = 0;
        uint8_t angle = 0;
        uint32_t blendMode = 0;
        int32_t centringX = 0;  ///< half the amount by which the art is wider than the figure
        int32_t centringY = 0;
    };
    std::vector<Attachment> attachments;
    uint8_t mobileStateDestroyed = 0;  ///< the mobile's part of its destruction ran

protected:
    void GetRangePosition(int32_t& px, int32_t& py) const override;
    /// The mobile's own part of its destruction, run while the object is still whole.
    void DestroyMobileState();
    /// The tile whose cell the mobile is filed in before its cell offset: its own, or for the player in the
    /// middle of a walk step the tile ahead, so that the figure is drawn over the tile it steps onto (a stair
    /// it climbs would otherwise be painted over its legs); another mobile in the middle of a step is filed
    /// where it is drawn after both tiles of the step.
    void MovementCell(int32_t& cellX, int32_t& cellY) const;
    /// The cell the mobile is filed in: its movement cell moved by its cell offset.
    void ShiftedCell(int32_t& cellX, int32_t& cellY) const;
};

/// The race of a body: 1 for 400-403, 2 for 605-608, 3 for 666, 667, 694 and 695; 0 for the others.
int32_t RaceOfBody(uint16_t body);
/// The count of mobiles alive.
int32_t GetLiveMobileCount();
void ResetLiveMobileCount();

/// The pixel offset of a step drawn with t of n ticks left, by direction (0 north ... 7 north-west):
/// (22t/n, -22t/n), (44t/n, 0), (22t/n, 22t/n), (0, 44t/n), (-22t/n, 22t/n), (-44t/n, 0), (-22t/n, -22t/n),
/// (0, -44t/n), truncated toward zero; n of 0 counts as 1.
void StepPixelOffset(int32_t direction, int32_t t, int32_t n, int32_t& offsetX, int32_t& offsetY);

/// Yes for bodies that animate while they stand: with "FlyingAnimations" on a flying mobile; bodies 13,
/// 15, 16, 574, 692, 1406, 1427, 1431 and 1432; body 1433 while it stands; bodies of 400 and more that
/// hold a light source on layer 2.
bool NeedsConstantAnimation(const CMobile& mobile);
/// The keys of the collections a sequence holds for a mobile's situations.
inline constexpr int32_t kCombatCollection = 0;
inline constexpr int32_t kPeaceCollection = 1;
inline constexpr int32_t kMountCollection = 2;
inline constexpr int32_t kFlightCollection = 3;
/// The collection a mobile's groups come from: the mount's when it rides and its sequence has one; with
/// "FlyingAnimations" on, flight's while it flies; combat's in war mode; else peace's.
int32_t GetAnimationStateKey(const CMobile& mobile);

/// Perhaps starts an idle animation of a mobile that stood still long enough; true when one played.
bool RandomIdle(CMobile& mobile);
/// The random numbers of the idle animations; null: the client's own.
using IdleRandomSource = uint32_t (*)();
/// Serves tests: replaces the source, so that a test decides whether an idle plays.
void SetIdleRandomSource(IdleRandomSource source);

/// A walking or standing group of a body without asset definitions and the frame within it.
struct LegacyMoveGroup {
    int32_t group = 0;
    int32_t frame = 0;
};
/// The legacy walking and standing groups by body type; a playing server action gives its own group and
/// frame.
LegacyMoveGroup SelectLegacyMoveGroup(int32_t body, int32_t frameCounter, int32_t serverActionFrame,
                                      int32_t actionGroup, bool running, bool mounted, bool standing,
                                      bool lightOnLayer1);
/// The footstep sound of a frame of a move group: groups 0-7 and 23 play 299 at frame 1 and 300 at frame
/// 6; group 24 plays 297 at frame 1 and 298 at frame 3; 0 for none.
int32_t FootstepSoundFor(int32_t group, int32_t frame);

/// Removes every death record of the corpse or mobile serial (0 matches none). The corpse of each
/// removed record turns to the record's direction (+ 0x80 for action 0); unless `keepMobile`, the dead
/// mobile is then released (never the player).
void RemoveDeathRecords(uint32_t corpseSerial, uint32_t mobileSerial, bool keepMobile);

/// Set until the notoriety of a mobile is read as 100 or more: the world view's warning then changes its
/// wording.
extern bool g_criminalWording;
