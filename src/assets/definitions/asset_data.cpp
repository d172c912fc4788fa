// The asset base and the loader interface.
#include "assets/definitions/asset_data.h"

CAssetData::~CAssetData() = default;

AssetLoader::~AssetLoader() = default;

SharedPtr<CAssetData> AssetLoader::CreateFromFile(uint32_t, uint32_t, const std::string&) { return {}; }
