// Fuzz target: "credits.dat" made of arbitrary bytes, loaded as the credits screen loads it and rolled on
// an injected clock: the song list holds at most 32 songs, the first shown line stays within the lines,
// and the roll stops by frame 510 + the lines' heights + the number of lines (a line of no height must
// not hold it forever). The first frames run whole (wait, messages, drawing); the rest only move the roll.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "base/time_source.h"
#include "frontend/credits_roll.h"
#include "fuzz_folder.h"
#include "support/index_file_writer.h"

namespace {

uint32_t g_now = 0;
uint32_t FakeNow() { return g_now; }
constexpr int kWholeFrames = 8;

void CheckPlace(const CreditsRoll& roll) {
    if (roll.firstShown < 0 || roll.firstShown > static_cast<int32_t>(roll.entries.size())) std::abort();
    if (roll.songs.count < 0 || roll.songs.count > CIntCycle::kCapacity) std::abort();
    if (roll.songs.position < 0 || (roll.songs.count > 0 && roll.songs.position >= roll.songs.count)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-credits-file");
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    g_timeSource = FakeNow;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TestSupport::WriteBytesToFile("credits.dat", std::string(reinterpret_cast<const char*>(data), size));
    ResetCreditsDefaults();
    CreditsRoll roll;
    if (!roll.Load()) {
        if (!roll.entries.empty()) std::abort();
        return 0;
    }
    roll.sleep = [](int32_t ms) { g_now += static_cast<uint32_t>(ms); };
    roll.present = [] { g_now += 7; };
    int64_t limit = 510 + static_cast<int64_t>(roll.entries.size());
    for (const CreditsEntry& entry : roll.entries) {
        if (entry.height < 0 || entry.font < 0) std::abort();
        limit += entry.height;
    }
    int64_t frames = 0;
    for (; !roll.stopped && frames < kWholeFrames; ++frames) {
        roll.Frame();
        CheckPlace(roll);
    }
    for (; !roll.stopped; ++frames) {
        if (frames > limit) std::abort();
        roll.Advance();
        CheckPlace(roll);
    }
    if (frames > limit) std::abort();
    return 0;
}
