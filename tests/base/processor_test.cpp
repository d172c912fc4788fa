// Tests of processor identification: the type number and the vendor bit, the topology worked out from
// invented processors (their identification answers and thread pinning replaced), the real processor's
// record, the clock roundings, the brand and cache texts, the platform checks and thread priority steps.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>

#include "base/os_version.h"
#include "base/processor_info.h"
#include "base/processor_texts.h"
#include "base/processor_type.h"
#include "platform/processor.h"
#include "platform/report_facts.h"
#include "support/test_support.h"

namespace {

// ---- An invented machine: its identification answers depend on the processor the thread is pinned to ----

struct FakeMachine {
    // Exactly twelve characters are read from this, four for each register.
    const char* vendor = "GenuineIntel";
    // FakeCpuid fills in nothing for leaves above this, which is how a test takes leaf 4 away.
    uint32_t maxLeaf = 4;
    uint32_t signature = 0x000306A9;
    uint32_t leaf1Edx = 0x10000000;  // hyper-threading reported, no time-stamp counter
    uint32_t logicalPerPackage = 1;
    uint32_t coresPerPackage = 1;
    uint64_t processors = 1;  // the processors the thread may use, one bit each
    // Indexed by processor number, the bit position in `processors`.
    uint32_t apicIds[64] = {};
    // The one processor the thread is bound to, or -1 while its mask allows several.
    int pinned = -1;
    // Kept so that a test can see which mask the code under test set last.
    uint64_t lastPin = 0;
};
// The replaced sources are plain function pointers without a context argument, so the machine they
// answer for has to be a global. SetUp gives each test a fresh one.
FakeMachine g_machine;

// Answers in the register layout of the CPUID instruction. The vendor text is spread over EBX, EDX
// and ECX in that order, not alphabetically.
CpuidResult FakeCpuid(uint32_t leaf, uint32_t) {
    CpuidResult r;
    if (leaf == 0) {
        r.eax = g_machine.maxLeaf;
        std::memcpy(&r.ebx, g_machine.vendor, 4);
        std::memcpy(&r.edx, g_machine.vendor + 4, 4);
        std::memcpy(&r.ecx, g_machine.vendor + 8, 4);
    } else if (leaf == 1 && g_machine.maxLeaf >= 1) {
        r.eax = g_machine.signature;
        // The APIC id belongs to the processor the code runs on, so it follows the last pin.
        // Topology code that forgot to pin would read id 0 every time.
        const uint32_t apicId = g_machine.pinned >= 0 ? g_machine.apicIds[g_machine.pinned] : 0;
        // Bits 24 to 31 hold the APIC id and bits 16 to 23 the logical processors per package.
        r.ebx = apicId << 24 | g_machine.logicalPerPackage << 16;
        r.edx = g_machine.leaf1Edx;
    } else if (leaf == 4 && g_machine.maxLeaf >= 4) {
        // The field in bits 26 to 31 holds the core count less one, so two cores are stored as 1.
        r.eax = (g_machine.coresPerPackage - 1) << 26;
    }
    return r;
}
uint64_t FakeAffinity() { return g_machine.processors; }
bool FakePin(uint64_t mask) {
    g_machine.lastPin = mask;
    // A mask with a single bit pins to that bit's position, 0x10 to processor 4. A wider mask such
    // as 0xFF unpins.
    g_machine.pinned = __builtin_popcountll(mask) == 1 ? __builtin_ctzll(mask) : -1;
    return true;
}
uint64_t FakeActive() { return g_machine.processors; }

const ProcessorTesting::CpuidSource kFakeCpuid = {true, FakeCpuid};
const ProcessorTesting::AffinitySource kFakeAffinity = {FakeAffinity, FakePin, FakeActive};

// Puts the invented machine in place of the real one for a test. The vendor flag and the detected
// platform are remembered between calls, so they are reset both before and after; otherwise the
// result would depend on the order of the tests.
class InventedProcessor : public testing::Test {
protected:
    void SetUp() override {
        g_machine = FakeMachine();
        ProcessorTesting::SetCpuidSource(&kFakeCpuid);
        ProcessorTesting::SetAffinitySource(&kFakeAffinity);
        ProcessorTesting::ResetNotIntelFlag();
        ProcessorTesting::ResetDetectedPlatform();
    }
    void TearDown() override {
        ProcessorTesting::SetCpuidSource(nullptr);
        ProcessorTesting::SetAffinitySource(nullptr);
        ProcessorTesting::ResetNotIntelFlag();
        ProcessorTesting::ResetDetectedPlatform();
    }
};

// The base family is bits 8 to 11 of the signature: 0x000006F2 gives 6, and 0x00800F11 gives 0xF
// with its extended family ignored. Another vendor adds 0x8000, and that bit stays even after the
// vendor reads as Intel again.
TEST_F(InventedProcessor, TheTypeIsTheBaseFamilyWithTheVendorBitOnceAnotherVendorWasSeen) {
    g_machine.signature = 0x000006F2;
    EXPECT_EQ(GetCpuType(), 6) << "Intel, family 6";
    g_machine.vendor = "AuthenticAMD";
    g_machine.signature = 0x00800F11;
    EXPECT_EQ(GetCpuType(), 0x800F) << "the base family without the extended one";
    g_machine.vendor = "GenuineIntel";
    g_machine.signature = 0x000006F2;
    EXPECT_EQ(GetCpuType(), 0x8006) << "the flag is only ever set";

    const ProcessorTesting::CpuidSource none = {false, nullptr};
    ProcessorTesting::SetCpuidSource(&none);
    EXPECT_EQ(HasCpuidInstruction(), 0);
    // The answer is a bare 4 although the vendor flag is still set, and the signature below
    // carries the same 4 in its family bits, 0x400.
    EXPECT_EQ(GetCpuType(), 4) << "without the instruction, the classic tests' last answer";
    EXPECT_EQ(GetCpuFeatureFlags(), 0u);
    EXPECT_EQ(GetCpuSignature(), 0x400);
}

TEST_F(InventedProcessor, OneProcessorWithoutLeafFourCountsOneCoreAndNoClock) {
    g_machine.maxLeaf = 1;
    g_machine.leaf1Edx = 0;  // no time-stamp counter: nothing is measured
    EXPECT_EQ(GetProcessorCoreCount(), 1u);
    ProcessorRecord record;
    ASSERT_TRUE(IdentifyProcessor(&record));
    // -1 marks a clock that was not measured, so callers must not take the field for a rate.
    EXPECT_EQ(record.clockKHz, -1);
    EXPECT_EQ(record.packages, 1u);
    EXPECT_EQ(record.hyperThreadingStatus, 1u) << "not capable";
    EXPECT_FALSE(IdentifyProcessor(nullptr));
}

// Two packages of two cores with two logical processors each, numbered as the processors' APIC ids: the
// counts, the masks, the hyper-threading status and the thread's own affinity given back at the end.
TEST_F(InventedProcessor, TheTopologyComesFromEachProcessorsApicId) {
    // Four logical processors per package take two id bits, the upper for the core and the lower
    // for the thread. Id 5, binary 101, is therefore package 1, core 0, thread 1, and its bit
    // appears in package mask 0xF0 and core mask 0x30.
    g_machine.logicalPerPackage = 4;
    g_machine.coresPerPackage = 2;
    g_machine.processors = 0xFF;
    for (uint32_t i = 0; i < 8; ++i) g_machine.apicIds[i] = i;
    ProcessorRecord record;
    ASSERT_TRUE(IdentifyProcessor(&record));
    EXPECT_EQ(record.logicalEnumerated, 8u);
    EXPECT_EQ(record.packages, 2u);
    EXPECT_EQ(record.coresPerPackage, 2u);
    EXPECT_EQ(record.logicalPerCore, 2u);
    // This is the product 2 x 2, while distinctCores below counts the different cores; on an
    // evenly built machine they agree.
    EXPECT_EQ(record.packagesTimesCores, 4u);
    EXPECT_EQ(record.distinctCores, 4u);
    EXPECT_EQ(record.packageMasks, (std::vector<uint64_t>{0x0F, 0xF0}));
    EXPECT_EQ(record.coreMasks, (std::vector<uint64_t>{0x03, 0x0C, 0x30, 0xC0}));
    EXPECT_EQ(record.hyperThreadingStatus, 4u) << "enabled";
    // Enumeration pins the thread to one processor after another, so the last mask set has to be
    // the full one again.
    EXPECT_EQ(g_machine.lastPin, 0xFFu) << "the thread may run anywhere again";

    // The same machine with every second logical processor switched off.
    g_machine.processors = 0x55;
    ProcessorTesting::ResetDetectedPlatform();
    ASSERT_TRUE(IdentifyProcessor(&record));
    // Mask 0x55 leaves processors 0, 2, 4 and 6, one on each core. All four cores are still found,
    // but no core has two running threads, hence the lower status.
    EXPECT_EQ(record.distinctCores, 4u);
    EXPECT_EQ(record.hyperThreadingStatus, 3u) << "capable but not enabled";
}

TEST(RealProcessor, IdentifiesTheProcessorItRunsOnAndGivesItsThreadBack) {
    // Identification moves the calling thread around, so its mask is noted first and compared
    // afterwards.
    const uint64_t before = Platform::GetThreadAffinityMask();
    ProcessorRecord record;
    ASSERT_TRUE(IdentifyProcessor(&record));
    EXPECT_EQ(Platform::GetThreadAffinityMask(), before);
    EXPECT_TRUE(record.identified);
#if defined(__x86_64__)
    EXPECT_TRUE(record.hasCpuid);
    EXPECT_TRUE(record.sse2) << "every 64-bit processor runs SSE2";
    // The mask drops the vendor bit: 0x800F and 0x000F both give 15.
    EXPECT_EQ(record.family, GetCpuType() & 0xFu);
    EXPECT_GE(record.logicalEnumerated, 1u);
    EXPECT_GE(record.packagesTimesCores, 1u);
    EXPECT_NE(record.brand[0], '\0');
#endif
    EXPECT_FALSE(IsMacCompatibilityLayer());
}

// Rates are in kHz. 2033000 is 17000 from 2050000 but 33000 from 2000000. 1998700 is 1300 from
// 2000000 but 1299 from 1999999, the thirtieth step of 66 2/3 MHz in whole kHz, which wins. A
// small rate such as 10000 goes up to the first step rather than down to 0.
TEST(ClockRounding, TakesTheNearerMultipleOfFiftyOrSixtySixAndTwoThirdsMegahertz) {
    struct Case {
        uint32_t measured;
        uint32_t expected;
    };
    for (const Case& c : {Case{2400000, 2400000}, Case{1500100, 1500000}, Case{2033000, 2050000},
                          Case{2666000, 2666666}, Case{1998700, 1999999}, Case{10000, 50000}, Case{0, 0}}) {
        SCOPED_TRACE(c.measured);
        EXPECT_EQ(RoundClockKHz(c.measured), c.expected);
    }
}

// Rounding takes two steps: a hundredths digit of 6 or more raises the tenths, then tenths of 6 or
// more raise the result. 2999.49 only reaches 5 tenths and stays at 2999.
TEST(ClockRounding, TheTimestampMethodRoundsUpFromSixTenthsCountingTheHundredths) {
    EXPECT_EQ(RoundTimestampMHz(299949, 100), 2999u);  // 2999.49
    EXPECT_EQ(RoundTimestampMHz(299955, 100), 2999u);  // 2999.55: the hundredths do not reach 6
    EXPECT_EQ(RoundTimestampMHz(299956, 100), 3000u);  // 2999.56: 5 tenths raised to 6
    EXPECT_EQ(RoundTimestampMHz(299960, 100), 3000u);
    // An interval of zero gives 0 instead of a division by zero.
    EXPECT_EQ(RoundTimestampMHz(5, 0), 0u);
}

TEST(SecondClockFamily, TheTimestampCalibrationAgreesWithItself) {
    const ClockMeasurement m = CalibrateWithTimestamp();
    // This has to stop the test on failure, because the next line divides by the value.
    ASSERT_GT(m.microseconds, 0u);
    EXPECT_EQ(m.mhzTruncated, m.cycles / m.microseconds);
    EXPECT_GE(m.mhzRounded, m.mhzTruncated);
    EXPECT_LE(m.mhzRounded, m.mhzTruncated + 1);
    EXPECT_EQ(MeasureProcessorClock(200).cycles, 0u) << "counts past 150 need the real-time clock's ports";
}

// The return value tells whether the index is in the table, and the text alone cannot: brand index
// 5 is known but empty, while 0x18 is unknown and also gives an empty text.
TEST(ProcessorTexts, EachTableCopiesItsEntriesCutToTheBufferAndNothingPastItsEnd) {
    using Lookup = bool (*)(char*, size_t, uint32_t);
    struct Case {
        const char* table;
        Lookup lookup;
        uint32_t index;
        bool known;
        const char* text;
    };
    const Case cases[] = {
        {"brand", CopyBrandIndexText, 0, true,
         "This processor does not support the brand identification feature"},
        {"brand", CopyBrandIndexText, 1, true, "Intel(R) Celeron(R) processor"},
        {"brand", CopyBrandIndexText, 8, true, "Intel(R) Pentium(R) 4 processor"},
        {"brand", CopyBrandIndexText, 0x0C, true, "Intel(R) Xeon(R) processor MP"},
        {"brand", CopyBrandIndexText, 0x17, true, "Mobile Intel(R) Celeron(R) processor"},
        {"brand", CopyBrandIndexText, 5, true, ""},  // an index the manufacturer left free
        {"brand", CopyBrandIndexText, 0x18, false, ""},
        {"brand", CopyBrandIndexText, 0xFFFFFFFF, false, ""},
        {"cache type", CopyCacheTypeText, 0, true, "No more caches"},
        {"cache type", CopyCacheTypeText, 3, true, "Unified cache"},
        {"cache type", CopyCacheTypeText, 4, false, ""},
        {"descriptor kind", CopyCacheDescriptorKindText, 0, true, "Instruction TLB"},
        {"descriptor kind", CopyCacheDescriptorKindText,
         static_cast<uint32_t>(CacheDescriptorKind::Level2Cache), true, "Level 2 cache"},
        {"descriptor kind", CopyCacheDescriptorKindText, 5, true, "Level 3 cache"},
        {"descriptor kind", CopyCacheDescriptorKindText, 6, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + std::to_string(c.index));
        char buffer[kBrandIndexTextSize];
        // With the buffer prefilled, an unknown index passes only if an empty text is really
        // written.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(c.lookup(buffer, sizeof buffer, c.index), c.known);
        EXPECT_STREQ(buffer, c.text);
        // A small buffer gets the text's start, terminated, and nothing past its size.
        char small[8];
        std::memset(small, 'x', sizeof small);
        // The lookup is told 6 of the 8 bytes, room for five characters and the terminator, so
        // small[6] must keep its filler.
        EXPECT_EQ(c.lookup(small, 6, c.index), c.known);
        EXPECT_EQ(std::string(small), std::string(c.text).substr(0, 5));
        EXPECT_EQ(small[6], 'x');
        EXPECT_EQ(c.lookup(nullptr, 0, c.index), c.known) << "no buffer: nothing is written";
    }
}

// Start and set write one flag that outlasts the test, so the value found at the beginning is put
// back at the end.
TEST(PlatformChecks, TheFullScreenCallsKeepTheFlagAndReadItBack) {
    const bool before = PlatformIsFullScreen();
    PlatformStartFullScreen(true);
    EXPECT_TRUE(PlatformIsFullScreen());
    PlatformSetFullScreen(false);
    EXPECT_FALSE(PlatformIsFullScreen());
    PlatformSetFullScreen(true);
    EXPECT_TRUE(PlatformIsFullScreen());
    PlatformStartFullScreen(false);
    EXPECT_FALSE(PlatformIsFullScreen());
    PlatformSetFullScreen(before);
}

TEST(PlatformChecks, TheSystemsMemoryAndVersionAreItsOwn) {
    const uint32_t memoryMB = GetTotalPhysicalMemoryMB();
    EXPECT_GT(memoryMB, 0u);
    // Whole megabytes, rounded down by the integer division.
    EXPECT_EQ(memoryMB, Platform::PhysicalMemoryBytes() / (1024 * 1024));
    const OsVersion version = ParseKernelRelease(Platform::KernelRelease());
    EXPECT_GT(GetOsMajorVersion(), 0u) << Platform::KernelRelease();
    EXPECT_EQ(GetOsMajorVersion(), version.major);
    EXPECT_EQ(GetOsMinorVersion(), version.minor);
}

// A step up lowers the niceness by 5 from the process's own. Steps of 3 count as 2, but 15 and -15
// go straight to the ends, -20 and 19, whatever the process has. Other results are held to that
// range: -15 with step 2 would be -25 and becomes -20.
TEST(ThreadPriority, EachStepIsFiveNicenessesWithinTheSystemsRange) {
    struct Case {
        int processNice;
        int step;
        int nice;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{0, 1, -5}, Case{0, 2, -10}, Case{0, -1, 5}, Case{0, -2, 10},
                          Case{0, 15, -20}, Case{0, -15, 19}, Case{0, 3, -10}, Case{0, -3, 10},
                          Case{10, 2, 0}, Case{-15, 2, -20}, Case{15, -2, 19}, Case{19, 15, -20}}) {
        SCOPED_TRACE(std::to_string(c.processNice) + " step " + std::to_string(c.step));
        EXPECT_EQ(Platform::NicenessForPriorityStep(c.processNice, c.step), c.nice);
    }
}

TEST(ThreadPriority, AThreadMayStepDownBelowTheProcessButNotUpWithoutAPrivilege) {
    // Lowering needs no privilege; it runs on a thread of its own, which then ends.
    const int processNice = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    int seen = 0;
    bool lowered = false;
    // A thread without privilege may be unable to regain its old niceness, so the test's own
    // thread is never lowered.
    std::thread([&] {
        lowered = Platform::SetThreadPriorityStep(-1);
        // Linux keeps a niceness for each thread, so the thread's own id is asked for; the process
        // id would give the main thread's value.
        seen = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    }).join();
    EXPECT_TRUE(lowered);
    EXPECT_EQ(seen, Platform::NicenessForPriorityStep(processNice, -1));
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(getpid())), processNice)
        << "the process keeps its own";

    // Raising is refused to an ordinary user (unless its niceness limit allows it) and changes nothing.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The body runs in a child process, so giving up privileges there does not affect later tests.
    // Exit code 0 means success, and is also used early when the niceness limit would allow the
    // raise and there is no refusal to check.
    EXPECT_EXIT(
        {
            TestSupport::BecomeUnprivileged();
            rlimit limit{};
            const int wanted =
                Platform::NicenessForPriorityStep(processNice, Platform::kThreadPriorityHighest);
            // The limit lets an ordinary user go down to a niceness of 20 - limit.
            if (getrlimit(RLIMIT_NICE, &limit) == 0 &&
                (limit.rlim_cur == RLIM_INFINITY ||
                 20 - static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 40)) <= wanted))
                std::_Exit(0);
            bool raised = true;
            int after = 0;
            std::thread([&] {
                raised = Platform::SetThreadPriorityStep(Platform::kThreadPriorityHighest);
                // Read on the same thread right after the attempt: a refused raise must leave the
                // niceness the thread inherited at its start.
                after = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
            }).join();
            std::_Exit(!raised && after == processNice ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
