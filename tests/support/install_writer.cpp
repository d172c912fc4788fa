// Test fixture writer of a minimal install folder.
#include "support/install_writer.h"

#include "assets/legacy/data_file_table.h"
#include "support/index_file_writer.h"
#include "support/kzp_writer.h"
#include "support/map_writer.h"

namespace TestSupport {

bool WriteMinimalInstall(const std::filesystem::path& folder,
                         const std::map<std::string, std::string>& replacements) {
    std::map<std::string, std::string> files;
    for (int row = 0; row < kDataFileCount; ++row) {
        const DataFileDesc& desc = *GetDataFileDesc(row);
        if (!desc.required) continue;
        if (desc.packaged) {
            char name[kPackedNameSize];
            BuildPackedRecordName(row, 0, name);
            files[desc.fileName] =
                BuildKzp({{name, IsMapRow(row) ? UniformMapBlock(0) : std::string("record")}});
        } else if (desc.recordSize == 12) {
            IndexFileWriter pair;
            pair.Add(0, "record");
            files[desc.fileName] = pair.IndexBytes();
            files[GetDataFileDesc(row + 1)->fileName] = pair.DataBytes();
        } else if (desc.recordSize == 1) {
            files[desc.fileName] = "facet image";
        }
    }
    for (const auto& [name, bytes] : replacements)
        files[name] = bytes;
    for (const auto& [name, bytes] : files)
        if (!WriteBytesToFile(folder / name, bytes)) return false;
    return true;
}

}  // namespace TestSupport
