// CCorpse: the container left by a dead mobile, drawn with the dead body's animation.
#pragma once

#include <cstdint>

#include "assets/definitions/kz_asset_animation.h"
#include "world/container.h"

// Graphic 0x2006; its amount is the body of the dead mobile. Made on the heap, deleted by its release.
// Main thread only.
class CCorpse : public CContainer, public CKZAssetAnimation {
public:
    CCorpse(uint32_t corpseSerial, uint16_t corpseGraphic, uint16_t body);
    ~CCorpse() override;

    bool IsCorpse() const override { return true; }
    int32_t GetHeight() const override { return 6; }
    uint64_t GetTileFlags() const override { return 0; }
    void ComputeScreenRect() override;
    void Draw(const ClipRect& clip) override;
    /// Sort key z + 1, filed in the cell shifted by its cell offset.
    void Place() override;
    void Unplace() override;

    static constexpr uint16_t kCorpseGraphic = 0x2006;
    static constexpr int kEquipmentSlots = 26;
    uint32_t equipment[kEquipmentSlots] = {};  ///< item serials by layer, from the corpse-equipment packet
};
