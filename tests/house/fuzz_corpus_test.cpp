// Every kept input of the house designer's fuzz target, replayed through its harness.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "house_designer_harness.h"

namespace {

// Runs the bytes of each regular file directly in the corpus folder through the harness, passing
// over subfolders. The directory fixes no order, so inputs may run in different sequences.
TEST(HouseDesignerFuzzCorpus, EveryKeptInputRunsCleanly) {
    const std::filesystem::path corpus = std::filesystem::path(KZ_FUZZ_CORPUS_DIR) / "fuzz_house_designer";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        // Adds the file's name to failures reported during its run.
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<uint8_t> input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        Fuzz::RunHouseDesigner(input.data(), input.size());
        ++replayed;
    }
    // An empty folder would otherwise pass without testing anything.
    EXPECT_GT(replayed, 0);
    Fuzz::LeaveHouseDesigner();
}

}  // namespace
