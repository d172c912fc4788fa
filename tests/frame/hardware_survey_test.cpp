// Tests of the hardware survey: a survey over fixture system files in a folder of the test's own, with the
// processor, desktop and clock replaced; "metrics.txt" and the 0xD9 report byte for byte; a stage left
// behind; the hourly limit; the time-zone hours; the readers of the system texts and the roundings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/processor_type.h"
#include "frame/client_config.h"
#include "frame/diagnostics/hardware_survey.h"
#include "frame/diagnostics/survey_texts.h"
#include "net/shard_list.h"
#include "net/world_packet_fixture.h"
#include "platform/clock.h"
#include "platform/settings_store.h"
#include "support/localised_folder.h"
#include "support/packet_bytes.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::Bytes;

constexpr int64_t kNow = 1700000000;
// Tests move this to let time pass; the fake clock reads it at each call, and SetUp puts it back
// to kNow.
int64_t g_now = kNow;
int64_t FakeUnixTime() { return g_now; }
const Platform::ClockOverride kClock = {nullptr, nullptr, FakeUnixTime};

// An AMD processor of family 15 + 8 x 16 (the extended family counts on top of the base family).
CpuidResult AmdCpuid(uint32_t leaf, uint32_t) {
    CpuidResult r;
    if (leaf == 0) {
        // Leaf 0 gives the highest leaf that may be asked for, here 1, and the vendor name in the
        // order EBX, EDX, ECX: "AuthenticAMD".
        r.eax = 1;
        std::memcpy(&r.ebx, "Auth", 4);
        std::memcpy(&r.edx, "enti", 4);
        std::memcpy(&r.ecx, "cAMD", 4);
    } else if (leaf == 1) {
        // Bits 8-11 hold 15 and bits 20-27 hold 8, hence the family 143. Bits 4-7 hold 1 and bits
        // 16-19 hold 0, so the model is 1.
        r.eax = 0x00800F11;
    }
    return r;
}
const ProcessorTesting::CpuidSource kAmd = {true, AmdCpuid};

// What each probe saw of the stage marker while it ran.
std::vector<std::string> g_stagesSeen;
std::string StoredValue(const char* name) {
    return Platform::SettingsRead(Platform::SettingsHive::LocalMachine, kSurveySettingsKey, name).value_or("");
}
// Runs inside the fake probes, so it records the stage that was stored before the probe began:
// "system 23" means that a crash in that probe would leave 23 behind.
void NoteStage(const char* probe) { g_stagesSeen.push_back(std::string(probe) + " " + StoredValue(kSurveyStageValue)); }

std::string FakeRelease() {
    NoteStage("system");
    return "6.1.0-18-amd64";
}
Platform::DesktopInfo FakeDesktop() {
    NoteStage("desktop");
    return {1024, 768, 24};
}
// The clock is 2400 only for a caller that allows measuring, so the 2400MHz in the expected file
// also shows that the survey passes true.
uint32_t FakeClock(bool mayMeasure) {
    NoteStage("clock");
    return mayMeasure ? 2400 : 0;
}
// Leaves no note, so the list of stages has three entries and not four.
uint32_t FakeCount() { return 4; }

// Replaces what the survey reads by the test's own: the system files, the settings store, the
// processor, the desktop and the clock. These replacements and the metrics are shared by the whole
// process, so TearDown has to undo them, or a later test would see them.
class HardwareSurveyTest : public testing::Test {
protected:
    void SetUp() override {
        // Kept as an optional, so that TearDown can tell a variable that was not set, and must be
        // unset again, from one set to an empty text.
        if (const char* settings = std::getenv("KZ_SETTINGS_FILE")) savedSettings_ = settings;
        texts_.Open({{1062552, "This installation is partial."}},
                    {{"verinfo", "art 7\nWin32_HTQ3D_FanEvent extra\nWin32_HTQ3D\n"}, {"client", "x"}});
        setenv("KZ_SETTINGS_FILE", (texts_.Path() / "registry.txt").c_str(), 1);
        sources_.procRoot = (texts_.Path() / "proc").string();
        sources_.sysRoot = (texts_.Path() / "sys").string();
        sources_.kernelRelease = FakeRelease;
        sources_.desktop = FakeDesktop;
        sources_.clockMHz = FakeClock;
        sources_.processorCount = FakeCount;
        SurveyTesting::SetSources(&sources_);
        ProcessorTesting::SetCpuidSource(&kAmd);
        Platform::SetClockOverride(&kClock);
        g_now = kNow;
        g_stagesSeen.clear();
        CollectMetrics = true;
        // 1 GiB of memory, a DVD reader as the second drive, one graphics card.
        WriteFixture("proc/meminfo", "MemTotal:        1048576 kB\nMemFree:          524288 kB\n");
        WriteFixture("proc/sys/dev/cdrom/info", "drive name:\t\tsr1\tsr0\nCan read DVD:\t\t0\t1\n");
        WriteFixture("sys/class/drm/card0/device/uevent", "DRIVER=i915\nPCI_CLASS=30000\nPCI_ID=8086:3E92\n");
    }
    void TearDown() override {
        CollectMetrics = false;
        GetHardwareMetrics() = HardwareMetrics();
        Platform::SetClockOverride(nullptr);
        ProcessorTesting::SetCpuidSource(nullptr);
        ProcessorTesting::ResetNotIntelFlag();
        SurveyTesting::SetSources(nullptr);
        texts_.Close();
        if (savedSettings_) {
            setenv("KZ_SETTINGS_FILE", savedSettings_->c_str(), 1);
        } else {
            unsetenv("KZ_SETTINGS_FILE");
        }
    }

    void WriteFixture(const std::string& name, const std::string& text) {
        const fs::path path = texts_.Path() / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string MetricsFile() const {
        std::ifstream in(texts_.Path() / "metrics.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static Bytes Report() {
        // Builds the report from the metrics as they are now, without sending it. Overflowed tells
        // whether the fields went past the 268 bytes.
        PacketBuffer<268> packet;
        BuildMetricsPacket(packet);
        EXPECT_FALSE(packet.Overflowed());
        const PacketView view = packet.View();
        return Bytes(view.data, view.data + view.size);
    }

    TestSupport::LocalisedFolder texts_;
    SurveySources sources_;
    std::optional<std::string> savedSettings_;
};

TEST_F(HardwareSurveyTest, WritesTheMetricsFileAndTheReportFromTheSystemsFacts) {
    // The expected numbers trace back to SetUp: 1048576 kB is 1024 MB, PCI_ID 8086:3E92 is 32902
    // and 16018 in decimal, and the release 6.1.0-18-amd64 is cut to its three leading numbers.
    HardwareSurvey();
    // Memory 1 GiB; the desktop's frame (1024 x 768 x 3 bytes) is the video memory, rounded to 4 MB; the
    // launcher, patcher and patch library are missing, the first map's package too, and "client" is here.
    EXPECT_EQ(MetricsFile(),
              "Instance Id: 1700000000\r\n\r\n"
              "OS Version: 6.1.0\r\n\r\n"
              "CPU Manufacturer: 3\r\n"
              "CPU Family: 143\r\n"
              "CPU Model: 1\r\n"
              "CPU Clock Speed: 2400MHz\r\n"
              "CPU Quantity: 4\r\n\r\n"
              "Physical Memory: 1024MB\r\n\r\n"
              "Desktop Resolution and Color Depth: 1024x768x24\r\n"
              "DirectX Version: 0.0\r\n"
              "Video Card Description: i915\r\n"
              "Video Card Vendor Id: 32902\r\n"
              "Video Card Device Id: 16018\r\n"
              "Video Card Memory: 4MB\r\n\r\n"
              "Distribution: 6\r\n"
              "Client Running: 2\r\n"
              "Clients Installed: 2\r\n"
              "Partial Install: yes\r\n\r\n"
              "Language Preference: enu\r\n\r\n"
              "DVD-ROM drive: yes\r\n");

    // The packet is rebuilt field by field at fixed places: the version starts at 6, the processor
    // at 18, the memory at 32, the description at 52 and the card's ids at 180. Four single bytes
    // then lead up to the language at 196, and the rest is zeros up to 268.
    Bytes expected = {0xD9, 2};
    for (uint32_t value : {1700000000u, 6u, 1u, 0u}) TestSupport::Put32(expected, value);
    expected.push_back(3);
    for (uint32_t value : {143u, 1u, 2400u}) TestSupport::Put32(expected, value);
    expected.push_back(4);
    for (uint32_t value : {1024u, 1024u, 768u, 24u}) TestSupport::Put32(expected, value);
    TestSupport::Put16(expected, 0);
    TestSupport::Put16(expected, 0);
    Bytes description(128, 0);
    // Two bytes a character, low byte first. The pieces are separate literals because a zero
    // escape directly followed by the digit 1 or 5 would be read as one octal escape.
    std::memcpy(description.data(), "i\0" "9\0" "1\0" "5\0", 8);
    expected.insert(expected.end(), description.begin(), description.end());
    for (uint32_t value : {0x8086u, 0x3E92u, 4u}) TestSupport::Put32(expected, value);
    expected.insert(expected.end(), {6, 2, 0x02, 0x01 | 0x02 | 0x04 | 0x08 | 0x10});
    expected.insert(expected.end(), {0x65, 0, 0x6E, 0, 0x75, 0, 0, 0});  // "enu" at offset 196
    expected.resize(268, 0);
    EXPECT_EQ(Report(), expected);

    // The first survey's time is the install's id from now on; the finished survey leaves stage 0.
    EXPECT_EQ(StoredValue(kInstanceIdValue), "1700000000");
    EXPECT_EQ(StoredValue(kSurveyStageValue), "0");
    g_now += 50;
    HardwareSurvey();
    EXPECT_EQ(GetHardwareMetrics().instanceId, 1700000000u);
}

// The survey file that cannot be written is named with the reason, and the client goes on.
TEST_F(HardwareSurveyTest, AnUnwritableMetricsFileIsNamedWithTheReason) {
    // The child runs the program again up to the EXPECT_EXIT, with its own SetUp, so its folder
    // may have another name than the parent's. That is why the pattern leaves the folder open.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path file = texts_.Path() / "metrics.txt";
    const struct {
        const char* name;
        std::function<void()> arrange;  // in the child
        const char* said;
    } cases[] = {
        {"a folder in its place", [&] { fs::create_directory(file); },
         "/metrics.txt\" could not be written: something that is not a file is in its place."},
        // A limit on the size of written files stands in for a full disk: the survey's 600 bytes fail at
        // the flush, while the child's own report (a file too) still fits.
        {"a full disk",
         [] {
             // By default, writing past the limit kills the process with SIGXFSZ. With the signal
             // ignored, the write fails with EFBIG instead, whose text is the one expected below.
             std::signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{400, 400};
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         "/metrics.txt\" could not be written: File too large."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file);
        LogInternal::EndRepeatRun();
        EXPECT_EXIT(
            {
                c.arrange();
                WriteMetricsFile();
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), testing::ContainsRegex(std::string("warning: \"/[^\"]*") + c.said));
    }
}

// The root folder refuses the file and the file manager's next search folder takes it: the log says where
// the survey went.
TEST_F(HardwareSurveyTest, AMetricsFileWrittenInAnotherFolderIsNamedWithWhereItWent) {
    // Two folders set the scene: one named metrics.txt blocks the file in the root, and one named
    // client, in place of the fixture's file, is where the survey then goes.
    const fs::path install = texts_.Path() / "client";
    fs::remove(install);  // the fixture's file of that name
    fs::create_directory(install);
    fs::create_directory(texts_.Path() / "metrics.txt");
    LogInternal::EndRepeatRun();
    testing::internal::CaptureStderr();
    HardwareSurvey();
    LogInternal::EndRepeatRun();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "warning: \"" + (texts_.Path() / "metrics.txt").string() +
                  "\" could not be written: something that is not a file is in its place; the survey went "
                  "to \"" + (install / "metrics.txt").string() + "\" instead.\n");
    std::ifstream moved(install / "metrics.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(moved)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("Instance Id: ", 0), 0u);
}

TEST_F(HardwareSurveyTest, EachProbeRunsUnderItsOwnStage) {
    CollectHardwareMetrics(GetHardwareMetrics());
    EXPECT_EQ(g_stagesSeen, (std::vector<std::string>{"system 23", "desktop 25", "clock 29"}));
}

// A survey that died at stage 28 left it behind: the survey is skipped and the stage reported as the id.
TEST_F(HardwareSurveyTest, AStageLeftBehindIsReportedInsteadOfASurvey) {
    // Stored before the survey, as a run that stopped half-way would have left it. The 28 then
    // comes back as the id, with the other values still zero or empty.
    ASSERT_TRUE(Platform::SettingsWrite(Platform::SettingsHive::LocalMachine, kSurveySettingsKey,
                                        kSurveyStageValue, "28"));
    HardwareSurvey();
    EXPECT_TRUE(g_stagesSeen.empty()) << "no probe runs";
    EXPECT_EQ(MetricsFile(),
              "Instance Id: 28\r\n\r\n"
              "OS Version: 0.0.0\r\n\r\n"
              "CPU Manufacturer: 0\r\nCPU Family: 0\r\nCPU Model: 0\r\nCPU Clock Speed: 0MHz\r\n"
              "CPU Quantity: 0\r\n\r\n"
              "Physical Memory: 0MB\r\n\r\n"
              "Desktop Resolution and Color Depth: 0x0x0\r\n"
              "DirectX Version: 0.0\r\n"
              "Video Card Description: \r\n"
              "Video Card Vendor Id: 0\r\nVideo Card Device Id: 0\r\nVideo Card Memory: 0MB\r\n\r\n"
              "Distribution: 0\r\nClient Running: 0\r\nClients Installed: 0\r\n"
              "Partial Install: no\r\n\r\n"
              "Language Preference: \r\n\r\n"
              "DVD-ROM drive: no\r\n");
    EXPECT_EQ(StoredValue(kSurveyStageValue), "28") << "every later start does the same";
    EXPECT_FALSE(IsInstallFlagSet(kInstallPartial));
}

TEST_F(HardwareSurveyTest, WithoutACardTheDescriptionIsTheErrorCodeOfEveryProbe) {
    fs::remove_all(texts_.Path() / "sys");
    // The card has number 3 with no card 0 to 2, so the search must not stop at a gap. A missing
    // DRIVER line turns the description into an error text but does not lose the ids.
    WriteFixture("sys/class/drm/card3/device/uevent", "PCI_ID=1002:67DF\n");
    CollectHardwareMetrics(GetHardwareMetrics());
    const HardwareMetrics& m = GetHardwareMetrics();
    EXPECT_EQ(std::u16string(m.videoDescription), u"Error code 0143") << "a card without a driver line";
    EXPECT_EQ(m.videoVendorId, 0x1002u);

    fs::remove_all(texts_.Path() / "sys");
    // The second collection goes into the same object, so the vendor id has to go back from 0x1002
    // to 0.
    CollectHardwareMetrics(GetHardwareMetrics());
    EXPECT_EQ(std::u16string(m.videoDescription), u"Error code 0123") << "no card at all";
    EXPECT_EQ(m.videoVendorId, 0u);
    EXPECT_EQ(m.videoMemoryMB, 4u) << "the desktop's frame alone";
}

// The report goes with a shard list when the switch is on and an hour has passed since the last one.
TEST_F(HardwareSurveyTest, TheReportGoesAtMostOnceAnHour) {
    NetWorldTest::PacketCatcher catcher;
    // The catcher stands in for the main link and is a local of this test, so the target is set
    // back to null at the end.
    SetMainPacketTarget(&catcher);
    CollectHardwareMetrics(GetHardwareMetrics());
    struct Case {
        const char* what;
        bool collect;
        int64_t now;
        bool sent;
    };
    // The cases build on each other and must keep their order, as each sending stores its time.
    // The last sending before the final case is at kNow + 3600, so at kNow the clock is an hour
    // behind it, and nothing is sent.
    const Case cases[] = {
        {"switched off", false, kNow, false},
        {"never sent before", true, kNow, true},
        {"a second short of the hour", true, kNow + 3599, false},
        {"the hour reached", true, kNow + 3600, true},
        {"the clock set back", true, kNow, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        catcher.packets.clear();
        CollectMetrics = c.collect;
        g_now = c.now;
        SendMetricsIfDue();
        ASSERT_EQ(catcher.packets.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(catcher.packets[0], Report());
            EXPECT_EQ(StoredValue(kLastReportValue), std::to_string(c.now));
        }
    }
    SetMainPacketTarget(nullptr);
}

// The zone is stored even with the survey switched off. Part hours are cut toward zero: 5:30 and
// 5:45 east are both -5, and not -6.
TEST_F(HardwareSurveyTest, TheTimeZoneIsStoredInWholeHoursWestOfUniversalTime) {
    CollectMetrics = false;
    const char* saved = std::getenv("TZ");
    // Copied, since the setenv calls below may make the pointer from getenv invalid.
    const std::optional<std::string> savedTz = saved ? std::optional<std::string>(saved) : std::nullopt;
    struct Case {
        const char* zone;
        int hours;
    };
    // POSIX zone texts name the offset west of universal time: "IST-5:30" is UTC+5:30.
    for (const Case& c : {Case{"IST-5:30", -5}, Case{"PST8", 8}, Case{"UTC0", 0}, Case{"NPT-5:45", -5}}) {
        SCOPED_TRACE(c.zone);
        setenv("TZ", c.zone, 1);
        HardwareSurvey();
        EXPECT_EQ(GetTimeZoneBiasHours(), c.hours);
    }
    if (savedTz) {
        setenv("TZ", savedTz->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    // The C library keeps the zone it worked out last, so it has to read the restored variable
    // again.
    tzset();
    StoreTimeZoneBiasHours(0);
    EXPECT_FALSE(fs::exists(texts_.Path() / "metrics.txt")) << "no survey with the switch off";
}

TEST(SurveyFileSize, TheSizeOfAFileThroughThePathLayerAndMinusOneForAnythingElse) {
    TestSupport::TempDir dir;
    dir.WriteFile("Data/Art.mul", "12345");
    dir.WriteFile("empty.txt", "");
    const std::string root = dir.Path().string() + "/";
    struct Case {
        const char* what;
        std::string path;
        int32_t size;
    };
    // The sizes 0 and -1 must stay apart: an empty file is there, while a missing file, a folder
    // and an empty path have no size to give. The second case needs the path layer to turn the
    // backslashes and to find names whatever their case.
    const Case cases[] = {
        {"a file", root + "Data/Art.mul", 5},
        {"named with backslashes and in another case", root + "DATA\\art.MUL", 5},
        {"an empty file", root + "empty.txt", 0},
        {"a missing file", root + "Data/none.mul", -1},
        {"a folder", root + "Data", -1},
        {"an empty path", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GetFileSizeByPath(c.path.c_str()), c.size);
    }
    EXPECT_EQ(GetFileSizeByPath(nullptr), -1);

    // A file this user may not read: checked as an ordinary user, since modes do not bind root.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path secret = dir.WriteFile("secret.bin", "abc");
    fs::permissions(secret, fs::perms::owner_write);
    TestSupport::GiveToUnprivileged(dir.Path());
    const std::string secretPath = secret.string();
    EXPECT_EXIT(
        {
            TestSupport::BecomeUnprivileged();
            std::_Exit(GetFileSizeByPath(secretPath.c_str()) == -1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(SurveyRounding, MemoryToMultiplesOfFourAndVideoToTwoOrEight) {
    // Physical memory goes up to the next multiple of 4: one byte under 1020 MB gives 1020, and
    // one byte under 1024 MB gives 1024.
    EXPECT_EQ(PhysicalMemoryMB(1073741824), 1024u);
    EXPECT_EQ(PhysicalMemoryMB(1073741824 - 4194305), 1020u);
    EXPECT_EQ(PhysicalMemoryMB(1073741823), 1024u);
    EXPECT_EQ(PhysicalMemoryMB(0), 0u);
    // Video memory goes up to a multiple of 2 as far as 16 MB and to a multiple of 8 above it.
    // 60000000 bytes are 57.2 MB and give 64, 10000000 are 9.5 MB and give 10, and one byte over
    // 16 MB gives 24.
    EXPECT_EQ(VideoMemoryMB(60000000), 64u);
    EXPECT_EQ(VideoMemoryMB(10000000), 10u);
    EXPECT_EQ(VideoMemoryMB(16777215), 16u);
    EXPECT_EQ(VideoMemoryMB(16777217), 24u);
}

TEST(SurveyProcessor, FamilyAndModelAddTheExtendedFieldsTimesSixteen) {
    struct Case {
        const char* vendor;
        uint32_t signature;
        uint32_t maxLeaf;
        uint8_t code;
        uint32_t family;
        uint32_t model;
    };
    // Static, because the fake below has to be a plain function and so cannot capture a local
    // variable; the loop points it at the case in hand before each call.
    static const Case* current = nullptr;
    // For 0x000906EA the family is 6 and the model is 0xE plus 9 times 16, or 0x9E. For 0x000006F2
    // the extended fields are 0 and the base fields count as they stand: 6 and 0xF.
    const Case cases[] = {
        {"AuthenticAMD", 0x00800F11, 1, 3, 143, 1},
        {"GenuineIntel", 0x000906EA, 0x16, 2, 6, 0x9E},
        {"CentaurHauls", 0x000006F2, 1, 7, 6, 0xF},
        {"SomeoneElse!", 0x00000543, 1, 1, 5, 4},
        {"GenuineIntel", 0x000906EA, 0, 2, 0, 0},  // no leaf 1: the vendor alone
    };
    const ProcessorTesting::CpuidSource source = {true, [](uint32_t leaf, uint32_t) {
                                                      CpuidResult r;
                                                      if (leaf == 0) {
                                                          r.eax = current->maxLeaf;
                                                          std::memcpy(&r.ebx, current->vendor, 4);
                                                          std::memcpy(&r.edx, current->vendor + 4, 4);
                                                          std::memcpy(&r.ecx, current->vendor + 8, 4);
                                                      } else if (leaf == 1) {
                                                          r.eax = current->signature;
                                                      }
                                                      return r;
                                                  }};
    ProcessorTesting::SetCpuidSource(&source);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vendor);
        current = &c;
        uint8_t code = 0;
        uint32_t family = 0;
        uint32_t model = 0;
        GetCpuVendorInfo(code, family, model);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(family, c.family);
        EXPECT_EQ(model, c.model);
    }
    const ProcessorTesting::CpuidSource none = {false, nullptr};
    ProcessorTesting::SetCpuidSource(&none);
    uint8_t code = 9;
    uint32_t family = 9;
    uint32_t model = 9;
    GetCpuVendorInfo(code, family, model);
    EXPECT_EQ(code, 0) << "no identification instruction";
    ProcessorTesting::SetCpuidSource(nullptr);
}

TEST(SurveyTexts, ReadOnlyWhatTheyRecognise) {
    struct ReleaseCase {
        const char* text;
        OsVersion version;
    };
    // A fourth number is left out and a missing one counts as 0. The build 70000 is cut to 16
    // bits, 4464, for 4.10 but stays whole for 4.9. A number too large for 32 bits makes the whole
    // version zero, even the parts after it.
    for (const ReleaseCase& c : {ReleaseCase{"6.1.0-18-amd64", {6, 1, 0}}, ReleaseCase{"5.15.133.1-microsoft", {5, 15, 133}},
                                 ReleaseCase{"4.10.70000", {4, 10, 70000 & 0xFFFF}}, ReleaseCase{"4.9.70000", {4, 9, 70000}},
                                 ReleaseCase{"6", {6, 0, 0}}, ReleaseCase{"", {0, 0, 0}},
                                 ReleaseCase{"99999999999.1.2", {0, 0, 0}}}) {
        SCOPED_TRACE(c.text);
        const OsVersion v = ParseKernelRelease(c.text);
        EXPECT_EQ(v.major, c.version.major);
        EXPECT_EQ(v.minor, c.version.minor);
        EXPECT_EQ(v.build, c.version.build);
    }
    EXPECT_EQ(ParseMemTotalBytes("MemFree: 1 kB\nMemTotal:\t16318480 kB\n"), 16318480ull * 1024);
    EXPECT_EQ(ParseMemTotalBytes("MemTotal: kB\n"), std::nullopt);
    EXPECT_FALSE(CdromInfoHasDvd("Can read DVD:\t\t0\t0\n"));
    // The entry has to be exactly 1, not a number that begins with it.
    EXPECT_FALSE(CdromInfoHasDvd("Can read DVD:\t\t10\n"));
    EXPECT_TRUE(CdromInfoHasDvd("drive name:\tsr0\nCan read DVD:\t1"));
    const DeviceEvent card = ParseDeviceEvent("DRIVER=\nPCI_ID=10DE:1C82\n");
    // An empty DRIVER line is still a line: hasDriver keeps it apart from a card without one,
    // whose description becomes an error code.
    EXPECT_TRUE(card.hasDriver);
    EXPECT_EQ(card.driver, "");
    EXPECT_EQ(card.vendorId, 0x10DEu);
    EXPECT_EQ(card.deviceId, 0x1C82u);
    EXPECT_EQ(ParseDeviceEvent("PCI_ID=10DE").vendorId, 0u) << "both ids or neither";
    // Each line tries the names in their order, and the first line that matches wins.
    EXPECT_EQ(DistributionFromVerinfo("Win32_HTQ3D_FanEvent\n"), 6);
    // The first line holds Win32_PD behind other text and already decides the result.
    EXPECT_EQ(DistributionFromVerinfo("x Win32_PD\nWin32_KZQL\nWin32_PD\n"), 3);
    EXPECT_EQ(DistributionFromVerinfo(std::string(300, 'a') + "Win32_PD\n"), 0);
    EXPECT_EQ(DistributionFromVerinfo(""), 0);
}

}  // namespace
