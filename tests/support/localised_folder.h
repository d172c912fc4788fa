// A test's localised texts: a temporary folder made the working folder, with the file manager on it and the
// localisation started in English from the texts the test writes there.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "assets/legacy/localisation.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "platform/locale.h"
#include "support/localisation_writers.h"
#include "support/test_support.h"

namespace TestSupport {

/// Open writes "cliloc.enu" with the records and each further file (name, bytes), then starts the
/// localisation as an English locale would; Close shuts it and the file manager down and goes back to the
/// working folder found at Open. Main thread only.
class LocalisedFolder {
public:
    LocalisedFolder() = default;
    ~LocalisedFolder() { Close(); }
    LocalisedFolder(const LocalisedFolder&) = delete;
    LocalisedFolder& operator=(const LocalisedFolder&) = delete;

    const std::filesystem::path& Path() const { return dir_.Path(); }

    void Open(const std::vector<ClilocRecord>& clilocs,
              const std::vector<std::pair<std::string, std::string>>& files = {}) {
        savedCwd_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.Path());
        SetCommandLineArgs({"client"});
        FileManager::shutdown();
        FileManager::init();
        dir_.WriteFile("cliloc.enu", ClilocFile(clilocs));
        for (const auto& [name, bytes] : files) dir_.WriteFile(name, bytes);
        Platform::SetLocaleNameSource([] { return std::string("en_US"); });
        InitLocalisation();
        open_ = true;
    }

    void Close() {
        if (!open_) return;
        open_ = false;
        ShutdownLocalisation();
        Platform::SetLocaleNameSource(nullptr);
        FileManager::shutdown();
        std::filesystem::current_path(savedCwd_);
    }

private:
    TempDir dir_;
    std::filesystem::path savedCwd_;
    bool open_ = false;
};

}  // namespace TestSupport
