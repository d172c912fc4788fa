// The messenger link's wire as the tests and the stand-in service read and write it: UTF-16 messages, low
// byte first, each ended by a 16-bit NUL; the client's commands as a number and a text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TestSupport {

/// One message's bytes with its 16-bit NUL.
std::vector<uint8_t> MessengerMessageBytes(std::u16string_view text);

/// Cuts the complete messages (without their NULs) out of the front of a stream; `consumed`, when given,
/// receives the bytes used up (the rest is an unfinished message). Runs of NULs between messages are
/// skipped.
std::vector<std::u16string> SplitMessengerStream(std::span<const uint8_t> bytes, size_t* consumed = nullptr);

/// A client command read back: its number by its prefix (0 for "ECHO: " and anything unknown) and its
/// text without the prefix and the final CR LF.
struct MessengerCommandText {
    int32_t command = 0;
    std::u16string text;
};
MessengerCommandText ParseMessengerCommand(std::u16string_view message);

/// The commands waiting in the client's messenger link object, as "number text" in UTF-8 (empty without
/// a link object).
std::vector<std::string> QueuedMessengerCommands();
/// Forgets the commands waiting in the link object (a fresh, unconnected object takes its place).
void ClearQueuedMessengerCommands();

}  // namespace TestSupport
