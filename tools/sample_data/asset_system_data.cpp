// The sample install's asset map and legacy terrain definitions.
#include "asset_system_data.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "support/asset_writers.h"
#include "support/kzp_writer.h"

namespace SampleData {

namespace {

/// Archive entries are named by the lower-case form of the path that the client asks for.
std::string PackedName(std::string path) {
    for (char& ch : path) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return path;
}

}  // namespace

std::string AssetMapText() {
    std::string text = "<assetmap>\n";
    for (const SamplePatternMap& map : kSamplePatternMaps) {
        text += "  <patternmap resourcetype=\"" + std::to_string(map.resourceType) +
                "\" fileFormat=\"packed\" directory=\"" + map.directory + "\" padding=\"" +
                std::to_string(kSamplePatternPadding) + "\" suffix=\"" + kSamplePatternSuffix + "\"/>\n";
    }
    for (const SampleTerrain& terrain : kSampleTerrains) {
        text += "  <simplemap resourcetype=\"10\" resourcenumber=\"" + std::to_string(terrain.id) + "\" filename=\"" +
                terrain.path + "\" fileFormat=\"raw\"/>\n";
    }
    return text + "</assetmap>\n";
}

bool WriteAssetSystemData(const std::filesystem::path& folder) {
    std::vector<TestSupport::KzpEntry> entries = {{PackedName("Data/assetmap.xml"), AssetMapText()}};
    for (const SampleTerrain& terrain : kSampleTerrains) {
        std::vector<std::string> flags;
        if (terrain.flag != nullptr) flags.push_back(terrain.flag);
        entries.push_back({PackedName(terrain.path),
                           TestSupport::TerrainDefinitionXml(terrain.name, terrain.id, terrain.textureMap, flags)});
    }
    if (TestSupport::WriteKzp(folder / kMainMiscPackage, entries)) return true;
    std::fprintf(stderr, "sample_data_writer: cannot write %s\n", kMainMiscPackage);
    return false;
}

}  // namespace SampleData
