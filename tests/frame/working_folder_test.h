// A test fixture for the writers of "kz.cfg": a fresh working folder with the file manager rooted there,
// no character chosen and no password flag.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "frame/client_config.h"
#include "net/client_state.h"
#include "net/login_flow.h"
#include "support/test_support.h"

class WorkingFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedCwd_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.Path());
        SetCommandLineArgs({"client"});
        FileManager::shutdown();
        FileManager::init();
        ResetLogin();
    }
    void TearDown() override {
        ResetLogin();
        FileManager::shutdown();
        std::filesystem::current_path(savedCwd_);
    }
    static void ResetLogin() {
        g_loginSettings = LoginSettings{};
        // More than one login: loading does not switch the obscenity filter off and write it.
        g_loginSettings.clientLogin = 2;
        g_loginChoices = LoginChoices{};
        ForgetPasswordFlag = false;
    }

    std::string Read(const std::string& relative) const { return TestSupport::ReadFile(dir_.Path() / relative); }
    void Write(const std::string& relative, const std::string& content) const { dir_.WriteFile(relative, content); }

    TestSupport::TempDir dir_;
    std::filesystem::path savedCwd_;
};
