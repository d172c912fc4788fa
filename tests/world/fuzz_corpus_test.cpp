// Replays every kept input of the world's fuzz targets: seeds and the inputs that once failed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "walk_packets_harness.h"
#include "world_fuzz_harness.h"

namespace {

// The replay runs in a process of its own: the harness keeps its folder, its data files and its land for
// the next input, and none of that may reach the tests that run after it in this program.
void Replay(const char* target, void (*run)(const uint8_t*, size_t)) {
    const std::filesystem::path corpus = std::filesystem::path(KZ_FUZZ_CORPUS_DIR) / target;
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    EXPECT_EXIT(
        {
            Fuzz::EnterOwnWorldFolder("kz-test-world-corpus");
            int replayed = 0;
            for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
                if (!entry.is_regular_file()) continue;
                std::ifstream file(entry.path(), std::ios::binary);
                const std::vector<uint8_t> input((std::istreambuf_iterator<char>(file)),
                                                 std::istreambuf_iterator<char>());
                std::fprintf(stderr, "replaying %s\n", entry.path().filename().c_str());
                run(input.data(), input.size());
                ++replayed;
            }
            Fuzz::EndWorld();  // the land a run kept for the next
            std::exit(replayed > 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(WorldFuzzCorpus, WalkPacketInputsRunCleanly) { Replay("fuzz_walk_packets", Fuzz::RunWalkPackets); }
TEST(WorldFuzzCorpus, TileDataInputsRunCleanly) { Replay("fuzz_tile_data", Fuzz::RunTileDataInput); }
TEST(WorldFuzzCorpus, MapViewInputsRunCleanly) { Replay("fuzz_map_view", Fuzz::RunMapViewInput); }
TEST(WorldFuzzCorpus, WorldSequenceInputsRunCleanly) {
    Replay("fuzz_world_sequence", Fuzz::RunWorldSequence);
}

}  // namespace
