// Channel chat on the game connection: the chat text the client sends (0xB3) and what the server's chat
// messages (0xB2) and channel texts (0xB3) do. The packet handlers (net/handlers/chat_handlers.h) read the
// packets and call in here; the speech input line and the chat windows send through `SendChatText`.
#pragma once

#include <cstdint>
#include <string_view>

/// A received chat string keeps at most this many units.
inline constexpr size_t kMaxChatStringUnits = 1023;

/// `SendChatText`: the chat text (its command letter first) in 0xB3 with `ClientLanguageCode`, only while
/// the game connection stands; otherwise nothing happens.
void SendChatText(const char16_t* text);

/// `HandleChatMessage`: one 0xB2 message. `language` is the message's language code (three letters and a
/// NUL); the two strings mean what the type says. Unknown types are ignored.
void HandleChatMessage(uint16_t type, const char* language, std::u16string_view first, std::u16string_view second);
/// `HandleChatText`: a received 0xB3 text, shown only while the chat window is open.
void HandleChatText(const char* language, std::u16string_view text);
