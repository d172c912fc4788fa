// Shared helpers of the test suites: temporary folders, child processes and the wiring of calls up.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace TestSupport {

/// A fresh empty folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    /// Writes a file (creating folders) relative to the folder; returns its full path.
    std::filesystem::path WriteFile(const std::string& relative, const std::string& contents) const;

private:
    std::filesystem::path path_;
};

/// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

/// How many lines of `text` (a captured log, say) contain `part`.
int LinesWith(const std::string& text, const std::string& part);

/// The user and group id that `BecomeUnprivileged` takes ("nobody").
inline constexpr unsigned kUnprivilegedId = 65534;

/// File modes mean nothing to root: a test of a read-only or unreadable file runs its check in a child
/// process (a death test's statement) that calls this first. Run as root, it gives up root for good and
/// becomes user and group `kUnprivilegedId`; run as anyone else it does nothing. Aborts when it cannot.
void BecomeUnprivileged();
/// Hands a file or folder to the user that `BecomeUnprivileged` becomes (when run as root).
void GiveToUnprivileged(const std::filesystem::path& path);

}  // namespace TestSupport

namespace TestSupport {

/// A child process started with its standard error sent to a file, for tests that drive real binaries.
class ChildProcess {
public:
    /// Starts the program with the arguments (argv[0] included) and extra "NAME=value" variables on top
    /// of this process's environment, in the working folder when one is given.
    ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                 const std::filesystem::path& workingDir = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    int Pid() const { return pid_; }
    /// Sends a signal (SIGTERM by default).
    void Signal(int signalNumber = 15);
    /// Waits for the exit; the exit code, 128 + signal for a signal, or -1 on time-out (the child is killed).
    int Wait(int timeoutMs);
    /// Waits until the child's standard error contains the text; false on time-out or exit.
    bool WaitForStderr(const std::string& text, int timeoutMs);
    /// Everything the child wrote to standard error so far.
    std::string Stderr() const;

private:
    int pid_ = -1;
    int exitCode_ = -1;
    bool exited_ = false;
    std::filesystem::path stderrPath_;
};

}  // namespace TestSupport

namespace TestSupport {

/// Writes the sample install folder (the data files the client opens at start-up) into the folder with
/// the sample-data writer tool; false when the tool fails.
bool WriteSampleInstall(const std::filesystem::path& folder);

}  // namespace TestSupport

namespace TestSupport {

/// Boundary tables wired as start-up wires them, by the wiring's groups (frame/boundary_wiring.h): every
/// table is reset first (so that nothing holds a slot), then each group claims its slots. The destructor
/// resets every table again, so that the next test starts unwired.
class WiredBoundaries {
public:
    explicit WiredBoundaries(std::initializer_list<void (*)()> groups);
    ~WiredBoundaries();
    WiredBoundaries(const WiredBoundaries&) = delete;
    WiredBoundaries& operator=(const WiredBoundaries&) = delete;
};

}  // namespace TestSupport
