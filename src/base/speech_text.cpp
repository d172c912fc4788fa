// 8-bit text helpers: blank collapsing, the code-page conversions and the grid clamp.
#include "base/speech_text.h"

#include <algorithm>
#include <cstring>

#include "base/windows1252.h"

namespace {

// Edits and converts terminated texts in buffers the caller owns and clamps a grid cell; it
// allocates nothing and keeps no state. Both conversions work out the full size before they write,
// so a text is converted whole or not at all.
bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

void CollapseBlanks(char* text) {
    if (text == nullptr || text[0] == '\0' || text[1] == '\0') return;
    char* out = text;
    for (const char* in = text; *in; ++in) {
        // The comparison is with the last character written, not the last one read, so a run of
        // any length leaves one blank. Tabs are kept.
        if (*in == ' ' && out != text && out[-1] == ' ') continue;
        *out++ = *in;
    }
    *out = '\0';
}

int32_t WideToAnsi(char* buffer, const char16_t* text, int32_t size) {
    if (buffer != nullptr && size <= 0) return 0;
    if (text == nullptr) return 0;
    // 1. Count the bytes that the whole text needs.
    int32_t needed = 1;
    for (const char16_t* p = text; *p; ++p) {
        // Reading p[1] stays inside the text, since p[0] is not the terminator. The converting
        // loop must skip pairs in the same way, or the count and the bytes written would differ.
        if (IsHighSurrogate(p[0]) && IsLowSurrogate(p[1])) ++p;
        ++needed;
    }
    if (buffer == nullptr) return needed;
    if (needed > size) {
        buffer[0] = '\0';
        return 0;
    }
    // 2. Convert.
    int32_t n = 0;
    for (const char16_t* p = text; *p; ++p) {
        int byte = Windows1252::FromUnicode(*p);
        if (IsHighSurrogate(p[0]) && IsLowSurrogate(p[1])) ++p;
        buffer[n++] = static_cast<char>(byte < 0 ? '?' : byte);
    }
    buffer[n] = '\0';
    return needed;
}

int32_t AnsiToWide(char16_t* buffer, const char* text, int32_t size) {
    if (buffer != nullptr && size <= 0) return 0;
    if (text == nullptr) return 0;
    const int32_t needed = static_cast<int32_t>(std::strlen(text)) + 1;
    if (buffer == nullptr) return needed;
    if (needed > size) {
        buffer[0] = 0;
        return 0;
    }
    for (int32_t i = 0; i < needed - 1; ++i) buffer[i] = Windows1252::ToUnicode(static_cast<uint8_t>(text[i]));
    buffer[needed - 1] = 0;
    return needed;
}

void ClampGridPosition(int32_t& column, int32_t& row) {
    if (row < 0) {
        column = 0;
        row = 0;
        return;
    }
    // The row is known to be 0 or more here and needs only its upper limit: (70, 200) becomes (63,
    // 127).
    column = std::clamp(column, 0, 63);
    row = std::min(row, 127);
}
