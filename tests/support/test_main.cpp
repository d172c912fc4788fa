// The main of every test program: the tests run in a temporary folder of the process's own, which is
// removed afterwards together with everything the tests and their child processes left in it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "base/log.h"
#include "base/log_limit.h"
#include "net/handlers/packet_handlers.h"

namespace {

namespace fs = std::filesystem;

/// Each test's lines are its own: a line equal to the last one of the test before is written again, not
/// counted as its repeat, and a bounded kind of line starts afresh, whatever the test before wrote of it.
class LogRunPerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& /*test*/) override {
        FlushLogLineLimits();
        LogInternal::EndRepeatRun();
    }
};

/// Sets a variable only when the caller has not set it.
void SetDefault(const char* name, const fs::path& value) {
    if (std::getenv(name) == nullptr) ::setenv(name, value.c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);

    // Every temporary folder of the tests, of death-test children and of the programs the tests start
    // (they inherit TMPDIR) lies inside this one, so nothing stays behind even when a child ends without
    // its own clean-ups. The per-user and runtime folders of the client go there too, never to the real
    // home or /tmp.
    std::error_code ec;
    const fs::path parent = fs::temp_directory_path(ec);
    fs::path root;
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        root = (ec ? fs::path("/tmp") : parent) /
               ("kz-tests-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        if (fs::create_directory(root, ec)) break;
        root.clear();
    }
    if (root.empty()) {
        std::fprintf(stderr, "test main: no temporary folder\n");
        return 1;
    }
    ::setenv("TMPDIR", root.c_str(), 1);
    SetDefault("KZ_RUNTIME_DIR", root / "runtime");
    SetDefault("KZ_SETTINGS_FILE", root / "registry.txt");
    SetDefault("XDG_DATA_HOME", root / "data");
    SetDefault("XDG_CONFIG_HOME", root / "config");
    // Clients that tests start ping from a free port, never from the 12000 of another client or shard.
    SetDefault("KZ_SHARD_PING_LOCAL_PORT", "0");
    fs::create_directory(root / "runtime", ec);
    fs::create_directory(root / "work", ec);
    fs::current_path(root / "work", ec);

    testing::UnitTest::GetInstance()->listeners().Append(new LogRunPerTest);

    // The dispatch table as start-up leaves it: every handled id has its handler.
    RegisterPacketHandlers();

    const int result = RUN_ALL_TESTS();

    fs::current_path(parent, ec);
    fs::remove_all(root, ec);
    return result;
}
