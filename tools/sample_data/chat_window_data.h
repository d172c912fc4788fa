// The sample install's chat window art: the minimised chat image (2642) and its alert mark (2643), the
// close (2708, 2709) and minimise (2710, 2711) buttons and the dialogs' confirm button (2714, 2715), each
// with a legible label.
#pragma once

#include <vector>

#include "support/kzp_writer.h"

namespace SampleData {

inline constexpr int kChatMinimisedArt = 2642;  ///< 64 x 32, "Chat"
inline constexpr int kChatAlertArt = 2643;      ///< 64 x 32, a "!" badge in the corner, the rest transparent
inline constexpr int kChatButtonSize = 16;      ///< close "x" and minimise "_", normal and pressed
inline constexpr int kChatConfirmWidth = 40;    ///< 40 x 20, "OK"
inline constexpr int kChatConfirmHeight = 20;

/// Adds the chat windows' gump arts to the gump-art package's entries.
void AddChatWindowGumpArt(std::vector<TestSupport::KzpEntry>& gumps);

}  // namespace SampleData
