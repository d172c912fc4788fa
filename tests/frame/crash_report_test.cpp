// Tests of the crash report: the record as the filter fills it, and crashing children that send it over a
// loopback game link, read back by the server's end of the link field by field.
#include "frame/crash_report.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <new>
#include <thread>
#include <vector>

#include "assets/archive/lookup3.h"
#include "frame/diagnostics/process_maps.h"
#include "frame/entry.h"
#include "net/client_sock.h"
#include "net/client_state.h"
#include "net/game_connection.h"
#include "platform/crash_handler.h"
#include "platform/socket.h"
#include "support/server_wire.h"

#if defined(__SANITIZE_ADDRESS__)
// The feature test is nested because a compiler without __has_feature could not parse it inside
// the same condition. The exhausted-heap test below skips itself when this is defined.
#define KZ_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KZ_TEST_ASAN 1
#endif
#endif

namespace {

// The session and the login settings are shared by the whole process, so both are saved first and
// put back last. The checks between are EXPECT rather than ASSERT, so a failed one still reaches
// the restoring lines.
TEST(CrashReport, FilledFromTheSessionWithTheCodeTheModuleAndTheHashedWords) {
    CSessionInfo& session = GetSessionInfo();
    const CSessionInfo saved = session;
    const std::string savedName = g_loginSettings.playerName;
    session.accountName = "tester";
    session.firstValue = 1;
    session.secondValue = 2;
    session.thirdValue = 3;
    session.flagValue = 4;
    g_loginSettings.playerName = std::string(40, 'c');
    Platform::CrashInfo info;
    info.signalNumber = 11;
    info.exceptionCode = 0xC0000005u;
    CrashReport report;
    FillCrashReport(report, &info, nullptr);
    EXPECT_STREQ(report.sessionText, "tester");
    EXPECT_EQ(report.sessionWords[0], 2);
    EXPECT_EQ(report.sessionWords[1], 3);
    EXPECT_EQ(report.sessionBytes[0], 4);
    EXPECT_EQ(report.sessionBytes[1], 1);
    EXPECT_EQ(std::string(report.characterName, 31), std::string(31, 'c')) << "cut so that a NUL ends it";
    EXPECT_EQ(report.characterName[31], 0);
    EXPECT_EQ(report.crashAddress, 0xC0000005u) << "the exception code";
    EXPECT_EQ(report.description[0], 0) << "no faulting instruction: no module";
    EXPECT_EQ(report.stackCount, 0);
    EXPECT_EQ(report.stackChecksum, 0x5C7D7358u) << "the hash of 80 zero bytes";
    EXPECT_EQ(report.message[0], 0) << "no reason: the packet says \"CRASH\"";
    FillCrashReport(report, nullptr, "out of memory");
    EXPECT_STREQ(report.message, "out of memory");
    session = saved;
    g_loginSettings.playerName = savedName;
}

// Pins the hash to a fixed number. HashOfWords calls the same function, so the comparisons in
// CheckReport alone would not notice if the function itself changed.
TEST(CrashReport, StackHashIsLookup3OverTheWholeArray) {
    uint32_t words[20] = {0x1000, 0x2000, 0x3000};
    EXPECT_EQ(hashlittle(words, sizeof words, 0), 0x3B2EC701u);
}

// ---- Crashing children ----

// The fields of a received 0xF4.
struct ReceivedReport {
    uint32_t code = 0;
    std::string module;
    std::string character;
    uint8_t beyond = 0;
    uint32_t hash = 0;
    std::vector<uint32_t> words;
};

// Each byte is widened before its shift, as a byte of 0x80 or more shifted by 24 would not fit a
// signed int. The bytes C0 00 00 05 give 0xC0000005.
uint32_t BigEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

std::string FixedText(const uint8_t* p, size_t size) {
    return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), size));
}

// Walks the packet by fixed offsets and expects a whole 0xF4. The character name lies at 45, the
// code at 96, the module at 100, the byte for beyond at 300, the hash at 301, the word count at
// 305 and the words from 306 on. A field that changes its size moves those after it.
ReceivedReport ParseReport(const std::vector<uint8_t>& packet) {
    ReceivedReport report;
    // id, length, 4 version bytes, 2 u16, 2 u8, 32 + 32 + 15 texts, u32 time
    size_t at = 3 + 4 + 4 + 2 + 32;
    report.character = FixedText(&packet[at], 32);
    at += 32 + 15 + 4;
    report.code = BigEndian32(&packet[at]);
    at += 4;
    report.module = FixedText(&packet[at], 100);
    at += 100 + 100;
    report.beyond = packet[at++];
    report.hash = BigEndian32(&packet[at]);
    at += 4;
    const uint8_t count = packet[at++];
    for (uint8_t i = 0; i < count && at + 4 <= packet.size(); ++i, at += 4) report.words.push_back(BigEndian32(&packet[at]));
    return report;
}

uint32_t HashOfWords(const std::vector<uint32_t>& words) {
    uint32_t all[20] = {};
    for (size_t i = 0; i < words.size() && i < 20; ++i) all[i] = words[i];
    return hashlittle(all, sizeof all, 0);
}

// The game server's end: a listener the child connects to before it crashes; once the child is gone the
// bytes it left are read and cut into packets.
class CrashLink {
public:
    // The listener is open before the child is forked, so the child's Connect succeeds without the
    // parent accepting: the connection waits in the listen queue. Port 0 lets the system pick a
    // free port, which is why port_ is read back only after Listen.
    CrashLink() {
        EXPECT_TRUE(listener_.OpenTcp());
        EXPECT_TRUE(listener_.Listen(Platform::kLoopbackAddress, 0));
        port_ = listener_.LocalPort();
    }

    // In the child: the main game link, enciphered as a game server's, and the client's crash filter.
    void ConnectChild() const {
        SetLocalIPv4AddressOverride(0x7F000001u);
        C2DClientSock* socket = CreateClientSocket();
        socket->keyHandshake = true;
        socket->compression = true;
        // Code 3 differs from the 255 the tests expect, so a child that never got a link fails the
        // test instead of passing for a crashed one.
        if (!socket->Connect(Platform::kLoopbackAddress, port_)) std::_Exit(3);
        Platform::InstallCrashHandler(CrashReportFilter);
    }

    // In the parent: every packet the child sent.
    std::vector<std::vector<uint8_t>> Packets() {
        // Takes the connection from the listen queue, reads it to its end into the ServerLink,
        // then cuts out the preamble and the packets after it. Call it once per link, after the
        // child is gone, as the bytes are consumed. No connection or no preamble gives an empty
        // list.
        std::vector<std::vector<uint8_t>> packets;
        Platform::Socket link;
        if (!listener_.Accept(link)) return packets;
        TestSupport::ServerLink server(TestSupport::ServerLink::Role::GameServer);
        uint8_t buffer[65536];
        for (;;) {
            Platform::SocketHandle read[1] = {link.Handle()};
            Platform::SocketSets sets{read, {}, {}};
            if (Platform::Select(sets, 2000) <= 0) break;
            const Platform::IoResult got = link.Recv(buffer);
            if (got.status != Platform::IoStatus::Done || got.bytes == 0) break;
            server.Feed({buffer, got.bytes});
        }
        if (server.ReadPreamble() != TestSupport::ServerLink::Read::Done) return packets;
        for (;;) {
            std::vector<uint8_t> packet;
            const TestSupport::ServerLink::Read result = server.ReadPacket(packet);
            if (result == TestSupport::ServerLink::Read::Bad) {
                ADD_FAILURE() << "the stream is broken: " << server.Error();
                break;
            }
            if (result != TestSupport::ServerLink::Read::Done) break;
            packets.push_back(std::move(packet));
        }
        return packets;
    }

    std::vector<std::vector<uint8_t>> Reports() {
        std::vector<std::vector<uint8_t>> reports;
        for (std::vector<uint8_t>& packet : Packets())
            if (!packet.empty() && packet[0] == 0xF4) reports.push_back(std::move(packet));
        return reports;
    }

private:
    Platform::Socket listener_;
    uint16_t port_ = 0;
};

// The faults. Sanitizer checks are off here: each must reach the processor as it is written.
// The pointer is read back from memory, so that no compiler turns the write into a trap of its own.
int* volatile g_null = nullptr;
// noinline keeps the faulting instruction inside this function's own code, where CheckReport looks
// for it from the function's address.
__attribute__((noinline, no_sanitize("undefined"))) void WriteThroughNull() { *g_null = 1; }

// Volatile, so the compiler must read the divisor at run time and cannot work out the division
// beforehand; g_depth likewise keeps the results from being dropped.
volatile int g_zero = 0;
volatile int g_depth = 0;
__attribute__((noinline, no_sanitize("undefined"))) void DivideByZero() { g_depth = 100 / g_zero; }

__attribute__((noinline)) void IllegalInstruction() { __builtin_trap(); }

__attribute__((noinline)) void AbortNow() { std::abort(); }

// Each level holds 512 bytes of stack, and reading the frame after the call stops the compiler
// from turning the recursion into a loop. The volatile g_depth leaves the compiler unable to prove
// that the recursion has no end.
__attribute__((noinline, no_sanitize("address"))) int Recurse(int level) {
    volatile char frame[512];
    frame[0] = static_cast<char>(level);
    g_depth = level;
    if (g_depth < 0) return 0;
    return Recurse(level + 1) + frame[0];
}
__attribute__((noinline)) void OverflowTheStack() { Recurse(0); }

__attribute__((noinline)) void LengthOfNull() {
    // Through a pointer, so that nothing checks the argument before the C library reads it.
    size_t (*volatile length)(const char*) = std::strlen;
    const char* volatile text = nullptr;
    g_depth = static_cast<int>(length(text));
}

// Where a function of this program lies, as an offset from the program's load address.
uintptr_t OffsetInProgram(const void* function) {
    // The report carries offsets, which do not depend on where the program was loaded. With a base
    // of 0x555500000000, a function at 0x555500012340 has the offset 0x12340.
    Diagnostics::ModuleScanner scanner(reinterpret_cast<uintptr_t>(function));
    EXPECT_TRUE(Diagnostics::ScanOwnMaps(&scanner, 1));
    return reinterpret_cast<uintptr_t>(function) - scanner.Hit().base;
}

struct FaultCase {
    const char* name;
    void (*fault)();
    uint32_t code;
    const char* module;
    bool inProgram;  // the faulting instruction is in the fault function itself
};

void CheckReport(const ReceivedReport& report, const FaultCase& c) {
    EXPECT_EQ(report.code, c.code);
    EXPECT_EQ(report.module, c.module);
    ASSERT_FALSE(report.words.empty());
    EXPECT_EQ(report.hash, HashOfWords(report.words));
    if (c.inProgram) {
        const uintptr_t start = OffsetInProgram(reinterpret_cast<const void*>(c.fault));
        EXPECT_GE(report.words[0], start) << "the first word is the faulting instruction's offset";
        // The faulting instruction must lie within 256 bytes of the function's start, so a fault
        // function has to stay shorter than that up to its fault.
        EXPECT_LT(report.words[0], start + 256);
    }
}

class CrashChildren : public testing::Test {
protected:
    // The fast style forks the running test, so the child holds the very CrashLink the parent
    // reads later. The threadsafe style would start the program anew, and that child would connect
    // to a listener of its own.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
};

TEST_F(CrashChildren, EachFaultSendsOneReportAndExitsWith255) {
    const FaultCase cases[] = {
        {"null write", WriteThroughNull, 0xC0000005u, "test_frame", true},
        {"divide", DivideByZero, 0xC0000094u, "test_frame", true},
        {"ud2", IllegalInstruction, 0xC000001Du, "test_frame", true},
        {"abort", AbortNow, 0x40000015u, "libc.so.6", false},
        {"stack overflow", OverflowTheStack, 0xC0000005u, "test_frame", false},
        {"strlen(nullptr)", LengthOfNull, 0xC0000005u, "libc.so.6", false},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        CrashLink link;
        EXPECT_EXIT(
            {
                link.ConnectChild();
                c.fault();
            },
            testing::ExitedWithCode(255), "");
        const std::vector<std::vector<uint8_t>> reports = link.Reports();
        ASSERT_EQ(reports.size(), 1u);
        const ReceivedReport report = ParseReport(reports[0]);
        CheckReport(report, c);
        EXPECT_EQ(report.character, "KZ Player") << "no character list: the saved name";
        if (std::strcmp(c.name, "stack overflow") == 0) {
            EXPECT_EQ(report.words.size(), 20u);
            EXPECT_EQ(report.beyond, 101) << "a runaway stack counts 101 frames beyond the words";
        }
    }
}

TEST_F(CrashChildren, SecondThreadCrashWaitsForTheMainThreadsPacketAndFollowsIt) {
    CrashLink link;
    EXPECT_EXIT(
        {
            link.ConnectChild();
            std::atomic<int> sent{0};
            std::thread crasher([&] {
                while (sent.load() < 200) std::this_thread::yield();
                WriteThroughNull();
            });
            for (int i = 0;; ++i) {
                // The loop has no end: the child is to leave only through the crash filter. After
                // 20000 packets the main thread just sleeps, so a slow crash does not flood the
                // link.
                if (i < 20000) {
                    PacketBuffer<8> packet;
                    PacketBegin(packet, 0x73);
                    PacketWriteU8(packet, 0);
                    SendPacket(packet);
                    GetMainConnection()->Flush();
                    sent.fetch_add(1);
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
        },
        testing::ExitedWithCode(255), "");
    const std::vector<std::vector<uint8_t>> packets = link.Packets();
    ASSERT_GE(packets.size(), 201u);
    EXPECT_EQ(packets.back()[0], 0xF4) << "the report comes last, after whole packets";
    size_t reports = 0;
    for (const std::vector<uint8_t>& packet : packets) {
        if (packet[0] == 0xF4) ++reports;
        else EXPECT_EQ(packet, (std::vector<uint8_t>{0x73, 0x00}));
    }
    EXPECT_EQ(reports, 1u);
    CheckReport(ParseReport(packets.back()), {"second thread", WriteThroughNull, 0xC0000005u, "test_frame", true});
}

TEST_F(CrashChildren, ExhaustedHeapStillSendsTheReport) {
#if defined(KZ_TEST_ASAN)
    GTEST_SKIP() << "the sanitizer's allocator reserves far more address space than any limit leaves";
#else
    CrashLink link;
    EXPECT_EXIT(
        {
            link.ConnectChild();
            rlimit limit{};
            getrlimit(RLIMIT_AS, &limit);
            long pages = 0;
            if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
                if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
                std::fclose(statm);
            }
            limit.rlim_cur = static_cast<rlim_t>(pages) * 4096 + (64u << 20);
            setrlimit(RLIMIT_AS, &limit);
            // An allocation failure nothing catches ends the program as the client's would: terminate, abort.
            // (No handler of the client's state, which an earlier start-up test may have installed.)
            std::set_new_handler(nullptr);
            [&]() noexcept {
                // noexcept matters: bad_alloc cannot leave the lambda, so the program terminates
                // there. Otherwise the death test would catch the exception itself and no signal
                // would reach the filter.
                std::vector<char*> blocks;
                for (;;) {
                    char* block = new char[1 << 20];
                    std::memset(block, 1, 1 << 20);
                    blocks.push_back(block);
                }
            }();
        },
        testing::ExitedWithCode(255), "");
    const std::vector<std::vector<uint8_t>> reports = link.Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(ParseReport(reports[0]).code, 0x40000015u) << "the allocation failure ends in abort";
#endif
}

TEST_F(CrashChildren, FaultInsideTheFilterEndsTheProcessWithoutASecondReport) {
    CrashLink link;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EXIT(
        {
            link.ConnectChild();
            // The filter meets a main connection that is no object: it faults while reporting.
            SetMainConnection(reinterpret_cast<C2DClientSock*>(uintptr_t{0x1000}));
            WriteThroughNull();
        },
        testing::ExitedWithCode(255), "");
    // The second fault has to end the process promptly; the time covers the child's whole life, as
    // EXPECT_EXIT waits for its exit. No report at all is accepted too, since the filter faults on
    // the link it would send over.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(12));
    EXPECT_LE(link.Reports().size(), 1u);
}

}  // namespace
