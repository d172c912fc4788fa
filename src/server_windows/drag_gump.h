// CDragGump: the picture of the carried item that follows the pointer, and what releasing it means - a drop
// on the ground, on an object, into a container window or a worn container, onto a paperdoll, into a book.
#pragma once

#include <cstdint>

#include "gumps/gump.h"
#include "gumps/gump_handle.h"
#include "world/fwd.h"

// The picture is made from the drag record (world/drag_record.h) when an item is picked up, attached on
// top holding the mouse capture, and lives until a drop request goes out, the server refuses the pick-up,
// or the drag ends elsewhere (`DeleteDragGump`). A refused drop plays the refusal sound and keeps it, so the
// player can try another place. While it lives the world's drag-in-progress flag is set. The paperdoll it
// lights is kept as a gump handle, so a window made later at a closed paperdoll's address is not lit. Main thread only.

/// Where the picture's tests replace the world's picks: each slot starts as the world's own call. What
/// the picture asks of the paperdolls (the world view windows, beside this floor) goes through
/// server_windows/server_window_boundary.h; its refusal sound through the framework's sound slot.
struct DragGumpSeams {
    /// `PickObjAtScreenPoint` and `PickDrawItemAtScreenPoint` at a world view point.
    CObj* (*pickObject)(int32_t x, int32_t y, bool allowHidden);
    CDrawItem* (*pickDrawItem)(int32_t x, int32_t y, bool noMapTiles, bool rectOnly);
};
// Serves tests: the table in use, to stand recorders in, and every slot back to the world's own call.
DragGumpSeams& GetDragGumpSeams();
void ResetDragGumpSeams();

class CDragGump : public CGump {
public:
    /// Builds the picture from the drag record, centres it on the pointer, attaches it on top, takes the
    /// mouse capture, sets the normal cursor and runs one move step. It replaces an older picture.
    CDragGump();
    /// Clears the global picture and the drag-in-progress flag, the capture and the paperdoll highlight.
    ~CDragGump() override;

    /// The move step (local point): follows the pointer, lights the paperdoll slot the item would go to,
    /// and passes the move to the world view while the right button is held over it.
    void OnMouseMove(int px, int py) override;
    /// The release (local point): the drop by the kind of window under it (see drag_gump.cpp).
    void OnLeftUp(int px, int py) override;
    /// Right presses and releases over the world view go to it, so the player can walk while carrying.
    void OnRightDown(int px, int py) override;
    void OnRightUp(int px, int py) override;
    /// The hover slot: takes the mouse capture back and runs a move step.
    void OnMouseOver(int px, int py) override;
    /// The per-frame slot goes to the world view (its click timer and mouse walking).
    void OnHover() override;
    bool UsesTransparency() const override { return true; }
    bool CloseWithAll() const override { return false; }
    bool IsDragGump() const override { return true; }

    /// `CDragGump::DropOnObject`: the drop of the carried item on a world object. True when handled (sent,
    /// or refused with the sound); false when the caller should drop on the ground instead.
    bool DropOnObject(CObj* object);
    /// `CDragGump::EquipLayerOf`: the layer to wear an item of a tile-data animation and layer on.
    static int32_t EquipLayerOf(int32_t animation, int32_t layer);

    /// The paperdoll window lit for this drag (not owned; it may close during the drag), and its layer.
    GumpHandle highlightedPaperdoll;
    int32_t highlightedLayer = -1;
    /// The right button, as the last right press or release left it.
    int32_t rightDown = 0;

    /// The refusal sound.
    static constexpr int32_t kRefusalSound = 81;
    /// The world view's ground point lies this far from the picture's centre, less 22 on each axis.
    static constexpr int32_t kGroundOffset = 22;
    /// A drop on the ground reaches this many tiles from the player on each axis.
    static constexpr int32_t kGroundReach = 3;
    /// A stack is drawn twice, the copy this far right and down.
    static constexpr int32_t kPileOffset = 5;

private:
    void MoveStep(int px, int py);
    void SetHighlight(CGump* paperdoll, int32_t layer);
    void ReleaseOnWorldView(CGump* view, int sx, int sy);
    void ReleaseOnPaperdoll(CGump* paperdoll, int sx, int sy);
    void ReleaseOnContainerWindow(CGump* window, int sx, int sy);
    void ReleaseOnSpellbook(CGump* book);
    /// Sends the drop request of the carried item, then destroys the picture (this object is gone after).
    void DropAndClose(uint16_t x, uint16_t y, int8_t z, uint32_t target);
    void Refuse();
};

/// The current picture, or null.
CDragGump* GetDragGump();
/// `DeleteDragGump`: destroys the current picture (the server refused the pick-up, or the drag ended).
void DeleteDragGump();
/// Makes the picture of the drag record (the world's pick-up calls it through its boundary).
void CreateDragGump();

/// True for the graphics a spellbook takes: 3827-3833, 7981-8050, 8800-8828, 11601-11616.
bool IsSpellbookContentGraphic(int32_t graphic);
/// The art id of the carried item's picture for a graphic and amount (gump art for 13700-13729 is the
/// caller's business): coins by amount (+0x4000 for 0 and 1, +0x4001 for 2-5, +0x4002 above), the censored
/// flesh art for gore under `CensorFlesh`, else graphic + 0x4000.
int32_t DragPictureArtId(int32_t graphic, int32_t amount);
