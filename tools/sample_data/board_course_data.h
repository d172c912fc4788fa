// The sample install's pieces of the bulletin board and the course map: the board window with its marks
// and buttons, the message window's marks and buttons, the course map's frame, toggle, clear button and
// pin, and the item art and tile rows of the board and the map the test shard lays beside the sign-post.
#pragma once

#include <cstdint>
#include <vector>

#include "support/kzp_writer.h"

namespace SampleData {

/// The board window 2170 (400 x 360, a cork board with "NEW POST" on its left and arrows on its right),
/// the post mark 5411, the fold area 5401 and the fold marks 55 (folded, "+") and 56 (open, "-").
inline constexpr int kBoardArt = 2170;
/// The message window's "NEW MESSAGE" mark 2179, its "REPLY" 2180 and "POST" 2182 buttons.
inline constexpr int kMessageReplyArt = 2180;
/// The course map's "PLOT" toggle 5016 (off) and 5017 (on), its face below clear rows that the menu bar
/// covers, "CLEAR" 5018, the pin 5020 and the frame 5170-5178.
inline constexpr int kCoursePinArt = 5020;
/// Item graphics: the board (a container) and the map.
inline constexpr uint16_t kBoardGraphic = 0x1E5E;
inline constexpr uint16_t kMapGraphic = 0x14EB;
/// The map's window art (the first art that opens a course window).
inline constexpr uint16_t kCourseMapArt = 5021;

void AddBoardCourseGumpArt(std::vector<TestSupport::KzpEntry>& gumps);
void AddBoardCourseItemArt(std::vector<TestSupport::KzpEntry>& art);

}  // namespace SampleData
