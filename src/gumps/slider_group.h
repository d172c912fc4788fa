// SliderGroup: keeps the sum of a set of sliders at a total by rebalancing the others when one moves.
#pragma once

#include <cstdint>
#include <vector>

#include "gumps/notify_target.h"

class CGump;
class SliderGump;

// The group belongs to the window that owns its sliders and lives as long as that window; it does not own
// the sliders. Members are kept in the order they were added; the window tells the group which slider moved
// through `Notify` (the slider does that itself). Groups of three or four members are what the rebalance is
// made for: with fewer it changes nothing, and only the first three other members take part. Main thread
// only.
class SliderGroup : public NotifyTarget {
public:
    SliderGroup(CGump* ownerWindow, int32_t sum, int32_t lowest, int32_t code, NotifyTarget* target);

    /// Adds a slider and makes the group its group.
    void Add(SliderGump* slider);
    /// The member with the id, or null.
    SliderGump* SliderById(int32_t sliderId) const;
    /// The slider with the id moved: rebalance, tell the target `notifyCode`, remember the id.
    void Notify(int32_t sliderId) override;
    /// The members' values added up.
    int32_t Sum() const;

    int32_t total = 0;
    int32_t floor = 0;
    int32_t notifyCode = 0;
    NotifyTarget* notifyTarget = nullptr;
    int32_t lastMovedId = 0;
    CGump* owner = nullptr;
    std::vector<SliderGump*> sliders;

private:
    void Rebalance(const SliderGump* moved);
};
