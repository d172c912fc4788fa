// Tests of the IFF reader and the IFF string tables: the format, malformed tables and the file search.
#include "assets/legacy/string_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/legacy/iff_reader.h"
#include "assets/legacy/localisation.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "platform/locale.h"
#include "support/localisation_writers.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using TestSupport::IffChunk;
using TestSupport::IffForm;
using TestSupport::IffText;
using TestSupport::IffU32;
using TestSupport::StringTableContents;

namespace {

// Points into the string without a copy, so the string must outlive the reader and must not be
// changed meanwhile.
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Writes the highest byte first, as IFF sizes need: 100 becomes 00 00 00 64. The tests use it to
// put false sizes into headers.
std::string BigEndian(uint32_t value) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
    return out;
}

// ---- IffReader ----

TEST(IffReader, WalksFormsAndChunksWithPadBytes) {
    // An odd chunk with its pad byte, then a chunk holding one number each way.
    const std::string image =
        IffForm("DATA", IffChunk("ODD ", "abc") + IffChunk("NUMS", IffU32(0x11223344) + IffU32(0x11223344)));
    IffReader reader(Bytes(image), image.size());
    EXPECT_TRUE(reader.IsForm(IffTag("DATA")));
    EXPECT_FALSE(reader.IsForm(IffTag("LANG")));
    ASSERT_TRUE(reader.EnterForm(IffTag("DATA")));
    // The size of a FORM leaves out its 8-byte tag and size, but includes the 4-byte type.
    EXPECT_EQ(reader.LastFormSize(), image.size() - 8);
    EXPECT_TRUE(reader.IsChunk(IffTag("ODD ")));
    ASSERT_TRUE(reader.EnterChunk(IffTag("ODD ")));
    EXPECT_EQ(reader.BytesLeft(), 3u);
    // Three bytes are still unread here; with true as the second argument the exit skips them
    // instead of refusing.
    ASSERT_TRUE(reader.ExitChunk(IffTag("ODD "), true));
    EXPECT_EQ(reader.PeekTag(), IffTag("NUMS"));  // after the pad byte
    ASSERT_TRUE(reader.EnterChunk(IffTag("NUMS")));
    EXPECT_EQ(reader.ReadU32(), 0x11223344u);
    // The flag reverses the byte order: the bytes 11 22 33 44 give 0x44332211, while the default
    // reads the first byte as the highest.
    EXPECT_EQ(reader.ReadU32(true), 0x44332211u);
    EXPECT_TRUE(reader.AtEnd());
    // Tag 0 accepts whichever chunk is open.
    ASSERT_TRUE(reader.ExitChunk(0, true));
    EXPECT_TRUE(reader.AtEnd());
    ASSERT_TRUE(reader.ExitForm(IffTag("DATA")));
    EXPECT_EQ(reader.Depth(), 0);
    EXPECT_EQ(reader.BytesLeft(), 0u);
    EXPECT_FALSE(reader.Failed());
}

TEST(IffReader, RefusesWhatWouldLeaveTheImageOrItsParent) {
    // A chunk that claims more bytes than its FORM holds, and a FORM larger than the image.
    const std::string inner = std::string("BIG ") + BigEndian(100) + "xy";
    // The chunk claims 100 bytes where its FORM has 2 left. The FORM itself is correct, so it can
    // be entered and the chunk alone is at fault.
    const std::string passesParent = IffForm("DATA", inner);
    // The FORM claims 1000 bytes, yet the image ends after 12.
    const std::string passesImage = std::string("FORM") + BigEndian(1000) + "DATA";
    // A size of 2 cannot even hold the 4-byte type.
    const std::string tooSmall = std::string("FORM") + BigEndian(2) + "DATA";
    {
        IffReader reader(Bytes(passesParent), passesParent.size());
        ASSERT_TRUE(reader.EnterForm(IffTag("DATA")));
        EXPECT_FALSE(reader.EnterChunk(IffTag("BIG ")));
        // Skipping uses the claimed size as well, so it has to refuse for the same reason as
        // entering.
        EXPECT_FALSE(reader.SkipElement());
        // A refused chunk leaves the reader in the FORM it was in.
        EXPECT_EQ(reader.Depth(), 1);
        EXPECT_TRUE(reader.Failed());
    }
    {
        IffReader reader(Bytes(passesImage), passesImage.size());
        EXPECT_FALSE(reader.EnterForm(IffTag("DATA")));
        EXPECT_EQ(reader.Depth(), 0);
    }
    {
        IffReader reader(Bytes(tooSmall), tooSmall.size());
        // Tag 0 would take any type, so the refusal comes from the size.
        EXPECT_FALSE(reader.EnterForm(0));
    }
}

TEST(IffReader, ReadsStayInsideTheInnermostElement) {
    const std::string image = IffForm("DATA", IffChunk("SHRT", "abc") + IffChunk("TEXT", "abcdefgh"));
    IffReader reader(Bytes(image), image.size());
    EXPECT_EQ(reader.ReadU32(), 0u);  // at depth 0
    EXPECT_TRUE(reader.Failed());
    // The failure is remembered but does not block the reader: after the refused read, elements
    // can still be entered.
    ASSERT_TRUE(reader.EnterForm(0));
    ASSERT_TRUE(reader.EnterChunk(IffTag("SHRT")));
    EXPECT_EQ(reader.ReadU32(), 0u);  // three bytes left: refused, position kept
    EXPECT_EQ(reader.BytesLeft(), 3u);
    // Room for three characters and the terminator, which fits "abc" exactly and cuts "abcdefgh".
    char text[4];
    reader.ReadString(text, sizeof text);  // a text without terminator ends with its chunk
    EXPECT_STREQ(text, "abc");
    EXPECT_TRUE(reader.AtEnd());
    // At the end of the chunk there is no text left, which is told by null and not by an empty
    // text.
    EXPECT_EQ(reader.SkipString(), nullptr);
    reader.ExitChunk(0, false);
    ASSERT_TRUE(reader.EnterChunk(IffTag("TEXT")));
    reader.ReadString(text, sizeof text);  // cut to the buffer, the rest skipped
    EXPECT_STREQ(text, "abc");
    EXPECT_TRUE(reader.AtEnd());
}

TEST(IffReader, ASixtyFifthLevelIsRefused) {
    std::string image = IffChunk("LEAF", "x");
    // Each pass wraps the image once more, so the leaf lies under 65 FORMs.
    for (int i = 0; i < 65; ++i) image = IffForm("NEST", image);
    IffReader reader(Bytes(image), image.size());
    // The first 64 levels must open; the level is printed if one does not.
    for (int i = 0; i < 64; ++i) ASSERT_TRUE(reader.EnterForm(IffTag("NEST"))) << i;
    EXPECT_FALSE(reader.EnterForm(IffTag("NEST")));
    // The refused level is not counted, so the depth stays at the limit.
    EXPECT_EQ(reader.Depth(), 64);
    EXPECT_TRUE(reader.Failed());
}

// ---- The table format ----

std::unique_ptr<CStringTable> ParseTable(const std::string& image) {
    auto table = std::make_unique<CStringTable>();
    EXPECT_TRUE(table->ReadImage(Bytes(image), image.size(), "test"));
    return table;
}

TEST(StringTable, EveryChunkAndItsAccessors) {
    StringTableContents contents;
    contents.tableName = "intro";
    contents.texts = {u"first", u"second", u"third"};
    contents.colours = {0x102030, 0x7F0000, 0x000001};
    contents.fonts = {1, 2, 3};
    contents.positions = {{10, 20}, {30, 40}, {50, 60}};
    contents.times = {{0, 100}, {50, 150}, {200, 300}};  // the first two overlap
    // The nested FORM holds a TEXT chunk of its own. It must be skipped as a whole, or "no" would
    // be taken for a text of this table. The length 3 keeps the zero byte in the string.
    contents.extra = IffChunk("ZZZZ", "skipped") + IffForm("NEST", IffChunk("TEXT", std::string("no\0", 3)));
    CStringTable table;
    const std::string image = StringTableFile(contents);
    ASSERT_TRUE(table.ReadImage(Bytes(image), image.size(), "test"));
    EXPECT_EQ(table.loaded, 1);
    EXPECT_EQ(table.language, "enu");
    EXPECT_EQ(table.tableName, "intro");
    EXPECT_EQ(table.GetCount(), 3);
    ASSERT_NE(table.GetString(1), nullptr);
    EXPECT_EQ(*table.GetString(1), u"second");
    // The count is 3, so 2 is the last valid index.
    EXPECT_EQ(table.GetString(3), nullptr);
    EXPECT_EQ(table.GetString(-1), nullptr);
    EXPECT_EQ(table.FindIndexOf(u"THIRD"), 2);  // equality ignores ASCII case
    EXPECT_EQ(table.FindIndexOf(u"fourth"), -1);
    uint32_t value = 0;
    ASSERT_TRUE(table.GetColor(0, value));
    EXPECT_EQ(value, 0x102030u);
    ASSERT_TRUE(table.GetFont(2, value));
    EXPECT_EQ(value, 3u);
    // Fonts and colours report a missing value through the result, while the positions below
    // return a plain 0 that looks like a stored one.
    EXPECT_FALSE(table.GetFont(3, value));
    EXPECT_EQ(table.GetPositionX(1), 30u);
    EXPECT_EQ(table.GetPositionY(2), 60u);
    EXPECT_EQ(table.GetPositionY(7), 0u);
    int32_t index = 0;
    // 75 lies in both 0 to 100 and 50 to 150.
    const CWideString* shown = table.FindByTime(75, index);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(index, 0);  // overlapping windows: the first
    // 175 falls into the gap between 150 and 200, and the index is then set to -1.
    EXPECT_EQ(table.FindByTime(175, index), nullptr);
    EXPECT_EQ(index, -1);
}

TEST(StringTable, Utf16TextsAndAbsentChunks) {
    StringTableContents contents;
    // Texts are stored in units of two bytes, which the Japanese characters below need.
    contents.characterSize = 2;
    contents.texts = {u"\u3042\u3044", u"ok"};
    const auto table = ParseTable(StringTableFile(contents));
    ASSERT_NE(table->GetString(0), nullptr);
    EXPECT_EQ(*table->GetString(0), u"\u3042\u3044");
    uint32_t value = 0;
    // Without a colour chunk no string has a colour, even though the string itself exists.
    EXPECT_FALSE(table->GetColor(0, value));
    EXPECT_EQ(table->GetPositionX(0), 0u);
    // Starts at 5 so that the -1 below proves that a failed search writes the index.
    int32_t index = 5;
    EXPECT_EQ(table->FindByTime(0, index), nullptr);
    EXPECT_EQ(index, -1);
}

TEST(StringTable, KeyListsAnswerKeysOnly) {
    StringTableContents contents;
    contents.texts = {u"zero", u"one", u"two"};
    // Each list names a string by its index and then the keys that lead to it: both 100 and 101
    // lead to string 2.
    contents.keys = {{2, {100, 101}}, {0, {7}}, {9, {55}}};  // the last list names a string that does not exist
    const auto table = ParseTable(StringTableFile(contents));
    ASSERT_NE(table->GetString(101), nullptr);
    EXPECT_EQ(*table->GetString(101), u"two");
    ASSERT_NE(table->GetString(7), nullptr);
    EXPECT_EQ(*table->GetString(7), u"zero");
    EXPECT_EQ(table->GetString(1), nullptr);  // an index that is no key
    EXPECT_EQ(table->GetString(55), nullptr);
}

// A table whose INFO, TEXT and TKEY chunks were written by hand.
std::string HandMadeTable(const std::string& info, const std::string& chunks) {
    // Nests the chunks as the reader expects them, a LANG FORM inside a DATA FORM with INFO first,
    // without checking that the counts in INFO fit the chunks.
    return IffForm("DATA", IffForm("LANG", IffChunk("INFO", info) + chunks));
}
std::string Info(const std::string& language, uint32_t count) {
    // The fields must stay in this order, with the number of strings last. Tests vary the language
    // and the count, and the rest is fixed.
    return IffText(language) + IffU32(1) + IffU32(0) + IffText("name") + IffU32(0) + IffU32(count);
}

TEST(StringTable, MalformedTablesLoadAsFarAsTheirDataGo) {
    {
        SCOPED_TRACE("a negative count allocates nothing");
        // 0xFFFFFFF0 is -16 as a signed number.
        const auto table = ParseTable(HandMadeTable(Info("enu", 0xFFFFFFF0u), IffChunk("TEXT", "a")));
        EXPECT_EQ(table->GetCount(), 0);
        EXPECT_EQ(table->GetString(0), nullptr);
    }
    {
        SCOPED_TRACE("a huge count is held to what the form could describe");
        // The length 4 is given because the text holds a zero byte, at which a plain literal would
        // end.
        const auto table = ParseTable(HandMadeTable(Info("enu", 0x7FFFFFFF), IffChunk("TEXT", std::string("ab\0c", 4))));
        // Without a bound the table would allocate for two thousand million strings. 12 is the
        // size of the TEXT chunk, 8 bytes of header and 4 of text.
        EXPECT_LE(table->GetCount(), 12);
        ASSERT_NE(table->GetString(0), nullptr);
        EXPECT_EQ(*table->GetString(0), u"ab");
        ASSERT_NE(table->GetString(1), nullptr);  // a short text at the chunk's end is still read
        EXPECT_EQ(*table->GetString(1), u"c");
        EXPECT_EQ(table->GetString(2), nullptr);
    }
    {
        SCOPED_TRACE("INFO texts are cut at 511 bytes");
        const auto table = ParseTable(HandMadeTable(Info(std::string(700, 'x'), 0), ""));
        EXPECT_EQ(table->language.size(), 511u);
        // The name behind the long language text is still found, so the part beyond 511 bytes is
        // skipped and not left to be read as the next field.
        EXPECT_EQ(table->tableName, "name");
    }
    {
        SCOPED_TRACE("a key count from the file is held to the chunk, and 1000 keys are kept");
        // The list belongs to string 0 and claims about four thousand million keys; 1200 follow,
        // 5000 to 6199.
        std::string keys = IffU32(0) + IffU32(0xFFFFFFFF);
        for (uint32_t k = 0; k < 1200; ++k) keys += IffU32(5000 + k);
        const auto table = ParseTable(
            HandMadeTable(Info("enu", 1), IffChunk("TEXT", std::string("k\0", 2)) + IffChunk("TKEY", keys)));
        ASSERT_EQ(table->keyLists.size(), 1u);
        EXPECT_EQ(table->keyLists[0].keys.size(), 1000u);
        // The first 1000 keys are the ones kept, so 5999 is the last that answers and 6000 is
        // dropped.
        EXPECT_NE(table->GetString(5999), nullptr);
        EXPECT_EQ(table->GetString(6000), nullptr);
    }
    {
        SCOPED_TRACE("a key count larger than the chunk reads the keys after it and no more");
        const auto table = ParseTable(HandMadeTable(
            Info("enu", 1), IffChunk("TEXT", std::string("k\0", 2)) +
                                IffChunk("TKEY", IffU32(0) + IffU32(5) + IffU32(70) + IffU32(71))));
        ASSERT_EQ(table->keyLists.size(), 1u);
        EXPECT_EQ(table->keyLists[0].keys, (std::vector<uint32_t>{70, 71}));
        // String 0 exists, but once a table has key lists GetString looks for keys, and 0 is none.
        EXPECT_EQ(table->GetString(0), nullptr);
    }
    {
        SCOPED_TRACE("records cut short by their chunk");
        const auto table =
            ParseTable(HandMadeTable(Info("enu", 3), IffChunk("TEXT", std::string("a\0b\0c\0", 6)) +
                                                         IffChunk("POSN", IffU32(1) + IffU32(2) + IffU32(3))));
        // A position takes two numbers. The third number is half a record, so it is dropped, and
        // string 1 gets 0 and not 3.
        EXPECT_EQ(table->GetPositionX(0), 1u);
        EXPECT_EQ(table->GetPositionY(0), 2u);
        EXPECT_EQ(table->GetPositionX(1), 0u);
    }
    {
        SCOPED_TRACE("each chunk's values end with its own records: past them a value is absent");
        // INFO promises three strings, but TIME and FONT hold one record each. COLR holds three
        // numbers that together form a single colour, 1, 2, 3 giving 0x010203.
        const auto table = ParseTable(HandMadeTable(
            Info("enu", 3), IffChunk("TEXT", std::string("a\0b\0c\0", 6)) + IffChunk("TIME", IffU32(5) + IffU32(9)) +
                                IffChunk("COLR", IffU32(1) + IffU32(2) + IffU32(3)) + IffChunk("FONT", IffU32(4)) +
                                IffChunk("TKEY", IffU32(2) + IffU32(1) + IffU32(70))));
        int32_t index = 7;
        // Strings 1 and 2 have no window. If they were filled with zeros, a window from 0 to 0
        // would match this time.
        EXPECT_EQ(table->FindByTime(0, index), nullptr) << "no window the file never held";
        EXPECT_EQ(index, -1);
        // The start of a window belongs to it: 5 matches the window from 5 to 9.
        ASSERT_NE(table->FindByTime(5, index), nullptr);
        EXPECT_EQ(index, 0);
        uint32_t value = 0;
        EXPECT_TRUE(table->GetColor(0, value));
        EXPECT_EQ(value, 0x010203u);
        // The three numbers are used up by the first colour, so the second is absent and not
        // black.
        EXPECT_FALSE(table->GetColor(1, value));
        EXPECT_TRUE(table->GetFont(0, value));
        EXPECT_FALSE(table->GetFont(2, value));
        EXPECT_EQ(table->timeStarts.size(), 1u);
        EXPECT_EQ(table->keyLists.size(), 1u);
        ASSERT_NE(table->GetString(70), nullptr);
        EXPECT_EQ(*table->GetString(70), u"c");
        EXPECT_EQ(table->GetString(0), nullptr);
    }
    {
        SCOPED_TRACE("a TEXT chunk that claims more than its form holds ends the reading");
        // The header claims 5000 bytes and three follow.
        const std::string chunk = std::string("TEXT") + BigEndian(5000) + "abc";
        const auto table = ParseTable(HandMadeTable(Info("enu", 2), chunk));
        EXPECT_EQ(table->GetString(0), nullptr);
        // INFO was read before the damage, so the table still counts as loaded, though it has no
        // texts.
        EXPECT_EQ(table->loaded, 1);
    }
}

TEST(StringTable, AnImageThatIsNoTableIsRefused) {
    CStringTable table;
    // INFO sits directly in the DATA FORM, without the LANG FORM that makes it a table.
    const std::string image = IffForm("DATA", IffChunk("INFO", "x"));
    EXPECT_FALSE(table.ReadImage(Bytes(image), image.size(), "test"));
    EXPECT_EQ(table.loaded, 0);
    EXPECT_FALSE(table.ReadImage(nullptr, 0, "test"));
}

// ---- The loaded tables and the file search ----

/// Runs in a folder of its own with localisation set up for German (and English as the default).
class StringTableFiles : public testing::Test {
protected:
    void SetUp() override {
        savedCwd_ = fs::current_path();
        // The working folder changes before the file manager starts and before files are looked up
        // by relative name.
        fs::current_path(dir_.Path());
        SetCommandLineArgs({"client"});
        // Clears what an earlier test may have left, so that init starts afresh.
        FileManager::shutdown();
        FileManager::init();
        Platform::SetLocaleNameSource([] { return std::string("de_DE.UTF-8"); });
        // Both the locale name and the language list must be in place before InitLocalisation
        // picks the language.
        dir_.WriteFile("langcode.iff", TestSupport::LangCodeFile({{"DEU", 3, "German", "Germany"}}));
        InitLocalisation();
        // The file names tried below depend on the language, so a wrong setup stops the test here.
        ASSERT_STREQ(GetLanguageCode(), "DEU");
    }
    void TearDown() override {
        ShutdownLocalisation();
        Platform::SetLocaleNameSource(nullptr);
        FileManager::shutdown();
        // The test leaves the temporary folder before dir_ is destroyed, since some platforms will
        // not remove a folder that is in use.
        fs::current_path(savedCwd_);
    }
    void WriteTable(const std::string& file, const std::string& language) {
        StringTableContents contents;
        contents.language = language;
        contents.tableName = "intro";
        // The text is the file's own name, so a test can tell from string 0 which file was read.
        // The characters are widened one by one, which suits ASCII names.
        contents.texts = {std::u16string(file.begin(), file.end())};
        dir_.WriteFile(file, StringTableFile(contents));
    }

    TestSupport::TempDir dir_;
    fs::path savedCwd_;
};

TEST_F(StringTableFiles, TheSixNamesAreTriedInOrder) {
    // The language is tried as given, then in upper case, then English, each time first beside the
    // program and then in the language folder.
    const std::vector<std::string> names = StringTableFileNames("intro", "deu", false);
    const std::vector<std::string> expected = {"intro.deu", "language\\intro.deu", "intro.DEU",
                                               "language\\intro.DEU", "intro.enu", "language\\intro.enu"};
    EXPECT_EQ(names, expected);
    // The language is cut to three letters, and true leaves out the upper-case and English names.
    EXPECT_EQ(StringTableFileNames("intro", "deutsch", true), std::vector<std::string>({"intro.deu", "language\\intro.deu"}));

    // Only the last name exists: it is the one read.
    WriteTable("language/intro.enu", "enu");
    // The names have a backslash while the file was written with a slash, so the lookup must treat
    // both as separators.
    CStringTable* table = LoadStringTable("intro", "deu", "intro", false, false, false);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(*table->GetString(0), u"language/intro.enu");
    EXPECT_EQ(LoadStringTable("intro", "deu", "intro", false, false, false), table);  // the same object
    // The English table is already loaded for these names, but a call without fallback must not be
    // answered with it.
    EXPECT_EQ(LoadStringTable("intro", "deu", "intro", false, false, true), nullptr);  // no fallback: no file

    // With the German file present, a reload reads it instead.
    WriteTable("intro.deu", "deu");
    // The fourth argument forces the reload. Without it the English table loaded above would be
    // returned again, as the repeated call showed. The pointer is taken anew and the old one is
    // not used after this.
    table = LoadStringTable("intro", "deu", "intro", true, false, false);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(*table->GetString(0), u"intro.deu");
    EXPECT_EQ(FindStringTable("INTRO", "DEUTSCH", "Intro", true), table);  // names without case, code cut
    // Removal uses the same three names as loading. The table pointer must not be used afterwards.
    RemoveStringTable("intro", "deu", "intro");
    EXPECT_EQ(FindStringTable("intro", "deu", "intro", true), nullptr);
}

}  // namespace
