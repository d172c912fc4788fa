// Replays the kept inputs of the world drawing fuzz target: seeds and the inputs that once failed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "world_draw_harness.h"
#include "world_fuzz_harness.h"

namespace {

// The replay runs in a process of its own: the harness keeps its folder, its data files, its tile data and
// its drawing stand-ins for the next input, and none of that may reach the tests that run after it.
TEST(WorldDrawFuzzCorpus, SceneInputsDrawAndPickCleanly) {
    const std::filesystem::path corpus = std::filesystem::path(KZ_FUZZ_CORPUS_DIR) / "fuzz_world_draw";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    EXPECT_EXIT(
        {
            Fuzz::EnterOwnWorldFolder("kz-test-world-draw-corpus");
            int replayed = 0;
            for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
                if (!entry.is_regular_file()) continue;
                std::ifstream file(entry.path(), std::ios::binary);
                const std::vector<uint8_t> input((std::istreambuf_iterator<char>(file)),
                                                 std::istreambuf_iterator<char>());
                std::fprintf(stderr, "replaying %s\n", entry.path().filename().c_str());
                Fuzz::RunWorldDrawInput(input.data(), input.size());
                ++replayed;
            }
            Fuzz::EndWorld();  // the land the scenes kept
            std::exit(replayed > 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
