// The address book (`AddressGump`) and the address chooser of the compose window (`AddressOkCancelGump`):
// both show the address list; the book sends mail to an entry, deletes greeting cards and edits
// descriptions, the chooser hands the chosen entry to the compose window. At most one of each; a new one
// closes the old. Main thread only.
#pragma once

#include <cstdint>

#include "chat/html_base_gump.h"

class AddressGump : public HTMLBaseGump {
public:
    static constexpr int32_t kMinimumWidth = 400;
    static constexpr int32_t kMinimumHeight = 400;

    AddressGump(CGump* mailbox, int32_t gx, int32_t gy, int32_t w, int32_t h);
    ~AddressGump() override;

    /// Send waits for a selection and no open compose window; the card and description buttons need a
    /// selected entry that is not a system entry.
    void Refresh() override;
    void OnCommand(int command) override;
    bool OnNotify(int32_t code, const char16_t* text, int32_t value) override;
    /// The selected entry, -1 none.
    int32_t Selected() const;
};

class AddressOkCancelGump : public HTMLBaseGump {
public:
    static constexpr int32_t kMinimumWidth = 400;
    static constexpr int32_t kMinimumHeight = 200;

    /// `compose` hears the chosen entry.
    AddressOkCancelGump(CGump* compose, int32_t gx, int32_t gy, int32_t w, int32_t h);
    ~AddressOkCancelGump() override;

    void OnCommand(int command) override;
    int32_t Selected() const;

    CGump* compose = nullptr;
};
