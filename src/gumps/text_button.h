// TextButton: a read-only name field that acts as a button and reports to a NotifyTarget.
#pragma once

#include <cstdint>

#include "gumps/input_control.h"
#include "gumps/notify_target.h"

// A name-input control at (0, 0) of the given size, plain text of at most 30 characters in font 1, hue 902
// (696 under the pointer, 35 while selected), without icon, never editable: a press does nothing (no caret,
// no focus) and the release tells the target its code. The owner moves it into place and attaches it. The
// target may destroy the button. Main thread only.
class TextButton : public CNameInputControl {
public:
    TextButton(CGump* ownerWindow, int32_t fieldWidth, int32_t fieldHeight);
    ~TextButton() override;

    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnDoubleClick(int, int) override {}

    NotifyTarget* notifyTarget = nullptr;
    int32_t notifyCode = 0;

    static constexpr int32_t kMaxLength = 30;
    static constexpr int32_t kFont = 1;
    static constexpr uint16_t kHue = 902;
    static constexpr uint16_t kHoverHue = 696;
    static constexpr uint16_t kSelectedHue = 35;
};
