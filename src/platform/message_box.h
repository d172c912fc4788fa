// Modal message boxes: SDL's own, or, headless, the text on stderr and the default button.
#pragma once

#include <string>

namespace Platform {

enum class MessageBoxButtons { Ok, YesNo, OkCancel };
enum class MessageBoxResult { Ok, Cancel, Yes, No };

/// Shows a modal box and returns the button pressed. The default button is the first (Ok or Yes).
/// Headless (no display, or SDL's dummy video driver) the caption and text go to stderr as
/// "caption: text" and the answer is the default button, unless KZ_MESSAGEBOX_ANSWER names another
/// ("ok", "cancel", "yes" or "no"), which lets tests take the other road.
MessageBoxResult MessageBox(const std::string& caption, const std::string& text, MessageBoxButtons buttons);

}  // namespace Platform
