// The rules of the course map window that need no window: the region a map may show, the picture of
// that region read from a facet's map image, and where a click or the pointer meets the plotted course.
// The window (course_gump.h), its tests, its benchmark and the fuzz target call these directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/map_item.h"

/// The part of a facet a map shows and the size of its picture, as the server sent them.
struct CourseRegion {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    int32_t width = 0;   ///< of the picture, in pixels
    int32_t height = 0;
};

/// The largest picture side a map may ask for.
inline constexpr int32_t kMaxCoursePictureSide = 2048;

/// A map opens only with a picture of 1 to 2048 pixels each way and a region whose corners are in order;
/// any other size would make a window of no size or one far larger than a screen.
bool IsCourseRegionValid(const CourseRegion& region);

/// Renders the region's picture (width x height pixels, row after row) from a facet's map image record:
/// a 4-byte header, then per facet row a u32 byte count and runs of {u8 length, u16 colour}, little-endian.
/// Output row r shows facet row y1 + r x region height / height, column c facet column
/// x1 + c x region width / width; a column takes the colour of the first run whose end (the sum of the run
/// lengths so far) reaches it. Colours with bit 15 set become 0, and every pixel gets bit 15 so that black
/// stays opaque. Rows and runs past the record read as colour 0. `out` must hold width x height pixels.
void RenderCoursePicture(const uint8_t* record, size_t length, const CourseRegion& region, uint16_t* out);

/// The course segment that a point lies on: segment k joins pin k and pin k + 1 (counted from 1). A point
/// is on a segment when it projects inside it and lies less than 10 pixels from its line (the nearest such
/// segment wins); with `nearBox` it must also lie within 9 pixels of the segment's bounding box (the
/// hover test). 0 when on none; `midX`, `midY` get the segment's midpoint (halves toward zero).
int32_t FindCourseSegment(const std::vector<CMapItem::Pin>& pins, int32_t px, int32_t py, bool nearBox,
                          int32_t* midX, int32_t* midY);

/// The x at which a pin's number is drawn: right of a pin near the window's left edge, else left of it.
int32_t CoursePinLabelX(int32_t pinX, int32_t number);
