// Legacy frame sets and their loader.
#include "assets/definitions/legacy_frame_set.h"

#include "assets/manager/asset_map.h"

// Takes the byte pointer before the blob is moved: `data_` is declared ahead of `blob_`, so it is
// initialised first. Swapping the two members would read a moved-from pointer. Holding `blob_`
// keeps those bytes alive.
LegacyFrameSet::LegacyFrameSet(SharedPtr<Blob> blob) : data_(blob ? blob->Data() : nullptr), blob_(std::move(blob)) {}

SharedPtr<LegacyFrameSet> ReadLegacyFrameSet(const SharedPtr<Blob>& blob, ErrorText* errorText) {
    auto frameSet = std::make_shared<LegacyFrameSet>(blob);
    if (!blob) return frameSet;
    uint32_t cursor = 0;
    BlobReader reader(*blob, cursor, errorText);
    // The cursor is local, so `GetData` still starts at the header. A third value of 1000 makes
    // `GetMemorySize` return 1028; a blob of 8 bytes leaves it 0, which gives 28.
    for (uint32_t& value : frameSet->headerValues) value = reader.U32();
    return frameSet;
}

SharedPtr<CAssetData> LegacyFrameSetLoader::CreateFromBlob(uint32_t assetId, uint32_t resourceKey,
                                                          const SharedPtr<Blob>& blob) {
    if (!blob) return {};
    ErrorText errorText;
    errorText.Begin();
    SharedPtr<LegacyFrameSet> frameSet = ReadLegacyFrameSet(blob, &errorText);
    if (errorText.IsEmpty()) {
        FileMapping mapping;
        if (FindAssetFileMapping(assetId, resourceKey, mapping))
            ReportDefinitionError(&errorText, "Failed to get animation frame set from archive file (%s).",
                                  mapping.path.c_str());
        else
            ReportDefinitionError(&errorText, "Failed to get animation frame set for asset id #%u.", assetId);
    }
    return frameSet;
}
