// The sample install's mail window buttons that no other window shares: Delete greeting card's hover and
// pressed faces (4003, 4004), Forward (4005-4007), New message (4011-4013) and Edit description
// (4026-4028), each 30 x 22 with a legible label like the buttons the party window shares with the mail.
#pragma once

#include <vector>

#include "support/kzp_writer.h"

namespace SampleData {

inline constexpr int kMailButtonWidth = 30;
inline constexpr int kMailButtonHeight = 22;

/// Adds the mail windows' own button arts to the gump-art package's entries.
void AddMailWindowGumpArt(std::vector<TestSupport::KzpEntry>& gumps);

}  // namespace SampleData
