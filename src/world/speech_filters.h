// The obscenity filter and the reserved-word test over texts that other players wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Both match letters without regard to case on UTF-16 text, folded by `WideCharToLower` (so "CRÈME"
// matches "crème"); 8-bit texts are widened byte for byte (0x80-0xFF become U+0080-U+00FF) and narrowed
// back the same way. The obscene words are the list that net/word_lists.h loads. Main thread only.

/// The seven characters that stand in for a censored character c: entry c mod 7. None is a letter, so a
/// censored word never makes a new word.
inline constexpr char16_t kCensorCharacters[7] = {u'*', u'#', u'@', u'!', u'%', u'&', u'$'};

/// `CensorWord`: while the word occurs in the text (case folded), every character of that occurrence
/// becomes its replacement character; the text keeps its length. An empty word censors nothing.
void CensorWord(const char16_t* word, char16_t* text);
/// `CensorText`: `CensorWord` for every word of the obscene-word list, in list order.
void CensorText(char16_t* text);
/// `CensorTextNarrow`: the whole 8-bit text widened, censored and written back in place; any length.
void CensorTextNarrow(char* text);
/// `ContainsReservedWord`: for each reserved word, its first occurrence counts when it starts the text or
/// follows a separator (blank, apostrophe, hyphen, full stop), and ends the text or is followed by one.
bool ContainsReservedWord(const char16_t* text);
/// `ContainsReservedWordNarrow`: a widened copy, censored, then `ContainsReservedWord`; the text is kept.
bool ContainsReservedWordNarrow(const char* text);

/// The reserved words (the staff titles a player may not claim in speech).
const std::vector<std::u16string>& GetReservedWords();
