// Plain functions on zero-terminated UTF-16 texts: joining, case folding, numbers, UTF-8, Shift-JIS, colours.
#include "base/wide_text.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "base/files/file_manager.h"
#include "base/text_functions.h"
#include "base/threads/text_convert.h"
#include "base/threads/text_utils.h"
#include "base/wide_string.h"
#include "platform/message_box.h"

namespace {

/// Case pairs that the range rules of `WideCharToLower` do not cover; ended by a zero pair.
struct CasePair {
    char16_t from;
    char16_t to;
};
// WideCharToLower stops at the first pair whose first unit is 0, so a new pair belongs above the
// last one. The unit a pair gives still runs through the range rules, so it must lie outside those
// ranges or it changes again.
constexpr CasePair kCaseExceptions[] = {
    {0x0130, 0x0069},  // capital I with dot above: plain i
    {0x0178, 0x00FF},  // capital Y with diaeresis
    {0x0181, 0x0253},  // capital B with hook
    {0x0186, 0x0254},  // open O
    {0x0000, 0x0000},
};

/// The colour names, in the order they are tried.
struct ColorName {
    const char16_t* name;
    int32_t colour;
};
// ColorNameToRgb555 takes the first entry whose whole name starts the text, so a name that begins
// another name would have to stand after the longer one. Each colour holds five bits per channel
// with red on top: 31 << 10 is 0x7C00.
constexpr ColorName kColorNames[] = {
    {u"BLACK", 0x0001},       {u"RED", 0x7C00},          {u"LIME", 0x03E0},       {u"BLUE", 0x001F},
    {u"YELLOW", 0x7FE0},      {u"MAGENTA", 0x7C1F},      {u"FUCHSIA", 0x7C1F},    {u"CYAN", 0x03FF},
    {u"AQUA", 0x03FF},        {u"WHITE", 0x7BDE},        {u"DARKRED", 0x3C00},    {u"MAROON", 0x3C00},
    {u"GREEN", 0x01E0},       {u"DARKGREEN", 0x0168},    {u"DARKBLUE", 0x000F},   {u"NAVY", 0x000F},
    {u"DARKYELLOW", 0x3DE0},  {u"OLIVE", 0x3DE0},        {u"DARKMAGENTA", 0x3C0F}, {u"PURPLE", 0x3C0F},
    {u"DARKCYAN", 0x01EF},    {u"TEAL", 0x01EF},         {u"GRAY", 0x3DEF},       {u"GREY", 0x3DEF},
};

// One entry for each 16-bit index, so an index built from two bytes, at most 0xFFFF, stays inside
// the table.
constexpr int32_t kShiftJisEntries = 65536;
constexpr const char* kShiftJisCaption = "UnicodeStrcpyFromShiftJIS:";
constexpr const char* kShiftJisMissing =
    "Cannot open file 'sjis2uni.mul'. Cannot perform Auto-Translation into Japanese.";

/// Program lifetime once read: the Shift-JIS table.
std::unique_ptr<char16_t[]> g_shiftJisTable;

// Points at the terminator, so a copy made there overwrites it and joins the texts. Callers test
// for null first.
char16_t* TextEnd(char16_t* text) { return text + WideStrLen(text); }

// Gives -1 for a unit that is no digit in the chosen base, which ParseNumber takes as the end of
// the number. With hex set, "c" gives 12.
int DigitValue(char16_t unit, bool hex) {
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    if (!hex) return -1;
    if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
    return -1;
}

// Works in unsigned arithmetic so that a long number wraps instead of overflowing a signed type.
// Signs count wherever they stand before the scan ends: "1-2" flips the sign between the digits
// and gives -12. A leading blank ends the scan at once and gives 0.
int32_t ParseNumber(const char16_t* text, bool hex) {
    if (text == nullptr) return 0;
    uint32_t value = 0;
    int32_t sign = 1;
    for (; *text != 0; ++text) {
        if (*text == u'+') continue;
        if (*text == u'-') {
            sign = -sign;
            continue;
        }
        const int digit = DigitValue(*text, hex);
        if (digit < 0) break;
        value = value * (hex ? 16u : 10u) + static_cast<uint32_t>(digit);
    }
    // A sign of -1 becomes 0xFFFFFFFF, and multiplying by it negates the value modulo 2^32.
    return static_cast<int32_t>(value * static_cast<uint32_t>(sign));
}

/// Reads the table from the first file that opens; false when none does.
bool LoadShiftJisTable() {
    std::FILE* file = FileManager::open(kShiftJisTableFile, "rb");
    if (file == nullptr) file = FileManager::open(kShiftJisTableFallback, "rb");
    if (file == nullptr) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(kShiftJisEntries) * 2, 0);
    FileManager::read(bytes.data(), 1, bytes.size(), file);  // a short file leaves the rest 0
    FileManager::close(file);
    // Units are put together from bytes, low byte first, so the result does not depend on the
    // machine's byte order: 0x42 0x30 gives 0x3042.
    auto table = std::make_unique<char16_t[]>(kShiftJisEntries);
    for (int32_t i = 0; i < kShiftJisEntries; ++i)
        table[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    // Set only once the table is filled, because ShiftJisToWide takes a non-null pointer to mean
    // that loading is done.
    g_shiftJisTable = std::move(table);
    return true;
}

}  // namespace

void WideStrCat(char16_t* destination, const char16_t* source) {
    if (destination == nullptr) return;
    WideStrCpy(TextEnd(destination), source != nullptr ? source : u"");
}

void WideStrCatBounded(char16_t* destination, const char16_t* source, int32_t n) {
    AppendWideString(destination, n, source);
}

void WideStrCatChars(char16_t* destination, const char* text) {
    // The null test must come before TextEnd, which measures the text and adds to the pointer.
    if (destination == nullptr) return;
    WideStrFromChars(TextEnd(destination), text);
}

void WideStrFromChars(char16_t* destination, const char* text) {
    if (destination == nullptr) return;
    size_t i = 0;
    // The cast to signed char makes the result the same whether plain char is signed or not: byte
    // 0xE9 becomes -23 and then the unit 0xFFE9.
    for (; text != nullptr && text[i] != 0; ++i)
        destination[i] = static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(text[i])));
    destination[i] = 0;
}

void WideStrFromBytesBounded(char16_t* destination, int32_t n, const char* text) {
    NarrowToWideCopy(destination, text, n);
}

void WideStrToBytes(char* destination, const char16_t* text) {
    if (destination == nullptr) return;
    size_t i = 0;
    for (; text != nullptr && text[i] != 0; ++i)
        destination[i] = static_cast<char>(text[i] & 0xFF);
    destination[i] = 0;
}

void WideStrToBytesBounded(char* destination, int32_t n, const char16_t* text) {
    WideToNarrowCopy(destination, text, n);
}

void WideStrToAscii(char* destination, const char16_t* text) {
    if (destination == nullptr) return;
    char* out = destination;
    for (; text != nullptr && *text != 0; ++text) {
        // Only kept units move the output on, so dropped ones leave no gap and the result is never
        // longer than the source.
        if (*text < 128) *out++ = static_cast<char>(*text);
    }
    *out = 0;
}

bool IsAsciiTextW(const char16_t* text) {
    for (; text != nullptr && *text != 0; ++text) {
        if (*text >= 128) return false;
    }
    return true;
}

char16_t WideCharToLower(char16_t unit) {
    // The exceptions must be tried first: the range rule below would turn 0x0130 into 0x0131
    // instead of a plain i.
    for (const CasePair* pair = kCaseExceptions; pair->from != 0; ++pair) {
        if (pair->from == unit) {
            unit = pair->to;
            break;
        }
    }
    if ((unit >= u'A' && unit <= u'Z') || (unit >= 0x00C0 && unit <= 0x00DD)) return static_cast<char16_t>(unit + 32);
    if (unit >= 0x0100 && unit <= 0x0176) return static_cast<char16_t>(unit | 1);
    // Here the odd unit is the capital: 0x0179 becomes 0x017A, while 0x017A goes to 0x017B and
    // back to 0x017A.
    if (unit >= 0x0179 && unit <= 0x017D) return static_cast<char16_t>((unit + 1) & ~1);
    return unit;
}

// Made to be called again with its own result: " Say hi" writes "say" and returns the position of
// "hi". A null destination only moves the position on.
const char16_t* NextWideWord(const char16_t* text, char16_t* destination) {
    if (text == nullptr) {
        if (destination != nullptr) *destination = 0;
        return nullptr;
    }
    while (*text == u' ')
        ++text;
    char16_t* out = destination;
    for (; *text != 0 && *text != u' '; ++text) {
        if (out != nullptr) *out++ = (*text >= u'A' && *text <= u'Z') ? static_cast<char16_t>(*text + 32) : *text;
    }
    if (out != nullptr) *out = 0;
    // At the terminator the position stays put, so a further call yields an empty word and does
    // not read past the text.
    return *text == u' ' ? text + 1 : text;
}

// A text that starts with a blank ends the first loop at once, so the result is then the start of
// its first word.
const char16_t* SkipWideWord(const char16_t* text) {
    if (text == nullptr) return nullptr;
    while (*text != 0 && *text != u' ')
        ++text;
    while (*text == u' ')
        ++text;
    return text;
}

void TrimTrailingSpacesW(char16_t* text) {
    if (text == nullptr) return;
    int32_t n = WideStrLen(text);
    while (n > 0 && text[n - 1] == u' ')
        text[--n] = 0;
}

int32_t WideStrToInt(const char16_t* text) { return ParseNumber(text, false); }

int32_t WideHexToInt(const char16_t* text) { return ParseNumber(text, true); }

void IntToWideStr(int32_t value, char16_t* destination, int32_t radix) {
    if (destination == nullptr) return;
    *destination = 0;
    if (radix < 2 || radix > 36) return;
    char16_t* out = destination;
    // Widened to 64 bits before the sign change, because the absolute value of the smallest 32-bit
    // number does not fit in 32 bits.
    uint64_t magnitude = static_cast<uint64_t>(value < 0 ? -static_cast<int64_t>(value) : value);
    if (value < 0) *out++ = u'-';
    // The digit count: the smallest k with radix^k - 1 >= the value, at most 10.
    int digits = 1;
    uint64_t limit = static_cast<uint64_t>(radix);
    // For 255 in radix 16 the limit goes from 16 to 256, and 255 < 255 fails, so two digits
    // result: "ff". Zero keeps one digit. The cap of 10 means a small radix shows only the ten
    // lowest digits of a large value.
    while (digits < 10 && limit - 1 < magnitude) {
        limit *= static_cast<uint64_t>(radix);
        ++digits;
    }
    // Division yields the lowest digit first, so the places are filled from the right.
    for (int i = digits - 1; i >= 0; --i) {
        const auto digit = static_cast<int>(magnitude % static_cast<uint64_t>(radix));
        out[i] = static_cast<char16_t>(digit < 10 ? u'0' + digit : u'a' + digit - 10);
        magnitude /= static_cast<uint64_t>(radix);
    }
    out[digits] = 0;
}

char16_t* Utf8ToWide(char16_t* destination, const char* source, int32_t n) {
    if (destination == nullptr || n < 1) return destination;
    destination[0] = 0;
    if (source == nullptr) return destination;
    const auto* bytes = reinterpret_cast<const unsigned char*>(source);
    int32_t written = 0;
    while (written < n) {
        // A 0 byte ends the text, also where a sequence expected one of its later bytes.
        const int32_t need = bytes[0] < 0x80 ? 1 : (bytes[0] < 0xE0 ? 2 : 3);
        int32_t available = 0;
        // Stops at the first 0 byte, so a sequence cut short by the terminator is never read
        // beyond it.
        while (available < need && bytes[available] != 0)
            ++available;
        char16_t unit = 0;
        if (available < need || TakeUtf8Unit(bytes, available, unit) == 0) {
            destination[written++] = 0;
            break;
        }
        destination[written++] = unit;
        bytes += need;
    }
    // When all n units were filled, this replaces the last one: "abcd" with n = 3 leaves "ab" and
    // returns destination + 3. A text that ended sooner has its terminator counted too, so "ab"
    // with n = 8 also returns destination + 3.
    destination[n - 1] = 0;
    return destination + written;
}

int32_t WideToUtf8(char* destination, const char16_t* text, int32_t n) {
    if (n > 0) {
        if (destination == nullptr) return 0;
        destination[0] = 0;
    }
    if (text == nullptr) return 0;
    int32_t bytes = 0;
    for (; *text != 0; ++text) {
        const int32_t length = Utf8UnitLength(*text);
        if (n > 0) {
            // Two bytes always stay free: a unit goes in only while the output is below n - 1 - its size.
            if (!(bytes < n - 1 - length)) {
                // With n = 5 and one-byte units, three go in while the count is below 3; the
                // terminator then lands at index 3 and the result is 4.
                destination[bytes] = 0;
                return bytes + 1;
            }
            PutUtf8Unit(destination + bytes, *text);
        }
        // The next write position rests on this sum, so Utf8UnitLength must agree with the bytes
        // PutUtf8Unit writes.
        bytes += length;
    }
    if (n > 0) destination[bytes] = 0;
    return bytes + 1;
}

// The count alone decides the length, so a 0 unit inside the range is encoded like the others and
// does not stop the loop.
int32_t WideToUtf8Unbounded(char* destination, const char16_t* text, int32_t count) {
    int32_t bytes = 0;
    for (int32_t i = 0; text != nullptr && i < count; ++i) {
        if (destination != nullptr) {
            bytes += PutUtf8Unit(destination + bytes, text[i]);
        } else {
            bytes += Utf8UnitLength(text[i]);
        }
    }
    if (destination != nullptr) destination[bytes] = 0;
    return bytes;
}

std::u16string Utf8StringToWide(const std::string& text) {
    // Measures first, then converts into a string with one extra unit for the terminator; the
    // final resize cuts that unit off again.
    const int32_t needed = Utf8ToUtf16(0, nullptr, text.c_str());
    std::u16string out(static_cast<size_t>(needed) + 1, u'\0');
    const int32_t written = Utf8ToUtf16(needed + 1, out.data(), text.c_str());
    out.resize(static_cast<size_t>(written));
    return out;
}

std::string WideStringToUtf8(const std::u16string& text) {
    const int32_t needed = Utf16ToUtf8(0, nullptr, text.c_str());
    std::string out(static_cast<size_t>(needed) + 1, '\0');
    const int32_t written = Utf16ToUtf8(needed + 1, out.data(), text.c_str());
    out.resize(static_cast<size_t>(written));
    return out;
}

void ShiftJisToWide(char16_t* destination, int32_t capacity, const char* text) {
    if (destination == nullptr || capacity < 1) return;
    // Emptied before anything can fail, so a missing table or a null text leaves a valid empty
    // text.
    destination[0] = 0;
    if (!g_shiftJisTable && !LoadShiftJisTable()) {
        Platform::MessageBox(kShiftJisCaption, kShiftJisMissing, Platform::MessageBoxButtons::Ok);
        return;
    }
    if (text == nullptr) return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    int32_t written = 0;
    while (*bytes != 0 && written < capacity - 1) {
        uint32_t index = *bytes++;
        // Bytes 0x82 0xA0 form index 0x82A0 and give one unit, so the output never has more units
        // than the text has bytes.
        if (index > 126) {
            if (*bytes == 0) break;  // a lead byte with no trail byte: the terminator is not taken
            index = index << 8 | *bytes++;
        }
        destination[written++] = g_shiftJisTable[index];
    }
    destination[written] = 0;
}

int32_t ColorNameToRgb555(const char16_t* text) {
    if (text == nullptr) return -1;
    for (const ColorName& entry : kColorNames) {
        // Compares only the length of the name, so text after it is ignored: "redder" gives the
        // colour of RED.
        if (WideEqualsNNoCase(text, entry.name, WideStrLen(entry.name))) return entry.colour;
    }
    return -1;
}

int32_t ParseColorW(const char16_t* text) {
    if (text == nullptr) return -1;
    if (IsDigitW(*text)) return WideStrToInt(text);
    if (*text != u'#') return -1;
    // "#FF8000" gives 31 << 10 | 16 << 5 | 0 = 0x7E00. A "#" with no digits after it reads as 0,
    // which is black and not -1.
    const auto rgb = static_cast<uint32_t>(WideHexToInt(text + 1));
    return static_cast<int32_t>((((rgb >> 16) & 0xFF) >> 3) << 10 | (((rgb >> 8) & 0xFF) >> 3) << 5 |
                                ((rgb & 0xFF) >> 3));
}

int WideStrICmpBytes(const char16_t* wide, const char* bytes) {
    const std::u16string widened = WidenNarrowString(bytes != nullptr ? bytes : "");
    return WideStrICmp(wide, widened.c_str());
}

int BytesICmpWide(const char* bytes, const char16_t* wide) {
    const std::u16string widened = WidenNarrowString(bytes != nullptr ? bytes : "");
    // The widened text goes first here, so the sign of the result still describes the 8-bit text
    // against the wide one.
    return WideStrICmp(widened.c_str(), wide);
}

namespace WideTextInternal {
void ResetShiftJisTable() { g_shiftJisTable.reset(); }
}  // namespace WideTextInternal
