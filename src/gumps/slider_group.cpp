// The slider group's rebalance: two passes sharing the difference among the other sliders, then the floor.
#include "gumps/slider_group.h"

#include <algorithm>

#include "gumps/slider_gump.h"

SliderGroup::SliderGroup(CGump* ownerWindow, int32_t sum, int32_t lowest, int32_t code, NotifyTarget* target)
    : total(sum), floor(lowest), notifyCode(code), notifyTarget(target), owner(ownerWindow) {}

void SliderGroup::Add(SliderGump* slider) {
    if (slider == nullptr) return;
    sliders.push_back(slider);
    slider->group = this;
}

SliderGump* SliderGroup::SliderById(int32_t sliderId) const {
    for (SliderGump* slider : sliders)
        if (slider->id == sliderId) return slider;
    return nullptr;
}

int32_t SliderGroup::Sum() const {
    int32_t sum = 0;
    for (const SliderGump* slider : sliders) sum += slider->value;
    return sum;
}

void SliderGroup::Notify(int32_t sliderId) {
    const SliderGump* moved = SliderById(sliderId);
    if (moved != nullptr) Rebalance(moved);
    // The target may close the window and this group with it: nothing is touched after it.
    lastMovedId = sliderId;
    if (notifyTarget != nullptr) notifyTarget->Notify(notifyCode);
}

void SliderGroup::Rebalance(const SliderGump* moved) {
    // The others in list order; the share rules know two or three of them.
    SliderGump* others[3] = {nullptr, nullptr, nullptr};
    int k = 0;
    for (SliderGump* slider : sliders)
        if (slider != moved && k < 3) others[k++] = slider;
    if (k < 2) return;
    const int32_t lo = others[0]->min;
    const int32_t hi = others[0]->max;
    for (int pass = 0; pass < 2; ++pass) {
        const int32_t d = Sum() - total;
        if (d == 0) continue;
        int32_t a = d / k;
        int32_t b = d - a;
        int32_t c = 0;
        const int32_t w0 = others[0]->value;
        const int32_t w1 = others[1]->value;
        const int32_t w2 = k == 3 ? others[2]->value : 0;
        // A share that would push a slider past the bounds is cut there, and the rest goes to the others.
        if (w0 - a < lo) {
            const int32_t t = lo - w0 + a;
            a -= t;
            if (k == 3) {
                b += t / 2;
                c += t - t / 2;
            } else {
                b += t;
            }
        }
        if (w1 - b < lo) {
            const int32_t t = lo - w1 + b;
            b -= t;
            if (k == 3) {
                a += t / 2;
                c += t - t / 2;
            } else {
                a += t;
            }
        }
        if (w0 - a > hi) {
            const int32_t t = w0 - a - hi;
            a += t;
            if (k == 3) {
                b -= t / 2;
                c -= t - t / 2;
            } else {
                b -= t;
            }
        }
        if (w1 - b > hi) {
            const int32_t t = w1 - b - hi;
            b += t;
            if (k == 3) {
                a -= t / 2;
                c -= t - t / 2;
            } else {
                a -= t;
            }
        }
        const int32_t shares[3] = {a, b, c};
        const int32_t before[3] = {w0, w1, w2};
        for (int i = 0; i < k; ++i) {
            others[i]->SetValue(before[i] - shares[i]);
            if (others[i]->value != before[i]) others[i]->PlaceThumb();
        }
    }
    // Below the floor after both passes: the first other slider with room for the whole shortfall takes it.
    int32_t r = floor - Sum();
    if (r > 0) {
        for (int i = 0; i < k && r > 0; ++i) {
            SliderGump* slider = others[i];
            if (slider->value < slider->max && slider->max - slider->value >= r) {
                slider->SetValue(slider->value + r);
                r = 0;
            }
        }
    }
    for (SliderGump* slider : sliders) slider->PlaceThumb();
}
