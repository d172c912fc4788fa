// What the messenger protocol asks of the floors above the net core: the mail and address tables, the mail
// windows, the page window, the GM chat window and the message boxes. Every received code that changes
// something outside the net core goes through this one table, claimed at start-up by the frame's wiring.
#pragma once

#include <cstdint>

#include "base/boundary.h"

// Unclaimed, a slot does nothing and answers false, 0 or -1 where documented. Main thread only; the tables
// behind the mail slots take their own lock.
struct MessengerBoundary : BoundaryTable {
    MessengerBoundary() : BoundaryTable("messenger") {}

    // ---- The mail and address tables ----
    /// `ResetMailMessages`: `MessengerState` becomes 3 (list being replaced) and the message table is
    /// emptied (the records stay with whoever still holds them).
    BoundarySlot<void()> resetMailMessages{this, "resetMailMessages"};
    /// `MailListReceived`: reads a received mail list (the text after the code) into the message table.
    BoundarySlot<void(const char16_t* text)> mailListReceived{this, "mailListReceived"};
    /// `StoreMailBody`: stores a received body with its message; the message's table index, or -1 when the
    /// message is not in the table or no longer exists. Unclaimed: -1.
    BoundarySlot<int32_t(const char16_t* text)> storeMailBody{this, "storeMailBody", NoMailIndex};
    /// `CountUnreadMail`: the messages not yet read.
    BoundarySlot<int32_t()> countUnreadMail{this, "countUnreadMail"};
    /// `RefreshMailIndicators`: the paperdolls' mail indicators and the open mail windows.
    BoundarySlot<void()> refreshMailIndicators{this, "refreshMailIndicators"};
    /// `ResetMailAddresses`: empties the address table (the records stay with whoever still holds them).
    BoundarySlot<void()> resetMailAddresses{this, "resetMailAddresses"};
    /// `AddressListReceived`: reads a received address book (the text after the code) into the address
    /// table and refreshes the windows that show it.
    BoundarySlot<void(const char16_t* text)> addressListReceived{this, "addressListReceived"};

    // ---- The mail windows ----
    /// The mailbox window is open.
    BoundarySlot<bool()> isMailboxOpen{this, "isMailboxOpen"};
    /// A body was stored at a table index: the mail windows' pending body action runs for it (49 opens
    /// the message view, 7 a reply, 10 a forward, each with the window that asked as its parent).
    BoundarySlot<void(int32_t index)> runPendingMailAction{this, "runPendingMailAction"};

    // ---- The page window ----
    /// `HTMLBaseGump::SetHtml` of the open page window; nothing while it is closed.
    BoundarySlot<void(const char16_t* html)> showPage{this, "showPage"};

    // ---- The GM chat window and its boxes ----
    /// The open GM chat window's place and size; false while none is open.
    BoundarySlot<bool(int32_t* x, int32_t* y, int32_t* width, int32_t* height)> gmChatBounds{this,
                                                                                             "gmChatBounds"};
    /// Destroys the open GM chat window.
    BoundarySlot<void()> closeGMChat{this, "closeGMChat"};
    /// Appends a received line to the open GM chat window in the default style.
    BoundarySlot<void(const char16_t* text)> addGMChatLine{this, "addGMChatLine"};
    /// The session a GM asked for: its number and the GM's name (the GM chat window opens with them).
    BoundarySlot<void(int32_t session, const char16_t* name)> setGMChatRequest{this, "setGMChatRequest"};
    /// `OkGump`: an HTML-styled OK box at a place and size, without an owner.
    BoundarySlot<void(int32_t x, int32_t y, int32_t width, int32_t height, const char16_t* text)> showOkBox{
        this, "showOkBox"};
    /// `OkCancelGump`: an HTML-styled OK/Cancel box of a size with a command, placed where the wiring
    /// chooses, without an owner (OK of command 51 opens the GM chat window).
    BoundarySlot<void(int32_t width, int32_t height, int32_t command, const char16_t* text)> showOkCancelBox{
        this, "showOkCancelBox"};

    // ---- The system lines ----
    /// A UTF-16 system line in a hue and font.
    BoundarySlot<void(const char16_t* text, uint16_t hue, uint16_t font)> showSystemLine{this, "showSystemLine"};

private:
    static int32_t NoMailIndex(const char16_t*) { return -1; }
};

/// The table in use.
MessengerBoundary& GetMessengerBoundary();
