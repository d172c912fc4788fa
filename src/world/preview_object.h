// CPreviewObj: a ghost piece shown while a multi or an object list is being placed; no server knows it.
#pragma once

#include <cstdint>

#include "world/world_object.h"

// A ghost has no serial: it is a plain object placed on the ground, linked at the head of the preview list
// from its construction to its destruction. Made on the heap by the placement preview and deleted by its
// release. Main thread only.
class CPreviewObj : public CObj {
public:
    /// Placed at (x, y) at the preview's current z while a preview definition exists, else on top of what
    /// lies there (`GetTopZAt`).
    CPreviewObj(uint16_t previewGraphic, int32_t tileX, int32_t tileY, uint16_t previewDrawHue,
                uint8_t ghost);
    ~CPreviewObj() override;

    bool IsPreview() const override { return true; }
    void Release() override { delete this; }
    /// Drawn as an object whose tile flags are, for the draw, translucent (ghost byte set) or none.
    void Draw(const ClipRect& clip) override;

    CPreviewObj* previewNext = nullptr;
    CPreviewObj* previewPrev = nullptr;
    /// 1 outside the house design tool modes: the ghost is drawn translucent.
    uint8_t ghostByte = 0;
};
