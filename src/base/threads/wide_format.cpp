// A small printf for UTF-16 formats: it walks the format itself, hands numbers to snprintf and copies
// texts unit by unit, so that every write goes through one bounded output.
#include "base/threads/wide_format.h"

#include <cstdarg>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace {

/// The output buffer: keeps size - 1 units and the terminator, and remembers whether it had to cut.
class WideOutput {
public:
    WideOutput(char16_t* buffer, int32_t size) : buffer(buffer), size(size) {}

    void Put(char16_t unit) {
        if (position < size - 1) {
            buffer[position++] = unit;
        } else {
            cut = true;
        }
    }
    void PutBytes(const char* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i)
            Put(static_cast<unsigned char>(bytes[i]));
    }
    void Pad(int32_t count) {
        // A huge width stops at the end of the buffer rather than counting on past it.
        for (int32_t i = 0; i < count; ++i) {
            if (position >= size - 1) {
                cut = true;
                return;
            }
            Put(u' ');
        }
    }
    int32_t Remaining() const { return size - 1 - position; }
    void MarkCut() { cut = true; }
    int32_t Finish() {
        buffer[position] = 0;
        return cut ? -1 : position;
    }

private:
    char16_t* buffer;
    int32_t size;
    int32_t position = 0;
    bool cut = false;
};

/// One conversion: "%", flags, width, precision, length modifier and the conversion letter.
struct Conversion {
    std::string flags;
    int32_t width = -1;      // -1: none
    int32_t precision = -1;  // -1: none
    std::string length;      // "", "hh", "h", "l", "ll", "L", "z", "j", "t"
    char16_t letter = 0;
};

bool IsFlag(char16_t unit) {
    return unit == u'-' || unit == u'+' || unit == u' ' || unit == u'#' || unit == u'0';
}
bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

int32_t ReadNumber(const char16_t*& at) {
    int64_t value = 0;
    while (IsDigit(*at)) {
        if (value < 0x7FFFFFFF) value = value * 10 + (*at - u'0');
        ++at;
    }
    return value > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(value);
}

/// Reads a conversion after its "%"; `at` ends on the conversion letter (or the terminator).
Conversion ParseConversion(const char16_t*& at, va_list& args) {
    Conversion conversion;
    while (IsFlag(*at))
        conversion.flags += static_cast<char>(*at++);
    if (*at == u'*') {
        ++at;
        conversion.width = va_arg(args, int);
        if (conversion.width < 0) {  // a negative width argument means left-justified
            conversion.flags += '-';
            conversion.width = conversion.width == INT32_MIN ? 0x7FFFFFFF : -conversion.width;
        }
    } else if (IsDigit(*at)) {
        conversion.width = ReadNumber(at);
    }
    if (*at == u'.') {
        ++at;
        if (*at == u'*') {
            ++at;
            int precision = va_arg(args, int);
            conversion.precision = precision < 0 ? -1 : precision;
        } else {
            conversion.precision = ReadNumber(at);
        }
    }
    static const char16_t* const kLengths[] = {u"hh", u"ll", u"h", u"l", u"L", u"z", u"j", u"t"};
    for (const char16_t* length : kLengths) {
        size_t n = length[1] != 0 ? 2 : 1;
        if (at[0] == length[0] && (n == 1 || at[1] == length[1])) {
            for (size_t i = 0; i < n; ++i)
                conversion.length += static_cast<char>(length[i]);
            at += n;
            break;
        }
    }
    conversion.letter = *at;
    return conversion;
}

/// Rebuilds the conversion as a narrow printf conversion (width and precision written out).
std::string NarrowSpec(const Conversion& conversion) {
    std::string narrowFormat = "%" + conversion.flags;
    if (conversion.width >= 0) narrowFormat += std::to_string(conversion.width);
    if (conversion.precision >= 0) narrowFormat += "." + std::to_string(conversion.precision);
    return narrowFormat + conversion.length + static_cast<char>(conversion.letter);
}

/// Formats one number with snprintf; only a very wide field needs more than the small buffer.
template <class T>
void PutNumber(WideOutput& out, const Conversion& conversion, T value) {
    std::string narrowFormat = NarrowSpec(conversion);
    char small[128];
    int written = std::snprintf(small, sizeof small, narrowFormat.c_str(), value);
    if (written < 0) {
        out.MarkCut();
        return;
    }
    if (static_cast<size_t>(written) < sizeof small) {
        out.PutBytes(small, static_cast<size_t>(written));
        return;
    }
    size_t kept = std::min(static_cast<size_t>(written), static_cast<size_t>(out.Remaining()));
    std::vector<char> room(kept + 1);
    std::snprintf(room.data(), room.size(), narrowFormat.c_str(), value);
    out.PutBytes(room.data(), kept);
    if (static_cast<size_t>(written) > kept) out.MarkCut();
}

void PutSigned(WideOutput& out, const Conversion& c, va_list& args) {
    const std::string& l = c.length;
    if (l == "l") return PutNumber(out, c, va_arg(args, long));
    if (l == "ll") return PutNumber(out, c, va_arg(args, long long));
    if (l == "z") return PutNumber(out, c, static_cast<ptrdiff_t>(va_arg(args, size_t)));
    if (l == "j") return PutNumber(out, c, va_arg(args, intmax_t));
    if (l == "t") return PutNumber(out, c, va_arg(args, ptrdiff_t));
    PutNumber(out, c, va_arg(args, int));  // "hh" and "h" arrive promoted to int
}

void PutUnsigned(WideOutput& out, const Conversion& c, va_list& args) {
    const std::string& l = c.length;
    if (l == "l") return PutNumber(out, c, va_arg(args, unsigned long));
    if (l == "ll") return PutNumber(out, c, va_arg(args, unsigned long long));
    if (l == "z") return PutNumber(out, c, va_arg(args, size_t));
    if (l == "j") return PutNumber(out, c, va_arg(args, uintmax_t));
    if (l == "t") return PutNumber(out, c, static_cast<size_t>(va_arg(args, ptrdiff_t)));
    PutNumber(out, c, va_arg(args, unsigned int));
}

/// Puts a text of `count` units read by `unitAt`, padded to the width.
template <class UnitAt>
void PutPadded(WideOutput& out, const Conversion& conversion, int32_t count, UnitAt unitAt) {
    bool left = conversion.flags.find('-') != std::string::npos;
    int32_t pad = conversion.width > count ? conversion.width - count : 0;
    if (!left) out.Pad(pad);
    for (int32_t i = 0; i < count; ++i)
        out.Put(unitAt(i));
    if (left) out.Pad(pad);
}

template <class Unit>
void PutText(WideOutput& out, const Conversion& conversion, const Unit* text, const Unit* nullText) {
    if (text == nullptr) text = nullText;
    int32_t count = 0;
    while (text[count] != 0 && (conversion.precision < 0 || count < conversion.precision))
        ++count;
    PutPadded(out, conversion, count, [text](int32_t i) {
        return static_cast<char16_t>(static_cast<std::make_unsigned_t<Unit>>(text[i]));
    });
}

void PutConversion(WideOutput& out, const Conversion& c, va_list& args) {
    bool narrow = c.length == "h" || c.letter == u'S' || c.letter == u'C';
    switch (c.letter) {
        case u'd':
        case u'i':
            return PutSigned(out, c, args);
        case u'u':
        case u'o':
        case u'x':
        case u'X':
            return PutUnsigned(out, c, args);
        case u'e':
        case u'E':
        case u'f':
        case u'F':
        case u'g':
        case u'G':
        case u'a':
        case u'A':
            if (c.length == "L") return PutNumber(out, c, va_arg(args, long double));
            return PutNumber(out, c, va_arg(args, double));
        case u'p':
            return PutNumber(out, Conversion{c.flags, c.width, -1, "", u'p'}, va_arg(args, void*));
        case u's':
        case u'S':
            if (narrow) return PutText(out, c, va_arg(args, const char*), "(null)");
            return PutText(out, c, va_arg(args, const char16_t*), u"(null)");
        case u'c':
        case u'C': {
            int value = va_arg(args, int);
            char16_t unit = narrow ? static_cast<char16_t>(static_cast<unsigned char>(value))
                                   : static_cast<char16_t>(value);
            return PutPadded(out, c, 1, [unit](int32_t) { return unit; });
        }
        case u'n':
            // Writing through a pointer taken from the argument list is not offered.
            (void)va_arg(args, void*);
            return;
        default:
            return;
    }
}

int32_t FormatWideStringV(char16_t* buffer, int32_t size, const char16_t* format, va_list& args) {
    if (buffer == nullptr || size < 1) return -1;
    WideOutput out(buffer, size);
    if (format == nullptr) {
        out.MarkCut();
        return out.Finish();
    }
    for (const char16_t* at = format; *at != 0; ++at) {
        if (*at != u'%') {
            out.Put(*at);
            continue;
        }
        ++at;
        if (*at == u'%') {
            out.Put(u'%');
            continue;
        }
        Conversion conversion = ParseConversion(at, args);
        if (*at == 0) break;  // a format that ends inside a conversion
        PutConversion(out, conversion, args);
    }
    return out.Finish();
}

}  // namespace

int32_t FormatWideString(char16_t* buffer, int32_t size, const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    int32_t result = FormatWideStringV(buffer, size, format, args);
    va_end(args);
    return result;
}
