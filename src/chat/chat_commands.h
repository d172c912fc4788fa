// The typed command prefixes of the chat window's input line: a typed line becomes the chat text that
// 0xB3 carries, its command letter first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// One row: the "chat" string that holds the typed prefix, and the command letter it stands for.
struct ChatCommandPrefix {
    int32_t chatString;
    char16_t letter;
};

/// `ChatCommandPrefixTable`, tried in this order; the first row that matches wins.
inline constexpr ChatCommandPrefix ChatCommandPrefixTable[] = {
    {65, u'b'}, {66, u'c'}, {67, u'd'}, {72, u'i'}, {73, u'j'}, {85, u'v'}, {91, u'C'},
};

/// The chat text of a typed line. A row matches when the line begins with its string less the string's last
/// character, ignoring ASCII letter case; its letter then replaces that prefix, and one blank after the
/// prefix is dropped. A missing or empty string matches nothing. With no match the letter is "a" and the
/// whole line follows.
std::u16string ChatTextForTypedLine(std::u16string_view line);
