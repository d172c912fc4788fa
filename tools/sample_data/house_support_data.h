// The sample install's house support table ("suppinfo.txt"): how the sample house's pieces carry and
// connect, so that the design grid finds the sample design's walls legal and its stray floor illegal.
#pragma once

#include <filesystem>

namespace SampleData {

bool WriteHouseSupportData(const std::filesystem::path& folder);

}  // namespace SampleData
