// The obscenity filter and the reserved-word test.
#include "world/speech_filters.h"

#include <bitset>
#include <cstring>
#include <string_view>

#include "base/text_search.h"
#include "base/wide_text.h"
#include "net/word_lists.h"

namespace {

bool IsSeparator(char16_t unit) { return unit == u' ' || unit == u'\'' || unit == u'-' || unit == u'.'; }

void Blot(char16_t* at, size_t length) {
    for (size_t i = 0; i < length; ++i)
        at[i] = kCensorCharacters[at[i] % 7];
}

bool HoldsCensorCharacter(const std::u16string& word) {
    for (char16_t unit : word)
        for (char16_t c : kCensorCharacters)
            if (unit == c) return true;
    return false;
}

/// Which folded units, and which pairs of neighbouring folded units, a text holds (hashed into bit sets,
/// so a collision only lets a word through to the search). A word can occur only where every unit and
/// every pair of it occurs, so a line against the whole list searches for few words besides those it
/// holds, and the list costs about one or two look-ups per word.
class TextDigest {
public:
    TextDigest(const char16_t* text, size_t length) {
        char16_t previous = 0;
        for (size_t i = 0; i < length; ++i) {
            const char16_t unit = WideCharToLower(text[i]);
            units_.set(unit % kBits);
            if (i > 0) pairs_.set(PairBit(previous, unit));
            previous = unit;
        }
    }
    /// False when the word cannot occur in the text as it was digested.
    bool MayHold(const std::u16string& word) const {
        char16_t previous = 0;
        for (size_t i = 0; i < word.size(); ++i) {
            const char16_t unit = WideCharToLower(word[i]);
            if (!units_.test(unit % kBits)) return false;
            if (i > 0 && !pairs_.test(PairBit(previous, unit))) return false;
            previous = unit;
        }
        return true;
    }

private:
    static constexpr size_t kBits = 4096;
    static size_t PairBit(char16_t first, char16_t second) { return (size_t{first} * 67 + second) % kBits; }

    std::bitset<kBits> units_;
    std::bitset<kBits> pairs_;
};

/// Censors the word unless the digest shows it cannot occur. Blotting only turns units into replacement
/// characters (which fold to themselves alone), so every pair of other units in the text was there when it
/// was digested: the digest never rules out a word that occurs, unless the word holds a replacement
/// character, and such a word is always searched.
void CensorWordIndexed(const std::u16string& word, char16_t* text, const TextDigest& digest) {
    if (HoldsCensorCharacter(word) || digest.MayHold(word)) CensorWord(word.c_str(), text);
}

std::u16string Widen(const char* text) {
    std::u16string wide;
    for (const char* p = text; *p != 0; ++p)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    return wide;
}

}  // namespace

void CensorWord(const char16_t* word, char16_t* text) {
    if (word == nullptr || text == nullptr || *word == 0) return;
    const std::u16string_view wanted(word);
    const size_t length = std::char_traits<char16_t>::length(text);
    // The search goes on after each blotted occurrence: a word of replacement characters that blot to
    // themselves would otherwise be found again for ever.
    for (size_t from = 0; from < length;) {
        const int32_t found = FindWideTextNoCase(wanted, std::u16string_view(text + from, length - from));
        if (found < 0) return;
        Blot(text + from + static_cast<size_t>(found), wanted.size());
        from += static_cast<size_t>(found) + wanted.size();
    }
}

void CensorText(char16_t* text) {
    if (text == nullptr) return;
    const std::vector<std::u16string>& words = GetObsceneWordList();
    if (words.empty()) return;
    const size_t length = std::char_traits<char16_t>::length(text);
    const TextDigest digest(text, length);
    for (const std::u16string& word : words) {
        if (!word.empty()) CensorWordIndexed(word, text, digest);
    }
}

void CensorTextNarrow(char* text) {
    if (text == nullptr) return;
    // The whole text, however long: a fixed widening buffer would be overrun by a long line.
    std::u16string wide = Widen(text);
    CensorText(wide.data());
    for (size_t i = 0; i < wide.size(); ++i)
        text[i] = static_cast<char>(static_cast<unsigned char>(wide[i]));
}

const std::vector<std::u16string>& GetReservedWords() {
    static const std::vector<std::u16string> kWords = {u"gm", u"counselor", u"seer", u"admin", u"administrator",
                                                        u"gamemaster"};
    return kWords;
}

bool ContainsReservedWord(const char16_t* text) {
    if (text == nullptr) return false;
    for (const std::u16string& word : GetReservedWords()) {
        // Only the first occurrence of each word is looked at.
        const int32_t at = FindWideTextNoCase(word.c_str(), text);
        if (at < 0) continue;
        const char16_t* found = text + at;
        const bool startsWord = found == text || IsSeparator(found[-1]);
        const char16_t after = found[word.size()];
        const bool endsWord = after == 0 || IsSeparator(after);
        if (startsWord && endsWord) return true;
    }
    return false;
}

bool ContainsReservedWordNarrow(const char* text) {
    if (text == nullptr) return false;
    std::u16string wide = Widen(text);
    CensorText(wide.data());
    return ContainsReservedWord(wide.c_str());
}
