// Tests of the UTF-16 string class, the wide primitives and the small text functions.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/text_functions.h"
#include "base/wide_string.h"

namespace {

// Building a std::u16string from a null pointer is undefined, so null becomes the visible text
// "<null>" and a wrong result shows up as a failed expectation instead of a crash.
std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(u"<null>"); }
std::u16string Text(const CWideString& s) { return Text(s.GetText()); }

// A comparison may return any magnitude; reducing it to -1, 0 or 1 lets it be matched against the
// order column of the case table.
int Sign(int v) { return (v > 0) - (v < 0); }

// --- Comparison ----------------------------------------------------------------------------------

TEST(WideString, EqualityFoldsOnlyAsciiLettersWhileOrderingIsExactUnsigned) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool equal;
        int order;  // sign of the exact comparison of a with b
    } const cases[] = {
        {u"Hello", u"hELLO", true, -1},  // "H" (0x48) sorts before "h" (0x68)
        {u"hello", u"Hello", true, 1},  {u"\u00C9", u"\u00E9", false, -1},  // only ASCII letters fold
        {u"\uFFFF", u"a", false, 1},                                        // units are unsigned
        {u"abc", u"abcd", false, -1},   {nullptr, u"", true, 0},  // no buffer compares like the empty text
        {u"[", u"{", false, -1},                                  // neighbours of the letters do not fold
    };
    // Every row goes through the operators twice, with a string object and with a plain pointer on
    // the right. Equality and order are separate relations: for "Hello" and "hELLO" both a == b
    // and a < b hold, so code must not take a <= b as "less or equal by ==".
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        CWideString a(c.a);
        CWideString b(c.b);
        EXPECT_EQ(a == b, c.equal);
        EXPECT_EQ(a != b, !c.equal);
        EXPECT_EQ(a.IsEqual(b), c.equal);
        EXPECT_EQ(a == c.b, c.equal);
        EXPECT_EQ(a != c.b, !c.equal);
        // Only zero or not zero is fixed here for the folding comparison; the sign it gives for
        // unequal texts is left open.
        EXPECT_EQ(Sign(WideStrICmp(c.a, c.b)) == 0, c.equal);
        EXPECT_EQ(Sign(WideStrCmp(c.a, c.b)), c.order);
        EXPECT_EQ(a < b, c.order < 0);
        EXPECT_EQ(a > b, c.order > 0);
        EXPECT_EQ(a <= b, c.order <= 0);
        EXPECT_EQ(a >= b, c.order >= 0);
        EXPECT_EQ(a < c.b, c.order < 0);
        EXPECT_EQ(a >= c.b, c.order >= 0);
    }
}

// With a limit of 3 the differing units at index 3 are not reached, with 4 they are, and with 0
// nothing is compared. A limit of 5 runs past both texts, so the end of "ab" has to stop the
// comparison and sort before the "c".
TEST(WideString, NIcmpStopsAfterNUnits) {
    EXPECT_EQ(WideStrNICmp(u"abcX", u"ABCy", 3), 0);
    EXPECT_NE(WideStrNICmp(u"abcX", u"ABCy", 4), 0);
    EXPECT_EQ(WideStrNICmp(u"a", u"b", 0), 0);
    EXPECT_LT(WideStrNICmp(u"ab", u"abc", 5), 0);
}

// The two tests are not opposites. DiffersFromChar folds ASCII letters while EqualsChar is exact,
// so for "A" against 'a' both answer false. A text of two units differs from any single unit, even
// when each of its units would match.
TEST(WideString, SingleUnitTests) {
    CWideString a(u"A");
    EXPECT_FALSE(a.DiffersFromChar(u'a'));
    EXPECT_FALSE(a.EqualsChar(u'a'));
    EXPECT_TRUE(a.EqualsChar(u'A'));
    EXPECT_TRUE(CWideString(u"AA").DiffersFromChar(u'a'));
    EXPECT_TRUE(CWideString(u"\u00C9").DiffersFromChar(u'\u00E9'));
}

TEST(WideString, AsciiPrefixTests) {
    struct Case {
        const char16_t* string;  // null: a string without a buffer
        const char* text;
        bool prefixOf;
        bool startsWith;
    } const cases[] = {
        {u"Sound", "SoundVol=5", true, false},
        {u"SoundVol", "Sound", false, true},
        {u"", "anything", true, false},
        {u"abc", "", false, true},
        {nullptr, "x", false, false},
        {nullptr, "", false, false},
        {u"#HUE 5", "#HUE", false, true},
        {u"\u00E9t\u00E9", "\xE9t\xE9!", true, false},  // bytes compare zero-extended
        {u"\uFF41", "a", false, false},                 // no unit is cut to its low byte
    };
    // The two calls ask opposite questions: whether the string begins the text, and whether the
    // text begins the string. An empty string with a buffer is a prefix of any text, but a string
    // without a buffer answers false both ways, even for an empty text.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        CWideString s(c.string);
        EXPECT_EQ(s.IsPrefixOfAscii(c.text), c.prefixOf);
        EXPECT_EQ(s.StartsWithAscii(c.text), c.startsWith);
    }
}

// --- Construction, growth and ownership ----------------------------------------------------------

TEST(WideString, EightBitTextWidensEachByte) {
    // The literal is split because a hex escape takes in all hex digits that follow; joined, the
    // "A" would become part of the escape after \x.
    CWideString built(
        "\xE9\x80\xFF"
        "A");
    // The old text is longer than the new one, so the assignment must also write a terminator
    // after the fourth unit or the old tail would show.
    CWideString assigned(u"previous text");
    assigned =
        "\xE9\x80\xFF"
        "A";
    for (const CWideString* s : {&built, &assigned}) {
        EXPECT_EQ(Text(*s),
                  u"\u00E9\u0080\u00FF"
                  u"A");
        EXPECT_EQ(s->Length(), 4);
    }
    char16_t units[4];
    // The count is in bytes of source and leaves out the terminator: two units are copied and a
    // zero follows, so the target needs count + 1 units.
    WideStrNFromBytes(units, "\xE9xyz", 2);
    EXPECT_EQ(Text(units), u"\u00E9x");
}

TEST(WideString, ConstructionStates) {
    // Capacity counts the terminator, so an empty string built by default already owns one unit.
    // That is a different state from a string without a buffer, whose capacity is 0.
    CWideString empty;
    EXPECT_EQ(Text(empty), u"");
    EXPECT_EQ(empty.Capacity(), 1);

    // The cast names the wide pointer type, since a bare nullptr would fit a narrow text pointer
    // just as well.
    CWideString none(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(none.GetBuffer(), nullptr);
    EXPECT_EQ(none.Capacity(), 0);
    EXPECT_TRUE(none.IsEmpty());
    // Copying keeps the state without a buffer; it does not turn it into an allocated empty text.
    CWideString copyOfNone(none);
    EXPECT_EQ(copyOfNone.GetBuffer(), nullptr);

    CWideString unit(u'Q');
    EXPECT_EQ(Text(unit), u"Q");
    EXPECT_EQ(unit.Capacity(), 2);

    CWideString copy(unit);
    // Each string owns its own buffer, so changing or destroying one must not touch the other.
    EXPECT_NE(copy.GetBuffer(), unit.GetBuffer());
    EXPECT_EQ(Text(copy), u"Q");
}

// A new buffer is made just large enough for the text and its terminator, with no reserve.
// Appending unit by unit therefore reallocates at almost every step, and a pointer from GetBuffer
// stays good only while the new text still fits.
TEST(WideString, GrowthIsExactFitPlusOne) {
    CWideString s;
    EXPECT_EQ(s.Capacity(), 1);
    s = u"abc";  // 3 + 1
    EXPECT_EQ(s.Capacity(), 4);
    const char16_t* kept = s.GetBuffer();
    s = u"ab";  // fits: no new buffer
    EXPECT_EQ(s.GetBuffer(), kept);
    EXPECT_EQ(s.Capacity(), 4);
    s.Append(u"c");  // 2 + 1 + 1 fits in 4
    EXPECT_EQ(s.GetBuffer(), kept);
    s.Append(u"de");  // 2 + 1 + 3
    EXPECT_EQ(s.Capacity(), 6);
    s += u'f';  // exactly length + 2
    EXPECT_EQ(s.Capacity(), 7);
    s += u'g';
    EXPECT_EQ(s.Capacity(), 8);
    EXPECT_EQ(Text(s), u"abcdefg");
    EXPECT_EQ(s.Length(), 7);

    CWideString fromNull(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(fromNull.Assign(nullptr), nullptr);
    // Appending works without an earlier buffer: one unit and the terminator give a capacity of 2.
    fromNull.Append(u"x");
    EXPECT_EQ(fromNull.Capacity(), 2);

    CWideString n;
    // Three units are copied and the terminator is added, hence a capacity of 4; the source does
    // not have to end after the third unit.
    n.AssignN(u"abcdef", 3);
    EXPECT_EQ(Text(n), u"abc");
    EXPECT_EQ(n.Capacity(), 4);
    n.AssignN(u"xy", 10);  // n lowered to the text's length
    EXPECT_EQ(Text(n), u"xy");
}

// The call returns null although the string keeps its buffer and becomes empty, so the return
// value can't be used as a pointer to the string's text.
TEST(WideString, AssigningNullKeepsAnEmptyBuffer) {
    CWideString s(u"text");
    const char16_t* kept = s.GetBuffer();
    EXPECT_EQ(s.Assign(nullptr), nullptr);
    EXPECT_EQ(s.GetBuffer(), kept);
    EXPECT_EQ(Text(s), u"");
    EXPECT_EQ(s.Length(), 0);
}

TEST(WideString, PrependSizing) {
    CWideString s(u"abc");  // capacity 4
    CWideString front(u"xy");
    s.Prepend(front);  // 3 + max(1, 2) reaches 4: 4 + 2 = 6, not below 2 + 3 + 1
    EXPECT_EQ(Text(s), u"xyabc");
    EXPECT_EQ(s.Capacity(), 6);

    CWideString t(u"abc");  // capacity 4
    // After this call the text takes 6 units with its terminator while Capacity() still reports 4.
    // Capacity() is then no measure of the space the text occupies.
    t.Prepend(u"xy");       // the text form leaves the recorded capacity as it was
    EXPECT_EQ(Text(t), u"xyabc");
    EXPECT_EQ(t.Capacity(), 4);
    t.PrependChar(u'>');
    EXPECT_EQ(Text(t), u">xyabc");
    EXPECT_EQ(t.Capacity(), 4);
    // The text holds 6 units, one is added and the terminator needs one more, which gives the new
    // capacity of 8.
    t.Append(u"!");  // the understated capacity only makes the next growth reallocate
    EXPECT_EQ(Text(t), u">xyabc!");
    EXPECT_EQ(t.Capacity(), 8);

    CWideString none(static_cast<const char16_t*>(nullptr));
    none.PrependChar(u'z');
    EXPECT_EQ(Text(none), u"z");
}

TEST(WideString, OwnTextAsArgumentIsSafe) {
    // Each step reads a text that lies in the buffer it is about to replace or overwrite.
    CWideString s(u"abc");
    // The appended text is the string's own, and growth replaces the buffer. The old one must live
    // until both copies are made, or the second half would be read from freed memory.
    s.Append(s.GetBuffer());
    EXPECT_EQ(Text(s), u"abcabc");
    s += s;
    EXPECT_EQ(Text(s), u"abcabcabcabc");
    // Assigning through a reference to itself must leave the text alone; freeing or clearing the
    // target first would lose it.
    const CWideString& self = s;
    s = self;
    EXPECT_EQ(Text(s), u"abcabcabcabc");
    // The source starts 9 units into a 12-unit text that already fits, so the last "abc" moves
    // down to the front of the same buffer.
    s.Assign(s.GetBuffer() + 9);
    EXPECT_EQ(Text(s), u"abc");
    s.Prepend(s);
    EXPECT_EQ(Text(s), u"abcabc");
    // The string is "abcabc" here, so the pointer names its tail "bc". Moving the old text up
    // before reading that tail would change what is prepended.
    s.Prepend(s.GetBuffer() + 4);
    EXPECT_EQ(Text(s), u"bcabcabc");
    // From "bcabcabc" the three units starting at index 1 are "cab"; source and target overlap by
    // all but one unit.
    s.AssignN(s.GetBuffer() + 1, 3);
    EXPECT_EQ(Text(s), u"cab");
    // Source and target are one object: what follows the 'a' in "cab" is "b", and it replaces the
    // text it was taken from.
    s.GetTextAfter(s, u'a');
    EXPECT_EQ(Text(s), u"b");
}

// An index equal to the length already counts as outside. All indexes outside give the address of
// one zero unit that is shared between strings, so a caller can read the result without a range
// check.
TEST(WideString, AtPastTheEndGivesTheSharedZero) {
    CWideString s(u"abc");
    CWideString other(u"xyz");
    CWideString none(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(s.At(2), s.GetBuffer() + 2);
    const char16_t* zero = s.At(3);
    EXPECT_EQ(*zero, 0);
    EXPECT_NE(zero, s.GetBuffer() + 3);  // not this string's terminator
    // The list covers a negative index, the lowest possible one, one far past the end, another
    // string and a string without a buffer.
    for (const char16_t* p : {s.At(-1), s.At(INT32_MIN), s.At(100), other.At(3), none.At(0)}) {
        EXPECT_EQ(p, zero);
    }
}

// The operator returns a reference to one shared object, so each addition overwrites the result of
// the one before: first was "abcd" and reads "efgh" after the second addition. A result that is
// needed later must be copied before the next addition.
TEST(WideString, OperatorPlusHandsBackOneSharedResult) {
    CWideString a(u"ab"), b(u"cd"), c(u"ef"), d(u"gh");
    const CWideString& first = a + b;
    const CWideString& second = c + d;
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(Text(first), u"efgh");

    // The shared result on either side still gives the right text.
    EXPECT_EQ(Text(a + (b + c)), u"abcdef");
    EXPECT_EQ(Text((a + b) + c), u"abcdef");
    // The right operand is a pointer into the shared result itself, "cd!", which the outer
    // addition is about to overwrite. It has to be read before the result is changed.
    EXPECT_EQ(Text(a + (b + u"!").GetText()), u"abcd!");
    EXPECT_EQ(Text(a + u'?'), u"ab?");

    // A left operand without a buffer counts as an empty text.
    CWideString none(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(Text(none + a), u"ab");
}

// A count past the end is cut to what is left, so Mid(4, 100) gives the last two units. A start at
// the length or below zero gives the empty text.
TEST(WideString, MidTakesAPiece) {
    CWideString s(u"abcdef");
    EXPECT_EQ(Text(s.Mid(2, 3)), u"cde");
    EXPECT_EQ(Text(s.Mid(4, 100)), u"ef");
    EXPECT_EQ(Text(s.Mid(6, 1)), u"");
    EXPECT_EQ(Text(s.Mid(-1, 2)), u"");
    EXPECT_EQ(Text(s.Mid(1, 4).Mid(1, 2)), u"cd");  // a piece of the shared result itself
}

// --- Numbers and editing -------------------------------------------------------------------------

TEST(WideString, NumbersAsText) {
    CWideString s;
    // The lowest value has no positive counterpart in 32 bits, so turning it into digits by plain
    // negation would overflow.
    s.AssignInt(INT32_MIN);
    EXPECT_EQ(Text(s), u"-2147483648");
    // Read as signed this value would be -1; the unsigned form must print all ten digits.
    s.AppendUInt(4294967295u);
    EXPECT_EQ(Text(s), u"-21474836484294967295");
    s.AssignFloat(1.5);
    s.AppendInt(-7);
    EXPECT_EQ(Text(s), u"1.500000-7");
    // The value has 301 digits before the point, then the point and six decimals: 301 + 1 + 6 =
    // 308.
    s.AssignFloat(1e300);  // a long "%f" text is not cut
    EXPECT_EQ(s.Length(), 308);
}

TEST(WideString, CaseMappingChangesOnlyAsciiLetters) {
    CWideString s(u"ab\u00E9-z[x>y\nq zZ");
    s.MakeUpper();
    EXPECT_EQ(Text(s), u"AB\u00E9-Z[X>Y\nQ ZZ");
    s.MakeLower();
    EXPECT_EQ(Text(s), u"ab\u00E9-z[x>y\nq zz");
    // A letter is raised at the start of the text and after a blank, a newline, "-", "[" or ">".
    // Other letters stay as they are, so the last word becomes "Zz".
    s.CapitalizeWords();
    EXPECT_EQ(Text(s), u"Ab\u00E9-Z[X>Y\nQ Zz");
    EXPECT_EQ(WideCharToUpperAscii(u'\u00E9'), u'\u00E9');
}

TEST(WideString, SmallEdits) {
    CWideString s(u"key=value=x");
    CWideString after;
    // The cut is made at the first "=", so the second one stays in the result. When the unit is
    // not found the target is emptied, not left with its earlier text.
    s.GetTextAfter(after, u'=');
    EXPECT_EQ(Text(after), u"value=x");
    s.GetTextAfter(after, u'#');
    EXPECT_EQ(Text(after), u"");

    // One unit at most is removed per call; afterwards the text ends in "=", so the same call
    // finds nothing to remove.
    EXPECT_TRUE(s.RemoveLastIf(u'x'));
    EXPECT_FALSE(s.RemoveLastIf(u'x'));
    EXPECT_EQ(Text(s), u"key=value=");
    EXPECT_TRUE(s.Contains(u'='));
    EXPECT_FALSE(s.Contains(u'#'));

    // The empty text passes, since no unit in it fails. A caller that needs a number must test for
    // emptiness as well.
    EXPECT_TRUE(CWideString(u"").IsAllDigits());
    EXPECT_TRUE(CWideString(u"0123456789").IsAllDigits());
    EXPECT_FALSE(CWideString(u"12a").IsAllDigits());

    // The whole text is replaced by the one unit, not just its first unit.
    s.SetChar(u'z');
    EXPECT_EQ(Text(s), u"z");
    s.Clear();
    EXPECT_TRUE(s.IsEmpty());
    CWideString none(static_cast<const char16_t*>(nullptr));
    // Asking for a zero unit must not match a terminator that a string without a buffer does not
    // have.
    EXPECT_FALSE(none.RemoveLastIf(0));
    none.SetChar(u'k');
    EXPECT_EQ(none.Capacity(), 2);
}

TEST(WideString, ParseRange) {
    struct Case {
        const char16_t* text;
        int32_t first;
        int32_t second;
    } const cases[] = {
        {u"x[0-255]", 0, 255},     {u"Volume[5-10] tail", 5, 10},
        {u"no bracket 1-2", 0, 0}, {u"[12-", 12, 0},
        {u"[-7]", 0, 7},           {u"[99999999999-1]", 1215752191, 1},  // a long number wraps, as 32 bits do
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // Both outputs start at -1, so a result of 0 proves that they are written even when the
        // text has no bracket.
        int32_t first = -1;
        int32_t second = -1;
        // Reading starts after the "[" and the "-" separates the numbers; it is no sign. "[-7]"
        // therefore gives 0 and 7. For the long number, 99999999999 - 23 * 4294967296 =
        // 1215752191.
        CWideString(c.text).ParseRange(first, second);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
}

TEST(WideString, ReplacePercent) {
    // The result is added behind the text already present, so the ">" stays in front.
    CWideString out(u">");
    // Each percent sign and the unit after it are replaced together whatever that unit is, which
    // is why "%d" becomes "Ann" too and the count is 2.
    EXPECT_EQ(out.ReplacePercent(CWideString(u"Hi %s, %d!"), u"%s", u"Ann"), 2);
    EXPECT_EQ(Text(out), u">Hi Ann, Ann!");

    CWideString dropped;
    // With a second argument that has no percent sign, "%x" is dropped without a replacement and
    // the count stays 0.
    EXPECT_EQ(dropped.ReplacePercent(CWideString(u"a%xb%"), u"name", u"Ann"), 0);  // trailing "%" ends it
    EXPECT_EQ(Text(dropped), u"ab");

    CWideString self(u"%!");
    // The string is source and target at once. It must be read in its original length, because the
    // added text could move the buffer or be scanned again.
    EXPECT_EQ(self.ReplacePercent(self, u"%", u"*"), 1);
    EXPECT_EQ(Text(self), u"%!*");
}

// --- Scanning and tokens -------------------------------------------------------------------------

TEST(WideString, ScanToStopsOnTheStopUnit) {
    CWideString s(u"ab\ncd\n;ef");
    int32_t position = 0;
    int32_t newlines = 0;
    // Position is both the start and the result. The scan passes the newlines at 2 and 5, counts
    // both and stops at index 6.
    EXPECT_TRUE(s.ScanTo(position, newlines, u";", true));
    EXPECT_EQ(position, 6);
    EXPECT_EQ(newlines, 2);

    // Going backward from the last unit, the scan stops on the newline at index 5. That newline is
    // the stop unit itself, so it is not counted.
    position = 8;
    newlines = 0;
    EXPECT_TRUE(s.ScanTo(position, newlines, u"\n", false));
    EXPECT_EQ(position, 5);
    EXPECT_EQ(newlines, 0);

    position = 0;
    EXPECT_FALSE(s.ScanTo(position, newlines, u"#", true));
    // A negative position is refused, although "a" stands at index 0.
    position = -1;
    EXPECT_FALSE(s.ScanTo(position, newlines, u"a", true));
}

TEST(WideString, ReadTokenSplitsAtSetsAndKeepsQuotedPartsWhole) {
    struct Case {
        const char16_t* text;
        // Units of this set separate tokens and are dropped.
        const char16_t* blanks;
        // Units of this set separate tokens as well, but each is returned as a token of its own.
        // Inside quotes neither set applies.
        const char16_t* singles;
        bool forward;
        std::vector<std::u16string> tokens;
        int32_t newlines;
    } const cases[] = {
        {u" \"two words\",", u" ", u",", true, {u"two words", u","}, 0},
        {u"alpha beta,gamma", u" ", u",", true, {u"alpha", u"beta", u",", u"gamma"}, 0},
        {u"a\n\n b", u" \n", u"", true, {u"a", u"b"}, 2},
        {u"k=\"x,\ny\" z", u" ", u"=", true, {u"k", u"=", u"x,\ny", u"z"}, 1},
        {u"one two,", u" ", u",", false, {u",", u"two", u"one"}, 0},
        {u"\"unclosed part", u" ", u"", true, {u"unclosed part"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        CWideString text(c.text);
        // A backward read starts on the last unit. Position carries on from call to call, and the
        // tokens come out last first with their units still in reading order.
        int32_t position = c.forward ? 0 : text.Length() - 1;
        int32_t newlines = 0;
        CWideString token;
        std::vector<std::u16string> tokens;
        while (text.ReadToken(position, newlines, token, c.blanks, c.singles, c.forward)) {
            tokens.push_back(Text(token));
            // A reader that never reported the end would loop forever; this leaves the test at the
            // first surplus token.
            ASSERT_LE(tokens.size(), c.tokens.size());
        }
        EXPECT_EQ(tokens, c.tokens);
        // The count runs over the whole text and includes a newline inside quotes, as the row with
        // "k=" shows.
        EXPECT_EQ(newlines, c.newlines);
        // The call that finds nothing more empties the token, so the last one does not linger.
        EXPECT_TRUE(token.IsEmpty());
    }
}

// --- Wide primitives -----------------------------------------------------------------------------

TEST(WidePrimitives, CopiesAreBoundedAndIgnoreNull) {
    // The "#" filling shows how far a copy writes: three units go to 0 to 2, the terminator to 3,
    // and index 4 must keep its "#".
    char16_t target[8] = {u'#', u'#', u'#', u'#', u'#', u'#', u'#', u'#'};
    WideStrNCpy(target, u"abcdef", 3);
    EXPECT_EQ(Text(target), u"abc");
    EXPECT_EQ(target[4], u'#');
    WideStrNCpy(target, nullptr, 3);
    WideStrNCpy(nullptr, u"abc", 3);
    WideStrNFromBytes(nullptr, "abc", 3);
    EXPECT_EQ(Text(target), u"abc");
    WideStrCpy(target, u"xy");
    EXPECT_EQ(Text(target), u"xy");
    WideStrFromBytes(target, "\xE9!");
    EXPECT_EQ(Text(target), u"\u00E9!");

    char16_t* copy = WideStrDup(u"dup");
    EXPECT_EQ(Text(copy), u"dup");
    // The copy belongs to the caller and comes from new[], so it is released with delete[].
    delete[] copy;
    EXPECT_EQ(WideStrDup(nullptr), nullptr);
    EXPECT_EQ(WideStrLen(u"four"), 4);
    EXPECT_EQ(WideStrLen(nullptr), 0);
}

// --- Text functions ------------------------------------------------------------------------------

TEST(TextFunctions, ParseBoolText) {
    struct Case {
        const char* text;
        // Three answers are possible: 1, 0, and -1 for a text that is neither. The whole text must
        // match, so a leading blank or a missing letter already gives -1.
        int expected;
    } const cases[] = {
        {"Off", 0}, {"oFF", 0},   {"no", 0}, {"FALSE", 0}, {"0", 0},      {"YES", 1},
        {"yes", 1}, {"True", 1},  {"1", 1},  {"oN", 1},    {"maybe", -1}, {"", -1},
        {"of", -1}, {"offf", -1}, {"2", -1}, {" on", -1},  {nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "<null>");
        EXPECT_EQ(ParseBoolText(c.text), c.expected);
    }
}

// The word must be bounded on both sides by a blank or an end of the text. In "cathedral cat" the
// match at 0 is followed by "h", so the search goes on to 10; in "scat cat" the one at 1 is
// preceded by "s". Punctuation is no boundary.
TEST(TextFunctions, FindWholeWord) {
    struct Case {
        const char16_t* text;
        const char16_t* word;
        int offset;  // -1: not found
    } const cases[] = {
        {u"cathedral cat", u"cat", 10},
        {u"category", u"cat", -1},
        {u"cat", u"cat", 0},
        {u"scat cat", u"cat", 5},
        {u"the cat\tsat", u"cat", 4},
        {u"cat.", u"cat", -1},
        {u"Cat", u"cat", -1},
        {u"", u"cat", -1},
        {u"cat", u"", -1},
        {nullptr, u"cat", -1},
        {u"cat", nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        const char16_t* found = FindWholeWord(c.text, c.word);
        EXPECT_EQ(found ? static_cast<int>(found - c.text) : -1, c.offset);
    }
}

TEST(TextFunctions, FindPrefixNoCaseTreatsEmptyPrefixDifferentlyPerWidth) {
    const char* narrow = "xxHeLLo";
    EXPECT_EQ(FindPrefixNoCase(narrow, "hello"), narrow + 2);
    EXPECT_EQ(FindPrefixNoCase(narrow, "help"), nullptr);
    // The narrow form finds nothing for an empty prefix while the wide form returns the start of
    // the text, so swapping one for the other changes what callers get.
    EXPECT_EQ(FindPrefixNoCase(narrow, ""), nullptr);
    const char16_t* wide = u"xxHeLLo";
    EXPECT_EQ(FindPrefixNoCaseW(wide, u"hello"), wide + 2);
    EXPECT_EQ(FindPrefixNoCaseW(wide, u""), wide);
    EXPECT_EQ(FindPrefixNoCaseW(wide, u"xxHeLLo!"), nullptr);
}

TEST(TextFunctions, Trimming) {
    char narrow[] = " \t a b \t";
    TrimBlanks(narrow);
    EXPECT_STREQ(narrow, "a b");

    char16_t wide[] = u"--a-b--";
    TrimWideText(wide, u'-');
    EXPECT_EQ(Text(wide), u"a-b");
    char16_t spaces[] = u" \n\t x y\r\n ";
    // A unit of 0 selects trimming of blanks, tabs and line ends instead of one given unit.
    TrimWideText(spaces, 0);
    EXPECT_EQ(Text(spaces), u"x y");
    char16_t only[] = u"---";
    TrimWideText(only, u'-');
    EXPECT_EQ(Text(only), u"");

    char16_t blanks[] = u" \t a \t";
    // The pointer form trims the front by moving the pointer and the back by writing into the
    // text. Afterwards the pointer may no longer be the start of the array.
    char16_t* p = blanks;
    TrimWideBlanks(&p, true, false);
    EXPECT_EQ(Text(p), u"a \t");
    TrimWideBlanks(&p, false, true);
    EXPECT_EQ(Text(p), u"a");

    std::u16string object = u"\t x \t";
    TrimWideBlanks(object, true, true);
    EXPECT_EQ(object, u"x");
    object = u" \t ";
    TrimWideBlanks(object, true, true);
    EXPECT_EQ(object, u"");
}

TEST(TextFunctions, Newlines) {
    char text[] = "a\nb\r\n\n";
    StripTrailingNewlines(text);
    EXPECT_STREQ(text, "a\nb");
    char single[] = "\n\n";
    StripTrailingNewlines(single);
    EXPECT_STREQ(single, "\n");  // the first character stays
    // A line break inside the text becomes a blank, but the "\r\n" at its end disappears without
    // leaving one.
    char16_t wide[] = u"a\nb\r\n";
    NewlinesToBlanksW(wide);
    EXPECT_EQ(Text(wide), u"a b");
}

TEST(TextFunctions, NumberTests) {
    struct Case {
        const char* text;
        bool integer;
        bool digits;
        bool decimal;
    } const cases[] = {
        {"123", true, true, true},      {"-123", true, false, true},  {"", true, true, true},
        {"-", true, false, true},       {"1.5", false, false, true},  {"-1.5", false, false, true},
        {"1.2.3", false, false, false}, {"12a", false, false, false}, {"--1", false, false, false},
    };
    // Each row is checked in both widths. Passing does not mean that a digit is present: the empty
    // text passes all three tests, and a lone "-" passes as integer and as decimal.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::u16string wide = WidenNarrowString(c.text);
        EXPECT_EQ(IsIntegerText(c.text), c.integer);
        EXPECT_EQ(IsIntegerTextW(wide.c_str()), c.integer);
        EXPECT_EQ(IsDigitText(c.text), c.digits);
        EXPECT_EQ(IsDigitTextW(wide.c_str()), c.digits);
        EXPECT_EQ(IsDecimalNumberText(c.text), c.decimal);
        EXPECT_EQ(IsDecimalNumberTextW(wide.c_str()), c.decimal);
    }
    // Null is refused, unlike the empty text.
    EXPECT_FALSE(IsIntegerText(nullptr));
}

TEST(TextFunctions, SmallHelpers) {
    EXPECT_TRUE(IsWidePrefix(u"ab", u"abc"));
    EXPECT_FALSE(IsWidePrefix(u"abc", u"ab"));
    EXPECT_TRUE(IsWidePrefix(u"", u"ab"));

    char* copy = DuplicateText("dup");
    EXPECT_STREQ(copy, "dup");
    FreeDuplicateText(copy);

    // Each unit keeps just its low byte, so 0x0141 turns into 0x41, the letter "A".
    EXPECT_EQ(NarrowWideString(u"A\u00E9\u0141"), "A\xE9\x41");
    EXPECT_EQ(WidenNarrowString("A\xE9"), u"A\u00E9");

    std::string narrow = "n=";
    AppendFormat(narrow, "%d-%s", 5, "x");
    EXPECT_EQ(narrow, "n=5-x");
    // The limit holds for one call, not for the target: 2047 characters and the terminator fill
    // the buffer and are added to the 5 already there.
    AppendFormat(narrow, "%s", std::string(3000, 'z').c_str());
    EXPECT_EQ(narrow.size(), 5u + 2047u);  // cut to the 2048-character buffer

    std::u16string wide = u"w=";
    // The narrow argument is read as UTF-8, so its two bytes become the single unit 0x00E9.
    AppendFormatW(wide, u"%d \u00E9%s", 7, "\xC3\xA9");
    EXPECT_EQ(wide, u"w=7 \u00E9\u00E9");
}

// The token functions ask this predicate what separates tokens, so in these tests only the blank
// does, not the tab or newline.
bool IsSpace(char16_t unit) { return unit == u' '; }

TEST(TextFunctions, TokensWithQuotes) {
    const char16_t* text = u"  one \"two three\" \"a\"b four";
    const char16_t* start = nullptr;
    // The start is written through the first argument and the return value points just past the
    // token: "one" covers 2 to 4, so the end is 5.
    const char16_t* end = FindTokenEnd(&start, text, IsSpace, true);
    EXPECT_EQ(start - text, 2);
    EXPECT_EQ(end - text, 5);
    // With quotes honoured "two three" is one token; without them its blank splits it, giving
    // five.
    EXPECT_EQ(CountTokens(text, IsSpace, true), 4);
    EXPECT_EQ(CountTokens(text, IsSpace, false), 5);
    EXPECT_EQ(FindTokenEnd(&start, u"   ", IsSpace, true), nullptr);

    std::u16string source = text;
    std::u16string token;
    std::vector<std::u16string> taken;
    // Each call removes the token from source, which is what makes the loop end.
    while (TakeFirstToken(token, source, IsSpace, true))
        taken.push_back(token);
    // Quotes are taken off only when they enclose the whole token, so "a"b keeps its own.
    EXPECT_EQ(taken, (std::vector<std::u16string>{u"one", u"two three", u"\"a\"b", u"four"}));
    EXPECT_EQ(source, u"");

    EXPECT_TRUE(GetFirstToken(token, u" \"quoted\" rest", IsSpace, true));
    EXPECT_EQ(token, u"quoted");
    // A failed call also empties the token, so "quoted" from the call before is gone.
    EXPECT_FALSE(GetFirstToken(token, u"  ", IsSpace, true));
    EXPECT_EQ(token, u"");
}

// --- UTF-8 records -------------------------------------------------------------------------------

TEST(Utf8Record, RoundTripUsesOneTwoOrThreeBytes) {
    // The values sit on both sides of the length limits, 0x7F and 0x80, 0x7FF and 0x800. The lone
    // surrogate 0xD800 is encoded like any other three-byte unit.
    const char16_t units[] = {0x41, 0x7F, 0x80, 0xE9, 0x7FF, 0x800, 0x20AC, 0xD800, 0xFFFF};
    const int32_t count = sizeof units / sizeof units[0];
    Utf8Record record;
    int32_t bytes = EncodeUtf8(&record, units, count);
    EXPECT_EQ(bytes, 1 + 1 + 2 + 2 + 2 + 3 + 3 + 3 + 3);
    // Without a record the call just counts the bytes.
    EXPECT_EQ(EncodeUtf8(nullptr, units, count), bytes);
    EXPECT_EQ(std::string(record.bytes, 4), "A\x7F\xC2\x80");
    EXPECT_EQ(record.bytes[bytes], 0);

    char16_t decoded[256];
    EXPECT_EQ(DecodeUtf8(decoded, record.bytes, bytes), count);
    EXPECT_EQ(std::u16string(decoded), std::u16string(units, count));
}

TEST(Utf8Record, LimitsOf255) {
    Utf8Record record;
    std::u16string euros(100, u'\u20AC');  // 3 bytes each: 85 fit in 255
    EXPECT_EQ(EncodeUtf8(&record, euros.data(), 100), 255);
    EXPECT_EQ(record.bytes[255], 0);
    // Counting is not held to 255, so comparing this number with the written length shows whether
    // the text was cut.
    EXPECT_EQ(EncodeUtf8(nullptr, euros.data(), 100), 300);
    // 127 units make 254 bytes. The last free byte stays unused, because half a sequence is never
    // written.
    std::u16string accents(128, u'\u00E9');  // 2 bytes each: the 128th would make 256
    EXPECT_EQ(EncodeUtf8(&record, accents.data(), 128), 254);

    char16_t decoded[256];
    std::string many(300, 'a');
    EXPECT_EQ(DecodeUtf8(decoded, many.data(), 300), 255);
    EXPECT_EQ(decoded[255], 0);
    EXPECT_EQ(DecodeUtf8(decoded, "ab\xE2\x82\xAC", 4), 2);  // the cut sequence is not decoded
    EXPECT_EQ(DecodeUtf8(decoded, "ab\0cd", 5), 2);          // a 0 byte ends the text
    EXPECT_EQ(DecodeUtf8(decoded, "\xC3", 1), 0);
    EXPECT_EQ(decoded[0], 0);
}

}  // namespace
