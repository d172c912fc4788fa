// ListBoxGump: a scrolling pick list that hides itself on a pick and reports the picked row to a NotifyTarget.
#pragma once

#include <cstdint>

#include "gumps/choice_gumps.h"
#include "gumps/notify_target.h"

// A scroll choice list inside its background frame with the scroll bar at its right edge; the rows go from
// 20 to width - 20 and from 10 to height - 25. A pick or a right click (when the list closes on one) hides the
// list rather than destroying it: the owner keeps it and shows it again. The owner attaches it. The target
// may destroy the list. Main thread only.
class ListBoxGump : public CScrollChoiceGump {
public:
    ListBoxGump(CGump* ownerWindow, int32_t art, int32_t w, int32_t h);
    ~ListBoxGump() override;

    /// The row at a local point inside the rows rectangle (edges included), or a row past the last one;
    /// a real row hides the list, is stored in `pickedRow` and the target hears `notifyCode`.
    int32_t Pick(int px, int py);
    void ChooseAt(int px, int py) override;
    void OnRightUp(int px, int py) override;

    NotifyTarget* notifyTarget = nullptr;
    int32_t notifyCode = 0;
    int32_t pickedRow = -1;
};
