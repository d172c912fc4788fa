// Tests of the message box: headless, the text on stderr and the default or named answer; on a display,
// the answer of the box shown, or a quit request that takes the box down.
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <string>

#include "platform/messages.h"
#include "platform/quit_request.h"
#include "support/scripted_message_box.h"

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

// SDL's box breaks lines only where the text does, and centres the widest: a line wider than the screen
// runs off both edges. The text the box gets is wrapped to the screen, between words where it can be, a
// path between its folders, and stderr still gets it as given.
TEST(MessageBoxTest, TheTextIsWrappedToTheScreen) {
    const std::string path = "/home/tester/veloria/install/map0LegacyMUL.kzp";
    const struct {
        const char* name;
        int screenWidth;
        std::string text;
        std::string shown;
    } cases[] = {
        {"words on a narrow screen", 260, "Failed to open 'map0LegacyMUL.kzp' from HD.",
         "Failed to open\n'map0LegacyMUL.kzp'\nfrom HD."},
        {"a path without blanks breaks after a folder", 260, "Cannot read " + path + " at all.",
         "Cannot read\n/home/tester/\nveloria/install/\nmap0LegacyMUL.kzp at\nall."},
        {"a word without a folder in it breaks where the line ends", 260, std::string(45, 'x'),
         std::string(20, 'x') + "\n" + std::string(20, 'x') + "\n" + std::string(5, 'x')},
        {"a character of two bytes counts once and stays whole", 260, "caf\xC3\xA9" + std::string(17, 'e') + "s",
         "caf\xC3\xA9" + std::string(16, 'e') + "\nes"},
        {"the text's own line ends stay", 260, "Proceed?\n\nReally?\n", "Proceed?\n\nReally?\n"},
        {"a screen of unknown width is taken as 640 pixels", 0,
         std::string(30, 'a') + " " + std::string(30, 'b') + " c",
         std::string(30, 'a') + " " + std::string(30, 'b') + "\nc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::ScriptedMessageBox box;
        box.screenWidth = c.screenWidth;
        box.answerAtLook = 1;
        testing::internal::CaptureStderr();
        EXPECT_EQ(Platform::MessageBox("File Error", c.text, MessageBoxButtons::Ok), MessageBoxResult::Ok);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(box.text, c.shown);
    }
    // A box that cannot be shown leaves the text on stderr as it was given.
    TestSupport::ScriptedMessageBox box;
    box.opens = false;
    box.screenWidth = 260;
    testing::internal::CaptureStderr();
    Platform::MessageBox("File Error", "Cannot read " + path + " at all.", MessageBoxButtons::Ok);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "File Error: Cannot read " + path + " at all.\n");
}

/// The Close messages the queue holds: one for each quit request the window is to act on.
int CloseMessagesQueued() {
    int closes = 0;
    Platform::Message message;
    while (Platform::PeekMessage(message)) closes += message.kind == Platform::MessageKind::Close ? 1 : 0;
    return closes;
}

// A box up on the screen runs no loop of ours; a quit from outside must still end it, and reach the main
// loop as the close that ends the client.
TEST(MessageBoxTest, AQuitRequestTakesTheBoxDownAndStaysForTheMainLoop) {
    struct Case {
        const char* name;
        MessageBoxButtons buttons;
        bool quitBefore;  ///< a request is waiting when the box is to be shown
        int signalNumber;
        int signalAtLook;
        int signalCount;
        int answerAtLook;
        int answer;
        bool opens;
        MessageBoxResult expected;
        int closed;        ///< boxes taken down unanswered
        int closeMessages;
        bool textOnStderr;
    };
    const Case cases[] = {
        {"SIGTERM while the start-up file box is up", MessageBoxButtons::Ok, false, SIGTERM, 3, 1, 0, 0, true,
         MessageBoxResult::Quit, 1, 1, false},
        {"SIGINT while a question is up", MessageBoxButtons::YesNo, false, SIGINT, 1, 1, 0, 0, true,
         MessageBoxResult::Quit, 1, 1, false},
        {"three signals close the window once", MessageBoxButtons::Ok, false, SIGTERM, 2, 3, 0, 0, true,
         MessageBoxResult::Quit, 1, 1, false},
        {"a quit already waiting: no box, the text on stderr", MessageBoxButtons::Ok, true, SIGTERM, 0, 0, 0, 0,
         true, MessageBoxResult::Quit, 0, 1, true},
        {"answered before any quit", MessageBoxButtons::YesNo, false, SIGTERM, 0, 0, 4, 1, true,
         MessageBoxResult::No, 0, 0, false},
        {"an answer and a signal at one look: the answer holds, the quit goes on", MessageBoxButtons::YesNo,
         false, SIGTERM, 2, 1, 2, 0, true, MessageBoxResult::Yes, 0, 1, false},
        {"closed without a button", MessageBoxButtons::OkCancel, false, SIGTERM, 0, 0, 1,
         Platform::MessageBoxDisplay::kNoButton, true, MessageBoxResult::Cancel, 0, 0, false},
        {"a box that cannot be shown answers as headless", MessageBoxButtons::YesNo, false, SIGTERM, 0, 0, 0, 0,
         false, MessageBoxResult::Yes, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::ClearMessageQueue();
        Platform::InstallQuitSignals();
        Platform::TakeQuitRequest();
        if (c.quitBefore) raise(SIGTERM);
        TestSupport::ScriptedMessageBox box;
        box.opens = c.opens;
        box.signalNumber = c.signalNumber;
        box.signalAtLook = c.signalAtLook;
        box.signalCount = c.signalCount;
        box.answerAtLook = c.answerAtLook;
        box.answer = c.answer;
        testing::internal::CaptureStderr();
        const MessageBoxResult result = Platform::MessageBox("File Error", "Failed to open file sound.kzp.", c.buttons);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(box.closed, c.closed);
        EXPECT_EQ(box.opened, c.quitBefore || !c.opens ? 0 : 1);
        EXPECT_EQ(err, c.textOnStderr ? "File Error: Failed to open file sound.kzp.\n" : "");
        EXPECT_EQ(CloseMessagesQueued(), c.closeMessages);
    }
}

}  // namespace
