// The compose window.
#include "chat/send_mail_gump.h"

#include <algorithm>

#include "chat/address_gump.h"
#include "chat/mail_gump.h"
#include "chat/mail_windows_internal.h"
#include "chat/read_mail_gump.h"
#include "gumps/button_gump.h"
#include "gumps/gump_handle.h"
#include "gumps/html_box.h"
#include "net/messenger_protocol.h"

using namespace MailWindows;

namespace {

// Runs the compose window in two forms: one opened by the player for a new message, reply or
// forward, and one filled in by a server. Both constructors claim the single compose slot, set up
// headers, boxes and buttons, and finish with Open. The recipient decides the sender's name in the
// player's form, and the address chooser and the discard box report back through OnNotify. Send
// gathers the boxes' text and the stored quotes into one mail text, hands it to the messenger and
// deletes the window.
constexpr int32_t kTo = 0;
constexpr int32_t kFrom = 1;
// Row 2 is skipped: the message view uses it for the date, which a draft does not show.
constexpr int32_t kSubject = 3;
/// A reply's or forward's body starts with the prompt and an empty line above the quote.
constexpr const char16_t* kQuotingBodyPrompt = u"[Enter message body here.]\n\n";
constexpr int32_t kCustomX = 120;
constexpr int32_t kCustomY = 90;
constexpr int32_t kCustomWidth = 450;
constexpr int32_t kCustomHeight = 400;

}  // namespace

// Deleting an older compose window already lays the others out once, with the slot empty. The
// second pass here comes after the slot is filled, so that their Reply and Forward buttons end up
// disabled.
void SendMailGump::CloseOthersAndRelayout() {
    TakeSlot(Windows().compose, this);
    // Their buttons wait while a compose window is open.
    RelayoutMailWindows();
}

SendMailGump::SendMailGump(CGump* parent, int32_t gx, int32_t gy, int32_t w, int32_t h, int32_t recipientIndex,
                           int32_t replyIndex, int32_t forwardIndex)
    : HTMLBaseGump(nullptr, gx, gy, w, h, 0) {
    (void)parent;
    kindName = "SendMailGump";
    minimumWidth = kMinimumWidth;
    minimumHeight = kMinimumHeight;
    CloseOthersAndRelayout();
    // A reply index wins when both are given. With both at -1 the lookup gives null and the window
    // starts a new message.
    original = MessageAt(replyIndex >= 0 ? replyIndex : forwardIndex);
    replying = replyIndex >= 0;
    forwarding = !replying && forwardIndex >= 0;
    const MessageTexts texts = original != nullptr ? TextsOf(*original) : MessageTexts{};

    // The recipient: for a reply the sender's own entry (address and name alike), else the one given.
    int32_t entry = replying ? FindAddress(texts.fromAddress, &texts.fromName) : -1;
    // Used for new messages and forwards, and for a reply whose sender has no matching entry. If
    // this is -1 as well, AddressAt gives null and the recipient stays unset.
    if (entry < 0) entry = recipientIndex;
    if (const std::shared_ptr<MailAddress> address = AddressAt(entry)) {
        recipient = RecipientOf(*address);
        recipientIsSystem = IsSystemEntry(*address);
    }
    // Has to follow the recipient lookup, since a system recipient changes the From text to the
    // account name.
    sender = SenderText(recipientIsSystem);

    title = replying ? u"Reply To Message" : forwarding ? u"Forward Message" : u"Send Message";
    headerShown[kTo] = headerShown[kFrom] = headerShown[kSubject] = true;
    headers[kFrom] = sender;
    // A reply shows its recipient as fixed header text; the other cases get a clickable box. toBox
    // therefore stays null in a reply.
    if (replying) {
        headers[kTo] = RecipientText(recipient ? &*recipient : nullptr);
    } else {
        toBox = new HTMLBox(this, kChooseRecipient, kRecipientBoxFlags, 0, true);
        ShowRecipient();
    }
    subjectBox = new HTMLBox(this, 0, kSubjectBoxFlags, 0, true);
    // The prefix is added without looking at the subject, so "Re: Hello" becomes "Re: Re: Hello".
    const std::u16string subject = replying     ? u"Re: " + texts.subject
                                   : forwarding ? u"Fwd: " + texts.subject
                                                : std::u16string(kSubjectPrompt);
    subjectBox->SetText(subject.c_str(), kHtmlWindowTextColour);

    const bool quoting = replying || forwarding;
    bodyBox = new HTMLBox(this, 0, quoting && !texts.toName.empty() ? 0 : kNewBodyFlags, 0, true);
    std::u16string body = quoting ? kQuotingBodyPrompt : kBodyPrompt;
    if (original != nullptr) {
        // The original is kept twice: the box text is for display, while MailText takes the quote
        // from this list. Both must hold the same body.
        quotes.push_back(texts.body);
        body += u"<BQ>" + texts.body + u"\n</BQ>";
    }
    bodyBox->SetText(body.c_str(), kHtmlWindowTextColour);

    AddButton(kHtmlMinimize, 0);
    AddButton(kHtmlClose, 0);
    AddButton(kHtmlResize, 0);
    if (quoting) {
        AddButton(kHtmlQuoteCheck, 1);
        checkboxLabel = kIncludeOriginal;
        AddButton(kHtmlSend, 4);
    } else {
        AddButton(kHtmlSend, 1);
    }
    AddButton(kHtmlCancel, 5);
    Open();
    // Replying or forwarding counts as reading, even if the message was never opened in the view.
    if (original != nullptr) MarkRead(*original);
}

// The recipient is fixed, so there is no To box and the header shows the name alone. The sender
// follows the accountName argument, not the recipient's description.
SendMailGump::SendMailGump(int32_t gx, int32_t gy, int32_t w, int32_t h, const MailRecipient& to,
                           bool accountName, const std::u16string& subject, const std::u16string& body,
                           const std::u16string& fromId)
    : HTMLBaseGump(nullptr, gx, gy, w, h, 0), recipient(to), useAccountName(accountName), senderId(fromId) {
    kindName = "SendMailGump";
    minimumWidth = kMinimumWidth;
    minimumHeight = kMinimumHeight;
    CloseOthersAndRelayout();
    sender = SenderText(useAccountName);
    title = u"Send Message";
    headerShown[kTo] = headerShown[kFrom] = headerShown[kSubject] = true;
    headers[kTo] = to.name;
    headers[kFrom] = sender;
    subjectBox = new HTMLBox(this, 0, kSubjectBoxFlags, 0, true);
    subjectBox->SetText(subject.c_str(), kHtmlWindowTextColour);
    // The server's body is the player's to change: it is not a prompt that the first click empties.
    bodyBox = new HTMLBox(this, 0, kNewBodyFlags | kHtmlPlainText, 0, true);
    bodyBox->SetText(body.c_str(), kHtmlWindowTextColour);
    bodyBox->placeholder = 0;
    subjectBox->placeholder = 0;
    AddButton(kHtmlMinimize, 0);
    AddButton(kHtmlClose, 0);
    AddButton(kHtmlResize, 0);
    AddButton(kHtmlSend, 1);
    AddButton(kHtmlCancel, 5);
    Open();
}

// The slot is emptied before the relayout, so the other windows find no compose window and can
// enable their buttons again. The chooser keeps a pointer to its compose window, so it must not
// outlive this one.
SendMailGump::~SendMailGump() {
    LeaveSlot(Windows().compose, this);
    // The chooser answers this window only.
    if (AddressOkCancelGump* chooser = GetAddressChooser())
        if (chooser->compose == this) delete chooser;
    RelayoutMailWindows();
}

void SendMailGump::ShowRecipient() {
    // Replies and server mails have no To box.
    if (toBox == nullptr) return;
    const std::u16string text = RecipientText(recipient ? &*recipient : nullptr);
    toBox->SetText(text.c_str(), kHtmlWindowTextColour);
}

// The body is compared with the exact prompt text, so a body that was emptied passes.
bool SendMailGump::CanSend() const {
    if (!recipient) return false;
    return bodyBox != nullptr && bodyBox->EditText() != kBodyPrompt;
}

// Can be called at any time: a missing recipient or box simply leaves its part of the draft empty.
// Subject and body are read from the boxes at the moment of the call.
std::u16string SendMailGump::MailText() const {
    MailDraft draft;
    if (recipient) draft.recipient = *recipient;
    draft.senderId = senderId;
    draft.sender = sender;
    draft.subject = subjectBox != nullptr ? subjectBox->EditText() : std::u16string();
    draft.body = bodyBox != nullptr ? bodyBox->EditText() : std::u16string();
    draft.quotes = quotes;
    draft.includeQuotes = includeQuotes;
    return ComposeMailText(draft);
}

void SendMailGump::Refresh() {
    if (buttons[kHtmlSend] != nullptr) buttons[kHtmlSend]->disabled = CanSend() ? 0 : 1;
}

void SendMailGump::OnCommand(int command) {
    switch (command) {
        case kChooseRecipient:
            // Half the window's size, a quarter of the way in: for 450 x 400 this is 225 x 200 at
            // (112, 100).
            new AddressOkCancelGump(this, width / 4, height / 4, width / 2, height / 2);
            return;
        case kHtmlQuoteCheck:
            // Only the flag changes; the quotes stay stored, so a second click brings them back.
            includeQuotes = !includeQuotes;
            if (bodyBox != nullptr) {
                // With flags 0x40, hiding gives 0x440 and showing again gives 0x40; the other bits
                // are kept.
                bodyBox->flags = includeQuotes ? bodyBox->flags & ~kHideQuotes : bodyBox->flags | kHideQuotes;
                // The layout has its own copy of the flags, which must match before the box
                // refreshes.
                if (bodyBox->layout) bodyBox->layout->flags = bodyBox->flags;
                bodyBox->Refresh();
            }
            Layout();
            return;
        case kHtmlCancel:
            AskToConfirm(*this, kDiscardDialog,
                         u"You have not sent this message. Are you sure you want to discard it?");
            return;
        case kHtmlSend: {
            // Checked here too, so the command does nothing without a recipient or an edited body,
            // whatever state the button is in.
            if (!CanSend()) return;
            const std::u16string text = MailText();
            SendMessengerCommand(kSendMail, text.c_str());
            // The text was copied into a local and sent before this, and the return follows at
            // once because no member may be used afterwards.
            delete this;
            return;
        }
        default:
            return;
    }
}

bool SendMailGump::OnNotify(int32_t code, const char16_t*, int32_t value) {
    if (code == kDiscardDialog) {
        // The box is this window's child and goes with it; it must not close itself again.
        delete this;
        return false;
    }
    if (code != kChooseRecipient) return true;
    const std::shared_ptr<MailAddress> entry = AddressAt(value);
    // The chosen entry may have left the table; the earlier recipient then stays.
    if (entry == nullptr) return true;
    recipient = RecipientOf(*entry);
    recipientIsSystem = IsSystemEntry(*entry);
    // The new recipient may switch between a system entry and an ordinary one, so the From text is
    // worked out again.
    sender = SenderText(recipientIsSystem);
    headers[kFrom] = sender;
    ShowRecipient();
    Render();
    Layout();
    return true;
}

void SendMailGump::OnLeftDown(int px, int py) {
    HTMLBaseGump::OnLeftDown(px, py);
    // Raised after the base class has handled the press, so the chooser has the last word on the
    // stacking order.
    if (AddressOkCancelGump* chooser = GetAddressChooser()) chooser->BringToFront(false);
}

void OpenCustomSendMailGump(const MailRecipient& to, bool useAccountName, const std::u16string& subject,
                            const std::u16string& body, const std::u16string& senderId) {
    // The mailbox is only read for its place and size. The new window stores itself in the compose
    // slot, so the pointer is not kept here.
    const MailGump* mailbox = GetMailGump();
    new SendMailGump(mailbox != nullptr ? mailbox->x : kCustomX, mailbox != nullptr ? mailbox->y : kCustomY,
                     mailbox != nullptr ? mailbox->width : kCustomWidth,
                     mailbox != nullptr ? mailbox->height : kCustomHeight, to, useAccountName, subject, body,
                     senderId);
}
