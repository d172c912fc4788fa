// The sample install's art of the shard chat window and its contacts panel: the two background strips, the
// presence and action buttons, the thumb, the contacts toggle, the minimise and resize buttons, the
// minimised picture and the new-message and unread marks.
#pragma once

#include <cstdint>
#include <vector>

#include "support/kzp_writer.h"

namespace SampleData {

constexpr uint16_t ShardChatRgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

/// The window's strip: top 1596 (300 x 100), middles 1597 and 1598 (300 x 20), bottom 1599 (300 x 60). The
/// text panel runs from art column 24 to 251 below top row 57 (window row 76), the thumb's groove from 252
/// to 268.
inline constexpr int kShardChatTopArt = 1596;
inline constexpr int kShardChatArtWidth = 300;
inline constexpr uint16_t kShardChatFrame = ShardChatRgb(6, 10, 16);
inline constexpr uint16_t kShardChatRim = ShardChatRgb(2, 3, 5);
inline constexpr uint16_t kShardChatPanel = ShardChatRgb(2, 4, 8);
inline constexpr uint16_t kShardChatGroove = ShardChatRgb(4, 6, 9);
inline constexpr uint16_t kShardChatTitle = ShardChatRgb(28, 26, 18);
/// The panel's strip: top 1600 (200 x 100), middles 1601 and 1602 (200 x 20), bottom 1603 (200 x 40); its
/// list panel (light, for the dark names) from art column 6 to 148 below top row 70.
inline constexpr int kContactsTopArt = 1600;
inline constexpr uint16_t kContactsList = ShardChatRgb(27, 25, 20);
inline constexpr int kContactsArtWidth = 200;
/// The row buttons, 16 x 16: remove 1604, query 1605, offline 1606, online 1607, current 1608 (the presence
/// marks are dots of radius 5 round (10, 10)).
inline constexpr int kShardChatButtonSize = 16;
inline constexpr uint16_t kContactOffline = ShardChatRgb(14, 14, 14);
inline constexpr uint16_t kContactOnline = ShardChatRgb(4, 26, 6);
inline constexpr uint16_t kContactCurrent = ShardChatRgb(30, 24, 4);
inline constexpr uint16_t kContactRemove = ShardChatRgb(26, 4, 4);
inline constexpr uint16_t kContactQuery = ShardChatRgb(6, 14, 28);
/// The thumb 1609 (14 x 14); the contacts toggle 1610 (shown, "<") and 1611 (hidden, ">"), 20 x 40.
inline constexpr int kShardChatToggleWidth = 20;
inline constexpr int kShardChatToggleHeight = 40;
inline constexpr uint16_t kShardChatToggleFace = ShardChatRgb(10, 16, 24);
/// Minimise 1623, resize 1625 and pressed 1626 (24 x 20); the minimised picture 1624 (60 x 44, "SC"); the
/// new-message mark 1671 (16 x 16, "!" over the picture's corner); the unread mark 1672 (8 x 8, a dot of
/// radius 3 round (3, 3)).
inline constexpr int kShardChatMinimizedWidth = 60;
inline constexpr int kShardChatMinimizedHeight = 44;
inline constexpr uint16_t kShardChatMinimizedFace = ShardChatRgb(6, 12, 22);
inline constexpr uint16_t kShardChatNewMessage = ShardChatRgb(31, 8, 4);
inline constexpr uint16_t kShardChatUnread = ShardChatRgb(31, 18, 0);

/// Adds the shard chat art to the gump-art package's entries.
void AddShardChatGumpArt(std::vector<TestSupport::KzpEntry>& gumps);

}  // namespace SampleData
