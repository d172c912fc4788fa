// The loader registry and the default loader.
#include "assets/manager/asset_loader_registry.h"

SharedPtr<CAssetData> DefaultAssetLoader::CreateFromBlob(uint32_t, uint32_t, const SharedPtr<Blob>& blob) {
    // The asset shares the blob and copies no bytes, so the file's data lives as long as either
    // holder.
    return std::make_shared<BlobAsset>(blob);
}

AssetLoaderRegistry::AssetLoaderRegistry() : defaultLoader_(std::make_shared<DefaultAssetLoader>()) {}

void AssetLoaderRegistry::RegisterLoader(uint8_t type, SharedPtr<AssetLoader> loader) {
    stacks_[type].push_back(std::move(loader));
}

// The reference points into the type's stack or at the default loader. Registering or popping a
// loader of that type can invalidate it, so copy the pointer to keep it longer.
const SharedPtr<AssetLoader>& AssetLoaderRegistry::GetLoader(uint8_t type) const {
    const auto it = stacks_.find(type);
    // A null on top leads to the default loader, not to the loader beneath it.
    if (it != stacks_.end() && !it->second.empty() && it->second.back()) return it->second.back();
    return defaultLoader_;
}

int AssetLoaderRegistry::GetKind(uint8_t type) const { return GetLoader(type)->GetKind(); }

bool AssetLoaderRegistry::IsReady(uint8_t type) const { return GetLoader(type)->IsReady(); }

size_t AssetLoaderRegistry::GetLoaderCount(uint8_t type) const {
    const auto it = stacks_.find(type);
    return it != stacks_.end() ? it->second.size() : 0;
}

bool AssetLoaderRegistry::PopRawLoader(uint8_t type) {
    const auto it = stacks_.find(type);
    if (it == stacks_.end()) return false;
    std::vector<SharedPtr<AssetLoader>>& stack = it->second;
    // Removes at most one loader per call. If it was the last, the empty stack remains: the answer
    // is still true and the default loader serves.
    if (!stack.empty() && stack.back() && stack.back()->GetKind() == 0) stack.pop_back();
    return true;
}
