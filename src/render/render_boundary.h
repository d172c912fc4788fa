// What the renderer asks of the floors above it: the gump pass, the game windows' steps, the world's objects
// and lights, speech shown in the world, and the frame's pointer state. One table, claimed at start-up by
// the frame's wiring.
#pragma once

#include <cstdint>
#include <vector>

#include "base/boundary.h"
#include "render/animation_recording.h"
#include "render/art.h"
#include "render/cursor.h"
#include "render/gump_rect.h"
#include "render/lighting.h"
#include "render/text/unicode_speech.h"

class CDrawItem;

/// The renderer's own answers where a slot documents one.
namespace RenderDefaults {
/// No gump pass: the frame is presented as it is when asked.
void PresentWithoutGumps(const GumpRect& rect, bool present);
/// The renderer's own part of `ResetGumpDC`: the old back buffer freed, the new one built.
void RebuildBackBufferAlone();
/// The pointer's state as the renderer alone knows it: the connection and the game view's size.
CursorGameState CursorStateAlone();
}  // namespace RenderDefaults

// Unclaimed, a slot does nothing and answers false, 0, null or an empty record, except where its comment
// documents another default. Main thread only.
struct RenderBoundary : BoundaryTable {
    RenderBoundary() : BoundaryTable("render") {}

    // ---- The gump framework ----
    /// The effect queue's recording of mobile action requests: whether it records, and a request to record.
    BoundarySlot<bool()> isRecordingAnimations{this, "isRecordingAnimations"};
    BoundarySlot<void(const AnimationRequest& request)> recordAnimation{this, "recordAnimation"};
    /// The gump pass over a screen rectangle: draws every gump there and presents the frame when asked.
    /// Default: the frame is presented as it is when asked.
    BoundarySlot<void(const GumpRect& rect, bool present)> drawGumpLayer{this, "drawGumpLayer",
                                                                         RenderDefaults::PresentWithoutGumps};
    /// `ResetGumpDC`: rebuilds the gump framework's drawing context and the back buffer. Default: the
    /// back buffer alone.
    BoundarySlot<void()> resetGumpDC{this, "resetGumpDC", RenderDefaults::RebuildBackBufferAlone};

    // ---- The game windows ----
    /// Has the speech input line render its text again (it carries the frame rate while the counter is on).
    BoundarySlot<void()> refreshSpeechInputText{this, "refreshSpeechInputText"};
    /// An overhead text label without speaker, centred on a screen point.
    BoundarySlot<void(const char* text, int32_t hue, int32_t font, int32_t x, int32_t y)>
        showBarkLabelCentredAt{this, "showBarkLabelCentredAt"};
    /// `ShowSystemMessage`: a line of system text (the spam limiter's notice).
    BoundarySlot<void(uint16_t hue, uint16_t font, const char* text)> showSystemMessage{this,
                                                                                        "showSystemMessage"};

    // ---- The world: its pass, its lights, its player ----
    /// Draws every world object that touches a view rectangle, in drawing order, into the draw target,
    /// which addresses view coordinates.
    BoundarySlot<void(const ClipRect& viewRect)> drawObjectsInRect{this, "drawObjectsInRect"};
    /// True while a multi placement preview is shown.
    BoundarySlot<bool()> isPlacementPreviewActive{this, "isPlacementPreviewActive"};
    /// Moves the preview to the world position under the mouse when the mouse is over the world view.
    BoundarySlot<void()> movePlacementPreviewToMouse{this, "movePlacementPreviewToMouse"};
    /// Deletes the preview's ghost objects, each listing its area as dirty.
    BoundarySlot<void()> clearPlacementPreview{this, "clearPlacementPreview"};
    /// The pointer routing's pick: the frontmost draw item under a view point (land tiles left out with
    /// `noMapTiles`, objects taken by their rectangle alone with `rectOnly`), or null.
    BoundarySlot<CDrawItem*(int32_t viewX, int32_t viewY, bool noMapTiles, bool rectOnly)> pickAtViewPoint{
        this, "pickAtViewPoint"};
    /// The light sources in list order.
    BoundarySlot<void(std::vector<LightSourceView>* out)> collectLightSources{this, "collectLightSources"};
    /// The draw items of the cell at a tile position, as the light cover test reads them.
    BoundarySlot<void(int32_t x, int32_t y, std::vector<CellItemView>* out)> collectCellItems{
        this, "collectCellItems"};
    /// The player exists and is a ghost.
    BoundarySlot<bool()> isPlayerGhost{this, "isPlayerGhost"};
    /// The player's tile x, which picks the season's land of the two halves of a facet (0 without one).
    BoundarySlot<int32_t()> playerX{this, "playerX"};
    /// The land graphic at a tile position of the current facet, season applied (`GetLandGraphicAt`; the
    /// world answers 0x8001 off the map).
    BoundarySlot<uint16_t(int32_t x, int32_t y)> landGraphicAt{this, "landGraphicAt"};
    /// A new game view size while connected: the server is asked for the range that fills the view.
    BoundarySlot<void()> setUpdateRangeForView{this, "setUpdateRangeForView"};
    /// A new game view size: the view's corner follows it, so that the player stays at the view's centre.
    BoundarySlot<void()> gameViewResized{this, "gameViewResized"};

    // ---- Speech shown in the world ----
    /// The settings received speech reads, owned by the configuration and by chat.
    BoundarySlot<SpeechDisplayOptions()> readSpeechOptions{this, "readSpeechOptions"};
    /// The player's serial; false while there is no player.
    BoundarySlot<bool(uint32_t& serial)> getPlayerSerial{this, "getPlayerSerial"};
    /// `ContainsReservedWord`: the text holds a word that only staff may say.
    BoundarySlot<bool(const char16_t* text)> containsReservedWord{this, "containsReservedWord"};
    /// `FindObjBySerial` finds an object with the serial.
    BoundarySlot<bool(uint32_t serial)> objectExists{this, "objectExists"};
    /// `CObj::ShowOverheadTextW` over the object, attached to its open paperdoll or container window when
    /// asked (`FindPaperdollForDragged`).
    BoundarySlot<void(uint32_t serial, const char16_t* text, uint16_t hue, uint16_t font,
                      const char* languageCode, bool attachToWindow)>
        showOverheadTextW{this, "showOverheadTextW"};
    /// `CObj::ReplaceOverheadTextW`: the object's overhead texts that are not held make way for this one.
    BoundarySlot<void(uint32_t serial, const char16_t* text, uint16_t hue, uint16_t font,
                      const char* languageCode)>
        replaceOverheadTextW{this, "replaceOverheadTextW"};
    /// A `CUnicodeBarkGump` without speaker: one system line.
    BoundarySlot<void(const char16_t* text, uint16_t hue, uint16_t font, const char* languageCode)>
        showUnicodeBark{this, "showUnicodeBark"};
    /// With automatic translation on and text of another language than the client's: asks for its
    /// translation; true when the request was taken (its reply shows the text).
    BoundarySlot<bool(uint32_t serial, uint8_t mode, uint16_t hue, uint16_t font, const char* languageCode,
                      const char* name, const char16_t* text)>
        requestSpeechTranslation{this, "requestSpeechTranslation"};
    /// `CensorTextNarrow` and `CensorText`: mask the listed words in place.
    BoundarySlot<void(char* text)> censorTextNarrow{this, "censorTextNarrow"};
    BoundarySlot<void(char16_t* text)> censorText{this, "censorText"};
    /// Empties the speech input line and redraws it (`CInputWindow::UpdateDisplay`).
    BoundarySlot<void()> clearInputLine{this, "clearInputLine"};

    // ---- The frame ----
    /// What the pointer's timer may read of the game, gathered on the main thread. Default: the renderer's
    /// own part (the connection and the game view's size).
    BoundarySlot<CursorGameState()> cursorGameState{this, "cursorGameState",
                                                    RenderDefaults::CursorStateAlone};
};

/// The table in use.
RenderBoundary& GetRenderBoundary();
