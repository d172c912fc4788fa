// The text button: a read-only name field whose release notifies its target.
#include "gumps/text_button.h"

#include "gumps/mouse_input.h"

TextButton::TextButton(CGump* ownerWindow, int32_t fieldWidth, int32_t fieldHeight)
    : CNameInputControl(0, 0, ownerWindow, fieldWidth, fieldHeight, CInputControl::kText, kMaxLength, kFont, kHue,
                        0, 0, 0) {
    editable = 0;
    hoverHue = kHoverHue;
    selectedHue = kSelectedHue;
    iconArt = -1;
    Redraw();
}

TextButton::~TextButton() = default;

void TextButton::OnLeftDown(int, int) {}

void TextButton::OnLeftUp(int, int) {
    SetMouseCaptureGump(nullptr);
    // The target may destroy this button: the code is read first and nothing is touched after.
    NotifyTarget* const target = notifyTarget;
    const int32_t code = notifyCode;
    if (target != nullptr) target->Notify(code);
}
