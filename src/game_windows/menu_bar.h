// The menu bar across the top of the screen (`CGumpMenuBar`) and the server's pointer arrow (`PointGump`).
#pragma once

#include <cstddef>
#include <cstdint>

#include "gumps/effect_gumps.h"
#include "gumps/gump.h"
#include "gumps/menu_bar_height.h"

class CButtonGumpLabeled;
class CToggleControl;

// The menu bar: a strip with one labelled button per main window, collapsible to its toggle and draggable.
// The framework's gump pass makes it (through its createMenuBar link), keeps it topmost and removes it
// while the `DisableMenubar` option is on. Hidden (not drawn, not hit) outside the world: in the front end,
// after a logout and once the link is lost. Main thread only.
class CGumpMenuBar : public CGump {
public:
    CGumpMenuBar();
    ~CGumpMenuBar() override;

    void Draw(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Destroys the bar; the next gump pass makes a new one at (0, 0), expanded.
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    bool UsesTransparency() const override { return true; }

    /// Expanded while the toggle is on.
    bool Expanded() const;

    CToggleControl* toggle = nullptr;
    CButtonGumpLabeled* buttons[10] = {};
    int32_t pressed = 0;

    static constexpr int32_t kCollapsedWidth = 30;
    static constexpr int32_t kBarHeight = kMenuBarHeight;
    static constexpr int32_t kPanelArt = 5054;
};

/// The button that the context help sets blinking ("< ? >"), or null.
extern CButtonGumpLabeled* ContextHelpButton;
/// A new menu bar, not attached (the framework's createMenuBar link).
CGump* CreateMenuBarGump();
/// The button callbacks (each receives the bar).
void OnMapButton(CGump* bar);
void OnPaperdollButton(CGump* bar);
void OnInventoryButton(CGump* bar);
void OnJournalButton(CGump* bar);
void OnMenuSkillsButton(CGump* bar);
void OnChatButton(CGump* bar);
void OnMenuHelpButton(CGump* bar);
void OnContextHelpButton(CGump* bar);
void OnMessageFAButton(CGump* bar);
void OnShardChatButton(CGump* bar);

// The pointer arrow: stands beside a world location on the side facing the player, points at it, stays in
// the game area, blinks, and reports clicks. The server shows, moves and hides arrows by id through the
// framework's arrow pool; arrows are never closed by the bulk closers.
class PointGump : public PointArrowBase {
public:
    PointGump(int32_t targetX, int32_t targetY, int32_t artIndex, uint32_t id);

    void Draw(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void Tick() override;
    bool UsesTransparency() const override { return true; }

    /// The base art of the art index; an index beyond the three-entry table takes its last entry.
    int32_t BaseArt() const;

    int32_t blinkCounter = 0;
    /// The sector drawn last (0-7) and whether that frame was hued.
    int32_t sector = 0;
    bool huedFrame = false;

    static constexpr int32_t kBlinkPeriod = 10;
    static constexpr int32_t kBlinkHueIndex = 34;
};

/// The sector (0-7) of an angle in 256ths of a turn (0 north, clockwise), which picks the arrow's art.
int32_t PointerSector(int32_t angle);
/// A new arrow, not attached (the framework's arrow pool makes its arrows through this).
PointArrowBase* NewPointGump(int32_t targetX, int32_t targetY, int32_t artIndex, uint32_t id);
/// The chat channel window and the context-help window: an open one is kept on screen and raised, else
/// one is made.
void OpenChannelSelectGump();
void OpenContextHelpInterface();
