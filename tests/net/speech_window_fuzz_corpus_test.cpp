// Replays every kept input of the speech and window packets' fuzz target: seeds and the inputs that once
// crashed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "speech_window_harness.h"

namespace {

TEST(SpeechWindowPacketsFuzzCorpus, EveryKeptInputRunsCleanly) {
    const std::filesystem::path corpus = KZ_FUZZ_CORPUS_DIR "/fuzz_speech_window_packets";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<uint8_t> input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        Fuzz::RunSpeechWindowPackets(input.data(), input.size());
        ++replayed;
    }
    Fuzz::LeaveSpeechWindowPackets();
    EXPECT_GT(replayed, 0);
}

}  // namespace
