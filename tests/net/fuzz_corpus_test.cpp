// Replays every kept input of the receive-path fuzz target: seeds and the inputs that once crashed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "net/game_connection.h"
#include "receive_path_harness.h"
#include "world_packets_harness.h"

namespace {

// Each regular file in the folder is handed whole to the harness. No result is compared per input,
// so a replay fails only through a crash or a failure raised inside the run.
TEST(ReceivePathFuzzCorpus, EveryKeptInputRunsCleanly) {
    const std::filesystem::path corpus = KZ_FUZZ_CORPUS_DIR "/fuzz_receive_path";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        // Adds the input's file name to each failure reported during this pass.
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator stop the line from being parsed as a
        // function declaration.
        const std::vector<uint8_t> input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        Fuzz::RunReceivePath(input.data(), input.size());
        ++replayed;
    }
    // Without this an empty folder would pass with nothing run.
    EXPECT_GT(replayed, 0);
}

TEST(WorldPacketsFuzzCorpus, EveryKeptInputRunsCleanly) {
    const std::filesystem::path corpus = KZ_FUZZ_CORPUS_DIR "/fuzz_world_packets";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<uint8_t> input((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
        Fuzz::RunWorldPackets(input.data(), input.size());
        ++replayed;
    }
    // Runs once, after the last input. The logout test below shows the state it leaves: no main
    // connection and no connection records.
    Fuzz::LeaveWorldPackets();
    EXPECT_GT(replayed, 0);
}

TEST(WorldPacketsFuzzCorpus, AnInputThatLogsOutLeavesNoSocketWaitingForDeletion) {
    // The logout answer closes every connection and schedules their sockets for deletion: they go before
    // the input ends, not with the process.
    const std::vector<uint8_t> logout = {0x00, 0xD1, 0x01};
    Fuzz::RunWorldPackets(logout.data(), logout.size());
    // Checked before LeaveWorldPackets, so an empty queue is the work of the run itself and not of
    // the clean-up.
    EXPECT_EQ(GetScheduledSocketCount(), 0u);
    Fuzz::LeaveWorldPackets();
    EXPECT_EQ(GetMainConnection(), nullptr);
    EXPECT_EQ(GetConnectionCount(), 0u);
}

}  // namespace
