// The date line of a messenger mail header ("Tue Mar 14 10:20:30 2006 PST") read into a local broken-down
// time, and the thin wrappers of the C library's time calls that the mail lists use. The mail tables
// (gumps/mail_tables.h) call them for every received header.
#pragma once

#include <cstdint>
#include <ctime>
#include <string_view>

/// What `ParseMailDate` answers.
enum MailDateResult : int32_t {
    kMailDateOk = 0,
    kMailDateEmpty = -1,      ///< no text, or only white space
    kMailDateMalformed = -2,  ///< not "weekday month day h:m:s year [zone]", or an unknown month or zone
    kMailDateNoTime = -3,     ///< the fields do not make a time (`MakeTime` failed)
    kMailDateNoLocal = -4,    ///< the time cannot be broken down again (`LocalTime` failed)
};

/// Reads "%4c %3c %d %d:%d:%d %d %s" after leading white space (weekday ignored, month by its letters,
/// zone word optional: "UT" without one), takes the fields as local time, moves them by the zone's offset
/// and breaks the result down again into `out` as local time. On a failure `out` may be partly filled.
/// `InitTimeZone` must have run once before (the mail tables do it).
int32_t ParseMailDate(std::tm* out, std::u16string_view text);

/// The zone word's offset from UT in minutes; false for a zone the mail dates do not know. Military
/// letters and two-letter zones count as UT; "J" and non-letters fail; "+HHMM"/"-HHMM" are numeric.
bool MailZoneOffset(std::string_view zone, int32_t* minutes);

/// `localtime_r` of a 64-bit time; false when it cannot be broken down.
bool LocalTime(int64_t seconds, std::tm* out);
/// `mktime` of a broken-down local time; -1 when the fields make no time.
int64_t MakeTime(std::tm* fields);
/// `tzset`: reads the TZ setting once before dates are parsed (again after a test changes TZ).
void InitTimeZone();
