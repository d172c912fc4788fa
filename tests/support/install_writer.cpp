// Test fixture writer of a minimal install folder.
#include "support/install_writer.h"

#include <random>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "support/index_file_writer.h"
#include "support/kzp_writer.h"
#include "support/map_writer.h"

namespace TestSupport {

// Creates a throwaway install folder from the data-file table and can run a whole session inside
// it. File contents are first gathered by name in a map and written only afterwards, so
// replacements win over the generated bytes. The session constructor writes the folder, moves into
// it and then starts the file manager and the data-file table; the destructor undoes this in
// reverse.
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
            // A record size of 12 marks an index file, whose data file is the table's next row;
            // one writer makes both so that they agree.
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

std::pair<std::string, std::string> PackageFile(int row, const std::vector<KzpEntry>& records) {
    return {GetDataFileDesc(row)->fileName, BuildKzp(records)};
}

MinimalInstallSession::MinimalInstallSession(const std::map<std::string, std::string>& replacements,
                                             const char* program) {
    namespace fs = std::filesystem;
    // The random suffix keeps sessions that run side by side out of each other's folders.
    folder_ = fs::temp_directory_path() / ("kz-install-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
    WriteMinimalInstall(folder_, replacements);
    // Has to be read before the move, or the destructor would return to the folder it removes.
    savedCwd_ = fs::current_path();
    fs::current_path(folder_);
    SetCommandLineArgs({program});
    // A file table an earlier test left open (opened without a session of its own) would keep that test's
    // folders and remembered files: the session starts from an empty one in its own folder.
    FileManager::shutdown();
    FileManager::init();
    InitDataFileTable();
    OpenDataFiles();
}

MinimalInstallSession::~MinimalInstallSession() {
    ShutdownDataFiles();
    FileManager::shutdown();
    std::error_code ec;
    // Leaves the folder before deleting it; the error_code forms report a failure without throwing
    // out of the destructor.
    std::filesystem::current_path(savedCwd_, ec);
    std::filesystem::remove_all(folder_, ec);
}

}  // namespace TestSupport
