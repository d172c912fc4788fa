// Fuzz target: a patch list and a "verinfo" made of arbitrary bytes (the first two bytes say where the list
// ends), applied in a working folder of their own. Whatever the list names, the file beside the working
// folder stays as it was, and "verinfo" never holds more than 512 entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "frame/diagnostics/patch_handover.h"
#include "fuzz_folder.h"
#include "fuzz_input.h"

namespace fs = std::filesystem;

namespace {

const char kSentinelText[] = "sentinel";
fs::path g_sentinel;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const fs::path& root = Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-patch-list");
    g_sentinel = root / "sentinel";
    WriteAll(g_sentinel, kSentinelText);
    fs::create_directories(root / "work");
    fs::current_path(root / "work");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const size_t listLength = input.U16();
    const std::string list = input.TakeText(listLength);
    const std::string verinfo = input.TakeText(size);
    WriteAll("verinfo", verinfo);
    WriteAll("art.mul", "art");
    WriteAll("art.new", "new art");
    RunPatchCommands(list.data(), list.size());
    if (ReadAll(g_sentinel) != kSentinelText) std::abort();
    // A rewritten "verinfo" holds one entry a line.
    const std::string after = ReadAll("verinfo");
    if (after != verinfo) {
        size_t lines = 0;
        for (char c : after) lines += c == '\n';
        if (lines > static_cast<size_t>(kMaxPatchEntries)) std::abort();
    }
    return 0;
}
