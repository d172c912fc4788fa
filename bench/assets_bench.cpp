// Benchmarks of record reads from the legacy data files: index pairs, package entries (stored and compressed),
// map blocks, first reads against cached reads. Every read sums the bytes of the record it returns, so the
// byte rate is a read rate. And the asset manager: a request answered by its cache against a fetch through
// the asset map, a package archive and a loader. And a drawn frame of a body animated through the asset
// system: its track's frame value turned back into the frame set's action and number.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "assets/archive/file_layer.h"
#include "assets/definitions/animation_definition.h"
#include "assets/definitions/body_animation.h"
#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "assets/legacy/localisation.h"
#include "assets/manager/asset_manager.h"
#include "assets/manager/asset_map.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "platform/locale.h"
#include "support/definition_writer.h"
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

/// A packed loader that makes the file's bytes its asset, as small as a loader gets.
class BenchBlobLoader : public AssetLoader {
public:
    SharedPtr<CAssetData> CreateFromBlob(uint32_t, uint32_t, const SharedPtr<Blob>& blob) override {
        return std::make_shared<BlobAsset>(blob);
    }
    int GetKind() const override { return 1; }
};

constexpr uint32_t kBenchAssets = 4096;
constexpr uint32_t kBenchAssetKey = 0x06000000;

/// An asset manager over one mounted package of kBenchAssets entries of 64 bytes, mapped by a pattern map of
/// type 6 in the package's "Data/assetmap.xml".
class BenchAssetSystem {
public:
    BenchAssetSystem() {
        folder_ = fs::temp_directory_path() / ("kz-bench-asset-system-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
        std::vector<KzpEntry> entries = {
            {"data/assetmap.xml",
             "<assetmap><patternmap resourcetype='6' fileFormat='packed' directory='build/objects/' padding='8' "
             "suffix='.bin'/></assetmap>"}};
        for (uint32_t n = 0; n < kBenchAssets; ++n) {
            char name[64];
            std::snprintf(name, sizeof name, "build/objects/%08u.bin", n);
            entries.push_back({name, Record(static_cast<int>(n)).substr(0, 64)});
        }
        TestSupport::WriteKzp(folder_ / "assets.kzp", entries);
        manager_ = &CreateAssetManager();
        MountArchive((folder_ / "assets.kzp").string());
        manager_->GetLoaderRegistry().RegisterLoader(6, std::make_shared<BenchBlobLoader>());
        CreateAssetMapRegistry(manager_->GetLoaderRegistry());
        LoadAssetMap();
    }
    ~BenchAssetSystem() {
        DestroyAssetManager();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    AssetManager& Manager() { return *manager_; }

private:
    fs::path folder_;
    AssetManager* manager_ = nullptr;
};

BenchAssetSystem& AssetSystem() {
    static BenchAssetSystem system;
    return system;
}

/// A one-item request answered by the cache, as the frame sets of mobiles are asked for every drawn frame.
void BM_AssetRequestHit(benchmark::State& state) {
    AssetManager& manager = AssetSystem().Manager();
    if (!manager.GetAsset(5, kBenchAssetKey)) state.SkipWithError("the asset did not load");
    for (auto _ : state) {
        AssetRequest request;
        request.Add(5, kBenchAssetKey);
        manager.RequestAssets(request);
        benchmark::DoNotOptimize(request.GetResults().front().asset.get());
    }
    state.counters["requests_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AssetRequestHit)->Repetitions(5)->ReportAggregatesOnly(true);

/// A fetch of an asset not yet cached: the asset map's pattern, the archive lookup and read, the loader and
/// the cache insertion. The cache is emptied (untimed) whenever every asset has been fetched once.
void BM_AssetFetchMiss(benchmark::State& state) {
    AssetManager& manager = AssetSystem().Manager();
    manager.GetCache().Clear();
    uint32_t id = 0;
    for (auto _ : state) {
        if (id == kBenchAssets) {
            state.PauseTiming();
            manager.GetCache().Clear();
            id = 0;
            state.ResumeTiming();
        }
        AssetRequest request;
        request.Add(id++, kBenchAssetKey);
        manager.RequestAssets(request);
        if (request.GetResults().front().status != 0) {
            state.SkipWithError("an asset did not load");
            break;
        }
    }
    state.counters["fetches_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AssetFetchMiss)->Repetitions(5)->ReportAggregatesOnly(true);

/// The frame value of a drawn frame of a body animated through the asset system, turned back into the stored
/// action and frame number that name its picture in the frame set: 35 actions of 5 to 14 frames (every
/// fifth a redirect), cycled through every action, direction and frame.
void BM_TrackSetFrameValue(benchmark::State& state) {
    TestSupport::SequenceRecord record;
    record.id = 401;
    for (uint32_t id = 0; id < 35; ++id) {
        TestSupport::SequenceActionRecord action;
        action.id = id;
        action.frameCount = 5 + id % 10;
        action.frameRate = 12;
        if (id % 5 == 4) action.redirect = static_cast<int32_t>(id - 1);
        record.actions.push_back(action);
    }
    const SharedPtr<Blob> blob = TestSupport::BlobFromBytes(TestSupport::AnimationSequenceBytes(record));
    static const EffectFactoryRegistry kNoFactories;
    ErrorText errorText;
    errorText.Begin();
    uint32_t cursor = 0;
    const SharedPtr<CAnimationDefinition> sequence = ReadAnimationSequence(*blob, cursor, &errorText, kNoFactories);
    CAnimationTrackSet trackSet(record.id);
    FillTrackSet(trackSet, *sequence);
    uint32_t action = 0, direction = 0, frame = 0;
    uint64_t found = 0;
    for (auto _ : state) {
        const uint32_t value = trackSet.GetFrameValue(action, frame, direction);
        uint32_t storedAction = 0, number = 0;
        found += sequence->FindActionByFrameIndex(value, storedAction, number) ? number : 0;
        if (++frame == 5) {
            frame = 0;
            if (++direction == 8) {
                direction = 0;
                if (++action == 35) action = 0;
            }
        }
    }
    benchmark::DoNotOptimize(found);
    if (found == 0) state.SkipWithError("no frame was found");
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TrackSetFrameValue)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
