// The obscenity filter and the reserved-word test.
#include "world/speech_filters.h"

#include <array>
#include <cstring>

#include "base/text_functions.h"
#include "net/word_lists.h"

namespace {

constexpr char16_t Fold(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit; }

bool IsSeparator(char16_t unit) { return unit == u' ' || unit == u'\'' || unit == u'-' || unit == u'.'; }

bool MatchesAt(const char16_t* at, const char16_t* word, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (at[i] == 0 || Fold(at[i]) != Fold(word[i])) return false;
    return true;
}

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

/// Where each folded ASCII unit occurs in a text, so that a word is compared only where its first unit
/// stands: a line against the whole list costs about the number of matching first letters, not the
/// text's length times the list's.
class FirstUnitIndex {
public:
    explicit FirstUnitIndex(const char16_t* text, size_t length) {
        heads_.fill(-1);
        next_.assign(length, -1);
        // Built from the end so that each chain runs in rising position order.
        for (size_t i = length; i-- > 0;) {
            const char16_t unit = Fold(text[i]);
            if (unit >= 128) continue;
            next_[i] = heads_[unit];
            heads_[unit] = static_cast<int32_t>(i);
        }
    }
    int32_t First(char16_t unit) const { return unit < 128 ? heads_[unit] : -1; }
    int32_t Next(int32_t position) const { return next_[static_cast<size_t>(position)]; }

private:
    std::array<int32_t, 128> heads_{};
    std::vector<int32_t> next_;
};

/// Censors every occurrence from the start. Since the replacement characters are no letters, an occurrence
/// censored never makes a new one before it, so one pass in rising order is the same as searching again
/// from the start after each; a word that holds a replacement character takes the plain search.
void CensorWordIndexed(const std::u16string& word, char16_t* text, const FirstUnitIndex& index) {
    const size_t length = word.size();
    const char16_t first = Fold(word[0]);
    if (first >= 128 || HoldsCensorCharacter(word)) {
        CensorWord(word.c_str(), text);
        return;
    }
    for (int32_t at = index.First(first); at >= 0; at = index.Next(at)) {
        if (MatchesAt(text + at, word.data(), length)) Blot(text + at, length);
    }
}

std::u16string Widen(const char* text) {
    std::u16string wide;
    for (const char* p = text; *p != 0; ++p)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    return wide;
}

}  // namespace

void CensorWord(const char16_t* word, char16_t* text) {
    if (word == nullptr || text == nullptr || word[0] == 0) return;
    const size_t length = std::char_traits<char16_t>::length(word);
    // The search goes on after each blotted occurrence: a word of replacement characters that blot to
    // themselves would otherwise be found again for ever.
    char16_t* from = text;
    while (const char16_t* found = FindPrefixNoCaseW(from, word)) {
        char16_t* at = text + (found - text);
        Blot(at, length);
        from = at + length;
    }
}

void CensorText(char16_t* text) {
    if (text == nullptr) return;
    const std::vector<std::u16string>& words = GetObsceneWordList();
    if (words.empty()) return;
    const size_t length = std::char_traits<char16_t>::length(text);
    const FirstUnitIndex index(text, length);
    for (const std::u16string& word : words) {
        if (!word.empty()) CensorWordIndexed(word, text, index);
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
        const char16_t* found = FindPrefixNoCaseW(text, word.c_str());
        if (found == nullptr) continue;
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
