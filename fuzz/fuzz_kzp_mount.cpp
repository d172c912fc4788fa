// Fuzz target: mounts a ".kzp" package archive made of arbitrary bytes and reads every entry it lists.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "assets/archive/file_layer.h"
#include "assets/archive/zan_archive.h"
#include "fuzz_folder.h"

namespace {

// Takes each index through the decoded read, the raw read, a partial raw read, the header records,
// the name and the file time. The results are dropped, since only the reading itself is under
// test.
void ReadEveryEntry(ZanArchive& archive) {
    const auto count = static_cast<int32_t>(archive.GetEntryCount());
    // Runs one index past either end, so an archive with no entries is still asked for -1 and 0.
    for (int32_t index = -1; index <= count; ++index) {
        HeapBytes content = archive.ReadEntryAlloc(index);
        const uint32_t stored = archive.GetStoredSize(index);
        // A stored size of 1 MiB or more gets an empty buffer, so a size claimed by the input
        // cannot force a huge allocation.
        std::vector<uint8_t> raw(stored < (1u << 20) ? stored : 0);
        archive.ReadRawEntry(index, raw.data(), static_cast<uint32_t>(raw.size()));
        uint8_t part[16];
        // Reads at most 16 bytes from the middle: a stored size of 10 gives offset 5 and length 5,
        // 100 gives offset 50 and length 16.
        archive.ReadRawRange(index, stored / 2, stored - stored / 2 < 16 ? stored - stored / 2 : 16, part);
        for (uint16_t tag : {uint16_t{1}, uint16_t{2}, uint16_t{3}, uint16_t{4}}) {
            uint16_t length = 0;
            archive.ReadHeaderRecord(index, tag, &length);
        }
        char name[260];
        archive.GetEntryName(index, name, sizeof name);
        archive.GetEntryFileTime(index);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-kzp");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = Fuzz::BytesAsFile(data, size);
    if (file == nullptr) return 0;
    auto archive = std::make_unique<ZanArchive>("fuzz.kzp", file, false);
    if (!archive->IsOpen()) return 0;
    ReadEveryEntry(*archive);
    // The same archive through the file layer: every listed name opened the way the asset manager does.
    const std::vector<std::string> names = archive->GetEntryNames();
    // The names were copied out first because this move leaves the pointer null.
    MountOpenArchive(std::move(archive));
    for (const std::string& name : names) OpenFile(OpenFileMode::kArchivesOnly, name);
    UnmountAllArchives();
    return 0;
}
