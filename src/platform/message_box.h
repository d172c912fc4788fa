// Modal message boxes: SDL's own, or, headless, the text on stderr and the default button. A quit request
// (SIGTERM, SIGINT) takes a box down unanswered.
#pragma once

#include <string>

namespace Platform {

enum class MessageBoxButtons { Ok, YesNo, OkCancel };
/// Quit: a quit request came while the box was up, or was waiting when it was to be shown; the box went
/// unanswered. The request stays for the main loop, which reads it as a close of the window.
enum class MessageBoxResult { Ok, Cancel, Yes, No, Quit };

/// Shows a modal box and returns the button pressed. The default button is the first (Ok or Yes).
/// Headless (no display, or SDL's dummy video driver) the caption and text go to stderr as
/// "caption: text" and the answer is the default button, unless KZ_MESSAGEBOX_ANSWER names another
/// ("ok", "cancel", "yes" or "no"), which lets tests take the other road. With a quit request pending the
/// box is not shown: its text goes to stderr and the answer is Quit. On a screen the text is wrapped to
/// fit it (stderr gets it as given).
MessageBoxResult MessageBox(const std::string& caption, const std::string& text, MessageBoxButtons buttons);

/// What puts one box on the screen while `MessageBox` waits for its answer or for a quit request. The
/// platform's own shows SDL's box in a process of its own, which a quit can end; tests put in theirs.
/// Everything is called on the thread that called `MessageBox`.
class MessageBoxDisplay {
public:
    /// What `Poll` gives besides the index of the button pressed.
    static constexpr int kStillOpen = -2;
    static constexpr int kNoButton = -1;  ///< closed without a button (the window's close box)
    static constexpr int kFailed = -3;    ///< the box could not be shown after all

    virtual ~MessageBoxDisplay() = default;
    /// Puts the box up with the buttons' labels in the order `MessageBox` gives them. False when it cannot
    /// be shown; the text then goes to stderr with the default answer.
    virtual bool Open(const std::string& caption, const std::string& text, MessageBoxButtons buttons) = 0;
    /// The index of the button pressed, or one of the values above. Does not wait.
    virtual int Poll() = 0;
    /// Takes the box down unanswered.
    virtual void Close() = 0;
    /// The width in pixels of the screen the box shows on; 0 when it is not known. `MessageBox` wraps the
    /// text to it before `Open`, since the box itself breaks lines only where the text does.
    virtual int ScreenWidth() { return 0; }
};

/// Serves tests: puts a display in place of the platform's own; null puts the platform's own back. The
/// display is used even headless.
void SetMessageBoxDisplay(MessageBoxDisplay* display);

}  // namespace Platform
