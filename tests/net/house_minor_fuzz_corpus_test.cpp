// Every kept input of the house design and minor packets fuzz targets, replayed through their harness.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "house_minor_harness.h"

namespace {

// Feeds each regular file in a fuzz target's corpus folder to that target's run function and
// returns how many were replayed, so that the test fails on an empty folder instead of passing
// without having run anything.
template <typename Run>
int Replay(const char* target, Run run) {
    const std::filesystem::path corpus = std::filesystem::path(KZ_FUZZ_CORPUS_DIR) / target;
    EXPECT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        // Stream buffer iterators take the raw bytes, whitespace included; an empty file becomes
        // an empty input of size 0.
        const std::vector<uint8_t> input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        run(input.data(), input.size());
        ++replayed;
    }
    return replayed;
}

TEST(HouseMinorFuzzCorpus, EveryKeptInputRunsCleanly) {
    EXPECT_GT(Replay("fuzz_house_design", Fuzz::RunHouseDesign), 0);
    EXPECT_GT(Replay("fuzz_minor_packets", Fuzz::RunMinorPackets), 0);
    Fuzz::LeaveHouseMinor();
}

}  // namespace
