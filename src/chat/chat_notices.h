// The texts that channel chat shows: a notice code's text (a localised text for a few codes, else the
// "chat" string table's entry) with its "%1" and "%2" filled in, and the "chat" table's entries by key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CWideString;

/// The "chat" string table's entry `n` of the current language, or null when the table or the entry is
/// missing. The table is read on its first use; a missing one is not looked for again. Main thread only.
const CWideString* ChatString(int32_t n);

/// `ChatNoticeText`: the text of a notice code. The codes 27, 28, 31, 33, 46, 61, 95, 104, 105 and 106
/// are localised texts; every other code is the "chat" table's entry, or "%1: %2" when it has none.
std::u16string ChatNoticeText(int32_t code);

/// `FormatChatNotice`: the notice's text with "%1" replaced by `first` and "%2" by `second`; any other
/// "%" is kept. The result grows with its arguments.
std::u16string FormatChatNotice(int32_t code, std::u16string_view first, std::u16string_view second);
/// The substitution itself, over any text.
std::u16string FillChatNotice(std::u16string_view text, std::u16string_view first, std::u16string_view second);

/// Shows a line of channel chat as a system line over the world view (the journal keeps it too), in
/// `ConferenceChatColor` and the player's speech font. A null language is the client's own.
void ShowChatLine(const std::u16string& text, const char* languageCode);
/// `FormatChatNotice` shown by `ShowChatLine`.
void ShowChatNotice(int32_t code, std::u16string_view first, std::u16string_view second,
                    const char* languageCode = nullptr);
