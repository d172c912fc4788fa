// A test's session in the sample install: written to a temporary folder, made the working folder, with the
// data files open and the hues loaded; everything put back as it was found when the session ends.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace TestSupport {

class SampleInstallSession {
public:
    SampleInstallSession() = default;
    ~SampleInstallSession();
    SampleInstallSession(const SampleInstallSession&) = delete;
    SampleInstallSession& operator=(const SampleInstallSession&) = delete;

    /// Writes the install, enters it, opens the data files and loads the hues; false when writing failed.
    /// `adjust`, when given, may change the written folder before the data files open (false fails).
    bool Open(const std::function<bool(const std::filesystem::path& folder)>& adjust = {});
    void Close();
    const std::filesystem::path& Folder() const { return folder_; }

private:
    TempDir dir_;
    std::filesystem::path folder_;
    std::filesystem::path savedCwd_;
    std::vector<std::string> savedArgs_;
    std::optional<std::string> savedSettings_;
    std::vector<int> savedBreaks_;
    bool open_ = false;
};

}  // namespace TestSupport
