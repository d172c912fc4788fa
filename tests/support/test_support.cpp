// Shared helpers of the test suites.
#include "support/test_support.h"
#include "support/window_messages.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

#include "base/boundary.h"
#include "frame/main_window.h"
#include "render/cursor.h"

namespace TestSupport {

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto name = "kz-test-" + std::to_string(rd()) + "-" + std::to_string(counter++);
        path_ = base / name;
        std::error_code ec;
        if (std::filesystem::create_directory(path_, ec)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::WriteFile(const std::string& relative, const std::string& contents) const {
    auto full = path_ / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out << contents;
    return full;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace TestSupport

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace TestSupport {

void BecomeUnprivileged() {
    if (::geteuid() != 0) return;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 || ::setuid(kUnprivilegedId) != 0 ||
        ::geteuid() == 0) {
        std::fprintf(stderr, "cannot give up root\n");
        std::abort();
    }
}

void GiveToUnprivileged(const std::filesystem::path& path) {
    if (::geteuid() != 0) return;
    if (::chown(path.c_str(), kUnprivilegedId, kUnprivilegedId) != 0) std::abort();
}

ChildProcess::ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                           const std::filesystem::path& workingDir) {
    static std::atomic<unsigned> counter{0};
    stderrPath_ = std::filesystem::temp_directory_path() /
                  ("kz-child-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".err");
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    for (const auto& extra : extraEnv) {
        const auto name = extra.substr(0, extra.find('=') + 1);
        std::erase_if(env, [&](const std::string& v) { return v.rfind(name, 0) == 0; });
        env.push_back(extra);
    }
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, stderrPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    std::filesystem::remove(stderrPath_, ec);
}

void ChildProcess::Signal(int signalNumber) {
    if (pid_ > 0 && !exited_) kill(pid_, signalNumber);
}

int ChildProcess::Wait(int timeoutMs) {
    if (pid_ <= 0) return -1;
    if (exited_) return exitCode_;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            exited_ = true;
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exitCode_;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            exited_ = true;
            exitCode_ = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool ChildProcess::WaitForStderr(const std::string& text, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Stderr().find(text) != std::string::npos) return true;
        int status = 0;
        if (!exited_ && waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return Stderr().find(text) != std::string::npos;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::string ChildProcess::Stderr() const { return ReadFile(stderrPath_); }

}  // namespace TestSupport

namespace TestSupport {

namespace {

std::mutex g_sampleMasterLock;
// The folder the writer filled for this process; empty until the first install is asked for. It lies in the
// process's own temporary folder, which the test main removes, so nothing here removes it (a death test's
// child that runs the exit-time clean-ups must not take it away from its parent).
std::filesystem::path g_sampleMaster;

}  // namespace

bool WriteSampleInstall(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::lock_guard<std::mutex> lock(g_sampleMasterLock);
    std::error_code ec;
    if (g_sampleMaster.empty() || !fs::is_directory(g_sampleMaster, ec)) {
        // The writer runs once per test process; every install after that is a copy of its folder, so a
        // test that changes files in its own install never changes what another test reads.
        const fs::path master = fs::temp_directory_path(ec) / ("kz-sample-master-" + std::to_string(getpid()));
        ChildProcess writer({KZ_SAMPLE_DATA_WRITER, master.string()}, {});
        if (!writer.Started() || writer.Wait(120000) != 0) {
            fs::remove_all(master, ec);
            return false;
        }
        g_sampleMaster = master;
    }
    fs::create_directories(folder, ec);
    fs::copy(g_sampleMaster, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    return !ec;
}

}  // namespace TestSupport

namespace TestSupport {

WiredBoundaries::WiredBoundaries(std::initializer_list<void (*)()> groups) {
    ResetAllBoundaries();
    for (void (*wire)() : groups) wire();
}

WiredBoundaries::~WiredBoundaries() { ResetAllBoundaries(); }

void PostMouseMessage(Platform::MessageKind kind, int x, int y, int64_t lParam) {
    Platform::Message message;
    message.kind = kind;
    message.x = x;
    message.y = y;
    message.lParam = lParam;
    MainWindowProc(message);
}

void QueueMouseMessage(Platform::MessageKind kind, int x, int y, int64_t lParam) {
    Platform::SetLastMousePosition(x, y);
    Platform::Message message;
    message.kind = kind;
    message.x = x;
    message.y = y;
    message.lParam = lParam;
    Platform::PostMessage(message);
}

void MovePointer(int x, int y) {
    QueueMouseMessage(Platform::MessageKind::MouseMove, x, y);
    SetMousePosition(x, y);
}

}  // namespace TestSupport
