// Fuzz target: reads records from an index + data file pair and a package made of arbitrary bytes.
//
// Input: u16 index length, u16 data length, the index bytes, the data bytes, and the rest as the art
// package. The three become "skills.idx", "skills.mul" and "artLegacyMUL.kzp" of an otherwise complete
// install folder; the data-file table is opened on it and every record read, then one record written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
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

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static fs::path folder = fs::temp_directory_path() / ("kz-fuzz-index-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    WriteInstall(folder);
    fs::current_path(folder);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(folder, ec);
    });
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t indexLength = Take16(data, size);
    const size_t dataLength = Take16(data, size);
    const std::string index = Take(data, size, indexLength);
    const std::string records = Take(data, size, dataLength);
    const std::string package = Take(data, size, size);
    // Required files must not be empty, or the probe's mapping step shows its error box.
    TestSupport::WriteBytesToFile("skills.idx", index.empty() ? std::string(12, '\xFF') : index);
    TestSupport::WriteBytesToFile("skills.mul", records.empty() ? std::string(1, '\0') : records);
    TestSupport::WriteBytesToFile("artLegacyMUL.kzp", package.empty() ? std::string(1, '\0') : package);

    InitDataFileTable();
    OpenDataFiles();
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
    // One write with a number and length taken from the input, as a server patch would give them.
    const int32_t number = static_cast<int32_t>(sum % static_cast<uint32_t>(count + 3)) - 1;
    WriteIndexedRecord(kSkillsIndexRow, kSkillsDataRow, number, sum, records.data(),
                       static_cast<int32_t>(records.size() % 64));
    ShutdownDataFiles();
    return 0;
}
