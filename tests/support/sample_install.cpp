// The sample install as a test's working folder.
#include "support/sample_install.h"

#include <cstdlib>
#include <cstring>

#include "assets/legacy/data_files.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "render/hues/hues.h"

namespace fs = std::filesystem;

namespace TestSupport {

SampleInstallSession::~SampleInstallSession() { Close(); }

// Both early returns come before the working folder, the arguments and the settings variable
// change, and open_ is set last, so Close does nothing after a failed Open.
bool SampleInstallSession::Open(const std::function<bool(const fs::path& folder)>& adjust) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    savedCwd_ = fs::current_path();
    savedArgs_ = GetCommandLineArgs();
    if (const char* settings = std::getenv("KZ_SETTINGS_FILE")) savedSettings_ = settings;
    savedBreaks_ = HueGroupBreaks;
    folder_ = dir_.Path() / "sample";
    if (!WriteSampleInstall(folder_)) return false;
    if (adjust && !adjust(folder_)) return false;
    setenv("KZ_SETTINGS_FILE", (dir_.Path() / "settings.txt").c_str(), 1);
    fs::current_path(folder_);
    SetCommandLineArgs(std::vector<std::string>{"client"});
    // Restarted only after the working folder and arguments are switched, so that it starts from
    // the sample install.
    FileManager::shutdown();
    FileManager::init();
    InitDataFileTable();
    OpenDataFiles();
    LoadHues();
    open_ = true;
    return true;
}

void SampleInstallSession::Close() {
    // Makes a second call harmless, such as the destructor's after an explicit Close.
    if (!open_) return;
    open_ = false;
    FreeHues();
    std::memset(g_hueTable, 0, sizeof(g_hueTable));
    HueGroupBreaks = savedBreaks_;
    ShutdownDataFiles();
    FileManager::shutdown();
    // Leaves the sample folder while dir_ still exists: members are destroyed after the
    // destructor's body.
    fs::current_path(savedCwd_);
    SetCommandLineArgs(savedArgs_);
    // No saved value means the variable was unset, which differs from set but empty.
    if (savedSettings_) {
        setenv("KZ_SETTINGS_FILE", savedSettings_->c_str(), 1);
    } else {
        unsetenv("KZ_SETTINGS_FILE");
    }
}

}  // namespace TestSupport
