// The message view.
#include "chat/read_mail_gump.h"

#include "chat/mail_gump.h"
#include "chat/mail_windows_internal.h"
#include "chat/send_mail_gump.h"
#include "gumps/button_gump.h"
#include "gumps/gump_handle.h"
#include "gumps/html_box.h"
#include "net/login_flow.h"
#include "net/messenger_protocol.h"

using namespace MailWindows;

namespace {

// Shows one message in a window and turns its buttons into replies, forwards and confirmed
// deletions. The window holds the message object rather than its index, and each action looks the
// index up anew because the table can change meanwhile. Delete commands only open a confirmation
// box; the answer arrives in OnNotify, which deletes the message and then the window itself.
constexpr int32_t kTo = 0;
constexpr int32_t kFrom = 1;
constexpr int32_t kDate = 2;
constexpr int32_t kSubject = 3;

// Each byte becomes one UTF-16 unit; no UTF-8 is decoded.
std::u16string AccountName() {
    const std::string& name = GetLoginFlow().accountName;
    return std::u16string(name.begin(), name.end());
}

}  // namespace

ReadMailGump::ReadMailGump(CGump* mailbox, int32_t gx, int32_t gy, int32_t w, int32_t h, int32_t messageIndex)
    : HTMLBaseGump(nullptr, gx, gy, w, h, 0), message(MessageAt(messageIndex)) {
    (void)mailbox;
    kindName = "ReadMailGump";
    title = u"Read Message";
    minimumWidth = kMinimumWidth;
    minimumHeight = kMinimumHeight;
    // An older view is deleted here; its destructor empties the slot before this window is stored
    // in it.
    TakeSlot(Windows().view, this);
    const MessageTexts texts = message != nullptr ? TextsOf(*message) : MessageTexts{};
    for (bool& shown : headerShown)
        shown = true;
    // A message without a To name is shown as addressed to the player's account, and its body box
    // gets the smaller flag set below.
    headers[kTo] = texts.toName.empty() ? AccountName() : texts.toName;
    headers[kFrom] = texts.fromName;
    headers[kDate] = texts.date;
    headers[kSubject] = texts.subject;
    bodyBox = new HTMLBox(this, 0, texts.toName.empty() ? kBodyFlagsWithoutTo : kBodyFlags, 0, true);
    bodyBox->SetText(texts.body.c_str(), kHtmlWindowTextColour);
    AddButton(kHtmlReply, 1);
    AddButton(kHtmlForward, 3);
    AddButton(kHtmlDelete, 4);
    AddButton(kHtmlDeleteCard, 5);
    Open();
    if (message != nullptr) MarkRead(*message);
}

ReadMailGump::~ReadMailGump() {
    LeaveSlot(Windows().view, this);
}

void ReadMailGump::Refresh() {
    const bool composing = GetSendMailGump() != nullptr;
    for (int32_t index : {kHtmlReply, kHtmlForward})
        if (buttons[index] != nullptr) buttons[index]->disabled = composing ? 1 : 0;
}

void ReadMailGump::OnCommand(int command) {
    // A message that has left the table gives -1, as does a null one, so the dereference below has
    // an object.
    const int32_t index = IndexOfMessage(message.get());
    if (index < 0) return;
    const MessageTexts texts = TextsOf(*message);
    switch (command) {
        case kHtmlReply:
        case kHtmlForward:
            // A reply or forward quotes the body, so without it the command is handed to
            // RequestBody instead of opening a compose window.
            if (!texts.bodyLoaded)
                RequestBody(texts, command, true);
            else
                new SendMailGump(this, 5, 5, width, height, -1, command == kHtmlReply ? index : -1,
                                 command == kHtmlForward ? index : -1);
            return;
        case kHtmlDelete:
            AskToConfirm(*this, kDeleteDialog, u"Are you sure you want to delete this message?");
            return;
        case kHtmlDeleteCard:
            AskToConfirm(*this, kDeleteCardDialog, DeleteCardText(texts.fromName));
            return;
        default:
            return;
    }
}

bool ReadMailGump::OnNotify(int32_t code, const char16_t*, int32_t) {
    if (code != kDeleteDialog && code != kDeleteCardDialog) return true;
    // The list may have changed while the box was open. If the message is gone, nothing is deleted
    // but the view still closes.
    const int32_t index = IndexOfMessage(message.get());
    if (index >= 0 && code == kDeleteDialog) DeleteMessage(index);
    if (index >= 0 && code == kDeleteCardDialog) {
        DeleteGreetingCard(index);
        SendMessengerCommand(kRequestLists, u"");
    }
    if (MailGump* mailbox = GetMailGump())
        mailbox->AfterDeletion();
    else
        RefreshMailIndicators();
    // The view closes with its box (a child of it): the box is told not to close itself again.
    delete this;
    // The window no longer exists here, so nothing after the delete may touch a member.
    return false;
}
