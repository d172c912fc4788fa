// Small text functions on zero-terminated 8-bit and UTF-16 texts and on std::string/std::u16string.
#include "base/text_functions.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <vector>

#include "base/threads/text_utils.h"
#include "base/wide_string.h"

namespace {

// Trims, searches, tests, formats, converts and splits texts, keeping no state between calls.
// Where the 8-bit and wide forms behave alike, thin wrappers share one template. The wide
// formatter and the UTF-8 record functions work one 16-bit unit at a time through PutUtf8Unit and
// TakeUtf8Unit, so each half of a surrogate pair becomes its own three-byte sequence and decodes
// back to the same half. Counting and extracting tokens both rest on FindTokenEnd, which alone
// decides where a token begins and ends.
constexpr int kFormatBufferSize = 2048;
// Limits bytes when encoding and units when decoding. The terminator comes on top, so a full
// result takes 256 elements.
constexpr int32_t kUtf8RecordLimit = 255;

template <typename Char>
Char FoldAscii(Char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<Char>(c + ('a' - 'A')) : c;
}

// The answer of iswspace depends on the C locale in force.
bool IsWhiteSpace(char16_t unit) { return std::iswspace(static_cast<wint_t>(unit)) != 0; }

template <typename Char>
bool IsNewline(Char c) {
    return c == '\n' || c == '\r';
}

template <typename Char>
size_t TextLength(const Char* text) {
    size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

template <typename Char>
void StripTrailing(Char* text) {
    if (!text) return;
    size_t n = TextLength(text);
    // The first character is never removed, so a text of newlines only keeps one: "\n\n" becomes
    // "\n".
    while (n > 1 && IsNewline(text[n - 1]))
        text[--n] = 0;
}

template <typename Char>
void NewlinesToBlanksImpl(Char* text) {
    if (!text) return;
    // Stripping comes first so that closing newlines do not turn into trailing blanks: "a\nb\r\n"
    // becomes "a b". A text of newlines only ends as a single blank.
    StripTrailing(text);
    for (; *text; ++text) {
        if (IsNewline(*text)) *text = ' ';
    }
}

template <typename Char>
bool IsDigit(Char c) {
    return c >= '0' && c <= '9';
}

template <typename Char>
bool IsIntegerImpl(const Char* text) {
    if (!text) return false;
    // No digit is required after the sign: the empty text and "-" both answer true.
    if (*text == '-') ++text;
    for (; *text; ++text) {
        if (!IsDigit(*text)) return false;
    }
    return true;
}

template <typename Char>
bool IsDigitImpl(const Char* text) {
    if (!text) return false;
    for (; *text; ++text) {
        if (!IsDigit(*text)) return false;
    }
    return true;
}

template <typename Char>
bool IsDecimalImpl(const Char* text) {
    if (!text) return false;
    if (*text == '-') ++text;
    bool seenPoint = false;
    for (; *text; ++text) {
        // Only the first point is accepted here. A second one reaches the digit test and fails, so
        // "1.5" passes and "1.2.3" does not.
        if (*text == '.' && !seenPoint) {
            seenPoint = true;
        } else if (!IsDigit(*text)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Must agree with what PutUtf8Unit writes, because EncodeUtf8 checks the room left with this
// length before writing.
int32_t Utf8UnitLength(char16_t unit) { return unit < 0x80 ? 1 : (unit < 0x800 ? 2 : 3); }

int32_t PutUtf8Unit(char* out, char16_t unit) {
    if (unit < 0x80) {
        out[0] = static_cast<char>(unit);
        return 1;
    }
    if (unit < 0x800) {
        out[0] = static_cast<char>(0xC0 | (unit >> 6));
        out[1] = static_cast<char>(0x80 | (unit & 0x3F));
        return 2;
    }
    // Four, six and six bits go into the three bytes: 0x20AC gives 0xE2 0x82 0xAC.
    out[0] = static_cast<char>(0xE0 | (unit >> 12));
    out[1] = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (unit & 0x3F));
    return 3;
}

// At least one byte must be available, as the lead is read unchecked. A result of 0 means that the
// sequence runs past the available bytes; the decoding loops must stop on it, since they would not
// advance.
int32_t TakeUtf8Unit(const unsigned char* bytes, int32_t available, char16_t& unit) {
    unsigned char lead = bytes[0];
    if (lead < 0x80) {
        unit = lead;
        return 1;
    }
    if (lead < 0xE0) {
        if (available < 2) return 0;
        unit = static_cast<char16_t>(((lead & 0x1F) << 6) | (bytes[1] & 0x3F));
        return 2;
    }
    if (available < 3) return 0;
    unit = static_cast<char16_t>(((lead & 0x0F) << 12) | ((bytes[1] & 0x3F) << 6) | (bytes[2] & 0x3F));
    return 3;
}

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }
bool IsBlankOrTabW(char16_t unit) { return unit == u' ' || unit == u'\t'; }

void TrimBlanks(char* text) {
    if (!text) return;
    size_t n = std::strlen(text);
    while (n > 0 && IsBlankOrTab(text[n - 1]))
        --n;
    size_t start = 0;
    while (start < n && IsBlankOrTab(text[start]))
        ++start;
    // The source and target overlap, hence memmove. In a text of blanks only, n is already 0, so
    // nothing moves and the text becomes empty.
    std::memmove(text, text + start, n - start);
    text[n - start] = 0;
}

void TrimWideText(char16_t* text, char16_t unit) {
    if (!text) return;
    // A unit of 0 selects white space; any other value trims exactly that unit and leaves blanks
    // alone.
    auto trimmed = [unit](char16_t c) { return unit ? c == unit : IsWhiteSpace(c); };
    size_t n = TextLength(text);
    while (n > 0 && trimmed(text[n - 1]))
        --n;
    size_t start = 0;
    while (start < n && trimmed(text[start]))
        ++start;
    std::memmove(text, text + start, (n - start) * sizeof(char16_t));
    text[n - start] = 0;
}

void TrimWideBlanks(char16_t** text, bool leading, bool trailing) {
    if (!text || !*text) return;
    // Leading blanks are skipped by moving the caller's pointer, while trailing ones are cut by
    // writing a terminator into the text. Afterwards the pointer may no longer be the start of its
    // allocation, so an owner must keep the original to free it.
    if (leading) {
        while (IsBlankOrTabW(**text))
            ++*text;
    }
    if (trailing) {
        size_t n = TextLength(*text);
        while (n > 0 && IsBlankOrTabW((*text)[n - 1]))
            --n;
        (*text)[n] = 0;
    }
}

void TrimWideBlanks(std::u16string& text, bool leading, bool trailing) {
    if (trailing) {
        size_t n = text.size();
        while (n > 0 && IsBlankOrTabW(text[n - 1]))
            --n;
        text.resize(n);
    }
    if (leading) {
        size_t start = 0;
        while (start < text.size() && IsBlankOrTabW(text[start]))
            ++start;
        text.erase(0, start);
    }
}

const char16_t* FindWholeWord(const char16_t* text, const char16_t* word) {
    if (!text || !word || !*text || !*word) return nullptr;
    size_t wordLength = TextLength(word);
    for (const char16_t* p = text; *p; ++p) {
        // A word begins at the start of the text or after white space: "cat" in "concat cat" is
        // found at offset 7, not 3.
        bool startsWord = p == text || IsWhiteSpace(p[-1]);
        if (!startsWord) continue;
        size_t i = 0;
        // The terminator of the text differs from every unit of the word, so the comparison stops
        // there and never reads beyond it.
        while (i < wordLength && p[i] == word[i])
            ++i;
        if (i == wordLength && (p[i] == 0 || IsWhiteSpace(p[i]))) return p;
    }
    return nullptr;
}

const char* FindPrefixNoCase(const char* text, const char* sought) {
    // An empty prefix never matches 8-bit text: the 8-bit prefix test says so.
    if (!text || !sought) return nullptr;
    for (; *text; ++text) {
        if (TextStartsWithNoCase(text, sought)) return text;
    }
    return nullptr;
}

const char16_t* FindPrefixNoCaseW(const char16_t* text, const char16_t* sought) {
    // An empty prefix matches a wide text at once: the wide prefix test says so.
    if (!text || !sought) return nullptr;
    // Tested before the loop because an empty text would never enter it and would give null
    // instead of a match.
    if (!*sought) return text;
    for (; *text; ++text) {
        if (WideStartsWithNoCase(text, sought)) return text;
    }
    return nullptr;
}

void StripTrailingNewlines(char* text) { StripTrailing(text); }
void StripTrailingNewlinesW(char16_t* text) { StripTrailing(text); }
void NewlinesToBlanks(char* text) { NewlinesToBlanksImpl(text); }
void NewlinesToBlanksW(char16_t* text) { NewlinesToBlanksImpl(text); }

bool IsWidePrefix(const char16_t* text, const char16_t* other) {
    if (!text) return true;
    if (!other) other = u"";
    // When the other text is shorter, its terminator differs from the current unit and ends the
    // loop before anything past it is read. A null or empty first text is a prefix of everything.
    for (; *text; ++text, ++other) {
        if (*text != *other) return false;
    }
    return true;
}

bool IsIntegerText(const char* text) { return IsIntegerImpl(text); }
bool IsIntegerTextW(const char16_t* text) { return IsIntegerImpl(text); }
bool IsDigitText(const char* text) { return IsDigitImpl(text); }
bool IsDigitTextW(const char16_t* text) { return IsDigitImpl(text); }
bool IsDecimalNumberText(const char* text) { return IsDecimalImpl(text); }
bool IsDecimalNumberTextW(const char16_t* text) { return IsDecimalImpl(text); }

int ParseBoolText(const char* text) {
    if (!text) return -1;
    static const char* const kFalseWords[] = {"no", "false", "0", "off"};
    static const char* const kTrueWords[] = {"yes", "true", "1", "on"};
    auto equalsNoCase = [text](const char* word) {
        const char* t = text;
        for (; *word; ++t, ++word) {
            // Only the text is folded, so the words in both lists must be lower case. "ON" matches
            // "on"; "only" matches the first two letters but fails the end test.
            if (FoldAscii(*t) != *word) return false;
        }
        return *t == 0;
    };
    for (const char* word : kFalseWords) {
        if (equalsNoCase(word)) return 0;
    }
    for (const char* word : kTrueWords) {
        if (equalsNoCase(word)) return 1;
    }
    return -1;
}

// The caller owns the copy and gives it back through FreeDuplicateText, because it comes from
// new[] and must not go to free.
char* DuplicateText(const char* text) {
    if (!text) return nullptr;
    size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

void FreeDuplicateText(char* text) { delete[] text; }

void AppendFormat(std::string& out, const char* format, ...) {
    if (!format) return;
    char buffer[kFormatBufferSize];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // The formatter returns the full length even when the output was cut to 2047 characters, so
    // the terminated buffer is appended rather than n characters.
    if (n > 0) out.append(buffer);
}

void AppendFormatW(std::u16string& out, const char16_t* format, ...) {
    if (!format) return;
    // 1. The format as UTF-8, so that the byte formatter can run it.
    std::string narrowFormat;
    // Because the byte formatter runs the converted format, a plain %s takes an 8-bit text, whose
    // bytes are then decoded as UTF-8.
    for (const char16_t* p = format; *p; ++p) {
        char sequence[3];
        narrowFormat.append(sequence, static_cast<size_t>(PutUtf8Unit(sequence, *p)));
    }
    // 2. Format in full, then decode at most 2047 units of the result.
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring pass uses up its argument list, so the writing pass needs a copy made
    // beforehand. Each list needs its own va_end, on the early return too.
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, narrowFormat.c_str(), args);
    va_end(args);
    if (n <= 0) {
        va_end(again);
        return;
    }
    std::vector<char> bytes(static_cast<size_t>(n) + 1);
    std::vsnprintf(bytes.data(), bytes.size(), narrowFormat.c_str(), again);
    va_end(again);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    int32_t remaining = n;
    for (int units = 0; units < kFormatBufferSize - 1 && remaining > 0; ++units) {
        char16_t unit = 0;
        int32_t used = TakeUtf8Unit(p, remaining, unit);
        if (used == 0) break;
        out.push_back(unit);
        p += used;
        remaining -= used;
    }
}

std::string NarrowWideString(const std::u16string& text) {
    std::string out(text.size(), '\0');
    // Keeps the low byte without any code page: units up to 0xFF survive a round trip through
    // WidenNarrowString, while 0x20AC becomes 0xAC.
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(text[i] & 0xFF);
    return out;
}

std::u16string WidenNarrowString(const std::string& text) {
    std::u16string out(text.size(), u'\0');
    // The cast to unsigned keeps bytes from 0x80 up from being sign-extended: 0xE9 becomes 0x00E9,
    // not 0xFFE9.
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<unsigned char>(text[i]);
    return out;
}

const char16_t* FindTokenEnd(const char16_t** tokenStart, const char16_t* text, SeparatorTest isSeparator,
                             bool quotes) {
    if (!text || !isSeparator) return nullptr;
    while (*text && isSeparator(*text))
        ++text;
    // Set even when no token follows; it then points at the terminator.
    if (tokenStart) *tokenStart = text;
    if (!*text) return nullptr;
    if (quotes && *text == u'"') {
        const char16_t* close = text + 1;
        while (*close && *close != u'"')
            ++close;
        // A closing quote counts only before a separator or the end. Otherwise the token is
        // scanned as plain text: with blanks as separators, "a b"c gives the token "a with its
        // opening quote.
        if (*close == u'"' && (close[1] == 0 || isSeparator(close[1]))) return close + 1;
    }
    const char16_t* end = text;
    while (*end && !isSeparator(*end))
        ++end;
    return end;
}

int32_t CountTokens(const char16_t* text, SeparatorTest isSeparator, bool quotes) {
    int32_t count = 0;
    const char16_t* start = nullptr;
    // The end of one token is where the next search starts. A token has at least one unit, so the
    // loop always advances, and null ends it.
    while ((text = FindTokenEnd(&start, text, isSeparator, quotes)) != nullptr)
        ++count;
    return count;
}

namespace {

/// Finds the first token of the source: its start and end offsets. False when there is none.
bool LocateFirstToken(const std::u16string& source, SeparatorTest isSeparator, bool quotes, size_t& begin,
                      size_t& end) {
    const char16_t* start = nullptr;
    const char16_t* stop = FindTokenEnd(&start, source.c_str(), isSeparator, quotes);
    if (!stop) return false;
    begin = static_cast<size_t>(start - source.c_str());
    end = static_cast<size_t>(stop - source.c_str());
    return true;
}

std::u16string Unquoted(std::u16string token) {
    // Runs on every extracted token, whatever the quotes flag says. The size test keeps a lone
    // quote, which is both front and back, as it is.
    if (token.size() >= 2 && token.front() == u'"' && token.back() == u'"')
        return token.substr(1, token.size() - 2);
    return token;
}

}  // namespace

bool GetFirstToken(std::u16string& token, const std::u16string& source, SeparatorTest isSeparator,
                   bool quotes) {
    size_t begin = 0;
    size_t end = 0;
    if (!LocateFirstToken(source, isSeparator, quotes, begin, end)) {
        token.clear();
        return false;
    }
    token = Unquoted(source.substr(begin, end - begin));
    return true;
}

bool TakeFirstToken(std::u16string& token, std::u16string& source, SeparatorTest isSeparator, bool quotes) {
    size_t begin = 0;
    size_t end = 0;
    if (!LocateFirstToken(source, isSeparator, quotes, begin, end)) {
        // The source stays as it was, even when it holds nothing but separators.
        token.clear();
        return false;
    }
    // Copied out before the source is cut. Taking from "a  b" gives "a" and leaves " b"; the next
    // call skips the blank that remains.
    std::u16string taken = Unquoted(source.substr(begin, end - begin));
    // The token and the one separator after it leave the source.
    source = end + 1 < source.size() ? source.substr(end + 1) : std::u16string();
    token = std::move(taken);
    return true;
}

int32_t EncodeUtf8(Utf8Record* out, const char16_t* units, int32_t count) {
    int32_t written = 0;
    if (!units) count = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t need = Utf8UnitLength(units[i]);
        // Without a record the bytes are only counted, and the 255-byte limit does not apply, so
        // the count can exceed what a record would receive.
        if (!out) {
            written += need;
            continue;
        }
        // A unit is written whole or not at all: with 254 bytes written, a two-byte unit ends the
        // encoding.
        if (written + need > kUtf8RecordLimit) break;
        written += PutUtf8Unit(out->bytes + written, units[i]);
    }
    if (out) out->bytes[written] = 0;
    return written;
}

int32_t DecodeUtf8(char16_t* out, const char* bytes, int32_t byteCount) {
    if (!out) return 0;
    int32_t units = 0;
    if (bytes) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes);
        int32_t position = 0;
        // Decoding ends at 255 units, at the byte count or at a zero byte, whichever comes first.
        while (units < kUtf8RecordLimit && position < byteCount && p[position] != 0) {
            char16_t unit = 0;
            int32_t used = TakeUtf8Unit(p + position, byteCount - position, unit);
            if (used == 0) break;
            out[units++] = unit;
            position += used;
        }
    }
    out[units] = 0;
    return units;
}
