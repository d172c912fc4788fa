// Tests of the patch hand-over in a folder of the test's own: the list's commands, "verinfo", the launcher
// stopped on an injected clock and started again in the client's place.
#include "frame/diagnostics/patch_handover.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/named_object.h"
#include "platform/process_control.h"
#include "platform/processor.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// The folder of the fake client and launcher, and the injected clock.
fs::path g_installFolder;
// The fake clock: the sum of all milliseconds asked for since SetUp, not real time.
uint32_t g_slept = 0;
// Zero means that no launcher was started, and both FakeSleep and TearDown then send no signal.
int g_launcherPid = 0;
// A time on the fake clock. The largest value stands for a launcher that does not end by itself.
uint32_t g_launcherEndsAt = UINT32_MAX;

// None of the tests creates this file. The install paths are built from the path alone.
std::string FakeExecutable() { return (g_installFolder / "client").string(); }
// A sleep of a second or more only moves the fake clock. A check of 100 ms also waits 100 * 100 =
// 10000 microseconds, a real hundredth of a second.
void FakeSleep(uint32_t milliseconds) {
    g_slept += milliseconds;
    // The short checks after a kill last a real tenth of their time: the system needs a moment to end the
    // killed process, more so on a busy machine.
    if (milliseconds < 1000) usleep(milliseconds * 100);
    // The launcher ends by itself at its time (its parent, the test, collects it later).
    if (g_slept >= g_launcherEndsAt && g_launcherPid != 0 && kill(g_launcherPid, SIGTERM) == 0) {
        // A signal takes a moment to end a process: the fake clock's second lasts until it has.
        for (int i = 0; i < 2000 && !Platform::HasProcessEnded(g_launcherPid); ++i) usleep(1000);
    }
}
const PatchHandoverEnvironment kEnvironment{FakeExecutable, FakeSleep};

class PatchHandover : public testing::Test {
protected:
    void SetUp() override {
        savedCwd_ = fs::current_path();
        fs::create_directories(dir_.Path() / "install");
        g_installFolder = dir_.Path() / "install";
        // The names in a patch list are relative to the current folder, so the commands must run
        // from inside the install folder.
        fs::current_path(g_installFolder);
        g_slept = 0;
        g_launcherPid = 0;
        g_launcherEndsAt = UINT32_MAX;
        SetPatchHandoverEnvironment(&kEnvironment);
    }
    void TearDown() override {
        SetPatchHandoverEnvironment(nullptr);
        if (g_launcherPid != 0) {
            // The launcher is a child of the test, so its process number stays taken until waitpid
            // collects it. The signal therefore cannot hit an unrelated process, even if the
            // launcher has already ended.
            kill(g_launcherPid, SIGKILL);
            waitpid(g_launcherPid, nullptr, 0);
        }
        // The test leaves the temporary folder here because dir_ is destroyed after TearDown, and
        // the process should not still be standing in it.
        fs::current_path(savedCwd_);
    }
    void Write(const std::string& name, const std::string& text) const { dir_.WriteFile("install/" + name, text); }
    std::string Read(const std::string& name) const { return TestSupport::ReadFile(g_installFolder / name); }
    static void Run(const std::string& list) { RunPatchCommands(list.data(), list.size()); }
    bool Exists(const std::string& name) const { return fs::exists(g_installFolder / name); }
    // A launcher named "kz" that runs until it is ended.
    void StartFakeLauncher() {
        // The program is looked up by its file name, so the system's sleep is copied under the
        // launcher's name.
        fs::copy_file("/bin/sleep", g_installFolder / "kz");
        // The 60 seconds limit how long a stray launcher could live if the test run broke off
        // before TearDown.
        g_launcherPid = Platform::StartProgram({(g_installFolder / "kz").string(), "60"});
        ASSERT_GT(g_launcherPid, 0);
        // A started process carries the new name only once its program has been loaded, so the
        // lookup is repeated up to 200 times.
        for (int i = 0; i < 200 && FindProcessByName("kz") != g_launcherPid; ++i) Platform::YieldProcessor();
        ASSERT_EQ(FindProcessByName("KZ"), g_launcherPid) << "found by its program's name, without regard to case";
    }

    TestSupport::TempDir dir_;
    fs::path savedCwd_;
};

TEST_F(PatchHandover, MoveAndReplaceFileReplacesAnExistingTargetOnly) {
    Write("art.mul", "old art");
    Write("art.new", "new art");
    Write("map.new", "new map");
    // The two commands differ in letter case and in line ending, CRLF and then LF, and both forms
    // must be understood.
    Run("MoveAndReplaceFile art.mul art.new\r\nmoveandreplacefile map.mul map.new\n");
    EXPECT_EQ(Read("art.mul"), "new art");
    EXPECT_FALSE(Exists("art.new"));
    EXPECT_FALSE(Exists("map.mul")) << "a missing target is never made";
    EXPECT_EQ(Read("map.new"), "new map") << "and the source keeps its name";
}

TEST_F(PatchHandover, NamesOutsideTheCurrentFolderAreSkipped) {
    dir_.WriteFile("sentinel", "keep");
    dir_.WriteFile("outside.new", "intruder");
    Write("art.new", "new art");
    Write("art.mul", "old art");
    // The link leads to the parent folder, so "up/sentinel" reaches outside without any ".." in
    // the name.
    fs::create_directory_symlink(dir_.Path(), g_installFolder / "up");
    const std::string sentinel = (dir_.Path() / "sentinel").string();
    const std::string lines[] = {
        "moveandreplacefile ../sentinel art.new",
        "moveandreplacefile " + sentinel + " art.new",
        "moveandreplacefile up/sentinel art.new",
        "moveandreplacefile art.mul ../outside.new",
        "moveandreplacefile art.mul ..\\outside.new",
        "moveandreplacefile . art.new",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        // The files are not set up again between the lines. Each command must leave them
        // untouched, or the following cases would start from a changed folder.
        Run(line);
        EXPECT_EQ(TestSupport::ReadFile(dir_.Path() / "sentinel"), "keep");
        EXPECT_EQ(Read("art.mul"), "old art");
        EXPECT_TRUE(fs::exists(dir_.Path() / "outside.new"));
    }
}

TEST_F(PatchHandover, ChangePatchNumberRewritesVerinfoOnlyOnAnExactMatch) {
    // The first line is a header of eight words. A successful change writes the entries back
    // without it, so its presence tells whether the file was rewritten.
    const std::string original = "0 a b 1 2 3 4 5\nart 7\nmap 3\n";
    struct Case {
        const char* line;
        // Null means that the file must stay exactly as it was, header included.
        const char* expected;
    };
    const Case cases[] = {
        {"changepatchnumber art 42", "art 42\nmap 3\n"},
        {"ChangePatchNumber map -5", "art 7\nmap -5\n"},
        {"changepatchnumber ART 9", nullptr},  // names match with their case
        {"changepatchnumber art", nullptr},    // no number
        {"changepatchnumber statics 1", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Written anew for each case, since a successful one drops the header and changes a
        // number.
        Write("verinfo", original);
        Run(c.line);
        EXPECT_EQ(Read("verinfo"), c.expected != nullptr ? c.expected : original);
    }
    // Without a header, a name without its number ends the entries.
    Write("verinfo", "art 7 map");
    Run("changepatchnumber art 8");
    // "map" has no number behind it, so it is dropped, and only the complete entry is written
    // back.
    EXPECT_EQ(Read("verinfo"), "art 8\n");
}

TEST_F(PatchHandover, InstallPathsComeFromTheProgramsFolder) {
    char buffer[512];
    const std::string folder = g_installFolder.string() + "/";
    EXPECT_EQ(std::string(GetInstallPath(buffer, sizeof buffer, "ExePath")), folder + "client");
    EXPECT_EQ(std::string(GetInstallPath(buffer, sizeof buffer, "StartExePath")), folder + "kz");
    EXPECT_EQ(std::string(GetInstallPath(buffer, sizeof buffer, "PatchExePath")), folder + "kzpatch");
    EXPECT_EQ(std::string(GetInstallPath(buffer, sizeof buffer, "InstCDPath")), folder);
    // A key that matches none of the names exactly yields the folder alone.
    EXPECT_EQ(std::string(GetInstallPath(buffer, sizeof buffer, "startexepath")), folder) << "keys are exact";
    // The size has room for the folder and its closing NUL but not for "kz". The result is null,
    // not a shortened path.
    EXPECT_EQ(GetInstallPath(buffer, folder.size() + 1, "StartExePath"), nullptr) << "does not fit";
}

TEST_F(PatchHandover, StopLauncherWaitsForItThenEndsIt) {
    EXPECT_TRUE(StopLauncher()) << "no launcher running";
    EXPECT_EQ(g_slept, 0u);

    StartFakeLauncher();
    // The fake clock still stands at 0, so FakeSleep ends the launcher during the third one-second
    // wait.
    g_launcherEndsAt = 3000;
    EXPECT_TRUE(StopLauncher());
    EXPECT_EQ(g_slept, 3000u) << "one-second counts until it ended";
}

TEST_F(PatchHandover, LauncherThatDoesNotEndIsEndedAfterFifteenSecondsAndItsMarkerWaitedFor) {
    StartFakeLauncher();
    Platform::NamedObject marker;
    bool existed = false;
    // The marker is held until the test ends, so the wait for it has to run its full 5000 ms.
    ASSERT_TRUE(marker.Create(kLauncherMarkerName, existed));
    EXPECT_TRUE(StopLauncher());
    EXPECT_GE(g_slept, 15000u + 5000u);
    // The upper limit allows 99 checks of 100 ms after the kill: 15000 + 9900 + 5000 = 29900.
    EXPECT_LE(g_slept, 15000u + 99u * 100u + 5000u);
    EXPECT_EQ(FindProcessByName("kz"), 0);
}

TEST_F(PatchHandover, AppliedListRestartsTheLauncherInItsFolderAndEnds) {
    // In the "fast" style the child is forked from the running test, so it starts with this
    // fixture's folder and settings in place.
    GTEST_FLAG_SET(death_test_style, "fast");
    Write("patpat.def", "moveandreplacefile art.mul art.new\nchangepatchnumber art 2\n");
    Write("art.mul", "old");
    Write("art.new", "new");
    Write("verinfo", "art 1\n");
    // The launcher notes how it was started and where.
    Write("kz", "#!/bin/sh\necho \"$0 $# $(pwd)\" > started.txt\n");
    // A written file is not executable by default, and the script could not be started without
    // this.
    fs::permissions(g_installFolder / "kz", fs::perms::owner_all);
    EXPECT_TRUE(PatchListExists());
    // A successful run ends the process, so it happens in a child. What the child did to the files
    // stays on disk for the checks below.
    EXPECT_EXIT(ApplyPatchList(), testing::ExitedWithCode(0), "");
    EXPECT_FALSE(Exists("patpat.def"));
    EXPECT_EQ(Read("art.mul"), "new");
    EXPECT_EQ(Read("verinfo"), "art 2\n");
    // The script was started by its full path, with no arguments, in the install folder.
    EXPECT_EQ(Read("started.txt"), (g_installFolder / "kz").string() + " 0 " + g_installFolder.string() + "\n");
}

TEST_F(PatchHandover, EmptyListIsRemovedAndNothingApplied) {
    Write("patpat.def", "");
    EXPECT_TRUE(PatchListExists());
    // The call comes back at all, which shows that an empty list neither ends the client nor
    // starts the launcher.
    EXPECT_FALSE(ApplyPatchList());
    EXPECT_FALSE(PatchListExists());
    EXPECT_FALSE(ApplyPatchList()) << "no list";
}

}  // namespace
