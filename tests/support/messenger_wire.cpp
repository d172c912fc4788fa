// The messenger link's wire for the tests and the stand-in service.
#include "support/messenger_wire.h"

#include <array>

#include "base/wide_text.h"
#include "net/messenger_link.h"

namespace TestSupport {

namespace {

// By number; index 0 is the fallback for unknown numbers.
constexpr std::array<std::u16string_view, 16> kPrefixes = {
    u"ECHO: ", u"/g ", u"/b ", u"/a ", u"/d ", u"/v ", u"/r ", u"/x\r\n",
    u"/o ",    u"/s ", u"/i ", u"/e ", u"/m ", u"/y ", u"/j ", u"/q ",
};

}  // namespace

// Each unit is split by hand, low byte first, so the bytes do not depend on the host's byte order:
// u"A" gives 41 00 00 00. A zero unit inside the text would read back as the end of the message in
// SplitMessengerStream.
std::vector<uint8_t> MessengerMessageBytes(std::u16string_view text) {
    std::vector<uint8_t> bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

std::vector<std::u16string> SplitMessengerStream(std::span<const uint8_t> bytes, size_t* consumed) {
    std::vector<std::u16string> messages;
    std::u16string current;
    size_t used = 0;
    bool inMessage = false;
    // Stepping by whole pairs leaves an odd last byte, half a unit, unread and outside `consumed`.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (unit != 0) {
            current.push_back(unit);
            inMessage = true;
            continue;
        }
        if (inMessage) messages.push_back(current);
        current.clear();
        inMessage = false;
        // `used` moves on at a NUL and not at text units, so an unfinished message stays with the
        // caller. For 41 00 00 00 42 00 the result is "A" with 4 bytes consumed, and the "B" waits
        // for its NUL.
        used = i + 2;
    }
    if (consumed != nullptr) *consumed = used;
    return messages;
}

MessengerCommandText ParseMessengerCommand(std::u16string_view message) {
    MessengerCommandText parsed;
    size_t skip = 0;
    // The search starts at 1 because 0 doubles as "nothing found". "/x\r\n" gives command 7 with
    // an empty text, its CR LF being part of the prefix.
    for (size_t i = 1; i < kPrefixes.size(); ++i) {
        if (message.substr(0, kPrefixes[i].size()) == kPrefixes[i]) {
            parsed.command = static_cast<int32_t>(i);
            skip = kPrefixes[i].size();
            break;
        }
    }
    // An unknown prefix stays in the text: "/z hi" gives command 0 and "/z hi", whereas "ECHO: hi"
    // gives 0 and "hi".
    if (parsed.command == 0 && message.substr(0, kPrefixes[0].size()) == kPrefixes[0]) skip = kPrefixes[0].size();
    std::u16string_view text = message.substr(skip);
    if (text.size() >= 2 && text.substr(text.size() - 2) == u"\r\n") text.remove_suffix(2);
    parsed.text = std::u16string(text);
    return parsed;
}

std::vector<std::string> QueuedMessengerCommands() {
    std::vector<std::string> commands;
    const CGMSSock* link = GetMessengerLink();
    if (link == nullptr) return commands;
    // Reads the link's bytes without taking them out, so a second call sees the same commands. An
    // unfinished message at the end is left out.
    for (const std::u16string& message : SplitMessengerStream(link->SendBytes())) {
        const MessengerCommandText command = ParseMessengerCommand(message);
        commands.push_back(std::to_string(command.command) + " " + WideStringToUtf8(command.text));
    }
    return commands;
}

void ClearQueuedMessengerCommands() {
    DeleteMessengerConnection();
    CreateMessengerConnection();
}

}  // namespace TestSupport
