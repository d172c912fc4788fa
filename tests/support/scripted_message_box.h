// A message box display for tests: it shows nothing and answers, or sends a signal, at the look it is told.
#pragma once

#include <signal.h>

#include <string>

#include "platform/message_box.h"

namespace TestSupport {

/// Stands in for the screen's box while installed (`Platform::SetMessageBoxDisplay`). At look number
/// `signalAtLook` (counting from 1) it raises `signalNumber` at the process, as `kill -TERM` from outside
/// would; from look `answerAtLook` on it answers `answer`; until then the box stays up.
class ScriptedMessageBox : public Platform::MessageBoxDisplay {
public:
    bool opens = true;          ///< false: the box cannot be shown
    int signalNumber = SIGTERM;
    int signalAtLook = 0;       ///< 0: no signal
    int signalCount = 1;        ///< signals raised at that look
    int answerAtLook = 0;       ///< 0: never answers
    int answer = 0;
    int screenWidth = 0;        ///< the screen's width in pixels the box reports; 0: not known

    int opened = 0;
    int looks = 0;
    int closed = 0;
    std::string caption;  ///< of the last box opened
    std::string text;

    ScriptedMessageBox() { Platform::SetMessageBoxDisplay(this); }
    ~ScriptedMessageBox() override { Platform::SetMessageBoxDisplay(nullptr); }

    bool Open(const std::string& shownCaption, const std::string& shownText, Platform::MessageBoxButtons) override {
        caption = shownCaption;
        text = shownText;
        if (opens) ++opened;
        return opens;
    }
    int Poll() override {
        ++looks;
        if (looks == signalAtLook)
            for (int i = 0; i < signalCount; ++i) raise(signalNumber);
        return answerAtLook != 0 && looks >= answerAtLook ? answer : kStillOpen;
    }
    void Close() override { ++closed; }
    int ScreenWidth() override { return screenWidth; }
};

}  // namespace TestSupport
