// The windows that mark targets: the splat (a ring under the current target and a frame with a small health
// bar above it), the target health bar, and the translucent health plates that hang under the last answered
// target and the server's combatant.
#pragma once

#include <cstdint>
#include <string>

#include "gumps/gump.h"

class CItem;
class CMobile;
class CObj;

// Every marker keeps its object by serial and looks it up each frame: a part or plate whose object has
// gone destroys itself, and the health bar shows its empty form. Main thread only.

/// `CReticleGump`: one part of the splat (the ring, or the frame with the health bar).
class CReticleGump : public CGump {
public:
    CReticleGump(uint32_t serial, bool frame);
    /// Forgets the splat (its other part goes with it).
    ~CReticleGump() override;
    void Draw(const GumpRect& clip) override;
    void OnLeftDown(int, int) override;
    void OnLeftUp(int, int) override;
    void OnRightDown(int, int) override;
    void OnRightUp(int, int) override;
    void Tick() override;
    bool UsesTransparency() const override { return true; }
    bool IsReticleGump() const override { return true; }

    /// Recomputes the size class and the ring's height from the object; false when it has gone.
    bool Measure();
    /// Redraws the part's picture; false when the object has gone.
    bool Redraw();

    int32_t hits = 0;
    int32_t maxHits = 0;
    int32_t sizeClass = 2;
    int32_t verticalOffset = 0;
    uint8_t isFrame = 0;
    uint32_t body = 0;
};

/// `CSplatGump`: the two parts; one at most (the splat).
class CSplatGump {
public:
    explicit CSplatGump(uint32_t serial);
    virtual ~CSplatGump();
    CSplatGump(const CSplatGump&) = delete;
    CSplatGump& operator=(const CSplatGump&) = delete;
    void Retarget(uint32_t serial);
    void SetHealth(int32_t hits, int32_t maxHits);

    uint32_t serial = 0;
    CReticleGump* ring = nullptr;
    CReticleGump* frame = nullptr;
};

/// `CTargetStatusGump`: the target health bar; one at most.
class CTargetStatusGump : public CGump {
public:
    explicit CTargetStatusGump(uint32_t serial);
    ~CTargetStatusGump() override;
    void Draw(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override;
    bool UsesTransparency() const override { return true; }
    bool IsTargetStatusGump() const override { return true; }

    /// Shows another serial from the start (health 0 of 0, name anew, a status request).
    void Reset(uint32_t newSerial);
    /// Redraws the background, the name and the health layer from the fields.
    void UpdateFields();

    uint32_t serial = 0;
    int32_t maxHits = 0;
    int32_t hits = 0;
    std::string name;
    int32_t moved = 0;
    int32_t leftDown = 0;
    uint32_t clickTime = 0;
    int32_t clickState = 0;
};

/// `TargetGump`: a translucent health plate under a mobile (kind 1 the last answered target, 2 the
/// combatant).
class TargetGump : public CGump {
public:
    explicit TargetGump(CObj* object);
    ~TargetGump() override;
    void Draw(const GumpRect& clip) override;
    void OnLeftDown(int, int) override;
    void OnLeftUp(int, int) override;
    void OnRightDown(int, int) override;
    void OnRightUp(int, int) override;
    void Tick() override;
    bool UsesTransparency() const override { return true; }
    bool IsTargetGump() const override { return true; }
    void Redraw();

    int32_t windowKind = 1;
    int32_t maxHits = 1;
    int32_t hits = 1;
    uint32_t serial = 0;
};

// Serves tests: the splat and the health bar, or null.
CSplatGump* GetSplat();
CTargetStatusGump* GetTargetHealthBar();
/// `ShowSplat`: re-aims the splat or makes it.
void ShowSplat(uint32_t serial);
/// `UpdateSplatIfTarget`: re-aims the splat when the serial is the current target.
void UpdateSplatIfTarget(uint32_t serial);
void DestroySplat();
/// `ShowTargetHealthBar`: makes the bar, or resets the open one to the serial.
void ShowTargetHealthBar(uint32_t serial);
bool HasTargetHealthBar();
/// The bar's serial becomes 0 and it is redrawn empty.
void EmptyTargetHealthBar();
void DestroyTargetHealthBar();
/// A mobile is being destroyed: the target health bar that shows it closes.
void CloseTargetStatusGumpsOf(CMobile& mobile);

/// `OpenTargetGump` (kind 1) and `OpenCombatantGump` (kind 2): the older plate of the kind closes first.
void OpenTargetGump(CObj* object);
void OpenCombatantGump(CObj* object);
void CloseTargetGumpOfKind(int32_t kind);
TargetGump* FindTargetGumpBySerial(uint32_t serial);
/// Every plate, the oldest first (the global list of target windows). Serves tests.
const std::vector<TargetGump*>& TargetGumps();

/// The open target health bar redraws (the gump pass's refresh of every drawn frame).
void UpdateTargetStatusGump();

// What the status messages tell the markers of one serial.
/// The health bar of the serial takes the name (a null name keeps it) and the hits, and redraws.
void UpdateTargetStatusGump(uint32_t serial, const char* name, int32_t hits, int32_t maxHits);
/// `CSplatGump::SetHealth` when the splat shows the serial.
void SetSplatHealth(uint32_t serial, int32_t hits, int32_t maxHits);
/// The plates of the serial take the hits; when the mobile is gone, the first plate of the serial closes.
void UpdateTargetGumps(uint32_t serial, bool mobileExists, int32_t hits, int32_t maxHits);

/// The fraction a bar shows: 1 when hits exceed the maximum or the maximum is 0.
double HealthFraction(int32_t hits, int32_t maxHits);
/// Size class by on-screen width: up to 65 pixels 0, up to 100 1, more 2.
int32_t SizeClassOfWidth(int32_t width);
