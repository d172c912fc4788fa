// Test fixture writer of a minimal install folder: every required data file with one small record.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace TestSupport {

/// Writes into the folder every data file that the data-file table requires, each with one small record
/// (map packages one block, index pairs one record, facet images a few bytes), so that the table opens.
/// The files named in `replacements` are written with the bytes given instead, and so are extra files
/// (e.g. "tiledata.mul"). False when a file cannot be written.
bool WriteMinimalInstall(const std::filesystem::path& folder,
                         const std::map<std::string, std::string>& replacements = {});

}  // namespace TestSupport
