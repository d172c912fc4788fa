// The messenger's mail tables: the date line under UTC, the address parser, the order and the limit of
// both tables, a mail list with a notice, unread and read messages, bodies (the terminator, "DEAD", the
// length cut), and records that a holder keeps after the tables let go.
#include "gumps/mail_tables.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/wide_text.h"
#include "gumps/mail_date.h"
#include "net/messenger_link.h"
#include "net/messenger_protocol.h"
#include "support/messenger_wire.h"

namespace {

using TestSupport::ClearQueuedMessengerCommands;
using TestSupport::QueuedMessengerCommands;

std::string Utf8(const std::u16string& text) { return WideStringToUtf8(text); }

/// The dates run under UTC, whatever the machine's zone.
class UtcZone {
public:
    // Saves the machine's TZ, switches to UTC and has the program take the zone in again.
    UtcZone() {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        // Copied at once, because the pointer from getenv() need not survive the setenv() that
        // follows.
        if (had_) old_ = old;
        setenv("TZ", "UTC", 1);
        InitTimeZone();
    }
    ~UtcZone() {
        // An unset variable is not the same as an empty one, so had_ decides whether to put a
        // value back or to remove the variable.
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        // Needed after either branch; otherwise the program would go on with the UTC zone.
        InitTimeZone();
    }

private:
    bool had_ = false;
    std::string old_;
};

class MailTablesTest : public testing::Test {
protected:
    void SetUp() override {
        ClearMailMessages();
        ClearMailAddresses();
        // The connection object is enough here: no server is involved, and the tests read the
        // commands waiting in its queue.
        CreateMessengerConnection();
        // Each test starts with an empty queue, so what it reads there is its own doing.
        ClearQueuedMessengerCommands();
        MessengerState = 0;
    }
    void TearDown() override {
        ClearMailMessages();
        ClearMailAddresses();
        DeleteMessengerConnection();
        MessengerState = 0;
    }

    // A member, so it is built before SetUp() and destroyed after TearDown(): the whole test runs
    // under UTC.
    UtcZone utc_;
};

/// One header as the service sends it, after its number line.
std::u16string Header(int id, const std::u16string& to, const std::u16string& from,
                      const std::u16string& date, const std::u16string& subject, int read) {
    return Utf8StringToWide(std::to_string(id)) + u"\r\nTo: " + to + u"\r\nFrom: " + from + u"\r\nDate: " +
           date + u"\r\nSubject: " + subject + u"\r\nRead: " + Utf8StringToWide(std::to_string(read)) +
           u"\r\n";
}

TEST_F(MailTablesTest, MailDatesUnderUtc) {
    struct Case {
        const char* name;
        std::u16string text;
        // 0 is success, -1 an empty line, -2 fields or a zone that cannot be read, and -3 a date
        // that gives no time. The next test reaches -4.
        int32_t result;
        // Counted as in std::tm: months from 0 and years from 1900, so 2 and 106 are March 2006.
        // The defaults serve the failing cases, whose fields are not compared.
        int mon = 0, mday = 0, hour = 0, min = 0, sec = 0, year = 0;
    };
    // The result is in UT, so a zone behind it adds time: 10:20 PST is 18:20, 20:00 PST is 04:00
    // on the 15th, and 09:05 at -0130 is 10:35.
    const Case cases[] = {
        {"PST moves by eight hours", u"Tue Mar 14 10:20:30 2006 PST", 0, 2, 14, 18, 20, 30, 106},
        {"the numeric zone of PST", u"Tue Mar 14 10:20:30 2006 -0800", 0, 2, 14, 18, 20, 30, 106},
        {"past midnight into the next day", u"Tue Mar 14 20:00:00 2006 PST", 0, 2, 15, 4, 0, 0, 106},
        {"a half-hour zone behind UT", u"  Sat Jan  5 09:05:00 2008 -0130", 0, 0, 5, 10, 35, 0, 108},
        {"without a zone: UT", u"Tue Mar 14 10:20:30 2006", 0, 2, 14, 10, 20, 30, 106},
        {"daylight Eastern", u"Tue Mar 14 10:20:30 2006 EDT", 0, 2, 14, 14, 20, 30, 106},
        {"a military letter", u"Tue Jun 14 10:20:30 2006 z", 0, 5, 14, 10, 20, 30, 106},
        {"a two-letter zone", u"Tue jul 14 10:20:30 2006 XX", 0, 6, 14, 10, 20, 30, 106},
        {"no text", u"", -1},
        {"only white space", u"  \t ", -1},
        {"too few fields", u"Tue Mar 14 10:20", -2},
        {"an unknown month", u"Tue Qar 14 10:20:30 2006", -2},
        {"the observer's letter J", u"Tue Mar 14 10:20:30 2006 J", -2},
        {"a three-letter zone not known", u"Tue Mar 14 10:20:30 2006 UTC", -2},
        {"a five-character zone without digits", u"Tue Mar 14 10:20:30 2006 +01x0", -2},
        {"a four-character zone", u"Tue Mar 14 10:20:30 2006 +100", -2},
        {"a year before any time", u"Tue Mar 14 10:20:30 -2147483648", -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::tm t{};
        // The ASSERT stops at a wrong code, since the fields would mean nothing then.
        ASSERT_EQ(ParseMailDate(&t, c.text), c.result);
        if (c.result != 0) continue;
        EXPECT_EQ(t.tm_mon, c.mon);
        EXPECT_EQ(t.tm_mday, c.mday);
        EXPECT_EQ(t.tm_hour, c.hour);
        EXPECT_EQ(t.tm_min, c.min);
        EXPECT_EQ(t.tm_sec, c.sec);
        EXPECT_EQ(t.tm_year, c.year);
    }
    int32_t minutes = 0;
    ASSERT_TRUE(MailZoneOffset("EDT", &minutes));
    // Minutes ahead of UT, hence negative in the west: four hours for EDT, six for CST. The parser
    // takes the offset off: 10:20 minus -240 minutes is 14:20.
    EXPECT_EQ(minutes, -240);
    ASSERT_TRUE(MailZoneOffset("CST", &minutes));
    EXPECT_EQ(minutes, -360);
}

TEST_F(MailTablesTest, ADateThatCannotBeBrokenDownAgainIsMinusFour) {
    // The last hour of the last year the broken-down form holds, reached by counting days from January of
    // the largest year the line can name; the zone then moves it past that year's end.
    std::tm jan{};
    // tm_year counts from 1900, so this is the calendar year INT_MAX - 1900, which still fits in
    // the line. The last year tm can hold is INT_MAX + 1900, too large to be written as a 32-bit
    // year.
    jan.tm_year = INT_MAX - 3800;
    jan.tm_mday = 1;
    std::tm dec{};
    dec.tm_year = INT_MAX;
    dec.tm_mon = 11;
    dec.tm_mday = 31;
    const int64_t from = MakeTime(&jan);
    const int64_t to = MakeTime(&dec);
    ASSERT_GT(to, from);
    const int64_t year = static_cast<int64_t>(INT_MAX) - 3800 + 1900;
    ASSERT_LE(year, INT32_MAX);
    // The number of days from that January to the last December 31, plus one as days of the month
    // start at 1. Written as a day of January, it carries over into the last year.
    const int64_t day = 1 + (to - from) / 86400;
    const std::string line =
        "Mon Jan " + std::to_string(day) + " 23:00:00 " + std::to_string(year) + " -9959";
    std::tm t{};
    // At 23:00 the zone adds 99 hours and 59 minutes, which passes the end of the last year. The
    // time can be computed, but no tm can hold it.
    EXPECT_EQ(ParseMailDate(&t, Utf8StringToWide(line)), -4) << line;
    const std::string inside =
        "Mon Jan " + std::to_string(day) + " 20:00:00 " + std::to_string(year) + " GMT";
    // Shows that the huge day number alone is accepted, so the -4 above comes from the zone.
    EXPECT_EQ(ParseMailDate(&t, Utf8StringToWide(inside)), 0) << "the same day without the push is fine";
}

TEST_F(MailTablesTest, AddressFieldsStopAtTheLineEnd) {
    struct Case {
        const char* name;
        std::u16string text;
        std::u16string address, name_, place;
    };
    // The three fields are looked for separately, in any order, and may overlap: an address
    // without its closing mark runs to the line end and takes in the opening of the name, while
    // the name is still found.
    const Case cases[] = {
        {"all three", u"<9@messenger.invalid> \"Ash\" (Smith)", u"9@messenger.invalid", u"Ash", u"Smith"},
        {"the service's own mark", u"\"0\"<0@0>(0)", u"0@0", u"0", u"0"},
        {"no place", u"<1@x> \"Iris\"", u"1@x", u"Iris", u""},
        {"an opening on the next line does not count", u"<1@x>\r\n\"Iris\" (Tailor)", u"1@x", u"", u""},
        {"a field cut by the line end", u"<1@x \"Ir\nis\" (T)", u"1@x \"Ir", u"Ir", u""},
        {"a lone CR ends the line too", u"\"Ash\rForged\" (x)", u"", u"Ash", u""},
        {"nothing", u"plain words", u"", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string address, name, place;
        ParseMailAddress(c.text, &address, &name, &place);
        EXPECT_EQ(Utf8(address), Utf8(c.address));
        EXPECT_EQ(Utf8(name), Utf8(c.name_));
        EXPECT_EQ(Utf8(place), Utf8(c.place));
    }
    EXPECT_EQ(Utf8(ExtractDelimited(u"a {b} c", u'{', 512)), "b");
    // The maximum counts one place more than the text may fill: with 3, "bcd" gives two
    // characters.
    EXPECT_EQ(Utf8(ExtractDelimited(u"a [bcd] c", u'[', 3)), "bc") << "at most maximum - 1";
    EXPECT_EQ(Utf8(ExtractDelimited(u"a |b| c", u'|', 512)), "b") << "the same character closes";
    std::u16string name;
    // A null pointer leaves out a part that the caller does not want.
    ParseMailAddress(u"\"" + std::u16string(600, u'n') + u"\"", nullptr, &name, nullptr);
    // The parser's own limit is 512, so 600 characters are cut to 511.
    EXPECT_EQ(name.size(), 511u);
}

TEST_F(MailTablesTest, AMailListFilesMessagesInOrderAndTakesTheNoticeAsAnAddressChange) {
    const std::u16string list =
        Header(41, u"<7@m> \"Rowan\" (Lakeside)", u"<9@m> \"Ash\" (Smith)", u"Tue Mar 14 10:20:30 2006 PST",
               u"Later", 1) +
        Header(42, u"<7@m> \"Rowan\"", u"<8@m> \"Iris\" (Tailor)", u"Mon Mar 13 10:00:00 2006 GMT",
               u"Earlier", 0) +
        Header(43, u"", u"\"0\"<0@0>(0)", u"Mon Mar 13 10:00:00 2006 GMT", u"NEW_ADDRESS", 0) +
        Header(44, u"<6@m> \"Mira\"", u"<9@m> \"Ash\"", u"bad date", u"Odd", 1) + u"ignored line\r\n.\r\n";
    // The four headers arrive out of order on purpose. The third, from the service's own mark with
    // the subject NEW_ADDRESS, is the notice.
    MailListReceived(list);
    ASSERT_EQ(MailMessageCount(), 3) << "the notice is not listed";
    // Mira before Rowan; Rowan's two by time.
    EXPECT_EQ(MailMessageAt(0)->id, 44);
    EXPECT_EQ(Utf8(MailMessageAt(0)->date), "bad date") << "an unreadable date keeps its text";
    // An unreadable date does not lose the message; it gets the sort time 0.
    EXPECT_EQ(MailMessageAt(0)->sortTime, 0);
    const auto earlier = MailMessageAt(1);
    const auto later = MailMessageAt(2);
    // Both go to Rowan, so the time decides: 42 arrived after 41 but is dated a day before it.
    EXPECT_EQ(earlier->id, 42);
    EXPECT_EQ(later->id, 41);
    // A date that could be read is replaced by the short form.
    EXPECT_EQ(Utf8(later->date), "3/14/06");
    EXPECT_EQ(later->sortTime, 3349102830LL) << "past the 32-bit range";
    EXPECT_EQ(Utf8(later->toName), "Rowan");
    EXPECT_EQ(Utf8(later->toAddress), "7@m");
    EXPECT_EQ(Utf8(later->fromName), "Ash");
    EXPECT_EQ(Utf8(later->fromAddress), "9@m");
    EXPECT_EQ(Utf8(later->subject), "Later");
    EXPECT_EQ(later->read, 1);
    EXPECT_EQ(later->bodyLoaded, 0);
    // Message 42. The notice was unread as well but is not in the table.
    EXPECT_EQ(CountUnreadMail(), 1);
    // Looks up an id and gives its index, or -1 if it is not listed.
    EXPECT_EQ(FindMailMessage(42), 1);
    EXPECT_EQ(FindMailMessage(43), -1);
    EXPECT_EQ(QueuedMessengerCommands(), (std::vector<std::string>{"8 43", "2 "}))
        << "the notice is deleted and the address book fetched again";

    // A list without the notice asks for nothing more.
    ClearQueuedMessengerCommands();
    ResetMailMessages();
    // State 3 marks a list that is being replaced, until the new one arrives.
    EXPECT_EQ(MessengerState, 3);
    MailListReceived(Header(50, u"\"Rowan\"", u"\"Ash\"", u"", u"x", 0));
    EXPECT_EQ(MailMessageCount(), 1);
    EXPECT_EQ(QueuedMessengerCommands(), std::vector<std::string>{});
}

TEST_F(MailTablesTest, BothTablesStopAt1999) {
    std::u16string list;
    // Two more than the table holds. All keys are the same, so arrival alone can decide the order.
    for (int i = 1; i <= 2001; ++i) {
        list += Header(i, u"\"Rowan\"", u"\"Ash\"", u"Tue Mar 14 10:20:30 2006 GMT", u"s", 1);
    }
    MailListReceived(list);
    EXPECT_EQ(MailMessageCount(), kMailTableCapacity);
    // A full table turns away newcomers and does not push out older entries: 2000 and 2001 are
    // missing.
    EXPECT_EQ(MailMessageAt(kMailTableCapacity - 1)->id, 1999) << "equal keys keep their arrival order";
    std::u16string book;
    for (int i = 0; i < 2001; ++i)
        book += u"<" + Utf8StringToWide(std::to_string(i)) + u"@m> \"n\"\r\n";
    AddressListReceived(book);
    EXPECT_EQ(MailAddressCount(), kMailTableCapacity);
}

TEST_F(MailTablesTest, AnAddressBookPutsGroupsFirstAndStopsAtTheDot) {
    // The \x01 marks a group. A hex escape takes in all hex digits after it, so a place placed
    // directly behind it must not begin with 0 to 9 or a to f.
    AddressListReceived(
        u"<2@m> \"Iris\" (Tailor)\r\n<3@m> \"Ash\" (Smith)\r\n\r\n<4@m> \"Staff\" (\x01system)\r\n"
        u"<5@m> \"Ash\" (Baker)\r\n.\r\n<6@m> \"After\"\r\n");
    ASSERT_EQ(MailAddressCount(), 4) << "the empty line and what follows the dot make no entry";
    // Groups first, then by name, then by place: Baker's Ash comes before Smith's although it
    // arrived later.
    const char* order[] = {"Staff", "Ash", "Ash", "Iris"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Utf8(MailAddressAt(i)->name), order[i]) << i;
    EXPECT_EQ(MailAddressAt(0)->isGroup, 1);
    EXPECT_EQ(Utf8(MailAddressAt(1)->place), "Baker") << "then by place";
    RemoveMailAddress(0);
    // An index outside the table is ignored: four entries less the removed "Staff" are three.
    RemoveMailAddress(99);
    EXPECT_EQ(MailAddressCount(), 3);
}

TEST_F(MailTablesTest, BodiesDropTheirHeaderAndTerminatorAndADeadOneRefetchesTheList) {
    MailListReceived(Header(7, u"\"Rowan\"", u"\"Ash\"", u"", u"Hi", 0));
    // The first line is the id, the header runs to the blank line, and the closing dot goes
    // together with the line break before it, so the body ends in "two".
    EXPECT_EQ(StoreMailBody(u"7\r\nFrom: x\r\nSubject: Hi\r\n\r\nLine one\r\nLine two\r\n.\r\n"), 0);
    EXPECT_EQ(MailMessageAt(0)->bodyLoaded, 1);
    EXPECT_EQ(Utf8(MailMessageAt(0)->body), "Line one\r\nLine two");
    // A second body for the same message replaces the first.
    EXPECT_EQ(StoreMailBody(u"7\r\n\r\nNo header"), 0);
    EXPECT_EQ(Utf8(MailMessageAt(0)->body), "No header") << "no terminator, nothing cut";
    // -1 means that nothing was stored. An unknown id is no reason to ask the service again, as
    // the empty queue shows.
    EXPECT_EQ(StoreMailBody(u"8\r\n\r\nNot listed"), -1);
    EXPECT_EQ(QueuedMessengerCommands(), std::vector<std::string>{});
    // This id is listed, yet the result is -1: "DEAD" in place of a body means that the list
    // itself is out of date.
    EXPECT_EQ(StoreMailBody(u"7\r\nDEAD\r\n"), -1);
    EXPECT_EQ(QueuedMessengerCommands(), std::vector<std::string>{"9 "}) << "the mail list is asked again";
    // A body past the limit is cut without splitting a surrogate pair.
    std::u16string big = u"7\r\n\r\n" + std::u16string(kMailBodyCapacity - 1, u'a') + u"\U0001F600tail";
    EXPECT_EQ(StoreMailBody(big), 0);
    // The emoji takes two UTF-16 units, and its first would fill the last free place. Half a pair
    // is not kept, so the body ends one short of the capacity.
    EXPECT_EQ(MailMessageAt(0)->body.size(), kMailBodyCapacity - 1);
}

TEST_F(MailTablesTest, AHolderKeepsItsRecordAfterTheTablesLetGo) {
    MailListReceived(Header(7, u"\"Rowan\"", u"\"Ash\"", u"", u"Kept", 0) +
                     Header(8, u"\"Rowan\"", u"\"Iris\"", u"", u"Dropped", 1));
    AddressListReceived(u"<9@m> \"Ash\" (Smith)\r\n");
    ASSERT_EQ(StoreMailBody(u"7\r\n\r\nBody"), 0);
    // A shared pointer, as a window showing the message would hold: the record lives on while the
    // holder has it.
    const std::shared_ptr<MailMessage> shown = MailMessageAt(0);
    const std::shared_ptr<MailAddress> entry = MailAddressAt(0);
    ResetMailMessages();
    ResetMailAddresses();
    EXPECT_EQ(MailMessageCount(), 0);
    EXPECT_EQ(MailAddressCount(), 0);
    EXPECT_EQ(MessengerState, 3);
    // The same id again. Had the table filled in the old record, the holder would see the subject
    // and body change.
    MailListReceived(Header(7, u"\"Rowan\"", u"\"Ash\"", u"", u"New", 1));
    EXPECT_EQ(StoreMailBody(u"7\r\n\r\nNew body"), 0);
    EXPECT_EQ(Utf8(shown->subject), "Kept") << "a new list makes new records";
    // The new body went to the new record found by id 7, not to the one still held here.
    EXPECT_EQ(Utf8(shown->body), "Body");
    EXPECT_EQ(Utf8(entry->name), "Ash");
    RemoveMailMessage(0);
    // A negative index is ignored like one past the end.
    RemoveMailMessage(-1);
    EXPECT_EQ(MailMessageCount(), 0);
}

}  // namespace
