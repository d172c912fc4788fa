// Test fixture writer of a minimal install folder: every required data file with one small record.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/kzp_writer.h"

namespace TestSupport {

/// Writes into the folder every data file that the data-file table requires, each with one small record
/// (map packages one block, index pairs one record, facet images a few bytes), so that the table opens.
/// The files named in `replacements` are written with the bytes given instead, and so are extra files
/// (e.g. "tiledata.mul"). False when a file cannot be written.
bool WriteMinimalInstall(const std::filesystem::path& folder,
                         const std::map<std::string, std::string>& replacements = {});

/// A package's file name (by its row in the data-file table) and its records, for the replacements above.
std::pair<std::string, std::string> PackageFile(int row, const std::vector<KzpEntry>& records);

/// A minimal install in a fresh temporary folder (`WriteMinimalInstall` with the replacements), made the
/// working folder with the file manager started for `program` and the data-file table open; the table
/// shut, the working folder put back and the folder removed when the session ends. For the benchmarks
/// and fuzz targets, which have no test fixture around them.
class MinimalInstallSession {
public:
    explicit MinimalInstallSession(const std::map<std::string, std::string>& replacements = {},
                                   const char* program = "bench");
    ~MinimalInstallSession();
    MinimalInstallSession(const MinimalInstallSession&) = delete;
    MinimalInstallSession& operator=(const MinimalInstallSession&) = delete;
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path savedCwd_;
};

}  // namespace TestSupport
