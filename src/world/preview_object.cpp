// CPreviewObj: the placement ghost and the preview list.
#include "world/preview_object.h"

#include "world/object_lists.h"
#include "world/placement_preview.h"
#include "world/world_objects.h"

// Links each ghost at the head of the preview list as it is built and unlinks it as it is
// destroyed, so walking from `PreviewListHead` meets the newest ghost first.
CPreviewObj::CPreviewObj(uint16_t previewGraphic, int32_t tileX, int32_t tileY, uint16_t previewDrawHue,
                         uint8_t ghost)
    : ghostByte(ghost) {
    previewNext = PreviewListHead;
    if (PreviewListHead != nullptr) PreviewListHead->previewPrev = this;
    PreviewListHead = this;
    graphic = previewGraphic;
    increment = 0;
    drawHue = previewDrawHue;
    artGraphic = RemapArtGraphic(previewGraphic);
    const int32_t tileZ = HasPlacementPreviewDefinition() ? GetPlacementPreviewZ() : GetTopZAt(tileX, tileY);
    MoveTo(tileX, tileY, tileZ);
}

CPreviewObj::~CPreviewObj() {
    // Only a ghost still placed in the world has to be taken out of it.
    if (detached == 0) RemoveFromWorld();
    if (previewPrev != nullptr)
        previewPrev->previewNext = previewNext;
    else if (PreviewListHead == this)
        PreviewListHead = previewNext;
    // The successor is relinked whether the ghost was the head or not.
    if (previewNext != nullptr) previewNext->previewPrev = previewPrev;
    previewNext = previewPrev = nullptr;
}
