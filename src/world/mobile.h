// CMobile: a character or creature that the server moves; a container for its backpack and worn items.
#pragma once

#include <cstdint>
#include <set>

#include "assets/pending_assets.h"
#include "world/container.h"

// The mobile's graphic is its body. Worn items hang from the equipment slots by layer (25 the mount, 1 and
// 2 the hands); the step queue holds server positions not yet walked. New mobiles go to the head of the
// mobile list and count as live mobiles until their release deletes them. This is the mobile's shell: its
// fields, its type answers and its place in the lists and the grid; stepping, animation and drawing are
// the mobiles' own work. Main thread only.
class CMobile : public CContainer, public CKZAssetAnimation {
public:
    CMobile(uint32_t mobileSerial, uint16_t body, int8_t mobileIncrement);
    ~CMobile() override;

    // ---- Operations after those of the object, in their order ----
    /// The figure's rectangle from its frames; stores the anchor and the cell offset.
    virtual void GetFigureBounds(WorldRect& bounds);
    virtual void UpdateAnimation();
    /// The action frame while an action plays, else -1.
    virtual int32_t GetServerActionFrame() const { return actionPlaying != 0 ? actionFrame : -1; }
    virtual void UpdateMovement();
    /// Yes for the ghost bodies 402, 403, 607, 608, 694 and 695, or with the ghost override.
    virtual bool IsGhost() const;
    virtual void PlayFootstep();
    /// Stores the notoriety and redraws the mobile.
    virtual void SetNotoriety(int32_t value);
    /// Notoriety % 100 is not 1.
    virtual bool IsNotInnocent() const { return notoriety % 100 != 1; }
    /// Notoriety % 100 is not 4, 5 or 6.
    virtual bool IsNotHostile() const;
    virtual void GetArtBounds(WorldRect& bounds);

    // ---- Earlier operations ----
    bool IsMobile() const override { return true; }
    bool IsMovable() const override { return false; }
    bool IsRenamable() const override { return renamable != 0; }
    int32_t GetHeight() const override { return 15; }
    int32_t GetAnimId() const override { return 1; }
    /// The figurine art of the body (none until the figurine table exists).
    const uint8_t* GetArt() const override;
    uint64_t GetTileFlags() const override { return 0; }
    void ComputeScreenRect() override;
    void Draw(const ClipRect& clip) override;
    /// Sort key z (+1 with height), filed in the cell shifted by its cell offset.
    void Place() override;
    /// Nothing when not placed.
    void Unplace() override;
    void GetScreenAnchor(int32_t& ax, int32_t& ay) const override;
    void Release() override;
    /// Stores the status byte; war mode follows bit 0x40 (never for a ghost).
    void SetStatus(uint8_t status) override;

    /// The step tick of the world tick: steps, pixel offsets, animation and attached texts.
    virtual void StepTick();
    /// Graphic = body; the animation follows; race from the body.
    void SetBody(uint16_t body);
    /// The item on a layer (0-29), or null.
    CItem* GetEquipment(int32_t layer) const;
    /// Notoriety % 100.
    int32_t GetNotoriety() const { return notoriety % 100; }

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
    int32_t notoriety = 0;
    int32_t dead = 0;
    int32_t renamable = 0;
    int32_t ghostOverride = 0;
    int32_t race = 0;  ///< 1, 2 or 3 by body; other bodies leave it
    int16_t actionNumber = 0;
    std::set<int32_t> weaponActions;  ///< weapon action groups 9-14 of the weapon in hand
    uint8_t inMobileList = 0;

protected:
    void GetRangePosition(int32_t& px, int32_t& py) const override;
    /// The mobile's own part of its destruction, run while the object is still whole.
    void DestroyMobileState();
    /// The cell the mobile is filed in: its tile moved by its cell offset.
    void ShiftedCell(int32_t& cellX, int32_t& cellY) const;
};

/// The race of a body: 1 for 400-403, 2 for 605-608, 3 for 666, 667, 694 and 695; 0 for the others.
int32_t RaceOfBody(uint16_t body);
/// The count of mobiles alive.
int32_t GetLiveMobileCount();
void ResetLiveMobileCount();
