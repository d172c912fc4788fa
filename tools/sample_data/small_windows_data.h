// The sample install's art and texts of the small fixed windows: the agreement's texts, the tips window's
// headings, buttons, toggle and minimised pictures, the escalation window's divider (which the profile
// window shares), the profile window's lower separator and minimised picture, the fighting-style window and
// the dice faces.
#pragma once

#include <cstdint>
#include <vector>

#include "support/kzp_writer.h"
#include "support/localisation_writers.h"

namespace SampleData {

constexpr uint16_t SmallRgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

/// The agreement's check box is the settings toggle (210, 211), the escalation window's buttons the yes/no
/// box's (2071-2076) and the fighting style's thumb the amount splitter's (2117, 2118).
inline constexpr uint16_t kCheckFace = SmallRgb(26, 24, 18);
inline constexpr uint16_t kCheckMark = SmallRgb(4, 14, 4);
/// The tips window: headings 2506 ("TIP", 40 x 16) and 2514 ("NOTICE", 70 x 16), previous 2508 and next
/// 2509 (20 x 18), the toggle's frame 2510 and check 2511 (14 x 14), minimised pictures 2507 and 2515
/// (60 x 44).
inline constexpr int kTipHeadingArt = 2506;
inline constexpr int kNoticeHeadingArt = 2514;
inline constexpr uint16_t kHeadingFace = SmallRgb(22, 18, 10);
inline constexpr uint16_t kTipArrowFace = SmallRgb(8, 14, 20);
inline constexpr uint16_t kTipMinimizedCover = SmallRgb(6, 12, 20);
inline constexpr uint16_t kNoticeMinimizedCover = SmallRgb(20, 8, 6);
/// The escalation window's divider 92-94 (8, 16, 8 x 6).
inline constexpr uint16_t kSendFace = SmallRgb(6, 18, 6);
inline constexpr uint16_t kCancelFace = SmallRgb(20, 6, 6);
/// The fighting-style window 2110 (290 x 210), its minimised picture 2131 (60 x 44) and the buttons
/// 2111-2116, 2119-2130.
inline constexpr int kFightingArt = 2110;
inline constexpr int kFightingWidth = 290;
inline constexpr int kFightingHeight = 210;
inline constexpr uint16_t kFightingPanel = SmallRgb(18, 14, 9);
inline constexpr uint16_t kFightingTrack = SmallRgb(6, 5, 4);
inline constexpr uint16_t kModeOn = SmallRgb(6, 24, 6);
inline constexpr uint16_t kModeOff = SmallRgb(12, 12, 12);
/// The dice faces 11280-11285 (values 1 to 6), 20 x 20: white with black pips.
inline constexpr int kFirstDieArt = 11280;
inline constexpr int kDieSize = 20;
inline constexpr uint16_t kDieFace = SmallRgb(30, 30, 28);
inline constexpr uint16_t kDiePip = SmallRgb(2, 2, 2);

/// The agreement's texts (1158467-1158472), the accept button's and back button's tooltips.
std::vector<TestSupport::ClilocRecord> SmallWindowTexts();
void AddSmallWindowGumpArt(std::vector<TestSupport::KzpEntry>& gumps);

}  // namespace SampleData
