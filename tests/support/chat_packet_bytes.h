// Channel chat packets as a server writes them, for tests and the local test shard.
#pragma once

#include <cstdint>
#include <string>

#include "support/packet_bytes.h"

namespace TestSupport {

/// A big-endian UTF-16 text and its 0 unit.
inline void PutChatString(Bytes& b, const std::u16string& text) {
    for (char16_t unit : text) Put16(b, unit);
    Put16(b, 0);
}

/// 0xB2: type, the language's four bytes, the two strings.
inline Bytes ChatMessagePacket(uint16_t type, const std::u16string& first, const std::u16string& second = u"",
                               const std::string& language = "enu") {
    Bytes b = {0xB2, 0, 0};
    Put16(b, type);
    PutText(b, language, 4);
    PutChatString(b, first);
    PutChatString(b, second);
    return Close(b);
}

/// 0xB3 from the server: the language, a u16 not used, the text.
inline Bytes ChatTextPacket(const std::u16string& text, const std::string& language = "enu") {
    Bytes b = {0xB3, 0, 0};
    PutText(b, language, 4);
    Put16(b, 0);
    PutChatString(b, text);
    return Close(b);
}

}  // namespace TestSupport
