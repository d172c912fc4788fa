// The typed command prefixes of channel chat.
#include "chat/chat_commands.h"

#include "base/wide_string.h"
#include "chat/chat_notices.h"

namespace {

// Turns a typed line into chat text by trying the prefix table row by row and putting the matching
// row's letter, or "a", in front.
char16_t AsciiLower(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? unit - u'A' + u'a' : unit; }

/// The line begins with the pattern, ignoring ASCII letter case.
bool StartsWithFolded(std::u16string_view line, std::u16string_view pattern) {
    if (line.size() < pattern.size()) return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (AsciiLower(line[i]) != AsciiLower(pattern[i])) return false;
    }
    return true;
}

}  // namespace

std::u16string ChatTextForTypedLine(std::u16string_view line) {
    for (const ChatCommandPrefix& row : ChatCommandPrefixTable) {
        const CWideString* text = ChatString(row.chatString);
        // Emptiness is tested first because Length() - 1 would wrap around for a length of 0.
        if (text == nullptr || text->GetText() == nullptr || text->Length() <= 0) continue;
        const std::u16string_view prefix(text->GetText(), static_cast<size_t>(text->Length()) - 1);
        if (!StartsWithFolded(line, prefix)) continue;
        std::u16string_view rest = line.substr(prefix.size());
        // With the string "/xy+" and the letter "b", the line "/XY  hi" loses "/XY" and one blank
        // and becomes "b hi".
        if (!rest.empty() && rest.front() == u' ') rest.remove_prefix(1);
        return row.letter + std::u16string(rest);
    }
    return u'a' + std::u16string(line);
}
