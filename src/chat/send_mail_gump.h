// SendMailGump: the compose window - a new message, a reply or a forward. The recipient comes from the
// address book (a click on the To box opens the address chooser) or, for a reply, from the sender's entry;
// Send builds the mail text and hands it to the messenger. At most one exists; a new one closes the old.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chat/html_base_gump.h"
#include "chat/mail_text.h"

struct MailMessage;

class SendMailGump : public HTMLBaseGump {
public:
    static constexpr int32_t kMinimumWidth = 450;
    static constexpr int32_t kMinimumHeight = 300;
    static constexpr uint32_t kRecipientBoxFlags = 823;
    static constexpr uint32_t kSubjectBoxFlags = 309;
    static constexpr uint32_t kNewBodyFlags = 64;
    /// The body box's flag that hides the quoted blocks.
    static constexpr uint32_t kHideQuotes = 0x400;
    static constexpr const char16_t* kIncludeOriginal = u"Include Original Message";
    /// The command of a click on the recipient box.
    static constexpr int32_t kChooseRecipient = 50;

    /// A new message to the address entry at `recipientIndex`, or a reply to or a forward of the message at
    /// `replyIndex` or `forwardIndex` (-1: none). `parent` is the window that asked.
    SendMailGump(CGump* parent, int32_t gx, int32_t gy, int32_t w, int32_t h, int32_t recipientIndex,
                 int32_t replyIndex, int32_t forwardIndex);
    /// A mail that a server asked for, filled in: a fixed recipient, subject and body; the sender is the
    /// account name when `useAccountName` is set; `senderId` (may be empty) names the From address.
    SendMailGump(int32_t gx, int32_t gy, int32_t w, int32_t h, const MailRecipient& to, bool useAccountName,
                 const std::u16string& subject, const std::u16string& body, const std::u16string& senderId);
    ~SendMailGump() override;

    /// Send waits for a recipient and an edited body.
    void Refresh() override;
    void OnCommand(int command) override;
    /// 50: the chooser's entry (the value) becomes the recipient; 4: the discard box's OK closes the window.
    bool OnNotify(int32_t code, const char16_t* text, int32_t value) override;
    /// A press also brings the address chooser to the front.
    void OnLeftDown(int px, int py) override;

    /// Whether Send may go: a recipient and a body other than the prompt.
    bool CanSend() const;
    /// The mail text Send would hand to the messenger now.
    std::u16string MailText() const;

    std::optional<MailRecipient> recipient;
    bool recipientIsSystem = false;
    bool replying = false;
    bool forwarding = false;
    bool includeQuotes = true;
    bool useAccountName = false;
    std::u16string senderId;
    std::u16string sender;
    /// The quoted original bodies, in the order they show below the editable block.
    std::vector<std::u16string> quotes;
    /// The replied or forwarded message, kept alive while the window is open.
    std::shared_ptr<MailMessage> original;

private:
    void CloseOthersAndRelayout();
    void ShowRecipient();
};

/// `CustomSendMailGump`: the compose window of a server's mail request, over the mailbox when it is open
/// (at its place and size), else at (120, 90), 450 x 400.
void OpenCustomSendMailGump(const MailRecipient& to, bool useAccountName, const std::u16string& subject,
                            const std::u16string& body, const std::u16string& senderId);
