// Mail header dates and the C library's time calls. The date line is read by hand over its UTF-16 units
// with the rules of a scanf format, so that no 8-bit copy, no fixed buffer and no locale come into it.
#include "gumps/mail_date.h"

#include <cerrno>
#include <climits>
#include <string>
#include <time.h>

namespace {

bool IsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

/// A cursor over the date line with the conversions the format uses.
class DateScanner {
public:
    explicit DateScanner(std::u16string_view text) : text_(text) {}

    void SkipSpace() {
        while (pos_ < text_.size() && IsSpace(text_[pos_]))
            ++pos_;
    }
    /// "%Nc": exactly n units, white space included.
    bool Chars(size_t n, std::u16string_view* out) {
        if (n > text_.size() - pos_) return false;
        *out = text_.substr(pos_, n);
        pos_ += n;
        return true;
    }
    /// "%d": white space, an optional sign and at least one digit; a value past the int range is held at
    /// its end, where the later range checks refuse it.
    bool Number(int32_t* out) {
        SkipSpace();
        size_t p = pos_;
        bool negative = false;
        if (p < text_.size() && (text_[p] == u'-' || text_[p] == u'+')) negative = text_[p++] == u'-';
        if (p >= text_.size() || !IsDigit(text_[p])) return false;
        int64_t value = 0;
        for (; p < text_.size() && IsDigit(text_[p]); ++p) {
            if (value <= INT32_MAX) value = value * 10 + (text_[p] - u'0');
        }
        if (negative) value = -value;
        *out = static_cast<int32_t>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
        pos_ = p;
        return true;
    }
    /// A literal character of the format.
    bool Literal(char16_t c) {
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    /// "%s": white space, then the units up to the next white space (at least one).
    bool Word(std::u16string_view* out) {
        SkipSpace();
        size_t end = pos_;
        while (end < text_.size() && !IsSpace(text_[end]))
            ++end;
        if (end == pos_) return false;
        *out = text_.substr(pos_, end - pos_);
        pos_ = end;
        return true;
    }

private:
    std::u16string_view text_;
    size_t pos_ = 0;
};

/// The month 0-11 from its letters, or -1.
int32_t MonthFromLetters(std::u16string_view m) {
    const char16_t a = Upper(m[0]);
    const char16_t b = Upper(m[1]);
    const char16_t c = Upper(m[2]);
    switch (a) {
        case u'J':
            return b == u'A' ? 0 : c == u'N' ? 5 : 6;
        case u'F':
            return 1;
        case u'M':
            return c == u'R' ? 2 : 4;
        case u'A':
            return b == u'P' ? 3 : 7;
        case u'S':
            return 8;
        case u'O':
            return 9;
        case u'N':
            return 10;
        case u'D':
            return 11;
        default:
            return -1;
    }
}

}  // namespace

bool MailZoneOffset(std::string_view zone, int32_t* minutes) {
    auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    switch (zone.size()) {
        case 1:
            // The military letters; J is the observer's own time, which a mail date cannot mean.
            if (!isLetter(zone[0]) || upper(zone[0]) == 'J') return false;
            *minutes = 0;
            return true;
        case 2:
            *minutes = 0;
            return true;
        case 3: {
            const bool standard = upper(zone[1]) == 'S';
            switch (upper(zone[0])) {
                case 'C':
                    *minutes = standard ? -360 : -300;
                    return true;
                case 'E':
                    *minutes = standard ? -300 : -240;
                    return true;
                case 'M':
                    *minutes = standard ? -420 : -360;
                    return true;
                case 'P':
                    *minutes = standard ? -480 : -420;
                    return true;
                case 'G':
                    *minutes = 0;
                    return true;
                default:
                    return false;
            }
        }
        case 5: {
            for (size_t i = 1; i < 5; ++i) {
                if (!isDigit(zone[i])) return false;
            }
            const int32_t value =
                ((zone[1] - '0') * 10 + (zone[2] - '0')) * 60 + (zone[3] - '0') * 10 + (zone[4] - '0');
            *minutes = zone[0] == '-' ? -value : value;
            return true;
        }
        default:
            return false;
    }
}

int32_t ParseMailDate(std::tm* out, std::u16string_view text) {
    DateScanner scan(text);
    scan.SkipSpace();
    std::u16string_view weekday;
    std::u16string_view month;
    if (text.empty() || !scan.Chars(4, &weekday)) {
        // Nothing but white space (or nothing) is no date at all; a few letters are a bad one.
        bool blank = true;
        for (char16_t c : text)
            blank = blank && IsSpace(c);
        return blank ? kMailDateEmpty : kMailDateMalformed;
    }
    // 1. The seven fields in order; the zone word is optional.
    scan.SkipSpace();
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t year = 0;
    const bool seven = scan.Chars(3, &month) && scan.Number(&day) && scan.Number(&hour) &&
                       scan.Literal(u':') && scan.Number(&minute) && scan.Literal(u':') &&
                       scan.Number(&second) && scan.Number(&year);
    if (!seven) return kMailDateMalformed;
    std::u16string_view zoneWord;
    std::string zone = "UT";
    if (scan.Word(&zoneWord)) {
        // Units above 0x7F can never make a known zone; '?' keeps them from passing as letters.
        zone.clear();
        for (char16_t c : zoneWord)
            zone.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    // 2, 3. Month and zone.
    const int32_t monthIndex = MonthFromLetters(month);
    int32_t zoneMinutes = 0;
    if (monthIndex < 0 || !MailZoneOffset(zone, &zoneMinutes)) return kMailDateMalformed;
    // 4. As local time, moved by the zone, broken down again.
    std::tm fields{};
    fields.tm_sec = second;
    fields.tm_min = minute;
    fields.tm_hour = hour;
    fields.tm_mday = day;
    fields.tm_mon = monthIndex;
    const int64_t yearsSince1900 = static_cast<int64_t>(year) - 1900;
    if (yearsSince1900 < INT_MIN || yearsSince1900 > INT_MAX) return kMailDateNoTime;
    fields.tm_year = static_cast<int>(yearsSince1900);
    fields.tm_isdst = 0;
    errno = 0;
    const int64_t local = MakeTime(&fields);
    if (local == -1 && errno != 0) return kMailDateNoTime;
    if (!LocalTime(local - static_cast<int64_t>(zoneMinutes) * 60, out)) return kMailDateNoLocal;
    return kMailDateOk;
}

bool LocalTime(int64_t seconds, std::tm* out) {
    const time_t t = static_cast<time_t>(seconds);
    return localtime_r(&t, out) != nullptr;
}

int64_t MakeTime(std::tm* fields) { return static_cast<int64_t>(mktime(fields)); }

void InitTimeZone() { tzset(); }
