// Fuzz target: reads records from an index + data file pair and a package made of arbitrary bytes.
//
// Input: u16 index length (the top three bits all set ask for the write below; the other 13 bits are the
// length), u16 data length, the index bytes, the data bytes, and the rest as the art package. The
// data-file table is opened once per process on a complete install folder; each input then stands in for
// "skills.idx", "skills.mul" and "artLegacyMUL.kzp" in memory: the rows read it as they read a file that
// could not be mapped, and the package's reader is built from it as from the file. Every record is read.
// With the write bits the pair becomes the files and one record is written through the server's patch
// path, which works on the files; being many times slower than the reads, it is asked for sparingly.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "assets/legacy/data_files_internal.h"
#include "assets/legacy/memory_archive.h"
#include "base/command_line.h"
#include "base/files/data_paths.h"
#include "base/files/file_manager.h"
#include "base/files/mapped_file.h"
#include "fuzz_folder.h"
#include "support/index_file_writer.h"
#include "support/kzp_writer.h"

namespace fs = std::filesystem;

namespace {

std::string PackedName(int row, int32_t record) {
    char name[kPackedNameSize];
    BuildPackedRecordName(row, record, name);
    return name;
}

/// Every required file with one small record, so that the probe passes.
void WriteInstall(const fs::path& folder) {
    for (int row = 0; row < kDataFileCount; ++row) {
        const DataFileDesc& desc = *GetDataFileDesc(row);
        if (!desc.required) continue;
        const fs::path path = folder / desc.fileName;
        if (desc.packaged) {
            TestSupport::WriteKzp(path, {{PackedName(row, 0), std::string(IsMapRow(row) ? 196 : 8, 'r')}});
        } else if (desc.recordSize == 12) {
            TestSupport::IndexFileWriter pair;
            pair.Add(0, "record");
            pair.Write(path, folder / GetDataFileDesc(row + 1)->fileName);
        } else if (desc.recordSize == 1) {
            TestSupport::WriteBytesToFile(path, "image");
        }
    }
}

/// An input's bytes as a row's view: a heap copy, as the mapped file holds one when it cannot map.
class InputView : public CMappedFile {
public:
    InputView(const char* path, const std::string& bytes) : CMappedFile(path) {
        if (bytes.empty()) return;
        data_ = static_cast<uint8_t*>(std::malloc(bytes.size()));
        std::memcpy(data_, bytes.data(), bytes.size());
        size_ = static_cast<int32_t>(bytes.size());
        heapCopy_ = data_;
    }
    // The view stays what the input made it; after a write path closed it, the row has none.
    const uint8_t* Open(bool) override { return data_; }
};

void SetFlatRow(int row, const std::string& bytes) {
    DataFilesInternal::DataFileRow& state = DataFilesInternal::Row(row);
    state.mapped = std::make_unique<InputView>(MakeDataFilePath(GetDataFileDesc(row)->fileName), bytes);
    state.base = state.mapped->GetData();
}

/// The art package's reader over the input's bytes, read through a stream over them as over the file. A
/// package the last input had already is kept, with what its reads cached (most inputs change the pair).
void SetArtPackage(const std::string& bytes) {
    static std::string current;
    static bool set = false;
    if (set && bytes == current) return;
    current = bytes;
    set = true;
    DataFilesInternal::DataFileRow& state = DataFilesInternal::Row(kArtRow);
    state.cache.clear();
    state.archive.reset();
    state.mapped = std::make_unique<InputView>(MakeDataFilePath(GetDataFileDesc(kArtRow)->fileName), bytes);
    std::FILE* stream =
        bytes.empty() ? nullptr : fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    if (stream == nullptr) return;
    std::setvbuf(stream, nullptr, _IONBF, 0);  // the bytes are in memory already
    auto archive = std::make_unique<ZanMemoryArchive>("artLegacyMUL.kzp", false, false, stream);
    if (!archive->IsOpen()) return;  // as the factory decides, before the archive counts as loaded
    archive->SetLoaded(true);
    if (Win32FileStream* reader = archive->GetStream()) reader->Close();
    archive->SetData(state.mapped->GetData(), static_cast<uint64_t>(state.mapped->GetSize()));
    state.archive = std::move(archive);
}

void WriteWholeFile(const char* name, const std::string& bytes) {
    if (std::FILE* file = std::fopen(name, "wb")) {
        std::setvbuf(file, nullptr, _IONBF, 0);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

uint16_t Take16(const uint8_t*& data, size_t& size) {
    if (size < 2) return 0;
    const auto value = static_cast<uint16_t>(data[0] | data[1] << 8);
    data += 2;
    size -= 2;
    return value;
}

std::string Take(const uint8_t*& data, size_t& size, size_t count) {
    count = count < size ? count : size;
    std::string bytes(reinterpret_cast<const char*>(data), count);
    data += count;
    size -= count;
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    WriteInstall(Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-index"));
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    InitDataFileTable();
    OpenDataFiles();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint16_t indexField = Take16(data, size);
    const bool write = (indexField & 0xE000) == 0xE000;
    const size_t dataLength = Take16(data, size);
    const std::string index = Take(data, size, indexField & 0x1FFF);
    const std::string records = Take(data, size, dataLength);
    const std::string package = Take(data, size, size);
    SetFlatRow(kSkillsIndexRow, index);
    SetFlatRow(kSkillsDataRow, records);
    SetArtPackage(package);

    const int32_t count = static_cast<int32_t>(index.size() / 12);
    uint32_t sum = 0;
    for (int32_t n = -1; n <= count + 1; ++n) {
        int32_t length = 0;
        uint32_t extra = 0;
        if (const uint8_t* record = ReadIndexedRecord(kSkillsIndexRow, kSkillsDataRow, n, &length, &extra)) {
            for (int32_t i = 0; i < length; ++i) sum += record[i];  // every byte of a record must be readable
        }
    }
    for (int32_t n = -1; n < 16; ++n) {
        int32_t length = 0;
        if (const uint8_t* record = ReadDataRecord(kArtRow, n, &length)) {
            for (int32_t i = 0; i < length; ++i) sum += record[i];
        }
    }
    if (!write) return 0;
    // One write with a number and length taken from the input, as a server patch would give them. The
    // write path works on the files, so the pair becomes the files first; the rows keep the input's views.
    WriteWholeFile("skills.idx", index);
    WriteWholeFile("skills.mul", records);
    const int32_t number = static_cast<int32_t>(sum % static_cast<uint32_t>(count + 3)) - 1;
    WriteIndexedRecord(kSkillsIndexRow, kSkillsDataRow, number, sum, records.data(),
                       static_cast<int32_t>(records.size() % 64));
    return 0;
}
