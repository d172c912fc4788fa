// The start-location page of character creation (`COrskMapGump`): a facet's map with the start locations of
// the character list, the chosen one's description, the facet arrows, and the Next that sends the new
// character.
#pragma once

#include <cstdint>
#include <vector>

#include "gumps/gump.h"
#include "render/gump_rect.h"

class CButtonGump;

/// The map art of a facet and the world rectangle it covers (x0, y0 inclusive; x1, y1 its far edges).
struct StartMapFacet {
    int32_t art;
    int32_t x0;
    int32_t y0;
    int32_t x1;
    int32_t y1;
};
/// Facets 0-5.
inline constexpr int kStartMapFacetCount = 6;
extern const StartMapFacet kStartMapFacets[kStartMapFacetCount];

// `COrskMapGump` (640 x 480 at the corner, kind "map gump") is `CurrentStartLocation` from the profession
// page's Next until its own Back, the server's answer to the request, or the end of the front end; its
// destructor clears the entry. It opens on the lowest facet that has a start location; a location is picked
// by its marker or its label, and the pick's description shows in a box beside the map. The marker and label
// rectangles are rebuilt by every redraw, one of each per location in list order, (-1, -1, -1, -1) for a
// location on another facet. Main thread only.
class COrskMapGump : public CGump {
public:
    /// The window; its creator registers it and attaches it at the top (the parent is not used).
    COrskMapGump(CGump* parentGump, int32_t backgroundArt);
    ~COrskMapGump() override;

    /// Repaints the map, the frame, every marker with its label, and the facet's name.
    void Redraw();
    /// Picks the location under a local point (label first, then marker); an empty spot keeps the pick.
    void SelectLocationAt(int px, int py);
    /// The location whose label, else whose marker, contains the point (edges included); -1 for none.
    int LocationAt(int px, int py) const;
    /// Replaces the description box with one holding the picked location's description.
    void ShowLocationDescription();
    /// The next (previous) facet that has a location, wrapping past 5 (below 0); then a redraw.
    void NextFacet();
    void PreviousFacet();

    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Every frame under the pointer: the default pointer, and the hovered location.
    void OnMouseOver(int px, int py) override;
    void OnMouseLeave() override {}
    /// The frame after a press repeats the pick at the press point; a long press forgets its clicks.
    void Tick() override;

    /// The size of the map frame (gump art 5599), measured by the constructor.
    static int32_t frameWidth;
    static int32_t frameHeight;

    int32_t selected = 0;
    uint8_t selectionMade = 0;
    char selectedName[64] = {};
    int32_t hovered = -1;
    CGump* description = nullptr;
    int32_t facet = 0;
    int32_t facetCount = 0;
    uint8_t facetPresent[kStartMapFacetCount] = {};
    std::vector<GumpRect> labelRects;
    std::vector<GumpRect> markerRects;
    // The mouse: a press and where and when it began, frames since, single or double click.
    bool pressed = false;
    int32_t pressPointX = 0;
    int32_t pressPointY = 0;
    uint32_t pressTime = 0;
    int32_t pressFrames = 0;
    int32_t clickState = 0;  ///< 0 none, 1 single, 2 double
    uint32_t firstClickTime = 0;
    int32_t heldMarker = -1;  ///< the location under the press
    CButtonGump* nextButton = nullptr;
    CButtonGump* backButton = nullptr;
    CButtonGump* nextFacetButton = nullptr;
    CButtonGump* previousFacetButton = nullptr;
};

/// Next: the three pages' choices into the new-character record, the slot, the configuration's PlayerName
/// and DefaultChar, then `CreateCharacter` ("Creating character... " over this window, and 0xF8).
void OnStartLocationNext(CGump* window);
/// Back: a fresh profession page in place of the old one; this window goes.
void OnStartLocationBack(CGump* window);

/// The registered start-location window, or null.
COrskMapGump* GetStartLocationWindow();

/// The texts and numbers of the page.
inline constexpr int32_t kStartMapBackgroundArt = 5593;
inline constexpr int32_t kStartMapFrameArt = 5599;
inline constexpr int32_t kStartMarkerArt = 1209;
inline constexpr int32_t kStartMarkerChosenArt = 1210;
inline constexpr uint16_t kNewCharacterSpeechHue = 52;
inline constexpr uint16_t kNewCharacterEmoteHue = 549;
