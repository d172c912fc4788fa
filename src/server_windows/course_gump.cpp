// The course map window: its picture, the course drawn over it, plot clicks, pin drags, the hover
// marker, its buttons and what the map packets ask of it.
#include "server_windows/course_gump.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "gumps/button_gump.h"
#include "gumps/double_click_time.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "net/packet_codec.h"
#include "net/window_requests.h"
#include "platform/clock.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "world/object_lists.h"

namespace {

// The window's layout.
constexpr int32_t kExtraWidth = 41;
// The picture starts at (21, 29), so these extras leave 20 pixels to its right and 30 below it. A
// 200 x 200 picture gives a 241 x 259 window.
constexpr int32_t kExtraHeight = 59;
constexpr int32_t kFrameArt = 5170;
constexpr int32_t kPinArt = 5020;
constexpr int32_t kToggleOffArt = 5016;
constexpr int32_t kToggleOnArt = 5017;
constexpr int32_t kClearArt = 5018;
constexpr int32_t kToggleLeftOfCentre = 70;
constexpr int32_t kToggleY = 5;
constexpr int32_t kClearLeftOfCentre = 55;
constexpr int32_t kClearAboveBottom = 24;
constexpr int32_t kMinimizedWidth = 40;
constexpr int32_t kMinimizedHeight = 20;
constexpr uint16_t kMinimizedFill = 0x1414;
constexpr uint16_t kCourseColour = 0x7FFF;
constexpr int kLabelFont = 3;
constexpr int kLabelHue = 0;
constexpr int32_t kLabelAbove = 5;
/// How far the pointer must move from the press before a pressed pin follows it.
constexpr int32_t kPinDragDistance = 5;

// The map's plot actions.
enum PlotAction : uint8_t {
    // The numbers go into the plot packet; append, insert and clear are also passed to the map's
    // EditPins. Move and remove are just sent, because a drag has already taken the pin out of the
    // local list.
    kAppend = 1,
    kInsert = 2,
    kMove = 3,
    kRemove = 4,
    kClear = 5,
    kAskToEdit = 6,
};

// Null when the pointer is null, is not a valid object or is another kind of window. The validity
// test must come before IsCourseGump, which is a virtual call through the pointer.
CCourseGump* AsCourse(CGump* window) {
    if (window == nullptr || !IsValidObject(window) || !window->IsCourseGump()) return nullptr;
    return static_cast<CCourseGump*>(window);
}

CMapItem* MapOf(uint32_t serial) {
    CItem* item = FindObjBySerial(serial);
    return item != nullptr && item->IsMapItem() ? static_cast<CMapItem*>(item) : nullptr;
}

CCourseGump* CourseWindowOf(uint32_t serial) {
    CMapItem* map = MapOf(serial);
    return map != nullptr ? AsCourse(map->courseGump) : nullptr;
}

/// The length of a facet's map image: its row has one-byte records, the last of which ends the file.
size_t FacetImageLength(int row) {
    if (GetFixedRecord(row, 0) == nullptr) return 0;
    // Doubling finds a missing record, then halving closes in on the last one that exists. For 10
    // bytes, low and high go 0/1, 1/2, 2/4, 4/8, 8/16; the halving tries 12, 10 and 9, ends at
    // 9/10 and returns 10.
    int64_t low = 0;  // a record that exists
    int64_t high = 1;
    while (high < INT32_MAX && GetFixedRecord(row, static_cast<int32_t>(high)) != nullptr) {
        low = high;
        // Record numbers are int32_t, so the doubling is done in 64 bits and stops at INT32_MAX,
        // which is then taken as missing without a lookup.
        high = std::min<int64_t>(high * 2, INT32_MAX);
    }
    // Record low exists and record high is taken as missing throughout, so the loop ends with low
    // as the last record.
    while (high - low > 1) {
        const int64_t middle = low + (high - low) / 2;
        if (GetFixedRecord(row, static_cast<int32_t>(middle)) != nullptr) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return static_cast<size_t>(low + 1);
}

}  // namespace

CCourseGump::CCourseGump(int32_t gx, int32_t gy, uint16_t art, CMapItem* mapItem, const CourseRegion& shown,
                         int32_t facetNumber)
    : CGump(gx, gy, 0, mapItem, 4, shown.width + kExtraWidth, shown.height + kExtraHeight),
      map(mapItem),
      region(shown),
      facet(facetNumber) {
    kindName = "Course gump";
    mapArt = art;
    MakeSurface(0, region.width, region.height);
    MakeSurface(1, kMinimizedWidth, kMinimizedHeight);
    surfaces[1].surface->Resize(kMinimizedWidth, kMinimizedHeight, kMinimizedFill);
    MakeSurface(2, region.width, region.height);
    MakeSurface(3, width, height);
    currentSurface = 3;
    minimizedWidth = kMinimizedWidth;
    minimizedHeight = kMinimizedHeight;
    // Takes over the map's pointer without looking at its old value; OpenCourseGump deletes an
    // earlier window first.
    if (map != nullptr) map->courseGump = this;
    editToggle = new CButtonGump(width / 2 - kToggleLeftOfCentre, kToggleY, this, CButtonGump::kToggle, 0,
                                 OnCoursePlotToggle, kToggleOffArt, kToggleOnArt, 0);
    CGump::Attach(editToggle, this);
    clearButton = new CButtonGump(width / 2 - kClearLeftOfCentre, height - kClearAboveBottom, this,
                                  CButtonGump::kPush, 0, OnCourseClear, kClearArt, kClearArt, 0);
    // Editing starts off, so the button stays hidden until SetEditable shows it.
    clearButton->visible = 0;
    CGump::Attach(clearButton, this);
    // Comes last because it needs the surfaces and the map. pictureStale starts at 1, so this
    // first call also renders the picture.
    Redraw();
}

CCourseGump::~CCourseGump() {
    if (map != nullptr && IsValidObject(map)) {
        // A pin in the air goes back where it was: the server still has it there.
        if (pinDragging != 0 && grabbedIndex >= 0 && grabbedIndex <= static_cast<int32_t>(map->pins.size()))
            map->pins.insert(map->pins.begin() + grabbedIndex, grabbedPin);
        // Runs while the map is still set. OpenCourseGump zeroes editing and
        // CourseWindowsItemReleased clears the map beforehand, and so both close the window
        // without this packet.
        if (editing != 0 && !GumpDestroyingFlag) SendPlot(kAskToEdit, 0, 0, 0);
        // The pointer is cleared only if it still names this window, so another window's
        // registration is left alone.
        if (map->courseGump == this) map->courseGump = nullptr;
    }
}

bool CCourseGump::InMapArea(int32_t px, int32_t py) const {
    // The far edges are outside: a picture 200 wide covers x from 21 to 220.
    return px >= kPictureX && px < kPictureX + region.width && py >= kPictureY && py < kPictureY + region.height;
}

void CCourseGump::SendPlot(uint8_t action, uint8_t pin, int32_t px, int32_t py) {
    if (map == nullptr) return;
    // A point in the picture fits the 16-bit fields: with the largest side of 2048, x is at most
    // 2068 and y at most 2076.
    PacketBuffer<16> packet;
    BuildMapPlotPacket(packet, map->serial, action, pin, static_cast<uint16_t>(px), static_cast<uint16_t>(py));
    SendPacket(packet);
}

// ---- Drawing ----

void CCourseGump::RenderPicture() {
    GumpSurface& rendered = *surfaces[2].surface;
    const int row = kFacetImageRow + facet;
    // The facet is a number from the server and may have no image. The record is then null and the
    // length 0, and the picture comes out as opaque black.
    const uint8_t* record = facet >= 0 && row < kDataFileCount ? GetFixedRecord(row, 0) : nullptr;
    const size_t length = record != nullptr ? FacetImageLength(row) : 0;
    RenderCoursePicture(record, length, region, rendered.Pixels());
    surfaces[0].surface->pixels = rendered.pixels;
}

void CCourseGump::DrawPins(GumpSurface& target, int32_t first, int32_t last) {
    if (map == nullptr) return;
    const GumpArtSize pin = GumpArtSizeOf(kPinArt);
    const GumpRect clip{0, 0, target.width, target.height};
    const auto count = static_cast<int32_t>(map->pins.size());
    // Both ends are included and cut to the list, so callers may pass -1 or an index past the end.
    // An empty list gives last = -1 from Redraw and draws nothing.
    for (int32_t i = std::max(first, 0); i <= last && i < count; ++i) {
        const CMapItem::Pin& point = map->pins[static_cast<size_t>(i)];
        // A pin in the picture's last column is drawn one pixel further left. With a width of 200
        // that column is x = 220.
        const int32_t shift = point.x == region.width + kPictureX - 1 ? 1 : 0;
        DrawGumpArt(CopySpanTransparent, kPinArt, point.x - pin.width / 2 - shift, point.y - pin.height / 2,
                    target.Pixels(), target.width, target.height);
        // Numbers come from the place in the list. While a pin is dragged it is out of the list,
        // so the pins after it show one less.
        const std::string number = std::to_string(i + 1);
        // The label moves left by 16 pixels per digit unless the pin is too near the edge. Pin 12
        // at x = 100 gets its label at 68; at x = 40, below 2 x 16 + 15 = 47, it gets 45.
        DrawText(CoursePinLabelX(point.x, i + 1), point.y - kLabelAbove, kLabelFont, kLabelHue, number.c_str(),
                 target.Pixels(), target.width, clip);
    }
}

void CCourseGump::Redraw() {
    // 1. The picture, when the region or the data changed.
    if (pictureStale != 0) {
        RenderPicture();
        pictureStale = 0;
    }
    // 2. The frame with the picture in it. The frame never changes: it is drawn once and copied.
    GumpSurface& window = *surfaces[3].surface;
    const GumpSurface& picture = *surfaces[0].surface;
    // frame_ is empty before the first call, so the sizes differ and the panel is drawn. Later
    // calls copy it back, which also wipes the old course, pins and marker.
    if (frame_.size() != window.pixels.size()) {
        DrawFramedPanel(kFrameArt, window, false);
        frame_ = window.pixels;
    } else {
        window.pixels = frame_;
    }
    // Must follow the frame, which fills the whole surface and would cover the picture.
    BlitSurface(CopySpan, picture.Pixels(), picture.width, picture.height, kPictureX, kPictureY, window.Pixels(),
                window.width, window.height);
    if (map == nullptr) return;
    // 3. The course; a dragged pin's gap stays open (the rubber band joins its neighbours to the pointer).
    const std::vector<CMapItem::Pin>& pins = map->pins;
    // Written as k + 1 < size because size() - 1 would wrap round on an empty list.
    for (size_t k = 0; k + 1 < pins.size(); ++k) {
        // With the pin at index 2 lifted out, its old neighbours are now at 1 and 2. The line
        // between them is k = 1, and k + 1 matches the grabbed index.
        if (pinDragging != 0 && static_cast<int32_t>(k) + 1 == grabbedIndex) continue;
        DrawSurfaceLine(pins[k].x, pins[k].y, pins[k + 1].x, pins[k + 1].y, kCourseColour, window);
    }
    // 4. The pins and their numbers.
    DrawPins(window, 0, static_cast<int32_t>(pins.size()) - 1);
    // 5. The marker where a click would insert a pin.
    if (hoverShown != 0) {
        const GumpArtSize pin = GumpArtSizeOf(kPinArt);
        DrawGumpArt(Blend50TransparentSpan, kPinArt, hoverX - pin.width / 2, hoverY - pin.height / 2,
                    window.Pixels(), window.width, window.height);
    }
}

// ---- Editing ----

void CCourseGump::SetEditable(bool allowed) {
    editing = allowed ? 1 : 0;
    if (editToggle != nullptr) {
        editToggle->currentSurface = editing;
        // The two faces may differ in width, so the button is centred again for the one now shown.
        editToggle->x = width / 2 - GumpArtWidth(allowed ? kToggleOnArt : kToggleOffArt) / 2;
    }
    if (clearButton != nullptr) clearButton->visible = editing;
    // The marker promises an insert, which a click can no longer do.
    if (!allowed && hoverShown != 0) {
        hoverShown = 0;
        Redraw();
    }
}

void CCourseGump::PlotClick(int32_t px, int32_t py) {
    if (map == nullptr || editing == 0 || static_cast<int32_t>(map->pins.size()) >= kMaxPins) return;
    if (!InMapArea(px, py)) return;
    int32_t midX = 0;
    int32_t midY = 0;
    // The segment number, counted from 1, is also the number of pins before the new one. The pin
    // goes to the segment's midpoint, not to the click: between (40, 50) and (100, 80), a click at
    // (71, 64) is about 1.3 pixels off the line and inserts at (70, 65).
    const int32_t segment = FindCourseSegment(map->pins, px, py, false, &midX, &midY);
    if (segment != 0) {
        SendPlot(kInsert, static_cast<uint8_t>(segment), midX, midY);
        map->EditPins(kInsert, segment, static_cast<uint16_t>(midX), static_cast<uint16_t>(midY));
    } else {
        SendPlot(kAppend, 0, px, py);
        map->EditPins(kAppend, 0, static_cast<uint16_t>(px), static_cast<uint16_t>(py));
    }
    // The list has changed, so the marker's segment may no longer exist.
    hoverShown = 0;
    Redraw();
}

void CCourseGump::StartPinDrag() {
    // The index was taken at the press, and the map's list can have changed since then.
    if (map == nullptr || grabbedIndex < 0 || grabbedIndex >= static_cast<int32_t>(map->pins.size())) return;
    pinDragging = 1;
    // Copied before the erase: the destructor needs it to put the pin back, and EndPinDrag needs
    // its old position when the pin is removed.
    grabbedPin = map->pins[static_cast<size_t>(grabbedIndex)];
    map->pins.erase(map->pins.begin() + grabbedIndex);
    hoverShown = 0;
    Redraw();
    // Saved after the redraw, so the copy has the gap in the course but no rubber band.
    savedWindow_ = surfaces[3].surface->pixels;
}

void CCourseGump::ShowRubberBand(int32_t px, int32_t py) {
    GumpSurface& window = *surfaces[3].surface;
    // Restoring the copy wipes the previous band. Outside the picture nothing more is drawn, which
    // matches a release there removing the pin.
    if (savedWindow_.size() == window.pixels.size()) window.pixels = savedWindow_;
    if (map == nullptr || !InMapArea(px, py)) return;
    const auto count = static_cast<int32_t>(map->pins.size());
    // The pin is out of the list, so its successor has moved into its old index. Dragging index 2
    // joins the pointer to 1 and 2; the first or last pin has one neighbour, and the loop skips
    // the other.
    const int32_t before = grabbedIndex - 1;
    const int32_t after = grabbedIndex;
    for (int32_t neighbour : {before, after}) {
        if (neighbour < 0 || neighbour >= count) continue;
        const CMapItem::Pin& point = map->pins[static_cast<size_t>(neighbour)];
        DrawSurfaceLine(point.x, point.y, px, py, kCourseColour, window);
    }
    // Draws the neighbours again so that the new lines do not run over them.
    DrawPins(window, before, after);
}

void CCourseGump::EndPinDrag(int32_t px, int32_t py) {
    // The position is the number of pins before the dragged pin's successor: its own old index.
    const int32_t position = grabbedIndex;
    if (map != nullptr) {
        if (InMapArea(px, py)) {
            SendPlot(kMove, static_cast<uint8_t>(position), px, py);
            map->EditPins(kInsert, position, static_cast<uint16_t>(px), static_cast<uint16_t>(py));
        } else {
            // The local list needs no edit here, since StartPinDrag already erased the pin.
            SendPlot(kRemove, static_cast<uint8_t>(position), grabbedPin.x, grabbedPin.y);
        }
    }
    // Reset before Redraw, which would otherwise leave the gap open.
    pinDragging = 0;
    grabbedIndex = -1;
    savedWindow_.clear();
    Redraw();
}

// ---- Mouse ----

void CCourseGump::OnLeftDown(int px, int py) {
    BringToFront(false);
    if (pinDragging != 0) return;  // a pin in the air lands at the release
    pressX = px;
    pressY = py;
    mouseDown = 1;
    // State 1 is a first press waiting out the double-click time, 2 a second press within it, 0
    // nothing pending. A single click is plotted by OnHover once the time has passed; a double
    // click plots nothing.
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        pressTime = Platform::TickMs();
    }
    grabbedIndex = -1;
    if (editing == 0 || map == nullptr) return;
    const GumpArtSize pin = GumpArtSizeOf(kPinArt);
    // Runs on after a match, so where pins overlap the last one wins, which is also the one drawn
    // on top.
    for (size_t i = 0; i < map->pins.size(); ++i) {
        if (std::abs(px - map->pins[i].x) <= pin.width / 2 && std::abs(py - map->pins[i].y) <= pin.height / 2)
            grabbedIndex = static_cast<int32_t>(i);
    }
}

void CCourseGump::OnMouseMove(int px, int py) {
    if (mouseDown == 0) return;
    if (pinDragging != 0) {
        ShowRubberBand(px, py);
        return;
    }
    if (grabbedIndex >= 0) {
        // Either axis is enough: after a press at (100, 100), a move to (104, 104) does nothing
        // and (105, 100) lifts the pin.
        if (std::abs(px - pressX) >= kPinDragDistance || std::abs(py - pressY) >= kPinDragDistance) {
            clickState = 0;
            StartPinDrag();
            ShowRubberBand(px, py);
        }
        // A small move on a pin must not fall through and drag the window.
        return;
    }
    // A move event without movement keeps the click pending.
    if (px == pressX && py == pressY) return;
    windowDragging = 1;
    clickState = 0;
    GumpRect area;
    CGump::MoveClamped(this, px - pressX, py - pressY, true, &area, true);
}

void CCourseGump::OnHover() {
    if (clickState != 1 || Platform::TickMs() - pressTime <= kDoubleClickTimeMs) return;
    clickState = 0;
    if (mouseDown == 0) {
        // Uses the press point, as the pointer may have moved on while the double-click time ran
        // out.
        PlotClick(pressX, pressY);
    } else if (grabbedIndex >= 0 && pinDragging == 0) {
        // A pin held still for longer than the double-click time is lifted without any movement.
        StartPinDrag();
        ShowRubberBand(pressX, pressY);
    }
}

void CCourseGump::OnLeftUp(int px, int py) {
    mouseDown = 0;
    ReleaseCaptureIfGump(this);
    if (pinDragging != 0) {
        EndPinDrag(px, py);
    } else if (windowDragging != 0) {
        windowDragging = 0;
    } else if (clickState == 2) {
        clickState = 0;
    } else if (clickState == 0) {
        // State 0 means the button was held past the double-click time, so OnHover has already
        // dropped the click and it is plotted here. State 1 is left for OnHover.
        PlotClick(px, py);
    }
    if (pinDragging == 0) grabbedIndex = -1;
}

void CCourseGump::OnRightUp(int, int) {
    ReleaseCaptureIfGump(this);
    delete this;  // the pointer routing tests the gump's liveness after this call
}

void CCourseGump::OnMouseOver(int px, int py) {
    GetGumpBoundary().setDefaultCursor(0);
    // Much the same conditions as in PlotClick, so that the marker appears where a click could
    // insert.
    if (editing == 0 || map == nullptr || pinDragging != 0 || static_cast<int32_t>(map->pins.size()) >= kMaxPins)
        return;
    const GumpArtSize pin = GumpArtSizeOf(kPinArt);
    bool overPin = false;
    for (const CMapItem::Pin& point : map->pins)
        if (std::abs(px - point.x) <= pin.width / 2 && std::abs(py - point.y) <= pin.height / 2) overPin = true;
    int32_t midX = 0;
    int32_t midY = 0;
    // The box test is on here, unlike for a click, and a pointer over a pin counts as on no
    // segment.
    const int32_t segment = overPin ? 0 : FindCourseSegment(map->pins, px, py, true, &midX, &midY);
    if (segment != 0) {
        // The marker sits at the midpoint, so moving along one segment changes nothing and a full
        // redraw is saved.
        if (hoverShown != 0 && hoverX == midX && hoverY == midY) return;
        hoverShown = 1;
        hoverX = midX;
        hoverY = midY;
        Redraw();
    } else if (hoverShown != 0) {
        hoverShown = 0;
        Redraw();
    }
}

// ---- Buttons ----

void OnCoursePlotToggle(CGump* window) {
    CCourseGump* course = AsCourse(window);
    if (course == nullptr || course->map == nullptr) return;
    // The latch flipped the face on release; it shows the old state until the server answers.
    if (course->editToggle != nullptr) course->editToggle->currentSurface = 1 - course->editToggle->currentSurface;
    PacketBuffer<16> packet;
    // The packet does not say which state is wanted; the face changes when SetEditable is called.
    BuildMapPlotPacket(packet, course->map->serial, kAskToEdit, 0, 0, 0);
    SendPacket(packet);
}

void OnCourseClear(CGump* window) {
    CCourseGump* course = AsCourse(window);
    if (course == nullptr || course->map == nullptr) return;
    // Built here because SendPlot is private to the window and this is a free function.
    PacketBuffer<16> packet;
    BuildMapPlotPacket(packet, course->map->serial, kClear, 0, 0, 0);
    SendPacket(packet);
    course->map->EditPins(kClear, 0, 0, 0);
    course->Redraw();
}

// ---- What the map packets ask ----

void OpenCourseGump(uint16_t art, uint32_t serial, const uint16_t (&values)[6], uint16_t facet) {
    const CourseRegion shown{values[0], values[1], values[2], values[3], values[4], values[5]};
    CMapItem* map = MapOf(serial);
    // Checked before the constructor sizes its surfaces from the region.
    if (map == nullptr || !IsCourseRegionValid(shown)) return;
    // A new region replaces the window of the old one; the server knows the map is shown, so no action 6.
    if (CCourseGump* old = AsCourse(map->courseGump); old != nullptr) {
        old->editing = 0;
        // Deleted before the new window is made: the destructor returns a lifted pin to the list,
        // which the new window then draws.
        delete old;
    }
    CGump::Attach(new CCourseGump(0, 0, art, map, shown, facet), nullptr);
}

bool IsCourseGumpOpen(uint32_t serial) { return CourseWindowOf(serial) != nullptr; }

void EditCourseGumpPins(uint32_t serial, uint8_t, uint8_t, uint16_t, uint16_t) {
    if (CCourseGump* course = CourseWindowOf(serial); course != nullptr) course->Redraw();
}

void SetCourseGumpEditable(uint32_t serial, bool editable) {
    if (CCourseGump* course = CourseWindowOf(serial); course != nullptr) course->SetEditable(editable);
}

bool RaiseCourseGump(CMapItem& map) {
    CCourseGump* course = AsCourse(map.courseGump);
    if (course == nullptr) return false;
    course->BringToFront(true);
    return true;
}

void CourseWindowsItemReleased(CItem& item) {
    if (!item.IsMapItem()) return;
    auto& map = static_cast<CMapItem&>(item);
    CCourseGump* course = AsCourse(map.courseGump);
    // This pointer and the window's own are cleared before the delete, so the destructor skips its
    // map block and neither touches the item nor sends anything.
    map.courseGump = nullptr;
    if (course == nullptr) return;
    course->map = nullptr;
    course->owner = nullptr;
    delete course;
}
