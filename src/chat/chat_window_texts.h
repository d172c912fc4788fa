// The one-character texts of the chat windows, and the create request they build from them.
#pragma once

#include <string>

/// Put after a member name picked into an empty input line.
inline constexpr char16_t ChatNameSuffix[] = u" ";
/// Put after the argument a command's dialog took: the line is then sent at once.
inline constexpr char16_t ChatArgumentSuffix[] = u"$";
/// Sent as a chat text when the chat window closes.
inline constexpr char16_t ChatCloseText[] = u"X";
/// Around the password of a create request.
inline constexpr char16_t ChatPasswordOpen[] = u"{";
inline constexpr char16_t ChatPasswordClose[] = u"}";

/// The chat text that creates (and joins) a channel: "c", the name, and the password in its brackets when
/// one is given (null: none).
inline std::u16string ChatCreateRequestText(const char16_t* name, const char16_t* password) {
    std::u16string text = u"c";
    if (name != nullptr) text += name;
    if (password != nullptr) {
        text += ChatPasswordOpen;
        text += password;
        text += ChatPasswordClose;
    }
    return text;
}
