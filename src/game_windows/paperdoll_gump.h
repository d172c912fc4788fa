// CPaperdollGump: a mobile shown dressed in what it wears - the body, one picture per worn layer in the
// layer order, the title, and on the player's own paperdoll the button column, the jewellery slots and the
// ability-book icons. Items are dragged off it, dropped onto it, clicked and double-clicked on it.
#pragma once

#include <cstdint>
#include <string>

#include "gumps/gump.h"
#include "game_windows/layer_order.h"

class CButtonGump;
class CItem;
class CMobile;

/// How a body number is drawn on a paperdoll: the body art, the body variant that picks the item arts,
/// the female step for item arts, the ghost mark, whether only grey pixels take the hue, and the hue.
struct PaperdollBody {
    int32_t body = 0;
    int32_t art = 12;
    int32_t variant = 400;
    bool female = false;
    bool ghost = false;
    bool partialHue = false;
    uint16_t hue = 0;
};

/// The body of a mobile as a paperdoll draws it: the graphic (or its "body.def" alias), the hue (or the
/// table's when the mobile's is 0), the female bit 0x02 of the status, the race for unlisted bodies, and the
/// display override that turns the partial hue off.
PaperdollBody ResolvePaperdollBody(uint16_t graphic, uint16_t hue, uint8_t status, int32_t race,
                                   bool displayOverride);

// The mobile is kept by serial and looked up when used: the server may release it at any packet, and the
// window then shows the background alone. The gump's owner pointer follows the look-up so that the
// framework's window finders see this paperdoll only while its mobile lives. Main thread only.
class CPaperdollGump : public CGump {
public:
    CPaperdollGump(int32_t gx, int32_t gy, CMobile* mobile, const char* title, bool warMode);
    ~CPaperdollGump() override;

    void Draw(const GumpRect& clip) override;
    /// A non-transparent pixel of the current surface.
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Closes the paperdoll.
    void OnRightUp(int px, int py) override;
    /// Every frame while the pointer is over it: the cursor and the hovered item's properties.
    void OnMouseOver(int px, int py) override;
    void OnMouseLeave() override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override;
    bool AcceptsObjects() const override { return true; }
    bool UsesTransparency() const override { return true; }
    bool IsPaperdollGump() const override { return true; }

    /// The lift-allowed flag (the paperdoll message's flag byte bit 0x02 arrives as 1).
    void SetFlags(int32_t value) { liftAllowed = value != 0 ? 1 : 0; }
    /// The next `Draw` rebuilds the picture; any number of calls between frames cost one rebuild.
    void Invalidate() { redraw = 1; }
    /// Rebuilds the picture now.
    void Redraw();
    /// The layer under a local point, or -1.
    int32_t LayerAtPoint(int32_t px, int32_t py, bool includeBackpack);
    /// Starts dragging the item of the selected layer, when the rules let it.
    void PickUpSelected();
    /// Sets the selected layer (-1 none) and invalidates.
    void SetSelectedLayer(int32_t layer);
    /// The mobile looked up by serial (null once released).
    CMobile* Mobile() const;

    uint32_t mobileSerial = 0;
    bool isPlayer = false;
    std::string title;
    int32_t selectedLayer = -1;
    int32_t liftAllowed = 0;
    int32_t redraw = 1;
    /// How many times the picture was rebuilt (one per frame at most).
    int32_t rebuildCount = 0;
    CButtonGump* warButton = nullptr;
    int32_t mouseDown = 0;
    int32_t clickState = 0;
    uint32_t clickTime = 0;
    int32_t dragging = 0;

    static constexpr int32_t kPlayerBackground = 2000;
    static constexpr int32_t kOtherBackground = 2001;
    static constexpr int32_t kMinimizedArt = 2030;
    static constexpr int32_t kBackpackLayer = 21;
    static constexpr int32_t kGhostLayer = 22;
    static constexpr int32_t kBodyX = 8;
    static constexpr int32_t kBodyY = 19;
    static constexpr int32_t kBackpackX = 3;

private:
    void DrawBody(GumpSurface& surface, const CMobile& mobile, const PaperdollBody& body);
    void DrawJewellery(GumpSurface& surface, const CMobile& mobile);
    void DrawLayers(GumpSurface& surface, const CMobile& mobile, const PaperdollBody& body);
    void SingleClickAt(int32_t px, int32_t py);
    void DoubleClickAt(int32_t px, int32_t py);
    void ResolvePendingClick();
    /// The worn item of a layer of the mobile (null when none).
    CItem* WornOn(int32_t layer) const;
};

/// `CollectLayerGraphics`: the 30 graphics a mobile wears (0 for an empty layer).
void CollectLayerGraphics(const CMobile& mobile, uint16_t graphics[kLayerGraphicsCount]);
/// `ComputeLayerOrderForItems` and `IsLayerHidden`: the layer rules on a mobile's items.
void ComputeLayerOrderForItems(uint8_t order[kLayerOrderLength], const CMobile& mobile);
bool IsLayerHidden(int32_t layer, const CMobile& mobile, int32_t race);

/// `RemapLayerGump`: the gump remap on a mobile's items. The client never calls it: the paperdoll remaps
/// over the graphics it draws (the dragged item among them), and its hit test does not remap.
int32_t RemapLayerGump(int32_t gump, int32_t layer, const CMobile& mobile);

/// The paperdoll gump art of an item graphic for a body variant: the equipment conversion, the female
/// step (+10000 when that art exists), and the "gump.def" alias when the art is missing (the alias hue
/// replaces a hue of 0). `hue` is updated in place.
int32_t PaperdollItemArt(uint16_t graphic, int32_t variant, bool female, uint16_t& hue);

/// `RequestOwnPaperdoll`: the use request 0x06 with the player's serial | 0x80000000.
void RequestOwnPaperdoll();
/// `SendGuildButton`, `SendQuestButton`: the encoded command 0xD7 (0x28, 0x32) for the player, no arguments.
void SendGuildButton();
void SendQuestButton();

/// A new paperdoll for the mobile of the serial with the title and the paperdoll message's flags at
/// (x, 0), attached on top; nothing when the mobile is not in the world. The desktop queue may place it.
void OpenPaperdollGump(uint32_t serial, const char* title, int32_t flags, int32_t x);
/// Raises the open paperdoll of a serial back to full size and to the front; false when none is open.
bool RaisePaperdollGump(uint32_t serial);
/// The open paperdoll of a serial, or null.
CPaperdollGump* FindPaperdollGump(uint32_t serial);
/// `CPaperdollGump::Invalidate` on every open paperdoll of the mobile.
void InvalidatePaperdollsOf(CMobile& mobile);
/// The war button's arts (up, pressed, hover) in war mode and in peace.
inline constexpr int32_t kWarButtonArts[3] = {2024, 2025, 2026};
inline constexpr int32_t kPeaceButtonArts[3] = {2021, 2022, 2023};
/// The war button of the player's open paperdolls shows the arts of the war mode (0 peace).
void SetPlayerWarButtonArts(uint8_t warMode);

// The drag picture's links (server_windows/server_window_boundary.h).
/// `PaperdollLayerAtPoint`: `LayerAtPoint` (x, y, backpack included); -1 for a window that is no paperdoll.
int32_t PaperdollLayerAtPoint(CGump* paperdoll, int32_t x, int32_t y);
/// `PaperdollMobileSerial`: the mobile a paperdoll shows; 0 for a window that is no paperdoll.
uint32_t PaperdollMobileSerial(CGump* paperdoll);
/// `HighlightPaperdollLayer`: sets the selected layer (-1 clears) and invalidates.
void HighlightPaperdollLayer(CGump* paperdoll, int32_t layer);
