// The real client on a display of the test's own (Xvfb) losing its window from outside: another program
// destroys the window, the display goes away, or the display goes while a message box runs in the child
// process SDL forks for it. Each time the client ends in order and in bounded time: one line on standard
// error, the exit-time clean-ups, the window's exit code - never a hang in an exit path.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frame/main_window.h"
#include "support/test_support.h"
#include "x_display.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTimeoutMs = 30000;

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path candidate = fs::path(folder) / name;
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

/// The processes whose parent is the given one (from /proc).
std::vector<int> ChildrenOf(int parent) {
    std::vector<int> children;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        int ppid = 0;
        if (rest >> state >> ppid && ppid == parent) children.push_back(std::stoi(name));
    }
    return children;
}

/// A child of the client's that is a fork of the client itself and lives on: the process SDL shows a message box
/// from. Programs the client's libraries start on their own (the message bus's autolaunch, forked before the
/// client even opens its display) run another program or end at once, and are passed over.
int LastingForkOf(int parent) {
    std::error_code ec;
    const fs::path parentExe = fs::read_symlink("/proc/" + std::to_string(parent) + "/exe", ec);
    if (ec) return 0;
    const auto forkOfParent = [&](int child) {
        std::error_code childEc;
        return fs::read_symlink("/proc/" + std::to_string(child) + "/exe", childEc) == parentExe && !childEc;
    };
    for (const int child : ChildrenOf(parent)) {
        if (!forkOfParent(child)) continue;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const std::vector<int> now = ChildrenOf(parent);
        if (std::find(now.begin(), now.end(), child) != now.end() && forkOfParent(child)) return child;
    }
    return 0;
}

/// An X server of the test's own, on a display number that nothing else uses.
class Xvfb {
public:
    bool Start(const std::string& program) {
        for (int number = 150 + getpid() % 50; number < 400; ++number) {
            const fs::path socket = SocketOf(number);
            if (HeldByLiveServer(number)) continue;
            std::error_code ignored;
            if (fs::exists(LockOf(number))) {
                // A stale lock: its server was killed. Its socket goes too, or the wait below would take
                // the dead server's socket for the new one's.
                fs::remove(LockOf(number), ignored);
                fs::remove(socket, ignored);
            } else if (fs::exists(socket)) {
                continue;  // a server that keeps no lock
            }
            name_ = ":" + std::to_string(number);
            server_ = std::make_unique<TestSupport::ChildProcess>(
                std::vector<std::string>{program, name_, "-nolisten", "tcp", "-screen", "0", "800x600x24"},
                std::vector<std::string>{});
            if (server_->Started() && WaitFor([&] { return fs::exists(socket); }, 10000)) return true;
            server_.reset();  // another server took the number first: the next one
        }
        return false;
    }
    const std::string& Name() const { return name_; }
    void Kill() {
        if (!server_) return;
        server_->Signal(SIGKILL);
        server_->Wait(5000);
        // A killed server leaves its lock and socket behind: they go with it, or every run of this test
        // would take one more display number for good.
        const int number = std::stoi(name_.substr(1));
        std::error_code ignored;
        fs::remove(LockOf(number), ignored);
        fs::remove(SocketOf(number), ignored);
    }

private:
    static fs::path SocketOf(int number) { return "/tmp/.X11-unix/X" + std::to_string(number); }
    static fs::path LockOf(int number) { return "/tmp/.X" + std::to_string(number) + "-lock"; }
    /// A lock file names its server's process; a lock whose process is gone is stale.
    static bool HeldByLiveServer(int number) {
        std::ifstream lock(LockOf(number));
        if (!lock) return false;
        pid_t pid = 0;
        if (!(lock >> pid) || pid <= 0) return true;
        return kill(pid, 0) == 0 || errno != ESRCH;
    }

    std::string name_;
    std::unique_ptr<TestSupport::ChildProcess> server_;
};

enum class Loss { WindowDestroyed, DisplayGone, DisplayGoneUnderABox };

struct LossCase {
    const char* name;
    Loss loss;
    const char* line;  // what the client says on standard error
};

class WindowLoss : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        install_ = new TestSupport::TempDir();
        ASSERT_TRUE(TestSupport::WriteSampleInstall(install_->Path()));
    }
    static void TearDownTestSuite() {
        delete install_;
        install_ = nullptr;
    }

    std::unique_ptr<TestSupport::ChildProcess> StartClient(const std::string& display, const fs::path& root) {
        const fs::path home = runtime_.Path();
        return std::make_unique<TestSupport::ChildProcess>(
            std::vector<std::string>{KZ_CLIENT_BINARY, "-r", root.string()},
            // The window presents through shared-memory puts, as on a display without GL (where the loss was
            // first seen); SDL's other way here, Mesa's software GL, leaks at exit under the leak checker.
            std::vector<std::string>{"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                     "SDL_FRAMEBUFFER_ACCELERATION=0",
                                     "KZ_STARTUP_TRACE=1", "KZ_RUNTIME_DIR=" + home.string(),
                                     "KZ_SETTINGS_FILE=" + (home / "registry.txt").string(),
                                     "XDG_DATA_HOME=" + (home / "data").string(),
                                     "XDG_CONFIG_HOME=" + (home / "config").string()},
            root);
    }

    static TestSupport::TempDir* install_;
    TestSupport::TempDir runtime_;
};

TestSupport::TempDir* WindowLoss::install_ = nullptr;

TEST_F(WindowLoss, TheClientEndsInOrderWhateverTakesItsWindowAway) {
    const std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed: the loss of a real window is not tried";
    const LossCase cases[] = {
        {"another program destroys the window", Loss::WindowDestroyed, "error: the display refused a request"},
        {"the display goes away", Loss::DisplayGone, "error: the connection to the display was lost"},
        {"the display goes while a message box is up", Loss::DisplayGoneUnderABox,
         "error: the connection to the display was lost"},
    };
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.name);
        Xvfb server;
        ASSERT_TRUE(server.Start(xvfb)) << "no free display for Xvfb";
        fs::path root = install_->Path();
        if (c.loss == Loss::DisplayGoneUnderABox) {
            // A fonts file that ends inside a font: the first text drawn in a missing font opens the box.
            root = runtime_.Path() / "damaged";
            fs::remove_all(root);
            fs::copy(install_->Path(), root, fs::copy_options::recursive);
            fs::resize_file(root / "fonts.mul", fs::file_size(root / "fonts.mul") / 3);
        }
        std::unique_ptr<TestSupport::ChildProcess> client = StartClient(server.Name(), root);
        ASSERT_TRUE(client->Started());
        int boxProcess = 0;
        switch (c.loss) {
            case Loss::WindowDestroyed:
                ASSERT_TRUE(client->WaitForStderr("frame: 3", kTimeoutMs)) << client->Stderr();
                ASSERT_TRUE(XDisplayTest::DestroyTopLevelWindows(server.Name()));
                break;
            case Loss::DisplayGone:
                ASSERT_TRUE(client->WaitForStderr("frame: 3", kTimeoutMs)) << client->Stderr();
                server.Kill();
                break;
            case Loss::DisplayGoneUnderABox:
                // SDL shows the box from a child process of the client's, once the window is up.
                ASSERT_TRUE(client->WaitForStderr("frame: 1", kTimeoutMs)) << client->Stderr();
                ASSERT_TRUE(WaitFor(
                    [&] {
                        boxProcess = LastingForkOf(client->Pid());
                        return boxProcess != 0;
                    },
                    kTimeoutMs))
                    << client->Stderr();
                server.Kill();
                break;
        }
        EXPECT_EQ(client->Wait(kTimeoutMs), kWindowLostExitCode) << client->Stderr();
        const std::string err = client->Stderr();
        EXPECT_NE(err.find(c.line), std::string::npos) << err;
        EXPECT_NE(err.find("cleanup: log"), std::string::npos) << "the exit-time clean-ups ran\n" << err;
        if (boxProcess != 0) {
            EXPECT_NE(kill(boxProcess, 0), 0) << "the box's process is gone too";
        }
        server.Kill();
    }
}

// A desktop session that ends sends the client its quit signal and takes the display away in the same moment,
// in either order. Whether the client sees the display go before its quit begins, during the window's
// teardown or not at all, it ends in bounded time with the quit's code or the lost window's, never waiting on
// the display that is gone. The moment differs from run to run: a few runs of each order cover the teardown.
TEST_F(WindowLoss, AQuitAsTheDisplayGoesEndsTheClientInBoundedTime) {
    const std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed: the loss of a real window is not tried";
    // The teardown's own bound, and room for the exit-time clean-ups of a loaded machine.
    constexpr int kEndMs = static_cast<int>(kWindowTeardownBoundMs) + 10000;
    constexpr int kRunsPerOrder = 2;
    for (const bool signalFirst : {true, false}) {
        for (int run = 0; run < kRunsPerOrder; ++run) {
            SCOPED_TRACE(testing::Message() << (signalFirst ? "the signal, then the display goes" :
                                                              "the display goes, then the signal")
                                            << ", run " << run + 1);
            Xvfb server;
            ASSERT_TRUE(server.Start(xvfb)) << "no free display for Xvfb";
            std::unique_ptr<TestSupport::ChildProcess> client = StartClient(server.Name(), install_->Path());
            ASSERT_TRUE(client->Started());
            ASSERT_TRUE(client->WaitForStderr("frame: 3", kTimeoutMs)) << client->Stderr();
            if (signalFirst) {
                client->Signal(SIGTERM);
                server.Kill();
            } else {
                server.Kill();
                client->Signal(SIGTERM);
            }
            const int code = client->Wait(kEndMs);
            EXPECT_TRUE(code == kWindowClosedExitCode || code == kWindowLostExitCode)
                << "exit code " << code << " (-1: still running)\n" << client->Stderr();
        }
    }
}

}  // namespace
