// The course map's picture and course geometry.
#include "server_windows/course_plot.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr size_t kHeaderBytes = 4;
constexpr size_t kRunBytes = 3;
/// A click closer to a line than this is on it; the hover test's box margin.
constexpr double kNearLine = 10.0;
constexpr int32_t kBoxMargin = 9;
constexpr int32_t kLabelDigitWidth = 16;
constexpr int32_t kLabelGap = 15;
constexpr int32_t kLabelRightShift = 5;

uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

/// One facet row of the record: where its runs start and how many bytes of them the record holds.
struct RowSpan {
    size_t start = 0;
    size_t bytes = 0;
};

/// The rows up to `lastRow`, walked from the start (a row's place depends on every row before it). Rows
/// the record does not reach are left empty.
std::vector<RowSpan> IndexRows(const uint8_t* record, size_t length, int64_t lastRow) {
    std::vector<RowSpan> rows(static_cast<size_t>(lastRow + 1));
    size_t pos = kHeaderBytes;
    for (RowSpan& row : rows) {
        if (record == nullptr || length < kHeaderBytes || length - pos < 4) break;
        const uint32_t count = ReadU32(record + pos);
        pos += 4;
        row.start = pos;
        row.bytes = std::min<size_t>(count, length - pos);
        pos += row.bytes;
    }
    return rows;
}

/// Advances a quotient step by step: value + i x numerator / denominator for i = 0, 1, ...
struct Stepper {
    int64_t value;
    int64_t whole;
    int64_t part;
    int64_t denominator;
    int64_t remainder = 0;
    Stepper(int64_t start, int64_t numerator, int64_t divisor)
        : value(start), whole(numerator / divisor), part(numerator % divisor), denominator(divisor) {}
    void Next() {
        value += whole;
        remainder += part;
        if (remainder >= denominator) {
            ++value;
            remainder -= denominator;
        }
    }
};

}  // namespace

bool IsCourseRegionValid(const CourseRegion& region) {
    return region.width > 0 && region.width <= kMaxCoursePictureSide && region.height > 0 &&
           region.height <= kMaxCoursePictureSide && region.x2 >= region.x1 && region.y2 >= region.y1;
}

void RenderCoursePicture(const uint8_t* record, size_t length, const CourseRegion& region, uint16_t* out) {
    if (!IsCourseRegionValid(region) || out == nullptr) return;
    const int64_t regionWidth = int64_t{region.x2} - region.x1;
    const int64_t regionHeight = int64_t{region.y2} - region.y1;
    const std::vector<RowSpan> rows = IndexRows(record, length, int64_t{region.y1} + regionHeight);
    Stepper sourceRow(region.y1, regionHeight, region.height);
    for (int32_t r = 0; r < region.height; ++r, sourceRow.Next()) {
        uint16_t* line = out + static_cast<size_t>(r) * static_cast<size_t>(region.width);
        const RowSpan row = sourceRow.value >= 0 && sourceRow.value < static_cast<int64_t>(rows.size())
                                ? rows[static_cast<size_t>(sourceRow.value)]
                                : RowSpan{};
        // The columns rise, so one walk along the runs serves the whole row.
        size_t run = 0;
        int64_t runEnd = 0;
        uint16_t runColour = 0;
        bool haveRun = false;
        Stepper column(region.x1, regionWidth, region.width);
        for (int32_t c = 0; c < region.width; ++c, column.Next()) {
            while (!haveRun || runEnd < column.value) {
                if (run + kRunBytes > row.bytes) {
                    haveRun = false;
                    break;
                }
                const uint8_t* p = record + row.start + run;
                runEnd += p[0];
                runColour = static_cast<uint16_t>(p[1] | p[2] << 8);
                run += kRunBytes;
                haveRun = true;
            }
            uint16_t colour = haveRun && runEnd >= column.value ? runColour : 0;
            if ((colour & 0x8000) != 0) colour = 0;
            line[c] = static_cast<uint16_t>(colour | 0x8000);
        }
    }
}

int32_t FindCourseSegment(const std::vector<CMapItem::Pin>& pins, int32_t px, int32_t py, bool nearBox,
                          int32_t* midX, int32_t* midY) {
    int32_t chosen = 0;
    double best = kNearLine;
    for (size_t k = 0; k + 1 < pins.size(); ++k) {
        const int32_t ax = pins[k].x;
        const int32_t ay = pins[k].y;
        int32_t bx = pins[k + 1].x;
        int32_t by = pins[k + 1].y;
        // Two pins on one point make a segment one pixel long, so that it has a direction.
        if (ax == bx && ay == by) {
            ++bx;
            ++by;
        }
        if (nearBox && (px < std::min(ax, bx) - kBoxMargin || px > std::max(ax, bx) + kBoxMargin ||
                        py < std::min(ay, by) - kBoxMargin || py > std::max(ay, by) + kBoxMargin))
            continue;
        const double dx = bx - ax;
        const double dy = by - ay;
        const double length = std::round(std::sqrt(dx * dx + dy * dy));
        if (length <= 0) continue;
        const double along = ((px - ax) * dx + (py - ay) * dy) / length;
        if (along < 0 || along > length) continue;
        const double distance = std::fabs((px - ax) * dy - (py - ay) * dx) / length;
        if (distance >= best) continue;
        best = distance;
        chosen = static_cast<int32_t>(k) + 1;
        if (midX != nullptr) *midX = (ax + bx) / 2;
        if (midY != nullptr) *midY = (ay + by) / 2;
    }
    return chosen;
}

int32_t CoursePinLabelX(int32_t pinX, int32_t number) {
    const auto digits = static_cast<int32_t>(std::to_string(number).size());
    if (pinX < kLabelDigitWidth * digits + kLabelGap) return pinX + kLabelRightShift;
    return pinX - kLabelDigitWidth * digits;
}
