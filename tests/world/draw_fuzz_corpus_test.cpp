// Replays the kept inputs of the world drawing fuzz target: seeds and the inputs that once failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "world_draw_harness.h"
#include "world_fuzz_harness.h"

namespace {

TEST(WorldDrawFuzzCorpus, SceneInputsDrawAndPickCleanly) {
    Fuzz::EnterOwnWorldFolder("kz-test-world-draw-corpus");
    const std::filesystem::path corpus = std::filesystem::path(KZ_FUZZ_CORPUS_DIR) / "fuzz_world_draw";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<uint8_t> input((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
        Fuzz::RunWorldDrawInput(input.data(), input.size());
        ++replayed;
    }
    Fuzz::EndWorld();  // the land the scenes kept
    EXPECT_GT(replayed, 0);
}

}  // namespace
