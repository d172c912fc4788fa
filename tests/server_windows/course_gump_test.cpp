// The course map window: the picture read from a facet image (rows, columns, runs, records that end
// early), the segment a point lies on, plot clicks and pin drags byte for byte, the edit toggle and the
// server's answers, closing while editing, a released map, the window's pixels with pins and marker, and
// the sample install's toggle in reach below the menu bar.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board_course_fixture.h"
#include "gumps/button_gump.h"
#include "gumps/gump_manager.h"
#include "gumps/menu_bar_height.h"
#include "render/spans.h"
#include "render/text/gump_art.h"
#include "server_windows/course_gump.h"
#include "server_windows/course_plot.h"
#include "world/map_item.h"
#include "world/object_lists.h"

namespace BoardCourseTest {
namespace {

// ---- The picture ----

/// A facet image whose row n is one run of `width` pixels in colour n (rows past `rows` missing).
std::vector<uint8_t> NumberedRows(int rows, int width) {
    std::vector<uint8_t> bytes(4, 0);
    for (int row = 0; row < rows; ++row) {
        bytes.insert(bytes.end(), {3, 0, 0, 0, static_cast<uint8_t>(width), static_cast<uint8_t>(row), 0});
    }
    return bytes;
}

TEST(CoursePicture, RowsColumnsAndRunsAsScaled) {
    // Map 200 x 150 of (0, 0)-(64, 64): output row 75 reads facet row 32, row 7 row 2.
    const CourseRegion region{0, 0, 64, 64, 200, 150};
    const std::vector<uint8_t> image = NumberedRows(65, 65);
    std::vector<uint16_t> out(200 * 150);
    RenderCoursePicture(image.data(), image.size(), region, out.data());
    EXPECT_EQ(out[75 * 200], 0x8000 | 32);
    EXPECT_EQ(out[7 * 200 + 199], 0x8000 | 2);
    EXPECT_EQ(out[149 * 200], 0x8000 | 63);

    // Facet column 5 over runs {5, A}, {3, B} is A: the first run whose end reaches the column.
    const std::vector<uint8_t> runs = {0, 0, 0, 0, 6, 0, 0, 0, 5, 0x0A, 0, 3, 0x0B, 0};
    std::vector<uint16_t> row(9);
    RenderCoursePicture(runs.data(), runs.size(), CourseRegion{0, 0, 9, 0, 9, 1}, row.data());
    EXPECT_EQ(row, (std::vector<uint16_t>{0x800A, 0x800A, 0x800A, 0x800A, 0x800A, 0x800A, 0x800B, 0x800B, 0x800B}));
}

TEST(CoursePicture, WhatTheRecordLacksReadsAsColourZero) {
    struct Case {
        const char* name;
        std::vector<uint8_t> image;
        uint16_t expected;
    };
    const Case cases[] = {
        {"no record", {}, 0x8000},
        {"a run cut by the record's end", {0, 0, 0, 0, 9, 0, 0, 0, 4, 0x21}, 0x8000},
        {"a colour with bit 15", {0, 0, 0, 0, 3, 0, 0, 0, 4, 0x21, 0x80}, 0x8000},
        {"a whole run", {0, 0, 0, 0, 3, 0, 0, 0, 4, 0x21, 0x00}, 0x8021},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint16_t pixel = 0x1111;
        RenderCoursePicture(c.image.empty() ? nullptr : c.image.data(), c.image.size(), CourseRegion{0, 0, 3, 0, 1, 1},
                            &pixel);
        EXPECT_EQ(pixel, c.expected);
    }
}

TEST(CoursePicture, SizesThatOpenNothing) {
    struct Case {
        const char* name;
        CourseRegion region;
        bool valid;
    };
    const Case cases[] = {
        {"a usual map", {0, 0, 64, 64, 200, 150}, true},
        {"the largest picture", {0, 0, 10, 10, 2048, 2048}, true},
        {"no width", {0, 0, 64, 64, 0, 150}, false},
        {"wider than 2048", {0, 0, 64, 64, 2049, 150}, false},
        {"x2 before x1", {64, 0, 0, 64, 200, 150}, false},
        {"y2 before y1", {0, 64, 64, 0, 200, 150}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsCourseRegionValid(c.region), c.valid);
    }
}

// ---- The course's geometry ----

TEST(CourseGeometry, SegmentsUnderAPointAndPinLabels) {
    const std::vector<CMapItem::Pin> pins = {{50, 50}, {150, 50}, {150, 150}};
    struct Case {
        const char* name;
        int32_t x, y;
        bool hover;
        int32_t segment, midX, midY;
    };
    const Case cases[] = {
        {"beside the line of pins 2 and 3", 147, 100, false, 2, 150, 100},
        {"on the first line", 100, 52, false, 1, 100, 50},
        {"ten pixels away is off the line", 100, 60, false, 0, 0, 0},
        {"beyond a segment's end", 160, 50, false, 0, 0, 0},
        {"nearest of two lines wins", 148, 53, false, 2, 150, 100},
        {"hover: inside the box margin", 145, 120, true, 2, 150, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t midX = 0;
        int32_t midY = 0;
        EXPECT_EQ(FindCourseSegment(pins, c.x, c.y, c.hover, &midX, &midY), c.segment);
        EXPECT_EQ(midX, c.midX);
        EXPECT_EQ(midY, c.midY);
    }
    // Two pins on one point still make a segment.
    EXPECT_EQ(FindCourseSegment({{60, 60}, {60, 60}}, 60, 60, false, nullptr, nullptr), 1);
    // A label moves right of a pin near the left edge, 16 pixels further per digit.
    EXPECT_EQ(CoursePinLabelX(40, 10), 45);
    EXPECT_EQ(CoursePinLabelX(50, 10), 18);
    EXPECT_EQ(CoursePinLabelX(30, 1), 35);
    EXPECT_EQ(CoursePinLabelX(31, 1), 15);
}

// ---- The window ----

class CourseWindow : public BoardCourse {
protected:
    void SetUp() override {
        BoardCourse::SetUp();
        map_ = static_cast<CMapItem*>(FindObjBySerial(kMap));
        ASSERT_NE(map_, nullptr);
        OpenCourseGump(5021, kMap, {0, 0, 64, 64, 200, 150}, 0);
        ASSERT_TRUE(IsCourseGumpOpen(kMap));
        course_ = static_cast<CCourseGump*>(map_->courseGump);
        for (auto [x, y] : {std::pair<uint16_t, uint16_t>{50, 50}, {150, 50}, {150, 150}}) map_->EditPins(1, 0, x, y);
        course_->Redraw();
    }
    uint16_t Pixel(int x, int y) const { return course_->surfaces[3].surface->At(x, y); }
    CMapItem* map_ = nullptr;
    CCourseGump* course_ = nullptr;
};

TEST_F(CourseWindow, LayoutFromTheMapSize) {
    EXPECT_STREQ(course_->kindName, "Course gump");
    EXPECT_EQ(course_->width, 241);
    EXPECT_EQ(course_->height, 209);
    EXPECT_EQ(course_->editToggle->x, 50);
    EXPECT_EQ(course_->editToggle->y, 5);
    EXPECT_EQ(course_->clearButton->x, 65);
    EXPECT_EQ(course_->clearButton->y, 185);
    EXPECT_EQ(course_->clearButton->visible, 0);
    // Reopened with sizes that make no picture, the map keeps its window.
    OpenCourseGump(5021, kMap, {0, 0, 64, 64, 0, 150}, 0);
    EXPECT_EQ(map_->courseGump, course_);
}

TEST_F(CourseWindow, TheToggleAsksAndTheServerDecides) {
    // The latch does not change the face: the server's answer does.
    Click(course_->editToggle->x + 5, course_->editToggle->y + 5);
    EXPECT_EQ(Take(), (std::vector<Bytes>{{0x56, 0x40, 0, 7, 4, 6, 0, 0xFF, 0xEB, 0xFF, 0xE3}}));
    EXPECT_EQ(course_->editToggle->currentSurface, 0);
    course_->PlotClick(100, 100);
    EXPECT_TRUE(Take().empty()) << "no plotting before the server allows it";
    SetCourseGumpEditable(kMap, true);
    EXPECT_EQ(course_->editing, 1);
    EXPECT_EQ(course_->editToggle->currentSurface, 1);
    EXPECT_EQ(course_->clearButton->visible, 1);
    SetCourseGumpEditable(kMap, false);
    EXPECT_EQ(course_->editToggle->currentSurface, 0);
    EXPECT_EQ(course_->clearButton->visible, 0);
}

TEST_F(CourseWindow, PlotClicksAndPinDragsByteForByte) {
    SetCourseGumpEditable(kMap, true);
    // On the line between pins 2 and 3: the new pin 3 at their midpoint.
    course_->PlotClick(147, 100);
    EXPECT_EQ(Take(), (std::vector<Bytes>{{0x56, 0x40, 0, 7, 4, 2, 2, 0, 0x81, 0, 0x47}}));
    ASSERT_EQ(map_->pins.size(), 4u);
    EXPECT_EQ(map_->pins[2].x, 150);
    EXPECT_EQ(map_->pins[2].y, 100);
    // Away from the course: a pin appended at the point; outside the map area nothing.
    course_->PlotClick(60, 150);
    EXPECT_EQ(Take(), (std::vector<Bytes>{{0x56, 0x40, 0, 7, 4, 1, 0, 0, 39, 0, 121}}));
    course_->PlotClick(20, 150);
    course_->PlotClick(221, 150);
    EXPECT_TRUE(Take().empty());
    map_->EditPins(4, 4, 0, 0);

    // Pin 4 dragged out of the map and let go: removed (action 4, position 3).
    course_->OnLeftDown(150, 150);
    course_->OnMouseMove(153, 150);
    EXPECT_EQ(course_->pinDragging, 0) << "4 pixels do not start a drag";
    course_->OnMouseMove(155, 150);
    EXPECT_EQ(course_->pinDragging, 1);
    EXPECT_EQ(map_->pins.size(), 3u);
    course_->OnMouseMove(230, 150);
    course_->OnLeftUp(235, 150);
    EXPECT_EQ(Take(), (std::vector<Bytes>{{0x56, 0x40, 0, 7, 4, 4, 3, 0, 0x81, 0, 0x79}}));
    EXPECT_EQ(map_->pins.size(), 3u);

    // Pin 1 dragged inside: moved (action 3, position 0) and back in the list at its place.
    course_->OnLeftDown(50, 50);
    course_->OnMouseMove(60, 60);
    course_->OnLeftUp(70, 80);
    EXPECT_EQ(Take(), (std::vector<Bytes>{{0x56, 0x40, 0, 7, 4, 3, 0, 0, 49, 0, 51}}));
    ASSERT_EQ(map_->pins.size(), 3u);
    EXPECT_EQ(map_->pins[0].x, 70);
    EXPECT_EQ(map_->pins[0].y, 80);

    // The clear button: action 5 and no pins.
    OnCourseClear(course_);
    EXPECT_EQ(Take(), (std::vector<Bytes>{{0x56, 0x40, 0, 7, 4, 5, 0, 0xFF, 0xEB, 0xFF, 0xE3}}));
    EXPECT_TRUE(map_->pins.empty());
}

TEST_F(CourseWindow, ClosingWhileEditingSendsActionSixAndAReleasedMapClosesSilently) {
    SetCourseGumpEditable(kMap, true);
    delete course_;
    EXPECT_EQ(Take(), (std::vector<Bytes>{{0x56, 0x40, 0, 7, 4, 6, 0, 0xFF, 0xEB, 0xFF, 0xE3}}));
    EXPECT_EQ(map_->courseGump, nullptr);
    OpenCourseGump(5021, kMap, {0, 0, 64, 64, 200, 150}, 0);
    SetCourseGumpEditable(kMap, true);
    map_->Release();
    EXPECT_FALSE(IsCourseGumpOpen(kMap));
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) EXPECT_FALSE(gump->IsCourseGump());
    EXPECT_TRUE(Take().empty());
}

TEST_F(CourseWindow, PicturePinsCourseAndMarkerPixels) {
    // The facet image's two halves across the picture at (21, 29).
    EXPECT_EQ(Pixel(21, 29), 0x8000 | kWestColour);
    EXPECT_EQ(Pixel(21 + 199, 29 + 149), 0x8000 | kEastColour);
    EXPECT_EQ(Pixel(5, 5), ArtColour(5170)) << "the frame's corner";
    // Pins centred on their points, the course between them.
    EXPECT_EQ(Pixel(150, 50), ArtColour(5020));
    EXPECT_EQ(Pixel(100, 50), 0x7FFF);
    EXPECT_EQ(Pixel(150, 80), 0x7FFF);
    // The marker over a segment's midpoint, blended over the picture.
    SetCourseGumpEditable(kMap, true);
    const uint16_t under = Pixel(147, 98);
    EXPECT_EQ(under, 0x8000 | kEastColour);
    course_->OnMouseOver(148, 75);
    EXPECT_EQ(course_->hoverShown, 1);
    EXPECT_EQ(course_->hoverX, 150);
    EXPECT_EQ(course_->hoverY, 100);
    const uint16_t art = ArtColour(5020);
    uint16_t expected = under;
    Blend50TransparentSpan(&expected, &art, 1);
    EXPECT_EQ(Pixel(147, 98), expected);
    course_->OnMouseOver(60, 150);
    EXPECT_EQ(course_->hoverShown, 0);
    EXPECT_EQ(Pixel(147, 98), under);
}

// ---- The sample install's window ----

/// The sample install as written, its own course art in place of the fixture's.
class SampleCourseInstall : public GumpTest::SharedInstall {
public:
    static bool Open() {
        return OpenWith([](const std::filesystem::path&) { return true; }, true);
    }
};

class SampleCourseWindow : public BoardCourse {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SampleCourseInstall::Open()); }
    static void TearDownTestSuite() { SampleCourseInstall::Close(); }
};

// A course window opens at the screen's top, where the menu bar (always the topmost window) covers its first
// rows, and its toggle stands 5 rows down. The sample's toggle shows its face below the bar, in both states,
// and a press there reaches the toggle, while its clear rows under the bar take no press.
TEST_F(SampleCourseWindow, ThePlotToggleShowsAndTakesPressesBelowTheMenuBar) {
    OpenCourseGump(5021, kMap, {0, 0, 64, 64, 200, 150}, 0);
    auto* course = static_cast<CCourseGump*>(static_cast<CMapItem*>(FindObjBySerial(kMap))->courseGump);
    ASSERT_NE(course, nullptr);
    EXPECT_EQ(course->x, 0);
    EXPECT_EQ(course->y, 0);
    CButtonGump* toggle = course->editToggle;
    ASSERT_NE(toggle, nullptr);
    for (int32_t art : {5016, 5017}) {
        SCOPED_TRACE(art);
        int firstShownRow = -1;
        for (int y = 0; y < GumpArtHeight(art) && firstShownRow < 0; ++y) {
            for (int x = 0; x < GumpArtWidth(art); ++x) {
                if (GetGumpArtPixel(art, x, y) != 0) {
                    firstShownRow = y;
                    break;
                }
            }
        }
        ASSERT_GE(firstShownRow, 0) << "the art shows something";
        EXPECT_GE(course->y + toggle->y + firstShownRow, kMenuBarHeight);
    }
    const int faceX = course->x + toggle->x + toggle->width / 2;
    EXPECT_EQ(GumpAtPoint(faceX, kMenuBarHeight + 4, nullptr, false), toggle);
    EXPECT_NE(GumpAtPoint(faceX, course->y + toggle->y + 2, nullptr, false), toggle);
}

}  // namespace
}  // namespace BoardCourseTest
