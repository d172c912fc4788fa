// The sample install's art of the status bars, the party manifest and the moving effects: the status
// sheet and the small bars with their fills, the lock and party buttons, the manifest's rows and buttons,
// the lightning frames, the explosions and a four-frame bolt.
#pragma once

#include <vector>

#include "support/kzp_writer.h"

namespace SampleData {

/// The bolt's four item arts (its tile data's layer byte says four frames).
inline constexpr int kSampleBoltFirst = 0x36E4;
inline constexpr int kSampleBoltFrames = 4;

/// Adds the status, party and lightning gump arts to the gump-art package's entries.
void AddStatusPartyGumpArt(std::vector<TestSupport::KzpEntry>& gumps);
/// Adds the explosions (14001, 14027) and the bolt's frames to the item-art package's entries.
void AddMovingEffectItemArt(std::vector<TestSupport::KzpEntry>& art);

}  // namespace SampleData
