// The sample install's offline help: "helpindx.dat" with eight topics (one of them unlisted), the localised
// texts of the context help window and of every topic, and the window art the help and page windows use.
#pragma once

#include <filesystem>
#include <vector>

#include "support/kzp_writer.h"
#include "support/localisation_writers.h"

namespace SampleData {

/// The topics: 1-6 and 143 (the house designer's help button) on the contents page, 8 only through the
/// related topics of 3 and by search. Topic 2 answers the help request on the test shard, 3 the word "help"
/// and 4 the sample server gump's help link.
inline constexpr int kHelpTopicCount = 8;

/// The window's labels (3010000-3010011) and every topic's title, keywords and body.
std::vector<TestSupport::ClilocRecord> HelpTexts();
/// The text of "helpindx.dat".
std::string HelpIndexText();
/// Writes "helpindx.dat" into the folder.
bool WriteHelpIndex(const std::filesystem::path& folder);
/// The art of the help and page windows that no other window brought: the frame pieces of style 2
/// (9200-9208 but 9203 and 9204), the plain OK and Cancel faces (4020-4025), and the minimised icons (4000,
/// 4001).
void AddHelpGumpArt(std::vector<TestSupport::KzpEntry>& gumps);

}  // namespace SampleData
