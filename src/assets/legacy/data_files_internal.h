// Run-time state of the data-file rows, shared by the read and the write paths of the data-file layer.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "assets/archive/memory_file.h"
#include "assets/legacy/memory_archive.h"
#include "base/files/mapped_file.h"

namespace DataFilesInternal {

/// What the first read of a package entry learned: its archive index and length, where its content is
/// (in the package's view, which no write path replaces, or in `copy`), and, for entries that cannot be
/// pointed at (compressed, or a copy-on-read row), the content kept for the rest of the run.
struct CachedPackedEntry {
    int32_t archiveIndex = -1;
    uint32_t length = 0;
    const uint8_t* data = nullptr;
    HeapBytes copy;
};

/// Entry number to what its first read learned. It only grows; failed lookups are not stored.
using PackedEntryCache = std::unordered_map<int32_t, CachedPackedEntry>;

struct DataFileRow {
    const uint8_t* base = nullptr;               ///< flat and index rows: start of the view
    std::unique_ptr<ZanMemoryArchive> archive;   ///< packaged rows: the package reader
    std::unique_ptr<CMappedFile> mapped;         ///< the row's mapping (writable rows: CWritableMappedFile)
    PackedEntryCache cache;                      ///< packaged rows
    /// A writable row whose file could only be opened for reading (a packaged install's read-only data
    /// folder): it is read like any other row and the server's patches to it are dropped.
    bool readOnly = false;
};

/// The row's state; `row` must lie in 0-67.
DataFileRow& Row(int row);

/// Size of a flat or index row's view in bytes; 0 when it has none.
int64_t ViewSize(int row);

/// Opens a flat or index row's mapping again (with the error box) and stores its base.
void Remap(int row);

/// Marks that what record pointers show may have changed (see `GetDataRecordGeneration`).
void BumpRecordGeneration();

}  // namespace DataFilesInternal
