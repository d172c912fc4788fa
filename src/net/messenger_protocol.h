// The messenger protocol: the numbered commands the client sends over the messenger link (a slash prefix,
// an argument and CR LF, in UTF-16), and the handling of every message the service sends back (a
// two-character slash code and its payload). The link (net/messenger_link.h) moves the bytes; what a
// received code changes above the net core goes through the messenger boundary table. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "net/messenger_boundary.h"

/// The command numbers, each with its prefix on the wire.
namespace MessengerCommand {
inline constexpr int32_t kFetchPage = 1;       ///< "/g " page address
inline constexpr int32_t kAddressBook = 2;     ///< "/b " (no argument): the address book
inline constexpr int32_t kAddAddress = 3;      ///< "/a " own address and the entry to add
inline constexpr int32_t kDeleteAddress = 4;   ///< "/d " entry
inline constexpr int32_t kRemoveAddress = 5;   ///< "/v " entry, before it is removed locally
inline constexpr int32_t kFetchBody = 6;       ///< "/r " message number
inline constexpr int32_t kSendMail = 7;        ///< "/x\r\n" the whole mail text
inline constexpr int32_t kDeleteMail = 8;      ///< "/o " message number
inline constexpr int32_t kMailList = 9;        ///< "/s " (no argument): the mail list; state 1
inline constexpr int32_t kGMChatOpened = 10;   ///< "/i " opening text
inline constexpr int32_t kGMChatClosed = 11;   ///< "/e " closing text
inline constexpr int32_t kGMChatLine = 12;     ///< "/m " one line
inline constexpr int32_t kMailboxClosed = 13;  ///< "/y " (no argument)
inline constexpr int32_t kMarkRead = 14;       ///< "/j " the caller's text: message number and " 1"
inline constexpr int32_t kQuery = 15;          ///< "/q " text
}  // namespace MessengerCommand

/// The mail list's progress, shared by the link, the protocol and the mail lists: 0 no list (every link
/// error sets it back), 1 requested, 3 being read, 2 read.
extern int32_t MessengerState;

/// Longest command text, in UTF-16 units (prefix and CR LF included); a longer text is cut on a character
/// boundary.
inline constexpr size_t kMessengerCommandUnits = 32000;
/// A received message of more units than this is ignored whole.
inline constexpr size_t kMessengerMessageUnits = 30000;
/// A notice's line is cut to this many units (with a log line).
inline constexpr size_t kMessengerNoticeUnits = 1024;

/// The box sizes and the command of the GM chat request.
inline constexpr int32_t kGMChatBoxWidth = 150;
inline constexpr int32_t kGMChatBoxHeight = 100;
inline constexpr int32_t kGMChatRequestCommand = 51;
/// The hue and font of the messenger's system lines: the new-mail line and the service's notices.
inline constexpr uint16_t kNewMailHue = 0;
inline constexpr uint16_t kNoticeHue = 43;
inline constexpr uint16_t kMessengerLineFont = 3;

/// The highest command number; each from 1 to it has a prefix of its own.
inline constexpr int32_t kLastMessengerCommand = 15;
/// The prefix of a command on the wire ("/s " for 9); "ECHO: " for a number without one of its own.
std::u16string_view MessengerCommandPrefix(int32_t command);

/// `FormatMessengerCommand`: appends the command's prefix, its text (not for commands 2, 9 and 13) and
/// CR LF to `out`, never past `kMessengerCommandUnits` units in all. Command 9 sets `MessengerState` to 1.
/// An unknown number is sent as "ECHO: " and the text.
void FormatMessengerCommand(std::u16string& out, int32_t command, const char16_t* text);
/// `SendMessengerCommand`: formats the command and queues it on the messenger link; dropped silently
/// without a link. `text` may be null (empty).
void SendMessengerCommand(int32_t command, const char16_t* text);
/// `SendMessengerText`: the same for 8-bit text, each byte widened to one unit.
void SendMessengerText(int32_t command, const char* text);

/// `HandleMessengerMessage`: one complete received message, as the link cut it out of the stream
/// (little-endian UTF-16 up to its 16-bit NUL; the bytes may stop without one).
void HandleMessengerMessage(std::span<const uint8_t> bytes);

/// The GM chat request last received: the session number and the GM's name.
struct GMChatRequest {
    int32_t session = 0;
    std::u16string name;
};
const GMChatRequest& LastGMChatRequest();

/// Forgets the protocol's state (state 0, no request): tests.
void ResetMessengerProtocol();
