// The sample install's art of the journal window: its background strip, arrows, thumb, scroll lock,
// minimise button, resize grip, ornaments and minimised picture.
#pragma once

#include <cstdint>
#include <vector>

#include "support/kzp_writer.h"

namespace SampleData {

constexpr uint16_t JournalRgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

/// The strip: top 2080 (300 x 60), middles 2081 and 2082 (300 x 20), bottom 2083 (300 x 40). The text panel
/// (dark) runs from art column 34 to 251 below top row 46, the thumb's groove from column 253 to 268.
inline constexpr int kJournalTopArt = 2080;
inline constexpr int kJournalArtWidth = 300;
inline constexpr int kJournalTopHeight = 60;
inline constexpr int kJournalMiddleHeight = 20;
inline constexpr int kJournalBottomHeight = 40;
inline constexpr uint16_t kJournalFrame = JournalRgb(14, 10, 6);   ///< the wooden frame
inline constexpr uint16_t kJournalRim = JournalRgb(4, 3, 2);
inline constexpr uint16_t kJournalPanel = JournalRgb(10, 12, 16);  ///< behind the text: light and dark lines both read
inline constexpr uint16_t kJournalGroove = JournalRgb(6, 5, 4);
inline constexpr uint16_t kJournalMiddleMarks[2] = {JournalRgb(18, 14, 8), JournalRgb(10, 7, 4)};
/// Arrows 2084 (up) and 2085 (down), 16 x 14; the thumb 31, 14 x 14; the scroll lock 2092, 14 x 14.
inline constexpr int kJournalUpArt = 2084;
inline constexpr int kJournalArrowWidth = 16;
inline constexpr int kJournalArrowHeight = 14;
inline constexpr uint16_t kJournalArrowFace = JournalRgb(20, 16, 8);
inline constexpr uint16_t kJournalArrowMark = JournalRgb(31, 31, 24);
inline constexpr int kJournalThumbArt = 31;
inline constexpr int kJournalThumbSize = 14;
inline constexpr uint16_t kJournalThumbFace = JournalRgb(24, 20, 6);
inline constexpr int kJournalLockArt = 2092;
inline constexpr uint16_t kJournalLockFace = JournalRgb(28, 6, 4);
/// The title plaque 2090 (58 x 20, "LOG"), the rule 2091 (220 x 3).
inline constexpr int kJournalPlaqueArt = 2090;
inline constexpr uint16_t kJournalPlaqueFace = JournalRgb(22, 18, 10);
inline constexpr int kJournalRuleArt = 2091;
inline constexpr int kJournalRuleWidth = 220;
inline constexpr uint16_t kJournalRuleColour = JournalRgb(28, 24, 8);
/// The minimise button 2093 (24 x 20), the resize grip 2094 and its pressed face 2095 (24 x 20), and the
/// minimised picture 2096 (60 x 44, a book with "J").
inline constexpr int kJournalMinimizeArt = 2093;
inline constexpr int kJournalButtonWidth = 24;
inline constexpr int kJournalButtonHeight = 20;
inline constexpr uint16_t kJournalButtonFace = JournalRgb(12, 14, 20);
inline constexpr uint16_t kJournalGripFaces[2] = {JournalRgb(8, 16, 8), JournalRgb(4, 9, 4)};
inline constexpr int kJournalMinimizedArt = 2096;
inline constexpr int kJournalMinimizedWidth = 60;
inline constexpr int kJournalMinimizedHeight = 44;
inline constexpr uint16_t kJournalCover = JournalRgb(16, 6, 4);
inline constexpr uint16_t kJournalPages = JournalRgb(29, 28, 22);

/// Adds the journal's art to the gump-art package's entries.
void AddJournalGumpArt(std::vector<TestSupport::KzpEntry>& gumps);

}  // namespace SampleData
