// Tests of the headless message box: the text on stderr and the default or named answer.
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using Platform::MessageBoxButtons;
using Platform::MessageBoxResult;

TEST(MessageBoxTest, HeadlessBoxWritesTheTextAndAnswersDefaultOrTheNamedButton) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    struct Case {
        const char* answer;  // KZ_MESSAGEBOX_ANSWER, or null for unset
        MessageBoxButtons buttons;
        MessageBoxResult expected;
    };
    const Case cases[] = {
        {nullptr, MessageBoxButtons::Ok, MessageBoxResult::Ok},
        {nullptr, MessageBoxButtons::YesNo, MessageBoxResult::Yes},
        {nullptr, MessageBoxButtons::OkCancel, MessageBoxResult::Ok},
        {"no", MessageBoxButtons::YesNo, MessageBoxResult::No},
        {"yes", MessageBoxButtons::YesNo, MessageBoxResult::Yes},
        {"cancel", MessageBoxButtons::OkCancel, MessageBoxResult::Cancel},
        // A name that is not one of the box's buttons leaves the default.
        {"no", MessageBoxButtons::OkCancel, MessageBoxResult::Ok},
        {"cancel", MessageBoxButtons::Ok, MessageBoxResult::Ok},
        {"NO", MessageBoxButtons::YesNo, MessageBoxResult::Yes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer != nullptr ? c.answer : "(unset)");
        if (c.answer != nullptr) setenv("KZ_MESSAGEBOX_ANSWER", c.answer, 1);
        else unsetenv("KZ_MESSAGEBOX_ANSWER");
        testing::internal::CaptureStderr();
        MessageBoxResult result = Platform::MessageBox("Multiple Instances Running", "Proceed?\n\nReally?", c.buttons);
        std::string written = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(written, "Multiple Instances Running: Proceed?\n\nReally?\n");
    }
    unsetenv("KZ_MESSAGEBOX_ANSWER");
}

}  // namespace
