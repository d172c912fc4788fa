// A stand-in for the paperdoll window (`CPaperdollGump`) until the paperdolls exist: it answers the paperdoll
// type test, takes dropped items, shows a mobile by serial, tells the equipment layer under a point from a
// table of slot rectangles, and keeps the highlighted layer that a carried item lights.
#pragma once

#include <cstdint>
#include <vector>

#include "gumps/gump.h"

class CPaperdollGumpStandIn : public CGump {
public:
    /// A window of the paperdoll's size at (x, y) for the mobile's serial, with no slots.
    CPaperdollGumpStandIn(int32_t gx, int32_t gy, uint32_t mobileSerial);

    bool IsPaperdollGump() const override { return true; }
    bool AcceptsObjects() const override { return true; }
    bool HitTest(int px, int py) override;
    void Draw(const GumpRect&) override {}

    /// One equipment slot: a local rectangle and its layer.
    struct Slot {
        GumpRect rect;
        int32_t layer = -1;
    };

    /// `CPaperdollGump::Invalidate`: the window is drawn anew (counted here).
    void Invalidate() { ++invalidations; }

    static constexpr int32_t kWidth = 262;
    static constexpr int32_t kHeight = 324;

    uint32_t mobileSerial = 0;
    std::vector<Slot> slots;
    /// The layer a carried item lights (-1 none) and whether the light is on.
    int32_t highlightedLayer = -1;
    uint8_t highlightOn = 0;
    int32_t invalidations = 0;
};

/// `PaperdollLayerAtPoint`: the equipment layer under a local point of a paperdoll window, or -1 (also for a
/// window that is no paperdoll).
int32_t PaperdollLayerAtPoint(CGump* paperdoll, int32_t x, int32_t y);
/// The serial of the mobile a paperdoll window shows; 0 for a window that is no paperdoll.
uint32_t PaperdollMobileSerial(CGump* paperdoll);
/// Lights a layer of a paperdoll window (-1 puts the light out) and redraws the window.
void HighlightPaperdollLayer(CGump* paperdoll, int32_t layer);
