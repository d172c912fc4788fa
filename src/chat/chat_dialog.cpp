// The prompt dialog of channel chat and the chat name dialog.
#include "chat/chat_dialog.h"

#include <string>

#include "chat/chat_notices.h"
#include "chat/chat_options.h"
#include "chat/chat_packets.h"
#include "chat/chat_window_layout.h"
#include "gumps/button_gump.h"
#include "gumps/chat_text_box.h"
#include "gumps/gump_manager.h"
#include "net/game_connection.h"
#include "net/packet_codec.h"
#include "render/text/unicode_text.h"

namespace {

// Builds a prompt window with one or two inputs and delivers the answer from its destructor.
// Confirm button and Enter clear `cancelled` and delete the dialog; the cancel button and a
// right-button release delete it with the flag untouched. The destructor then reports to the
// parent control or, when there is no parent, sends the first input as the chat name. Keys and the
// end of editing arrive at the dialog itself, which passes them to the input in `focused`.
constexpr int32_t kConfirmId = 1;
constexpr int32_t kCancelId = 0;
constexpr int32_t kChatNameTitle = 18;
constexpr int32_t kChatNamePrompt = 19;
constexpr int32_t kEdgeArt = 2700;
constexpr int32_t kSideArt = 2701;
/// A label is its text plus this much.
constexpr int32_t kLabelPadding = 4;

// Serves both buttons, told apart by `commandId`; a value other than kConfirmId cancels. Either
// call deletes the dialog, so nothing may use it afterwards.
void OnDialogButton(CGump* window) {
    if (window == nullptr || !IsValidObject(window)) return;
    auto* dialog = dynamic_cast<ChatDialog*>(window);
    if (dialog == nullptr) return;
    if (dialog->commandId == kConfirmId) {
        dialog->Confirm();
    } else {
        dialog->Cancel();
    }
}

int32_t LabelWidth(const char16_t* text) {
    // Lives until the return, so the width is measured while the chat font scope is in force. A
    // text 60 pixels wide gives 64, a null text 4.
    ChatTextFontScope font;
    return (text != nullptr ? GetUnicodeTextWidth(text) : 0) + kLabelPadding;
}

ChatTextBox* Box(ChatDialog* dialog) {
    return new ChatTextBox(dialog, true, false, 1, 0, ChatColorDialogBackground);
}

void Place(ChatTextBox* box, const ChatPlace& place) {
    box->SetBounds(place.x, place.y, place.width, place.height);
}

CButtonGump* Button(ChatDialog* dialog, int32_t art, int32_t pressedArt, int32_t buttonId) {
    // Made at (0, 0); the constructor moves it to its place from the layout.
    auto* button = new CButtonGump(0, 0, dialog, CButtonGump::kPush, 0, OnDialogButton, art, pressedArt, 0);
    button->buttonId = buttonId;
    button->hasButtonId = 1;
    CGump::Attach(button, dialog);
    return button;
}

void Move(CGump* gump, int32_t gx, int32_t gy) {
    // Both pairs are set together, so the restore position does not keep the one from
    // construction.
    gump->x = gump->restoreX = gx;
    gump->y = gump->restoreY = gy;
}

}  // namespace

ChatDialog::ChatDialog(CGump* parentGump, int32_t dialogId, const char16_t* title,
                       const char16_t* firstPrompt, const char16_t* secondPrompt)
    : ChatControl(0, 0, 0, nullptr, 1, kChatDialogWidth, 1), id(dialogId) {
    kindName = "chat dialog";
    const ChatArtSizes art = ReadChatArtSizes();
    const bool two = secondPrompt != nullptr;
    // The title's height is that of its one wrapped line.
    titleBox = Box(this);
    // The height of 1 is provisional: the title needs its width to wrap, the layout needs the
    // wrapped height, and Place sets the final bounds below.
    titleBox->SetBounds(art.sideWidth, art.edgeHeight, kChatDialogWidth - 2 * art.sideWidth, 1);
    titleBox->AddLine(title != nullptr ? title : u"", kLabelColour, kLabelColour, -1, -1, nullptr);
    const int32_t titleHeight =
        titleBox->Lines().empty() ? ChatTextBox::kLineHeight : titleBox->Lines().front().height;
    const ChatDialogLayout layout =
        LayOutChatDialog(art, titleHeight, two, LabelWidth(firstPrompt), LabelWidth(secondPrompt));
    // Replaces the height of 1 given to the base class, and must precede PlaceChatDialog, which
    // reads it.
    height = layout.height;
    stride = GumpStride(width);
    for (int32_t i = 0; i < layout.stripCount; ++i) {
        const ChatStrip& strip = layout.strips[i];
        borders[i] = new ChatBorder(this);
        borders[i]->BuildTiledStrip(strip.vertical, strip.vertical ? kSideArt : kEdgeArt, strip.x, strip.y,
                                    strip.length);
    }
    Place(titleBox, layout.title);
    firstLabel = Box(this);
    Place(firstLabel, layout.firstLabel);
    firstLabel->AddLine(firstPrompt != nullptr ? firstPrompt : u"", kLabelColour, kLabelColour, -1, -1,
                        nullptr);
    firstInput = Box(this);
    Place(firstInput, layout.firstInput);
    firstInput->AddLine(u"", kInputColour, kInputColour, -1, -1, nullptr);
    // With one prompt `secondInput` stays null, which the destructor and OnLeftUp take as the sign
    // of a single input.
    if (two) {
        secondLabel = Box(this);
        Place(secondLabel, layout.secondLabel);
        secondLabel->AddLine(secondPrompt, kLabelColour, kLabelColour, -1, -1, nullptr);
        secondInput = Box(this);
        Place(secondInput, layout.secondInput);
        secondInput->AddLine(u"", kInputColour, kInputColour, -1, -1, nullptr);
    }
    cancelButton = Button(this, kCancelArt, kCancelPressedArt, kCancelId);
    Move(cancelButton, layout.cancelX, layout.buttonY);
    confirmButton = Button(this, kConfirmArt, kConfirmPressedArt, kConfirmId);
    Move(confirmButton, layout.confirmX, layout.buttonY);

    // This also decides who gets the answer: a valid parent hears it through its callbacks,
    // otherwise the dialog is top-level and sends the name packet.
    const bool hasParent = parentGump != nullptr && IsValidObject(parentGump);
    int32_t dx = 0;
    int32_t dy = 0;
    PlaceChatDialog(hasParent, hasParent ? parentGump->width : 0, hasParent ? parentGump->height : 0, height,
                    dx, dy);
    Move(this, dx, dy);
    Attach(this, hasParent ? parentGump : nullptr);
    // Set before the dialog takes the focus, since its key and edit-end handlers do nothing while
    // `focused` is null.
    focused = firstInput;
    SetFocusGump(this);
    firstInput->StartEditing();
}

ChatDialog::~ChatDialog() {
    // The dialog reports as it ends, unless it ends with its parent or with every gump: a parent in its
    // own destruction can no longer take the report.
    if (FocusGump == this) CommitFocusGump();
    if (GumpDestroyingFlag) return;
    // Local copies: the pointers handed to the owner last only for the call, so an owner that
    // keeps a text must copy it.
    const CWideString first = firstInput != nullptr ? firstInput->GetInputText() : CWideString(u"");
    const CWideString second = secondInput != nullptr ? secondInput->GetInputText() : CWideString(u"");
    if (parent != nullptr) {
        ChatControl* const owner = ParentControl();
        // A parent that is not a chat control has no callbacks to call, and the answer is dropped.
        if (owner == nullptr) return;
        if (cancelled != 0) {
            owner->OnDialogCancelled(this);
        } else {
            owner->OnDialogCommitted(this, first.c_str(), secondInput != nullptr ? second.c_str() : nullptr);
        }
        return;
    }
    if (cancelled != 0 || !IsGameConnectionUp()) return;
    PacketBuffer<64> packet;
    BuildChatNamePacket(packet, first.c_str());
    SendPacket(packet);
}

void ChatDialog::Confirm() {
    // Must come before the delete, because the destructor reads the flag to choose its report.
    cancelled = 0;
    delete this;
}

void ChatDialog::Cancel() { delete this; }

bool ChatDialog::OnLineEntered(const CWideString&, ChatTextBox* box) {
    // Enter confirms; the inputs go with the dialog, so none starts a new line.
    if (box == firstInput || box == secondInput) Confirm();
    return false;
}

void ChatDialog::OnEditEnd() {
    if (focused != nullptr) focused->OnEditEnd();
}

void ChatDialog::OnKey(uint32_t code) {
    if (focused != nullptr) focused->OnKey(code);
}

void ChatDialog::OnLeftUp(int, int py) {
    // The first input's lower edge divides the window: with y 40 and height 20, a release at row
    // 59 picks the first input and one at 60 the second.
    ChatTextBox* const target =
        secondInput != nullptr && py >= firstInput->y + firstInput->height ? secondInput : firstInput;
    // Editing ends in the old input only when the target changes; a click on the same one just
    // starts editing again.
    if (focused != nullptr && focused != target) focused->OnEditEnd();
    focused = target;
    SetFocusGump(this);
    focused->StartEditing();
}

void ChatDialog::OnRightUp(int, int) { Cancel(); }

ChatDialog* OpenChatNameDialog(CGump* parentGump) {
    // A missing string gives an empty title or prompt, and the dialog still opens.
    const CWideString* title = ChatString(kChatNameTitle);
    const CWideString* prompt = ChatString(kChatNamePrompt);
    return new ChatDialog(parentGump, -1, title != nullptr ? title->c_str() : u"",
                          prompt != nullptr ? prompt->c_str() : u"", nullptr);
}
