// Start-up order and clean-up order, in process and through the real client binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/exit_list.h"
#include "frame/debug_screen.h"
#include "frame/entry.h"
#include "frontend/quit_logout.h"
#include "platform/named_object.h"
#include "platform/quit_request.h"
#include "support/packet_bytes.h"
#include "support/scripted_message_box.h"
#include "support/test_peer.h"
#include "support/test_support.h"

namespace {

// The trace sink of the in-process tests. It is cleared between start-up and clean-up, so that
// each phase is compared with its own list.
std::vector<std::string> g_trace;

// Joins the phase and the row's label in the form of the lists below, for example "startup: hues".
void Record(const char* what, const char* label) { g_trace.push_back(std::string(what) + ": " + label); }

// The initialisers in their required order (rows with a set-up step).
const std::vector<std::string> kExpectedStartup = {
    "startup: allocation tracking", "startup: object registry", "startup: file manager",
    "startup: spell tables",        "startup: cursor table",    "startup: display tables",
    "startup: world draw globals",  "startup: world view state", "startup: message state",
    "startup: facet view",          "startup: hues",            "startup: bitmap fonts",
    "startup: data-file cache name", "startup: data-file table", "startup: tile data",
    "startup: body conversion",     "startup: equipment conversion", "startup: alias tables",
    "startup: gump system",         "startup: window state",    "startup: localisation",
    "startup: translation client",  "startup: client state",    "startup: sound state",
    "startup: path search",         "startup: flagged draw list", "startup: house design cache",
    "startup: weather",             "startup: animation data",  "startup: lights",
    "startup: mobile types",        "startup: context help",
};

// The clean-ups in the order they run: the reverse of registration; music before sound.
const std::vector<std::string> kExpectedCleanup = {
    "cleanup: context help",     "cleanup: lights",        "cleanup: animation data",
    "cleanup: weather",          "cleanup: unicode fonts", "cleanup: house design state",
    "cleanup: house design cache",
    "cleanup: path search",      "cleanup: music",         "cleanup: sound state",
    "cleanup: client state",     "cleanup: localisation",  "cleanup: window state",
    "cleanup: main menu",        "cleanup: gump system",   "cleanup: alias tables",
    "cleanup: tile data",        "cleanup: data-file cache name", "cleanup: bitmap fonts",
    "cleanup: hues",             "cleanup: message state", "cleanup: cursor table",
    "cleanup: file manager",     "cleanup: debug screen",  "cleanup: object registry",
    "cleanup: allocation tracking",
};

TEST(Startup, InitialisersRunInTableOrderAndCleanUpInReverse) {
    // The data-file table opens its files from the working folder.
    TestSupport::TempDir install;
    ASSERT_TRUE(TestSupport::WriteSampleInstall(install.Path()));
    // The working folder belongs to the whole process. It is kept here and put back before the
    // temporary folder goes, so that later tests do not run from a folder that no longer exists.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(install.Path());
    // Per-user folders go to the test's own folder, never the real home.
    ::setenv("XDG_DATA_HOME", (install.Path() / "xdg-data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (install.Path() / "xdg-config").c_str(), 1);
    g_trace.clear();
    SetStartupTrace(Record);
    // Clean-ups left behind by an earlier test would run with this test's own and add to its
    // trace, so the list must be empty at the start.
    ASSERT_EQ(ExitListSize(), 0);
    // The block is dropped first, so that the non-null cells checked after the start-up were made
    // by the start-up itself and not by an earlier test.
    ResetDebugScreenForTests();
    RunStartupInitialisers();
    EXPECT_EQ(g_trace, kExpectedStartup);
    EXPECT_TRUE(ObjectRegistryExists());
    EXPECT_NE(GetDebugScreenCells(), nullptr);

    g_trace.clear();
    RunExitList();
    // The trace is removed only after the exit list has run, since the clean-ups report through it
    // too.
    SetStartupTrace(nullptr);
    std::filesystem::current_path(previous);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(g_trace, kExpectedCleanup);
    EXPECT_FALSE(ObjectRegistryExists());
    // The debug text screen's block goes with the clean-ups.
    EXPECT_EQ(GetDebugScreenCells(), nullptr);
    ResetDebugScreenForTests();
}

// The start-up's file boxes wait for the user; a quit from outside (SIGTERM) takes the box down, ends the
// start-up after the row that showed it, and cleans up what ran.
TEST(Startup, AQuitWhileAFileBoxIsUpEndsTheStartUpThroughTheCleanUps) {
    const struct {
        const char* name;
        const char* file;
        bool folder;       ///< a folder in the file's place; else an empty file
        const char* said;  ///< the box's text after the file's path
    } cases[] = {
        {"a folder in place of the sound archive", "soundLegacyMUL.kzp", true, ": is a folder."},
        {"a folder in place of the art archive", "artLegacyMUL.kzp", true, ": is a folder."},
        {"a folder in place of the gump art archive", "gumpartLegacyMUL.kzp", true, ": is a folder."},
        {"an empty sound archive", "soundLegacyMUL.kzp", false, ": the file is empty."},
    };
    // The data-file table is the 14th entry, and the end iterator lies one past it, so the
    // expected trace holds 14 entries and includes the row that showed the box. A new row placed
    // before it in kExpectedStartup moves this by itself.
    const auto dataFilesRow = std::find(kExpectedStartup.begin(), kExpectedStartup.end(), "startup: data-file table");
    const std::vector<std::string> ran(kExpectedStartup.begin(), dataFilesRow + 1);
    // A row's clean-up is registered only when the row is reached, so the clean-ups of the rows
    // after the data-file table must be missing. That leaves the tail of the full list from the
    // data-file cache name on: nine entries, ending with allocation tracking.
    const std::vector<std::string> cleanedUp(std::find(kExpectedCleanup.begin(), kExpectedCleanup.end(),
                                                       "cleanup: data-file cache name"),
                                             kExpectedCleanup.end());
    const auto previous = std::filesystem::current_path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir install;
        ASSERT_TRUE(TestSupport::WriteSampleInstall(install.Path()));
        const std::filesystem::path file = install.Path() / c.file;
        // The sample file has to go first: a folder can't be created where a file with that name
        // stands.
        std::filesystem::remove(file);
        if (c.folder) std::filesystem::create_directory(file);
        else std::ofstream(file).close();
        std::filesystem::current_path(install.Path());
        ::setenv("XDG_DATA_HOME", (install.Path() / "xdg-data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (install.Path() / "xdg-config").c_str(), 1);
        // Made anew for each case, so the counts of opened and closed boxes start from zero every
        // time.
        TestSupport::ScriptedMessageBox box;
        box.signalAtLook = 2;
        g_trace.clear();
        SetStartupTrace(Record);
        ASSERT_EQ(ExitListSize(), 0);
        RunStartupInitialisers();
        EXPECT_EQ(g_trace, ran);
        // One box, opened once and closed once: after the quit no further box may come up for the
        // rest of the start-up.
        EXPECT_EQ(box.opened, 1);
        EXPECT_EQ(box.closed, 1);
        EXPECT_EQ(box.caption, "File Error");
        EXPECT_NE(box.text.find(std::string(c.file) + c.said), std::string::npos) << box.text;

        g_trace.clear();
        RunExitList();
        SetStartupTrace(nullptr);
        // The install folder is removed at the end of this pass of the loop, so the process has to
        // leave it first.
        std::filesystem::current_path(previous);
        EXPECT_EQ(g_trace, cleanedUp);
        EXPECT_FALSE(ObjectRegistryExists());
        // The request ended this start-up; the next case starts without one.
        EXPECT_TRUE(Platform::TakeQuitRequest());
    }
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST(Startup, TableHasEveryRowOnceWithItsCleanups) {
    int count = 0;
    const StartupRow* rows = GetStartupTable(count);
    // With 35 rows and 32 start-up labels, three rows have no set-up step and appear in no
    // start-up trace. A new row must be added to this number, and to the expected lists if it has
    // a set-up or a clean-up.
    ASSERT_EQ(count, 35);
    int withInit = 0;
    int withCleanup = 0;
    for (int i = 0; i < count; ++i) {
        withInit += rows[i].init != nullptr ? 1 : 0;
        // A row can carry two clean-ups, so this counts functions and not rows.
        withCleanup += (rows[i].cleanup != nullptr ? 1 : 0) + (rows[i].secondCleanup != nullptr ? 1 : 0);
    }
    EXPECT_EQ(withInit, static_cast<int>(kExpectedStartup.size()));
    // The debug text screen's clean-up is registered outside the table.
    EXPECT_EQ(withCleanup, static_cast<int>(kExpectedCleanup.size()) - 1);
}

TEST(QuitGameDeathTest, EndsTheProgramWithExitCodeZeroThroughTheCleanups) {
    // The child is a fresh run of the program, so its exit list holds nothing from the tests that
    // ran earlier. What the child registers never reaches this process either.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    static char token = 0;
    // Three things are told apart: the clean-up's line on standard error shows that the exit list
    // ran, the exit code shows that the quit ended the program, and a QuitGame that returned would
    // give code 3 instead.
    EXPECT_EXIT(
        {
            AtExit([] { std::fprintf(stderr, "cleanup ran\n"); });
            QuitGame(&token);
            std::fprintf(stderr, "QuitGame returned\n");
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(kQuitExitCode), "cleanup ran");
}

TEST(ExitList, LaterRegistrationsRunFirstAndMayRegisterMore) {
    // Static, because the callbacks capture nothing and can reach it only that way. It is cleared
    // first, so that a repeated run of the test starts empty.
    static std::vector<int> order;
    order.clear();
    AtExit([] { order.push_back(1); });
    AtExit([] {
        order.push_back(2);
        AtExit([] { order.push_back(3); });
    });
    RunExitList();
    // The second registration runs first and adds 2. While it runs it registers another, which is
    // now the newest and so runs next and adds 3; the oldest comes last with 1.
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(ExitListSize(), 0);
}

// The real client, headless, in its own runtime folder so that markers of parallel tests do not meet,
// started in a sample install folder (it opens its data files from the working folder).
class ClientProcess : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One install folder serves the whole suite, to spare each test the writing of the sample
        // files. Tests that need other contents must work on a copy.
        install_ = new TestSupport::TempDir();
        ASSERT_TRUE(TestSupport::WriteSampleInstall(install_->Path()));
    }
    static void TearDownTestSuite() {
        delete install_;
        install_ = nullptr;
    }
    // The caller's entries come first in the list and the fixture's own after them. A caller that
    // wants another value for a name set here has to add its entry after the call, as the
    // sound-device test does.
    std::vector<std::string> Env(std::vector<std::string> extra = {}) const {
        extra.push_back("KZ_RUNTIME_DIR=" + runtime_.Path().string());
        extra.push_back("KZ_SETTINGS_FILE=" + (runtime_.Path() / "registry.txt").string());
        // Per-user folders go to the test's own folder, never the real home.
        extra.push_back("XDG_DATA_HOME=" + (runtime_.Path() / "data").string());
        extra.push_back("XDG_CONFIG_HOME=" + (runtime_.Path() / "config").string());
        extra.push_back("SDL_VIDEODRIVER=dummy");
        extra.push_back("SDL_AUDIODRIVER=dummy");
        extra.push_back("KZ_STARTUP_TRACE=1");
        return extra;
    }
    std::vector<std::string> Args() const { return {KZ_CLIENT_BINARY, "-r", install_->Path().string()}; }
    TestSupport::ChildProcess* Start(std::vector<std::string> extraEnv = {}) {
        return StartIn(install_->Path(), std::move(extraEnv));
    }
    // The returned pointer is owned by children_ and stays valid until the fixture ends. Starting
    // a second client may move the vector's elements, but not the processes they point to.
    TestSupport::ChildProcess* StartIn(const std::filesystem::path& root,
                                       std::vector<std::string> extraEnv = {}) {
        children_.push_back(std::make_unique<TestSupport::ChildProcess>(
            std::vector<std::string>{KZ_CLIENT_BINARY, "-r", root.string()}, Env(std::move(extraEnv)), root));
        return children_.back().get();
    }

    static TestSupport::TempDir* install_;
    TestSupport::TempDir runtime_;
    // Declared after runtime_ and so destroyed before it: the child objects go first, and only
    // then the runtime folder that their processes use.
    std::vector<std::unique_ptr<TestSupport::ChildProcess>> children_;
    static constexpr int kTimeoutMs = 30000;
};

TestSupport::TempDir* ClientProcess::install_ = nullptr;

TEST_F(ClientProcess, RunsFramesAndClosesCleanlyOnQuitRequest) {
    TestSupport::ChildProcess& client = *Start();
    ASSERT_TRUE(client.Started());
    // Waiting for the third frame makes sure that the main loop is running, so the signal ends a
    // working client and not one that is still starting.
    ASSERT_TRUE(client.WaitForStderr("frame: 3", kTimeoutMs)) << client.Stderr();
    client.Signal(SIGTERM);  // arrives as the window system's quit request
    EXPECT_EQ(client.Wait(kTimeoutMs), 0) << client.Stderr();

    const std::string err = client.Stderr();
    // The exiting marker is the first clean-up to run, the log's closing the last.
    const auto exiting = err.find("cleanup: exiting flag");
    const auto connection = err.find("cleanup: game connection");
    const auto cursor = err.find("cleanup: cursor timer");
    const auto help = err.find("cleanup: context help");
    const auto fileManager = err.find("cleanup: file manager");
    const auto log = err.find("cleanup: log");
    ASSERT_NE(exiting, std::string::npos) << err;
    // A marker that is not found has the position npos, the largest value there is. If one in the
    // middle is missing, the comparison with the one after it fails, so only the first and the
    // last need a check of their own.
    EXPECT_LT(exiting, connection);
    EXPECT_LT(connection, cursor);
    EXPECT_LT(cursor, help);
    EXPECT_LT(help, fileManager);
    EXPECT_LT(fileManager, log);
    EXPECT_NE(log, std::string::npos);
}

TEST_F(ClientProcess, QuitRequestWhileConnectedEndsTheClientWithExitCodeZero) {
    // The login server: the test peer, the only entry of the client's own copy of the install folder. The
    // account window remembers the account, so its Login button sends it.
    TestSupport::Bytes accountLogin = {0x80};
    TestSupport::PutText(accountLogin, "tester", 30);
    TestSupport::PutText(accountLogin, "", 30);
    accountLogin.push_back(0);
    TestSupport::TestPeer server(TestSupport::TestPeer::Role::LoginServer);
    ASSERT_TRUE(server.Listening());
    server.SetStepTimeoutMs(kTimeoutMs);
    // The peer expects the preamble, the account login and then the end of the stream. The client
    // must therefore close its connection when it quits and send nothing more on the way.
    server.Accept().ReadPreamble().Expect(accountLogin).ExpectEndOfStream();
    server.Start();
    // The two configuration files are changed below, so the client gets its own copy and the
    // shared folder stays as it was for the other tests.
    const auto root = runtime_.Path() / "install";
    std::filesystem::copy(install_->Path(), root, std::filesystem::copy_options::recursive);
    // Opened with "wb" to replace the whole list, so the peer is the only server the client can
    // choose. The settings file below is opened with "ab" instead, which keeps its other lines.
    std::FILE* list = std::fopen((root / "login.cfg").c_str(), "wb");
    ASSERT_NE(list, nullptr);
    std::fprintf(list, "LoginServer=127.0.0.1,%u\r\n", static_cast<unsigned>(server.Port()));
    std::fclose(list);
    std::FILE* config = std::fopen((root / "kz.cfg").c_str(), "ab");
    ASSERT_NE(config, nullptr);
    std::fprintf(config, "AcctID=tester\r\n");
    std::fclose(config);

    // The splash shows for five seconds; then the main menu, whose Login button the test seam presses.
    TestSupport::ChildProcess& client = *StartIn(root, {"KZ_TEST_LOGIN=1"});
    // The signal may come only once the connection is up; sent earlier, it would take the plain
    // way out that the test before this one covers.
    ASSERT_TRUE(client.WaitForStderr("test login: connected", kTimeoutMs)) << client.Stderr();
    client.Signal(SIGTERM);  // the window system's quit request: the quit sequence, as the game is up
    EXPECT_EQ(client.Wait(kTimeoutMs), kQuitExitCode) << client.Stderr();
    EXPECT_NE(client.Stderr().find("cleanup: log"), std::string::npos) << client.Stderr();
    EXPECT_TRUE(server.Wait(kTimeoutMs));
    EXPECT_EQ(server.Failure(), "");
}

// The whole text is searched for as one piece, so its line breaks and spacing must match what the
// client prints exactly.
constexpr const char* kSecondInstanceBox =
    "Multiple Instances Running: Running two instances of Veloria Online at once is an UNSUPPORTED "
    "feature.\n\nThis will not work correctly on some systems, and is not supported by Corvane Tech "
    "Support.\n\nProceed?";

TEST_F(ClientProcess, SecondInstanceAsksAndNoEndsItWithoutCleanups) {
    TestSupport::ChildProcess& first = *Start();
    // The first client must have reached a frame before the others start, so that it already holds
    // its marker in the runtime folder they share.
    ASSERT_TRUE(first.WaitForStderr("frame: 1", kTimeoutMs)) << first.Stderr();

    TestSupport::ChildProcess& refused = *Start({"KZ_MESSAGEBOX_ANSWER=no"});
    EXPECT_EQ(refused.Wait(kTimeoutMs), 1);
    EXPECT_NE(refused.Stderr().find(kSecondInstanceBox), std::string::npos) << refused.Stderr();
    // The refusal ends the client before any clean-up is run, so not even one line of the clean-up
    // trace may appear.
    EXPECT_EQ(refused.Stderr().find("cleanup:"), std::string::npos) << refused.Stderr();

    // The first client is still running here, so the same question comes up again; answered with
    // yes, the client goes on to its frames and later closes in the normal way with code 0.
    TestSupport::ChildProcess& accepted = *Start({"KZ_MESSAGEBOX_ANSWER=yes"});
    ASSERT_TRUE(accepted.WaitForStderr("frame: 1", kTimeoutMs)) << accepted.Stderr();
    EXPECT_NE(accepted.Stderr().find(kSecondInstanceBox), std::string::npos);
    accepted.Signal(SIGTERM);
    EXPECT_EQ(accepted.Wait(kTimeoutMs), 0);

    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(kTimeoutMs), 0);
}

TEST_F(ClientProcess, RunningPatcherEndsTheClient) {
    // The patcher's marker, held by this process in the client's runtime folder.
    ::setenv("KZ_RUNTIME_DIR", runtime_.Path().c_str(), 1);
    // The marker lives as long as this object, which stays in scope until the client has ended.
    // The runtime folder is set in this process only while the marker is made; the client gets the
    // same folder through Env().
    Platform::NamedObject patcher;
    bool existed = false;
    ASSERT_TRUE(patcher.Create("KzPatchApp", existed));
    ::unsetenv("KZ_RUNTIME_DIR");

    TestSupport::ChildProcess& client = *Start();
    // No signal is sent: the client has to end by itself with code 1.
    EXPECT_EQ(client.Wait(kTimeoutMs), 1);
    EXPECT_NE(client.Stderr().find("ERROR: An instance of KZ Patch is already running.\n"), std::string::npos)
        << client.Stderr();
    EXPECT_EQ(client.Stderr().find("cleanup:"), std::string::npos);
}

TEST_F(ClientProcess, DesktopBelowSixteenBitsEndsTheClient) {
    // Fifteen is the highest depth that is still refused. The last test of the fixture takes the
    // other side of the limit, 16.
    TestSupport::ChildProcess& client = *Start({"KZ_DESKTOP_BPP=15"});
    EXPECT_EQ(client.Wait(kTimeoutMs), 1);
    EXPECT_NE(client.Stderr().find("Error: Color Mode: ERROR: Veloria Online requires that Windows be in "
                                   "16-bit color mode in order to run."),
              std::string::npos)
        << client.Stderr();
    EXPECT_EQ(client.Stderr().find("cleanup:"), std::string::npos);
}

TEST_F(ClientProcess, WithoutASoundDeviceSaysSoInOneLineAndRunsSilent) {
    // SDL's ALSA output on a configuration whose default device names a card that no machine has: ALSA's
    // library would report every step of the failed open on standard error.
    const std::filesystem::path alsaConfig = runtime_.Path() / "asound.conf";
    std::FILE* config = std::fopen(alsaConfig.c_str(), "wb");
    ASSERT_NE(config, nullptr);
    std::fputs("pcm.!default { type hw card { @func card_inum card \"NoSuchCard\" } }\n", config);
    std::fclose(config);
    std::vector<std::string> env = Env();
    // Added after Env() has put in its dummy entry, so this one follows it in the list. Given
    // through Start's extra entries it would come before the dummy one.
    env.push_back("SDL_AUDIODRIVER=alsa");
    env.push_back("ALSA_CONFIG_PATH=" + alsaConfig.string());
    children_.push_back(std::make_unique<TestSupport::ChildProcess>(Args(), env, install_->Path()));
    TestSupport::ChildProcess& client = *children_.back();
    ASSERT_TRUE(client.WaitForStderr("frame: 3", kTimeoutMs)) << client.Stderr();
    client.Signal(SIGTERM);
    EXPECT_EQ(client.Wait(kTimeoutMs), 0) << client.Stderr();
    std::istringstream lines(client.Stderr());
    std::vector<std::string> said;
    // Drops the trace lines, which start with "startup:", "frame:" or "cleanup:" (rfind with
    // position 0 matches only at the start of the line). Whatever is left is what a user would
    // see, and it must be a single line.
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("startup:", 0) != 0 && line.rfind("frame:", 0) != 0 && line.rfind("cleanup:", 0) != 0)
            said.push_back(line);
    }
    ASSERT_EQ(said.size(), 1u) << client.Stderr();
    // The reason inside the brackets is left unchecked, because its words come from the sound
    // library; only the text before and after it is fixed.
    EXPECT_EQ(said[0].rfind("warning: no sound device could be opened (", 0), 0u) << said[0];
    EXPECT_NE(said[0].find("; the client runs silent"), std::string::npos) << said[0];
}

TEST_F(ClientProcess, SixteenBitDesktopGoesOn) {
    TestSupport::ChildProcess& client = *Start({"KZ_DESKTOP_BPP=16"});
    // A first frame is proof enough that the colour check let the client through, since a refused
    // client ends without drawing one.
    ASSERT_TRUE(client.WaitForStderr("frame: 1", kTimeoutMs)) << client.Stderr();
    client.Signal(SIGTERM);
    EXPECT_EQ(client.Wait(kTimeoutMs), 0);
}

}  // namespace
