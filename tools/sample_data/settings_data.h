// The sample install's client settings: the lines of "kz.cfg" the sample install starts with.
#pragma once

#include <filesystem>

namespace SampleData {

/// For run.sh's install: sees that "kz.cfg" has `ItemPropsIcon=on` (the item property window's small icon
/// stands in for it while it is shut), `ShowBuffIconsGumpAtStartup=0` (the buff bar opens with the first
/// buff), `CurrentChatChannel=General` and `ConferenceChatColor=23` (the chat channel rejoined at world
/// entry, and its lines' pale hue), and the translation settings (`TranslationServer=1`,
/// `TranslationServerAutomatic=1`, the local address and the defaults of the rest), and the messenger
/// (`EnableMessenger=1`, `UserCentral=127.0.0.1,7781`, the stand-in service beside the test shard). Each line is appended unless the file has a line of that key already, so that the client's own
/// lines, and a choice the user made, stay. False when the file cannot be written.
bool WriteSampleSettings(const std::filesystem::path& folder);

/// The game-play size the sample characters' own files ask for (`GamePlayWindowSize`, one the options offer):
/// the window grows to it at world entry, so that the mahjong board (670 x 670 at (5, 32)) and its dealer
/// window beside it lie whole on a screen of 1024 x 768 or more.
inline constexpr const char* kSampleGamePlayWindowSize = "1024x768";

}  // namespace SampleData
