// Replays every kept input of the overhead text fuzz target: seeds and the inputs that once broke a rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "overhead_text_harness.h"

namespace {

TEST(OverheadTextFuzzCorpus, EveryKeptInputKeepsTheRules) {
    const std::filesystem::path corpus = std::filesystem::path(KZ_FUZZ_CORPUS_DIR) / "fuzz_overhead_text";
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<uint8_t> input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(Fuzz::RunOverheadText(input.data(), input.size()), "");
        ++replayed;
    }
    Fuzz::EndOverheadText();
    EXPECT_GT(replayed, 0);
}

}  // namespace
