// ReadMailGump: the message view - one message's To, From, Date and Subject over its read-only body, with
// Reply, Forward, Delete and Delete greeting card. Opening it marks the message read. At most one exists;
// a new one closes the old. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "chat/html_base_gump.h"

struct MailMessage;

class ReadMailGump : public HTMLBaseGump {
public:
    static constexpr int32_t kMinimumWidth = 450;
    static constexpr int32_t kMinimumHeight = 300;
    /// The body box's flags: a message with a To name shows its quotes and links, else links only.
    static constexpr uint32_t kBodyFlags = 66;
    static constexpr uint32_t kBodyFlagsWithoutTo = 2;

    /// The view of the message at `messageIndex` (nothing is shown for an index out of range). `mailbox` is
    /// the mailbox that opened it.
    ReadMailGump(CGump* mailbox, int32_t gx, int32_t gy, int32_t w, int32_t h, int32_t messageIndex);
    ~ReadMailGump() override;

    /// Reply and Forward wait while a compose window is open.
    void Refresh() override;
    void OnCommand(int command) override;
    bool OnNotify(int32_t code, const char16_t* text, int32_t value) override;

    /// The message shown, kept alive while the view is open even when the lists are replaced.
    std::shared_ptr<MailMessage> message;
};
