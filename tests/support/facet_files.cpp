// A facet's data files on disk for tests that stand on land.
#include "support/facet_files.h"

#include <algorithm>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "net/facet_table.h"
#include "support/install_writer.h"
#include "support/kzp_writer.h"

namespace fs = std::filesystem;

namespace TestSupport {

// Puts one facet's files into a temporary install folder, makes that folder current and opens the
// process-wide data files from it. `Open` and `Close` pair up through `open_`, with `savedCwd_`
// holding the folder to return to. A second `Open` closes the first one before it writes, and
// destruction closes whatever is still open.
FacetFiles::~FacetFiles() { Close(); }

bool FacetFiles::Open(int facet, const MapPackageWriter& map, const IndexFileWriter& statics,
                      const TileDataWriter* tiles, std::map<std::string, std::string> extraFiles) {
    Close();
    const int mapRow = GetFacetFileIdC(facet);
    // Assigned by name, so the built package replaces an extra file the caller passed under the
    // same name.
    extraFiles[GetDataFileDesc(mapRow)->fileName] = BuildKzp(map.Entries(GetPackageFolderName(mapRow)));
    // An empty pair would be an empty file, which does not map: one absent record stands in for none.
    IndexFileWriter noStatics;
    noStatics.AddAbsent(0);
    noStatics.AppendData(std::string(1, '\0'));
    const IndexFileWriter& pair = statics.RecordCount() != 0 ? statics : noStatics;
    extraFiles[GetDataFileDesc(GetFacetFileIdB(facet))->fileName] = pair.IndexBytes();
    extraFiles[GetDataFileDesc(GetFacetFileIdA(facet))->fileName] = pair.DataBytes();
    if (tiles != nullptr) extraFiles["tiledata.mul"] = tiles->Bytes();
    // Leaves before the current folder or the open files are touched; `open_` stays false and
    // `Close` has nothing to undo.
    if (!WriteMinimalInstall(dir_.Path(), extraFiles)) return false;

    savedCwd_ = fs::current_path();
    fs::current_path(dir_.Path());
    SetCommandLineArgs({"client"});
    FileManager::shutdown();
    FileManager::init();
    InitDataFileTable();
    OpenDataFiles();
    open_ = true;
    return true;
}

void FacetFiles::Close() {
    if (!open_) return;
    // The files are shut down before the folder they were opened from is left.
    ShutdownDataFiles();
    FileManager::shutdown();
    fs::current_path(savedCwd_);
    open_ = false;
}

MapPackageWriter UniformLandAround(int facet, int32_t x, int32_t y, uint16_t graphic) {
    const int32_t blocksHigh = GetFacetMapHeight(facet) / 8;
    // Blocks are numbered down each column. With a height of 4096 tiles (512 blocks), x = 100 and
    // y = 50 cover 4 * 512 + 6 = 2054 to 20 * 512 + 6 = 10246. Only the west side is clamped, at
    // column 0.
    const auto blockOf = [&](int32_t tileX) { return (std::max(tileX, 0) >> 3) * blocksHigh + (y >> 3); };
    MapPackageWriter map(UniformMapBlock(graphic, 0));
    map.Cover(blockOf(x - 64), blockOf(x + 64));
    return map;
}

}  // namespace TestSupport
