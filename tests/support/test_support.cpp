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
#include <string_view>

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

int LinesWith(const std::string& text, const std::string& part) {
    int n = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (std::string_view(text).substr(start, end - start).find(part) != std::string_view::npos) ++n;
        start = end + 1;
    }
    return n;
}

}  // namespace TestSupport

#include <fcntl.h>
#include <sys/file.h>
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

namespace fs = std::filesystem;

std::mutex g_sampleMasterLock;
// The folder the writer filled, which every install copies; empty until the first install is asked for.
// Nothing here removes it: a death test's child that runs the exit-time clean-ups must not take it away
// from its parent, and other test processes copy the same one.
fs::path g_sampleMaster;

/// Runs the writer into `master`; false (and nothing left) when it fails.
bool RunSampleWriter(const fs::path& master) {
    std::error_code ec;
    ChildProcess writer({KZ_SAMPLE_DATA_WRITER, master.string()}, {});
    if (!writer.Started() || writer.Wait(120000) != 0) {
        fs::remove_all(master, ec);
        return false;
    }
    return true;
}

/// The install the writer wrote beside itself for every test process of the build, named after the
/// writer's size and time so that a rebuilt writer writes a new one. The first process to ask writes it
/// under a file lock while the others wait, into a folder of its own renamed into place when whole, so no
/// process ever copies half an install; it also removes the installs of writers built before. Under the
/// sanitizers the writer takes seconds, and a test run asks for an install in dozens of processes.
/// Empty when the writer's folder takes no files (the caller writes one of its own).
fs::path SharedSampleMaster() {
    std::error_code ec;
    const fs::path writer = KZ_SAMPLE_DATA_WRITER;
    const auto size = fs::file_size(writer, ec);
    if (ec) return {};
    const auto time = fs::last_write_time(writer, ec);
    if (ec) return {};
    const fs::path dir = writer.parent_path();
    const std::string prefix = "sample-master-";
    const fs::path master =
        dir / (prefix + std::to_string(size) + "-" + std::to_string(time.time_since_epoch().count()));
    if (fs::is_directory(master, ec)) return master;

    const int lock = ::open((dir / "sample-master.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0) return {};
    fs::path result;
    if (::flock(lock, LOCK_EX) == 0) {
        if (fs::is_directory(master, ec)) {
            result = master;
        } else {
            // Under the lock no other process writes: whatever an earlier writer or a process that ended
            // half-way left goes.
            std::vector<fs::path> stale;
            for (const auto& entry : fs::directory_iterator(dir, ec)) {
                const std::string name = entry.path().filename().string();
                if (name.rfind(prefix, 0) == 0 || name.rfind("partial-" + prefix, 0) == 0) {
                    stale.push_back(entry.path());
                }
            }
            for (const fs::path& path : stale) fs::remove_all(path, ec);
            const fs::path partial = dir / ("partial-" + prefix + std::to_string(::getpid()));
            if (RunSampleWriter(partial)) {
                fs::rename(partial, master, ec);
                if (!ec) result = master;
                fs::remove_all(partial, ec);
            }
        }
        ::flock(lock, LOCK_UN);
    }
    ::close(lock);
    return result;
}

}  // namespace

bool WriteSampleInstall(const std::filesystem::path& folder) {
    std::lock_guard<std::mutex> lock(g_sampleMasterLock);
    std::error_code ec;
    if (g_sampleMaster.empty() || !fs::is_directory(g_sampleMaster, ec)) {
        // Every install is a copy of the master's folder, so a test that changes files in its own install
        // never changes what another test reads.
        fs::path master = SharedSampleMaster();
        if (master.empty()) {
            master = fs::temp_directory_path(ec) / ("kz-sample-master-" + std::to_string(getpid()));
            if (!RunSampleWriter(master)) return false;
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
