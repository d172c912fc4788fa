// Replays every kept input of the interface data's fuzz targets: seeds and the inputs that once crashed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "interface_harness.h"

namespace {

/// Runs each file of a target's corpus folder through the harness; the number of files run.
int Replay(const char* target, void (*run)(const uint8_t*, size_t)) {
    const std::filesystem::path corpus = std::filesystem::path(KZ_FUZZ_CORPUS_DIR) / target;
    int replayed = 0;
    if (!std::filesystem::is_directory(corpus)) return 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<uint8_t> input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        run(input.data(), input.size());
        ++replayed;
    }
    return replayed;
}

TEST(InterfaceFuzzCorpus, EveryKeptInputRunsCleanly) {
    EXPECT_GT(Replay("fuzz_gump_art", Fuzz::RunGumpArt), 0);
    EXPECT_GT(Replay("fuzz_fonts", Fuzz::RunFonts), 0);
    EXPECT_GT(Replay("fuzz_cursor_art", Fuzz::RunCursorArt), 0);
}

}  // namespace
