// Replays every kept input of the speech input line's fuzz target: seeds and the inputs that once broke a
// rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "input_line_harness.h"

namespace {

TEST(InputLineFuzzCorpus, EveryKeptInputKeepsTheRules) {
    const std::filesystem::path corpus = std::filesystem::path(KZ_FUZZ_CORPUS_DIR) / "fuzz_input_line";
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<uint8_t> input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(Fuzz::RunInputLine(input.data(), input.size()), "");
        ++replayed;
    }
    Fuzz::EndInputLine();
    EXPECT_GT(replayed, 0);
}

}  // namespace
