// Benchmarks of the settings kept on the server: the main loop's call between checks, and a full check of
// eight unchanged 4 KB settings files against reading those files alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "frame/server_settings_sync.h"

namespace {

namespace fs = std::filesystem;
namespace Sync = CServerSettingsSync;

constexpr size_t kFileBytes = 4096;

/// A working folder of the benchmark's own with the eight settings files, the file manager rooted there,
/// the synchroniser's sums taken, and a clock that never reaches the next check.
class SettingsFolder {
public:
    SettingsFolder() : saved_(fs::current_path()) {
        folder_ = fs::temp_directory_path() / ("kz-bench-settings-" + std::to_string(::getpid()));
        fs::create_directories(folder_ / "Desktop" / "common");
        fs::current_path(folder_);
        SetCommandLineArgs({"bench"});
        FileManager::shutdown();
        FileManager::init();
        std::mt19937 random(5);
        for (int slot = 0; slot < Sync::kSlotCount; ++slot) {
            const std::string name = Sync::GetSlotFileName(slot);
            if (name.empty()) continue;
            names_.push_back(name);
            std::string bytes(kFileBytes, '\0');
            for (char& c : bytes) c = static_cast<char>('a' + random() % 26);
            if (std::FILE* file = std::fopen(name.c_str(), "wb")) {
                std::fwrite(bytes.data(), 1, bytes.size(), file);
                std::fclose(file);
            }
        }
        Sync::ResetForTesting();
        Sync::SetHooksForTesting({[] { return uint32_t{1000}; }, [] { return true; }, [](int) {}});
        Sync::GetState().lastCheck = 1000;
        Sync::Update(true);  // the sums of the files as they are
    }
    ~SettingsFolder() {
        Sync::ResetForTesting();
        FileManager::shutdown();
        fs::current_path(saved_);
        std::error_code error;
        fs::remove_all(folder_, error);
    }
    const std::vector<std::string>& Names() const { return names_; }

private:
    fs::path saved_;
    fs::path folder_;
    std::vector<std::string> names_;
};

void BM_SettingsUpdateNotDue(benchmark::State& state) {
    SettingsFolder folder;
    for (auto _ : state) {
        Sync::Update(false);
        benchmark::DoNotOptimize(Sync::GetState().checkDue);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsUpdateNotDue);

/// The eight files read whole through the file manager, nothing else.
void BM_ReadSettingsFiles(benchmark::State& state) {
    SettingsFolder folder;
    std::vector<uint8_t> buffer(kFileBytes + 1);
    for (auto _ : state) {
        for (const std::string& name : folder.Names()) {
            std::FILE* file = FileManager::open(name.c_str(), "rb");
            benchmark::DoNotOptimize(FileManager::read(buffer.data(), 1, buffer.size(), file));
            FileManager::close(file);
        }
    }
    state.counters["files"] = benchmark::Counter(static_cast<double>(state.iterations() * folder.Names().size()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadSettingsFiles);

/// A forced check of the eight unchanged files: each read and summed, none sent.
void BM_SettingsFullCheck(benchmark::State& state) {
    SettingsFolder folder;
    for (auto _ : state) {
        Sync::Update(true);
        benchmark::DoNotOptimize(Sync::GetState().sums[3]);
    }
    state.counters["files"] = benchmark::Counter(static_cast<double>(state.iterations() * folder.Names().size()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SettingsFullCheck);

}  // namespace
