// GameAreaEdgeGump: the tiled borders around the game view while the window may be resized and the player
// is in the world; dragging one moves the whole game view inside the window.
#pragma once

#include <cstdint>

#include "gumps/gump.h"

// Four borders at most, one per side, each in a global that its destruction clears. They sit relative to
// the game view's top-left corner, so they follow it; each frame a border whose view size or art sizes
// changed lays itself out again (after world entry and after the game view size changed). Main thread only.
class GameAreaEdgeGump : public CGump {
public:
    enum Side { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3 };
    /// Tiled left to right on the top and bottom borders, top to bottom on the sides.
    static constexpr int32_t kEdgeArt = 2700;
    static constexpr int32_t kSideArt = 2701;

    explicit GameAreaEdgeGump(int32_t side);
    ~GameAreaEdgeGump() override;

    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightDown(int px, int py) override;
    void OnRightUp(int px, int py) override;
    /// The capture's move while dragging: the game view follows the pointer and stays in the window.
    void OnMouseMove(int px, int py) override;
    /// Shown only while the player is in the world; lays the border out again when the view or the arts
    /// changed size.
    void Tick() override;
    bool IsGameViewRelative() const override { return true; }
    bool IsGameAreaEdgeGump() const override { return true; }
    bool UsesTransparency() const override { return false; }
    bool CloseWithAll() const override { return false; }

    /// Size, position and tiles for the current game view.
    void Layout();

    // ---- Fields, in their documented order ----
    int32_t dragging = 0;
    int32_t grabX = 0;
    int32_t grabY = 0;

    const int32_t side;

private:
    /// What the last layout was made for: the view size and the two arts' sizes.
    int32_t laidOut_[6] = {-1, -1, -1, -1, -1, -1};
};

/// The borders by side; null where none exists.
extern GameAreaEdgeGump* GameAreaEdges[4];

/// `CreateGameAreaEdges`: the four borders, each laid out and attached at the top of the gump list (the
/// world view's constructor calls it when `AllowWindowResize` is on). Existing borders are kept.
void CreateGameAreaEdgeGumps();
/// `LayoutGameAreaEdges`: lays every existing border out for the current game view.
void LayoutGameAreaEdges();
