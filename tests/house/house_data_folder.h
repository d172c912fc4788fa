// A working folder of the test's own for the text tables the house designer reads ("suppinfo.txt", the
// category files), with the file manager rooted there while the object lives.
#pragma once

#include <filesystem>
#include <string>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "support/test_support.h"

namespace HouseTest {

class HouseDataFolder {
public:
    HouseDataFolder() : savedCwd_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir_.Path());
        SetCommandLineArgs({"client"});
        FileManager::shutdown();
        FileManager::init();
    }
    ~HouseDataFolder() {
        FileManager::shutdown();
        std::filesystem::current_path(savedCwd_);
    }
    HouseDataFolder(const HouseDataFolder&) = delete;
    HouseDataFolder& operator=(const HouseDataFolder&) = delete;

    const std::filesystem::path& Path() const { return dir_.Path(); }
    void Write(const std::string& name, const std::string& text) const { dir_.WriteFile(name, text); }
    void Remove(const std::string& name) const { std::filesystem::remove(dir_.Path() / name); }

private:
    TestSupport::TempDir dir_;
    std::filesystem::path savedCwd_;
};

}  // namespace HouseTest
