// The sample install's art of the status bars, the party manifest and the moving effects: the status
// sheet and the small bars with their fills, the lock and party buttons, the manifest's rows and buttons,
// the party chat's resize grip, the lightning frames, the explosions and a four-frame bolt.
#pragma once

#include <cstdint>
#include <vector>

#include "support/kzp_writer.h"

namespace SampleData {

/// The status sheet (540 x 200): parchment with the heading "Status" and a caption beside each field.
inline constexpr int kStatusSheetArt = 10860;
inline constexpr int kStatusSheetWidth = 540;
inline constexpr int kStatusSheetHeight = 200;
inline constexpr const char* kStatusSheetHeading = "Status";
inline constexpr uint16_t kStatusCaptionColour = static_cast<uint16_t>(9 << 10 | 5 << 5 | 2);
/// The heading, at scale 2, centred at the top.
inline constexpr int kStatusHeadingLeft = (kStatusSheetWidth - 2 * (6 * 6 - 1)) / 2;
inline constexpr int kStatusHeadingTop = 12;
/// A caption of the sheet: its word, the column of its last letter and its top row.
struct StatusSheetCaption {
    const char* word;
    int right;
    int top;
};
/// Each caption stands left of the field it names, its letters on the rows of the value's (a value drawn at
/// y has its letters on rows y - 5 to y + 1), or between the two rows of a fraction. The extended values
/// mean what the server makes them mean; the sheet names them as the sample shard's combat values (the
/// comment after each says which value it names, counted from 0 in the order the message carries them).
inline constexpr StatusSheetCaption kStatusSheetCaptions[] = {
    {"Name", 86, 45},      {"Str", 71, 82},       {"Dex", 71, 110},      {"Int", 71, 138},
    {"Attack", 71, 166},   // 7
    {"Hits", 140, 72},     {"Stamina", 140, 100}, {"Mana", 140, 128},
    {"Focus", 143, 166},   // 5 and 6
    {"Stat cap", 236, 82}, {"Luck", 236, 110},    {"Weight", 231, 128},
    {"Valour", 236, 166},  // 14
    {"Damage", 311, 82},
    {"Evasion", 311, 110}, // 9
    {"Follow", 311, 138},
    {"Parry", 311, 166},   // 8
    {"Aim", 396, 82},      // 10
    {"Vigour", 396, 110},  // 11
    {"Resolve", 396, 138}, // 13
    {"Wisdom", 396, 166},  // 12
    {"Armor", 469, 79},    {"Fire", 469, 96},     {"Cold", 469, 111},
    {"Poison", 469, 124},  {"Energy", 469, 138},  {"Gold", 469, 168},
};
/// The column of a caption's first letter (letters 6 columns apart, 5 wide).
constexpr int StatusCaptionLeft(const StatusSheetCaption& caption) {
    int letters = 0;
    while (caption.word[letters] != '\0') ++letters;
    return caption.right + 1 - (6 * letters - 1);
}

/// The bolt's four item arts (its tile data's layer byte says four frames).
inline constexpr int kSampleBoltFirst = 0x36E4;
inline constexpr int kSampleBoltFrames = 4;

/// The party chat's resize grip: a 12 x 12 corner triangle.
inline constexpr int kPartyChatGripArt = 2703;
inline constexpr int kPartyChatGripSize = 12;

/// Adds the status, party and lightning gump arts to the gump-art package's entries.
void AddStatusPartyGumpArt(std::vector<TestSupport::KzpEntry>& gumps);
/// Adds the explosions (14001, 14027) and the bolt's frames to the item-art package's entries.
void AddMovingEffectItemArt(std::vector<TestSupport::KzpEntry>& art);

}  // namespace SampleData
