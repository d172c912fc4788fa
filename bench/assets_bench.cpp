// Benchmarks of record reads from the legacy data files: index pairs, package entries (stored and compressed),
// map blocks, first reads against cached reads. Every read sums the bytes of the record it returns, so the
// byte rate is a read rate.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "assets/legacy/localisation.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "platform/locale.h"
#include "support/index_file_writer.h"
#include "support/kzp_writer.h"
#include "support/localisation_writers.h"

namespace fs = std::filesystem;
using TestSupport::IndexFileWriter;
using TestSupport::KzpEntry;

namespace {

constexpr int kRecords = 4096;      // records of the art package and of the index pair
constexpr int kMapEntries = 4;      // map package entries of 4096 blocks each
constexpr int kRecordSize = 256;

std::string Record(int n) {
    std::string bytes(kRecordSize, '\0');
    for (int i = 0; i < kRecordSize; ++i) bytes[i] = static_cast<char>((n * 31 + i / 8) & 0xFF);
    return bytes;
}

std::string PackedName(int row, int32_t record) {
    char name[kPackedNameSize];
    BuildPackedRecordName(row, record, name);
    return name;
}

/// A temporary install folder with every required file, made the current directory, and the data-file
/// table opened on it. The art package holds its records stored, the gump art package compressed.
class BenchInstall {
public:
    BenchInstall() {
        savedCwd_ = fs::current_path();
        folder_ = fs::temp_directory_path() / ("kz-bench-assets-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
        for (int row = 0; row < kDataFileCount; ++row) {
            const DataFileDesc& desc = *GetDataFileDesc(row);
            if (!desc.required) continue;
            const fs::path path = folder_ / desc.fileName;
            if (desc.packaged) {
                std::vector<KzpEntry> entries;
                if (IsMapRow(row)) {
                    for (int e = 0; e < kMapEntries; ++e) entries.push_back({PackedName(row, e), std::string(4096 * 196, 'm')});
                } else {
                    const uint16_t compression = row == kGumpArtRow ? 1 : 0;
                    for (int n = 0; n < kRecords; ++n) entries.push_back({PackedName(row, n), Record(n), compression});
                }
                TestSupport::WriteKzp(path, entries);
            } else if (desc.recordSize == 12) {
                IndexFileWriter pair;
                for (int n = 0; n < kRecords; ++n) pair.Add(n, Record(n), static_cast<uint32_t>(n));
                pair.Write(path, folder_ / GetDataFileDesc(row + 1)->fileName);
            } else if (desc.recordSize == 1) {
                TestSupport::WriteBytesToFile(path, "facet image");
            }
        }
        fs::current_path(folder_);
        SetCommandLineArgs({"bench"});
        FileManager::init();
        Reopen();
    }

    ~BenchInstall() {
        ShutdownDataFiles();
        FileManager::shutdown();
        fs::current_path(savedCwd_);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    /// Forgets every cached package entry by opening the table again.
    static void Reopen() {
        ShutdownDataFiles();
        InitDataFileTable();
        OpenDataFiles();
    }

private:
    fs::path savedCwd_;
    fs::path folder_;
};

BenchInstall& Install() {
    static BenchInstall install;
    return install;
}

/// Sums every byte of a record, so that a read is timed with its bytes and not as a bare pointer.
uint64_t SumBytes(const uint8_t* record, int32_t length) {
    uint64_t sum = 0;
    if (record == nullptr) return sum;
    for (int32_t i = 0; i < length; ++i)
        sum += record[i];
    return sum;
}

/// Reads a record and sums its bytes; returns the byte count read. A record that is missing ends the
/// benchmark with an error instead of timing nothing.
int64_t ReadAndSum(benchmark::State& state, int row, int32_t record, int32_t fixedLength, uint64_t& sum) {
    int32_t length = 0;
    const uint8_t* bytes = ReadDataRecord(row, record, &length);
    if (bytes == nullptr) {
        state.SkipWithError("a record is missing");
        return 0;
    }
    if (fixedLength > 0) length = fixedLength;
    sum += SumBytes(bytes, length);
    return length;
}

/// Reads of records already in the package cache (every record read once before timing).
void BM_ReadDataRecord_PackageCached(benchmark::State& state) {
    Install();
    const int row = static_cast<int>(state.range(0));
    for (int n = 0; n < kRecords; ++n) benchmark::DoNotOptimize(ReadDataRecord(row, n));
    int n = 0;
    int64_t bytes = 0;
    uint64_t sum = 0;
    for (auto _ : state) {
        bytes += ReadAndSum(state, row, n, 0, sum);
        n = (n + 1) & (kRecords - 1);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(bytes);
    state.SetLabel(row == kGumpArtRow ? "compressed" : "stored");
}
BENCHMARK(BM_ReadDataRecord_PackageCached)->Arg(kArtRow)->Arg(kGumpArtRow);

/// First reads: every record read once after the cache was emptied (name, hash, lookup, and for the
/// compressed package the inflation).
void BM_ReadDataRecord_PackageFirstRead(benchmark::State& state) {
    Install();
    const int row = static_cast<int>(state.range(0));
    int n = 0;
    int64_t bytes = 0;
    uint64_t sum = 0;
    for (auto _ : state) {
        if (n == 0) {
            state.PauseTiming();
            BenchInstall::Reopen();
            state.ResumeTiming();
        }
        bytes += ReadAndSum(state, row, n, 0, sum);
        n = (n + 1) & (kRecords - 1);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(bytes);
    state.SetLabel(row == kGumpArtRow ? "compressed" : "stored");
}
BENCHMARK(BM_ReadDataRecord_PackageFirstRead)->Arg(kArtRow)->Arg(kGumpArtRow);

/// Map blocks of a map package: 4096 blocks share one cached entry.
void BM_ReadDataRecord_MapBlock(benchmark::State& state) {
    Install();
    for (int e = 0; e < kMapEntries; ++e) benchmark::DoNotOptimize(ReadDataRecord(0, e * 4096));
    const int32_t blockSize = GetDataFileDesc(0)->recordSize;
    uint32_t block = 0;
    int64_t bytes = 0;
    uint64_t sum = 0;
    for (auto _ : state) {
        bytes += ReadAndSum(state, 0, static_cast<int32_t>(block), blockSize, sum);
        block = (block + 97) & (kMapEntries * 4096 - 1);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadDataRecord_MapBlock);

/// Records of a mapped index + data pair.
void BM_ReadDataRecord_IndexPair(benchmark::State& state) {
    Install();
    int n = 0;
    int64_t bytes = 0;
    uint64_t sum = 0;
    for (auto _ : state) {
        int32_t length = 0;
        uint32_t extra = 0;
        const uint8_t* record = ReadIndexedRecord(kSkillsIndexRow, kSkillsDataRow, n, &length, &extra);
        if (record == nullptr) {
            state.SkipWithError("a record is missing");
            break;
        }
        sum += SumBytes(record, length);
        bytes += length;
        n = (n + 1) & (kRecords - 1);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadDataRecord_IndexPair);

/// Records of a flat file of fixed-size records.
void BM_ReadDataRecord_FlatFile(benchmark::State& state) {
    Install();
    const int32_t recordSize = GetDataFileDesc(kFacetImageRow)->recordSize;
    int64_t bytes = 0;
    uint64_t sum = 0;
    for (auto _ : state) bytes += ReadAndSum(state, kFacetImageRow, 0, recordSize, sum);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadDataRecord_FlatFile);

/// Lookups of 40-character texts by number in a table of 4096 (English, the current language).
void BM_CliLocLookup(benchmark::State& state) {
    Install();  // the current folder holds the install
    static const bool loaded = [] {
        std::vector<TestSupport::ClilocRecord> records;
        for (uint32_t n = 0; n < kRecords; ++n) {
            std::string text = "Localised text number " + std::to_string(1000000 + n) + " for tests";
            text.resize(40, '.');
            records.push_back({1000000 + n, text});
        }
        TestSupport::WriteBytesToFile("cliloc.enu", TestSupport::ClilocFile(records));
        Platform::SetLocaleNameSource([] { return std::string("en_US"); });
        InitLocalisation();
        return true;
    }();
    benchmark::DoNotOptimize(loaded);
    CWideString text;
    uint32_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CliLocLookup(text, 1000000 + n).GetText());
        n = (n + 1) & (kRecords - 1);
    }
    if (text.Length() != 40) state.SkipWithError("the text was not found");
    state.counters["lookups_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CliLocLookup)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
