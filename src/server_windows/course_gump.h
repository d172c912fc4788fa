// CCourseGump, the course map window: a picture of part of a facet with the course plotted on a map item
// as numbered pins joined by lines; while the server allows it, the player adds, inserts, moves and
// removes pins and clears the course. Also the window's button actions and what the map packets ask of it.
#pragma once

#include <cstdint>
#include <vector>

#include "gumps/gump.h"
#include "server_windows/course_plot.h"

class CButtonGump;
class CItem;

// Surfaces: 0 the map picture, 1 the minimised picture (40 x 20), 2 the rendered picture kept between
// redraws, 3 the composed window that is shown. The pins are the map item's, in window coordinates; every
// change is sent to the server (0x56) and made to the local list at once. The map item points back at its
// window (`courseGump`) while the window lives; a released map closes it. Main thread only.
class CCourseGump : public CGump {
public:
    /// Not attached; registers itself as the map's course window. The region must be valid
    /// (`IsCourseRegionValid`).
    CCourseGump(int32_t gx, int32_t gy, uint16_t art, CMapItem* mapItem, const CourseRegion& shown, int32_t facetNumber);
    /// Sends action 6 when editing was allowed (unless every window is being destroyed) and lets the map go.
    ~CCourseGump() override;

    /// Composes surface 3: the picture (rendered first when stale), the frame, the course, the pins and
    /// the hover marker.
    void Redraw();
    /// The server's action 7: editing allowed or not; the toggle follows, the clear button shows or hides.
    void SetEditable(bool allowed);
    /// A plot click at a window point: an insert on a segment or an appended pin.
    void PlotClick(int32_t px, int32_t py);

    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    void OnHover() override;
    bool IsCourseGump() const override { return true; }

    CMapItem* map = nullptr;
    uint16_t mapArt = 0;  ///< the art the server named for the map (5021 and above)
    CourseRegion region;
    int32_t facet = 0;
    int32_t pictureStale = 1;
    int32_t editing = 0;
    int32_t mouseDown = 0;
    int32_t clickState = 0;
    uint32_t pressTime = 0;
    int32_t windowDragging = 0;
    /// The pin pressed on (an index into the map's pins) and, while it is dragged, the pin itself.
    int32_t grabbedIndex = -1;
    int32_t pinDragging = 0;
    CMapItem::Pin grabbedPin;
    int32_t hoverShown = 0;
    int32_t hoverX = 0;
    int32_t hoverY = 0;
    CButtonGump* editToggle = nullptr;
    CButtonGump* clearButton = nullptr;

    static constexpr int32_t kPictureX = 21;
    static constexpr int32_t kPictureY = 29;
    static constexpr int32_t kMaxPins = 50;

private:
    bool InMapArea(int32_t px, int32_t py) const;
    void RenderPicture();
    void DrawPins(GumpSurface& target, int32_t first, int32_t last);
    void StartPinDrag();
    void ShowRubberBand(int32_t px, int32_t py);
    void EndPinDrag(int32_t px, int32_t py);
    void SendPlot(uint8_t action, uint8_t pin, int32_t px, int32_t py);

    std::vector<uint16_t> savedWindow_;  ///< the window under the rubber band while a pin is dragged
    std::vector<uint16_t> frame_;        ///< the framed panel without the picture, drawn once
};

/// The buttons: ask the server to switch editing (the toggle keeps its old face until the server
/// answers), and clear the course.
void OnCoursePlotToggle(CGump* window);
void OnCourseClear(CGump* window);

/// Opens a course window at (0, 0) on top for a map item; nothing for a region that is not valid.
void OpenCourseGump(uint16_t art, uint32_t serial, const uint16_t (&values)[6], uint16_t facet);
/// Whether a course window of the map is open; its pins edited (1 add .. 5 clear; the map's own list is
/// edited by the caller) and redrawn; its editable state set.
bool IsCourseGumpOpen(uint32_t serial);
void EditCourseGumpPins(uint32_t serial, uint8_t command, uint8_t pin, uint16_t x, uint16_t y);
void SetCourseGumpEditable(uint32_t serial, bool editable);
/// Brings the map's open course window to the front; false when none is open.
bool RaiseCourseGump(CMapItem& map);
/// A released map closes its window without telling the server.
void CourseWindowsItemReleased(CItem& item);
