// Replays every kept input of the world's fuzz targets: seeds and the inputs that once failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "walk_packets_harness.h"
#include "world_fuzz_harness.h"

namespace {

void Replay(const char* target, void (*run)(const uint8_t*, size_t)) {
    Fuzz::EnterOwnWorldFolder("kz-test-world-corpus");
    const std::filesystem::path corpus = std::filesystem::path(KZ_FUZZ_CORPUS_DIR) / target;
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<uint8_t> input((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
        run(input.data(), input.size());
        ++replayed;
    }
    Fuzz::EndWorld();  // the land a run kept for the next
    EXPECT_GT(replayed, 0);
}

TEST(WorldFuzzCorpus, WalkPacketInputsRunCleanly) { Replay("fuzz_walk_packets", Fuzz::RunWalkPackets); }
TEST(WorldFuzzCorpus, TileDataInputsRunCleanly) { Replay("fuzz_tile_data", Fuzz::RunTileDataInput); }
TEST(WorldFuzzCorpus, MapViewInputsRunCleanly) { Replay("fuzz_map_view", Fuzz::RunMapViewInput); }
TEST(WorldFuzzCorpus, WorldSequenceInputsRunCleanly) {
    Replay("fuzz_world_sequence", Fuzz::RunWorldSequence);
}

}  // namespace
