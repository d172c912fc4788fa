// ChatDialog: the small prompt window of channel chat - a title, one or two labelled inputs, confirm and
// cancel. The chooser opens it to name a new channel, the chat window to take a command's argument, and
// the menu bar's first Chat press of a login to ask the chat name (`OpenChatNameDialog`).
#pragma once

#include <cstdint>

#include "gumps/chat_control.h"

class CButtonGump;
class ChatTextBox;

// A dialog with a parent is its child, centred on it, and reports to it as it ends: `OnDialogCommitted`
// (first and second input texts) once confirmed, else `OnDialogCancelled`. It reports nothing when it ends
// together with its parent (or with every gump): there is nobody left to hear it. Without a parent it is a
// top-level window and a confirmation sends the first text as the chat name (0xB5). Main thread only.
class ChatDialog : public ChatControl {
public:
    static constexpr int32_t kConfirmArt = 2714;
    static constexpr int32_t kConfirmPressedArt = 2715;
    static constexpr int32_t kCancelArt = 2708;
    static constexpr int32_t kCancelPressedArt = 2709;
    static constexpr uint16_t kLabelColour = 0x7FE0;
    static constexpr uint16_t kInputColour = 0x7FFF;

    /// Builds, places and attaches the dialog, gives it the keys and starts editing the first input. A null
    /// second prompt makes a one-row dialog.
    ChatDialog(CGump* parentGump, int32_t dialogId, const char16_t* title, const char16_t* firstPrompt,
               const char16_t* secondPrompt);
    ~ChatDialog() override;

    /// Confirms (the dialog closes).
    void Confirm();
    /// Closes without confirming.
    void Cancel();

    bool OnLineEntered(const CWideString& text, ChatTextBox* box) override;
    void OnEditEnd() override;
    void OnKey(uint32_t code) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;

    int32_t id = -1;
    uint8_t cancelled = 1;
    ChatTextBox* titleBox = nullptr;
    ChatTextBox* firstLabel = nullptr;
    ChatTextBox* firstInput = nullptr;
    ChatTextBox* secondLabel = nullptr;
    ChatTextBox* secondInput = nullptr;
    ChatBorder* borders[7] = {};
    CButtonGump* confirmButton = nullptr;
    CButtonGump* cancelButton = nullptr;
    ChatTextBox* focused = nullptr;
};

/// Opens a `ChatDialog` with id -1 asking the chat name ("chat" strings 18 and 19); the dialog.
ChatDialog* OpenChatNameDialog(CGump* parentGump);
