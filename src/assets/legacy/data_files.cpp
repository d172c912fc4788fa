// The legacy data files: the table's start-up and shut-down and the record reads.
#include "assets/legacy/data_files.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files_internal.h"
#include "base/exit_list.h"
#include "base/files/data_paths.h"
#include "base/files/file_manager.h"
#include "base/files/path_resolver.h"
#include "base/log.h"
#include "net/feature_flags.h"

namespace DataFilesInternal {
namespace {

DataFileRow g_rows[kDataFileCount];

}  // namespace

DataFileRow& Row(int row) { return g_rows[row]; }

int64_t ViewSize(int row) {
    const DataFileRow& state = g_rows[row];
    return (state.mapped && state.base != nullptr) ? state.mapped->GetSize() : 0;
}

void Remap(int row) {
    DataFileRow& state = g_rows[row];
    state.base = state.mapped ? state.mapped->Open(true) : nullptr;
    BumpRecordGeneration();
}

namespace {
uint32_t g_recordGeneration = 1;
}  // namespace

void BumpRecordGeneration() { ++g_recordGeneration; }

}  // namespace DataFilesInternal

uint32_t GetDataRecordGeneration() { return DataFilesInternal::g_recordGeneration; }

using DataFilesInternal::DataFileRow;
using DataFilesInternal::Row;
using DataFilesInternal::ViewSize;

namespace {

constexpr int32_t kIndexEntrySize = 12;
constexpr int32_t kMapBlockSize = 196;
constexpr int kMapBlockShift = 12;            // 4096 blocks per map package entry
constexpr int32_t kMapBlockMask = 0xFFF;

// The animation pairs that the redirect byte 1-4 selects instead of rows 3/4.
constexpr int kAnimRedirectRows[5][2] = {{-1, -1}, {30, 31}, {32, 33}, {37, 38}, {42, 43}};

constexpr const char* kMissingFileMessage =
    "Failed to open '%s' from HD using a maximum install. Either this file is not readable, your system "
    "needs to be rebooted, or the file does not exist and you either need to reinstall or switch to a "
    "non-maximum install.\n";

bool g_opened = false;
uint8_t g_animRedirect = 0;
std::string g_cacheFileName;

bool IsFound(int row) {
    const DataFileDesc* desc = GetDataFileDesc(row);
    return desc != nullptr && desc->found != 0;
}

uint32_t LoadLittleEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void ReleaseRows() {
    DataFilesInternal::BumpRecordGeneration();
    for (int row = 0; row < kDataFileCount; ++row) {
        DataFileRow& state = Row(row);
        state.cache.clear();
        state.archive.reset();  // before the view it points into
        state.mapped.reset();
        state.base = nullptr;
        state.readOnly = false;
    }
}

bool CanOpen(const char* fileName, const char* mode) {
    std::FILE* file = PathResolver::OpenFile(fileName, mode);
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

// 2. Opens the bare name from the current directory the way the row will be used, then lets it go. A
// writable row that opens only for reading (a read-only install) is read-only from here on.
bool ProbeFile(const DataFileDesc& desc) {
    if (!desc.writable) return CanOpen(desc.fileName, "rb");
    if (CanOpen(desc.fileName, "r+b")) return true;
    if (!CanOpen(desc.fileName, "rb")) return false;
    // A folder in the file's place opens for reading too, but is no read-only file: opening the row says
    // what it is.
    std::error_code error;
    if (std::filesystem::is_directory(PathResolver::Resolve(desc.fileName), error)) return true;
    Row(desc.row).readOnly = true;
    LogWarning("\"%s\" is read-only: the server's patches to it are not kept.\n", desc.fileName);
    return true;
}

// 3.2 A package: its reader from the file, its data from the row's mapped view.
void OpenPackagedRow(const DataFileDesc& desc) {
    DataFileRow& state = Row(desc.row);
    const bool writable = desc.writable != 0 && !state.readOnly;
    state.archive = CreateMemoryArchive(desc.fileName, nullptr, desc.copyOnRead != 0, writable);
    if (!state.archive) return;
    // Every read goes through the view from here on, so the reader's own stream is not kept open.
    if (Win32FileStream* stream = state.archive->GetStream()) stream->Close();
    const char* path = MakeDataFilePath(desc.fileName);
    if (writable) {
        state.mapped = std::make_unique<CWritableMappedFile>(path);
    } else {
        state.mapped = std::make_unique<CMappedFile>(path);
    }
    const uint8_t* view = state.mapped->Open(desc.required != 0);
    state.archive->SetData(view, view != nullptr ? static_cast<uint64_t>(state.mapped->GetSize()) : 0);
}

// 6. The first read of a package entry: name, hash, lookup. Nothing is stored for an entry that is absent.
DataFilesInternal::CachedPackedEntry* FindPackedEntry(int row, int32_t entryNumber) {
    DataFileRow& state = Row(row);
    char name[kPackedNameSize];
    BuildPackedRecordName(row, entryNumber, name);
    const int32_t index = state.archive->FindEntry(HashEntryName(name));
    DataFilesInternal::CachedPackedEntry entry;
    entry.archiveIndex = index;
    entry.length = index != -1 ? state.archive->GetEntrySize(index) : 0;
    // A missing entry is remembered as missing too: the map rows ask for the blocks of the same entry
    // again and again, and a name is hashed only once.
    DataFilesInternal::CachedPackedEntry* cached =
        &state.cache.insert_or_assign(entryNumber, std::move(entry)).first->second;
    return index != -1 ? cached : nullptr;
}

// 7. The entry's bytes: in place in the view when they are stored as they are; otherwise (compressed,
// or a copy-on-read row) decoded once into a buffer that the cache keeps.
// The place is remembered: the view stays put for as long as the archive and its cache live.
const uint8_t* GetPackedEntryData(ZanMemoryArchive& archive, DataFilesInternal::CachedPackedEntry& entry) {
    if (entry.data != nullptr) return entry.data;
    const bool pointable = !archive.IsCopyOnRead() && archive.GetCompression(entry.archiveIndex) == 0;
    if (pointable) {
        const uint8_t* data = nullptr;
        if (archive.GetDirectEntryData(entry.archiveIndex, entry.length, &data)) entry.data = data;
        return entry.data;
    }
    // The length comes from the file: it is allocated only when the stored bytes in the view can give it.
    ArchiveEntry slot;
    if (entry.length == 0 || !archive.GetEntry(entry.archiveIndex, slot) ||
        !archive.LiesInView(entry.archiveIndex) || !ZanArchive::IsSizeReachable(slot)) {
        return nullptr;
    }
    HeapBytes copy(static_cast<uint8_t*>(std::malloc(entry.length)));
    if (!copy || !archive.ReadEntry(entry.archiveIndex, copy.get(), entry.length)) return nullptr;
    entry.copy = std::move(copy);
    entry.data = entry.copy.get();
    return entry.data;
}

// 3. One row of the open pass: a plain file's view, or a package.
void OpenRow(const DataFileDesc& desc) {
    DataFileRow& state = Row(desc.row);
    if (!desc.packaged) {
        state.mapped = std::make_unique<CMappedFile>(MakeDataFilePath(desc.fileName));
        state.base = state.mapped->Open(desc.required != 0);
    } else if (desc.found || desc.required) {
        OpenPackagedRow(desc);
    }
}

}  // namespace

void InitDataFileTable() {
    ReleaseRows();
    char name[1100];
    std::snprintf(name, sizeof name, "%scache%d.kz", FileManager::getCurrentDir(), GetInstanceIndex());
    g_cacheFileName = name;
}

void ShutdownDataFiles() {
    ReleaseRows();
    if (!g_cacheFileName.empty()) {
        std::error_code ec;
        std::filesystem::remove(PathResolver::Resolve(g_cacheFileName), ec);
        g_cacheFileName.clear();
    }
    for (int row = 0; row < kDataFileCount; ++row) GetDataFileDesc(row)->found = 0;
    g_animRedirect = 0;
    g_opened = false;
}

const char* GetDataFileCacheName() { return g_cacheFileName.c_str(); }

void OpenDataFiles() {
    // 1. Once per run.
    if (g_opened) return;
    g_opened = true;
    DataFilesInternal::BumpRecordGeneration();

    // 2. Probe pass: a missing required file ends the program; a missing optional one is passed over.
    for (int row = 0; row < kDataFileCount; ++row) {
        DataFileDesc& desc = *GetDataFileDesc(row);
        if (ProbeFile(desc)) {
            desc.found = 1;
        } else if (desc.required) {
            LogFatal(kMissingFileMessage, desc.fileName);
        }
    }

    // 3. Open pass.
    for (int row = 0; row < kDataFileCount; ++row) OpenRow(*GetDataFileDesc(row));
}

void ReopenDataFileRow(int row) {
    if (!g_opened || row < 0 || row >= kDataFileCount) return;
    DataFilesInternal::BumpRecordGeneration();
    DataFileDesc& desc = *GetDataFileDesc(row);
    DataFileRow& state = Row(row);
    state.cache.clear();
    state.archive.reset();  // before the view it points into
    state.mapped.reset();
    state.base = nullptr;
    state.readOnly = false;
    desc.found = ProbeFile(desc) ? 1 : 0;
    if (desc.found) OpenRow(desc);
}

bool IsDataFileAvailable(int row, bool needData) {
    if (!IsFound(row)) return false;
    if (!needData) return true;
    const DataFileRow& state = Row(row);
    return state.base != nullptr || state.archive != nullptr;
}

void SelectArtFileSetOnce(uint8_t fileSet) { g_animRedirect = fileSet; }

const uint8_t* GetFixedRecord(int row, int32_t recordNumber) {
    if (!IsFound(row) || recordNumber < 0) return nullptr;
    const DataFileRow& state = Row(row);
    const int64_t recordSize = GetDataFileDesc(row)->recordSize;
    if (state.base == nullptr || recordSize <= 0) return nullptr;
    const int64_t start = static_cast<int64_t>(recordNumber) * recordSize;
    if (start + recordSize > ViewSize(row)) return nullptr;
    return state.base + start;
}

const uint8_t* ReadDataRecord(int row, int32_t recordNumber, int32_t* outLength) {
    // 1.-2. A file not found has no records; an unpackaged file reads its fixed-size records.
    if (outLength != nullptr) *outLength = 0;
    const DataFileDesc* desc = GetDataFileDesc(row);
    if (desc == nullptr || !desc->found) return nullptr;
    if (!desc->packaged) return GetFixedRecord(row, recordNumber);

    // 3.-4. The package's entry: a map file keeps several blocks in one entry.
    DataFileRow& state = Row(row);
    if (!state.archive) return nullptr;
    const bool mapRow = IsMapRow(row);
    const int32_t entryNumber = mapRow ? (recordNumber >> kMapBlockShift) : recordNumber;

    // 5.-6. The cache answers every read after the first of an entry.
    DataFilesInternal::CachedPackedEntry* entry;
    const auto hit = state.cache.find(entryNumber);
    if (hit != state.cache.end()) {
        entry = &hit->second;
        if (entry->archiveIndex == -1) return nullptr;
    } else {
        entry = FindPackedEntry(row, entryNumber);
        if (entry == nullptr) return nullptr;
    }

    // 7.-8. The entry's data; a map block must lie wholly inside its entry.
    const uint8_t* data = GetPackedEntryData(*state.archive, *entry);
    if (data == nullptr) return nullptr;
    if (mapRow) {
        const uint32_t blockStart = static_cast<uint32_t>(recordNumber & kMapBlockMask) * kMapBlockSize;
        if (blockStart + kMapBlockSize > entry->length) return nullptr;
        return data + blockStart;
    }
    if (outLength != nullptr) *outLength = static_cast<int32_t>(entry->length);
    return data;
}

const uint8_t* ReadIndexedRecord(int indexRow, int dataRow, int32_t recordNumber, int32_t* outLength,
                                 uint32_t* outExtra) {
    // 1. The animation redirect is consumed only when its pair is there to read from.
    if (indexRow == kAnimIndexRow && g_animRedirect >= 1 && g_animRedirect <= 4) {
        const int* pair = kAnimRedirectRows[g_animRedirect];
        if (IsFound(pair[0]) && IsFound(pair[1])) {
            indexRow = pair[0];
            dataRow = pair[1];
            g_animRedirect = 0;
        }
    }

    // 2. Both files found, and the client not exiting.
    if (!IsFound(indexRow) || !IsFound(dataRow) || IsExiting()) {
        if (outLength != nullptr) *outLength = 0;
        return nullptr;
    }

    // 3. The whole 12-byte entry must lie inside the index file.
    const uint8_t* index = Row(indexRow).base;
    if (index == nullptr || recordNumber < 0) return nullptr;
    const int64_t entryStart = static_cast<int64_t>(recordNumber) * kIndexEntrySize;
    if (entryStart + kIndexEntrySize > ViewSize(indexRow)) return nullptr;

    // 4. The entry: offset, length and extra value.
    const uint8_t* entry = index + entryStart;
    const int32_t offset = static_cast<int32_t>(LoadLittleEndian32(entry));
    const int32_t length = static_cast<int32_t>(LoadLittleEndian32(entry + 4));
    if (outLength != nullptr) *outLength = length;
    if (outExtra != nullptr) *outExtra = LoadLittleEndian32(entry + 8);

    // 5. Absent, or not wholly inside the data file: no record (the extra stays given).
    const uint8_t* data = Row(dataRow).base;
    const int64_t dataSize = ViewSize(dataRow);
    if (offset < 0 || length < 0 || data == nullptr || static_cast<int64_t>(offset) + length > dataSize) {
        if (outLength != nullptr) *outLength = 0;
        return nullptr;
    }
    return data + offset;
}

// ---- Animation file sets ----

namespace {

// The data-file rows of the second and third animation sets (index, data).
constexpr int kAnimSet2IndexRow = 30;
constexpr int kAnimSet2DataRow = 31;
constexpr int kAnimSet3IndexRow = 32;
constexpr int kAnimSet3DataRow = 33;

bool BothAnimationFilesPresent(int indexRow, int dataRow) {
    return IsDataFileAvailable(indexRow, false) && IsDataFileAvailable(dataRow, false);
}

}  // namespace

bool IsAnimationSetAvailable(int set) {
    switch (set) {
        case 1:
            return BothAnimationFilesPresent(kAnimSet2IndexRow, kAnimSet2DataRow) &&
                   IsFeatureEnabled(kFeatureAnimationSet2);
        case 2:
            return BothAnimationFilesPresent(kAnimSet3IndexRow, kAnimSet3DataRow) &&
                   IsFeatureEnabled(kFeatureAnimationSet3);
        case 3:
        case 4:
            return true;
        default:
            return false;
    }
}
