// The status bars (`CStatusGump`, kind "status gump"): the large status sheet of the player's own
// character and the small health bar of any mobile. Small bars snap together into groups that move and
// close as one. Each bar files its mobile's serial in the health-bar slots (game_windows/health_bar_slots.h)
// and gives it up when it goes.
#pragma once

#include <cstdint>

#include "gumps/gump.h"
#include "world/character_records.h"

class CButtonGump;
class CInputControl;
class CItem;
class CMobile;

/// The status record a bar shows: the status packet's record (a copy, overwritten whole by each full
/// status message).
using MobileStatusRecord = StatusRecord;

class CStatusGump : public CGump {
public:
    /// Files the serial, builds the bar at the mouse and fills it. `minimized` starts the small layout.
    /// The caller attaches it at the top of the gump list.
    CStatusGump(CObj* mobile, bool minimized);
    ~CStatusGump() override;

    void Draw(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override;
    void OnEnter() override;
    CWideString GetTooltipText(int px, int py) override;
    void OnCommand(int commandIdentifier) override;
    bool IsStatusGump() const override { return true; }

    /// Redraws both layouts from the record copy (the arguments are not used).
    void UpdateFields(int32_t a = 1, int32_t b = 1, int32_t c = 1, int32_t d = 1);
    /// The bars of the small layout into the overlay.
    void DrawBars();
    /// One bar: the fill of current / maximum (full when the maximum is 0 or exceeded) over its empty form.
    void DrawBar(int32_t bx, int32_t by, int32_t bw, int32_t bh, int32_t current, int32_t maximum, int32_t slot,
                 int32_t art, int32_t hue);
    /// The rename field (once), for a mobile the player may rename.
    void AddNameEntry();
    void AddPartyButtons();
    void RemovePartyButtons();
    bool MoveToPartySlot();
    bool MoveToOtherSlot();
    /// The three stat-lock buttons' arts from the lock states.
    void UpdateStatLockButtons();
    /// Takes the bar out of its group.
    void DetachFromGroup();

    /// The mobile, found by serial (null while absent).
    CMobile* Mobile() const;
    bool IsPartyBar() const;
    /// True in the small layout.
    bool IsSmall() const { return minimized != 0; }

    uint32_t serial = 0;
    /// Whether the mobile was found once (its status was asked for then).
    int32_t bound = 0;
    int32_t createdMinimized = 0;
    int32_t largeWidth = 0;
    int32_t largeHeight = 0;
    int32_t smallWidth = 0;
    int32_t smallHeight = 0;
    MobileStatusRecord record;

    CButtonGump* partyButtons[2] = {};
    int32_t pendingCast = 0;
    CInputControl* nameEntry = nullptr;
    CButtonGump* lockButtons[3] = {};
    int32_t lockStates[3] = {};
    static constexpr int32_t kLockArts[3] = {2435, 2437, 2092};

    // The click state.
    int32_t pressed = 0;
    int32_t pressPointX = 0;
    int32_t pressPointY = 0;
    int32_t clickCount = 0;
    uint32_t firstClickTime = 0;
    int32_t dragging = 0;

    // The group: links by gump id are not needed; every link is cleared before its bar goes.
    CStatusGump* groupHead = nullptr;
    CStatusGump* groupNext = nullptr;
    CStatusGump* leftNeighbour = nullptr;
    CStatusGump* rightNeighbour = nullptr;
    CStatusGump* topNeighbour = nullptr;
    CStatusGump* bottomNeighbour = nullptr;
    CStatusGump* snapCandidate = nullptr;
    int32_t snapSide = 0;
    CStatusGump* leftmost = nullptr;
    CStatusGump* rightmost = nullptr;
    CStatusGump* topmost = nullptr;
    CStatusGump* bottommost = nullptr;

    enum SnapSide : int32_t { kSnapRight = 1, kSnapLeft = 2, kSnapBelow = 4, kSnapAbove = 8 };
};

/// The fifteen extended values back in the order the status message carries them (the record keeps
/// some of them in an order of its own).
void StatusExtendedValues(const MobileStatusRecord& record, int16_t e[15]);
/// The status bar behind a gump, or null when the gump is none, is gone or is no status bar.
CStatusGump* AsStatusGump(CGump* gump);
/// The first top-level status gump of the serial, or null.
CStatusGump* FindStatusGumpBySerial(uint32_t serial);

/// Button callbacks (the parent is the window the button sits on).
void OpenStatusFromPaperdoll(CGump* paperdoll);
void OnStatusMinimizeButton(CGump* parent);
void OnStatusBuffButton(CGump* parent);
void OnStrLockButton(CGump* parent);
void OnDexLockButton(CGump* parent);
void OnIntLockButton(CGump* parent);

/// The status sheet of the player or the bar of a mobile, by serial, opened as the paperdoll's status
/// button does (the paperdoll passes its mobile's serial).
void OpenStatusForSerial(uint32_t serial);
