// Tests of the offline help: the index file's lines, the pages' HTML, the search, the history and the recent
// topics.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chat/help_index.h"
#include "support/localised_folder.h"

namespace {

using TestSupport::ClilocRecord;

// Topic n has the title 500000 + n, keywords 500100 + n and body 500200 + n.
std::string TopicLine(int topic, const std::string& related = "") {
    std::string line = std::to_string(topic) + "\t" + std::to_string(500000 + topic) + "\t" +
                       std::to_string(500100 + topic) + "\t" + std::to_string(500200 + topic);
    if (!related.empty()) line += "\t" + related;
    return line;
}

std::vector<ClilocRecord> Texts() {
    return {
        {500001, "Walking"},      {500101, "move"},        {500201, "Hold the <B>right</B> button."},
        {500002, "Talking"},      {500102, "speech say"},  {500202, "Type and press Enter to walk... no, talk."},
        {500003, "Bags"},         {500103, "container"},   {500203, "Double click a bag."},
        {500012, "Hidden"},       {500112, "secret"},      {500212, "Not on the contents."},
        {500013, "Neighbour"},    {500113, "near"},        {500213, "Beside twelve."},
        {3010007, "Related Topics"},
        {3010011, "Nothing found."},
    };
}

class HelpIndex : public ::testing::Test {
protected:
    /// Opens the texts with the index file (none when `index` is null) and starts the help.
    void Start(const char* index) {
        std::vector<std::pair<std::string, std::string>> files;
        if (index != nullptr) files.emplace_back("helpindx.dat", index);
        folder_.Open(Texts(), files);
        InitHelp();
    }
    void TearDown() override {
        FreeHelp();
        folder_.Close();
    }

    static std::u16string Page(int kind, int value, const char16_t* text = u"") {
        std::u16string out;
        BuildHelpPage(HelpPageEntry{kind, value, text}, out);
        return out;
    }

    TestSupport::LocalisedFolder folder_;
};

TEST_F(HelpIndex, IndexLinesAreReadAsTheFileFormatSays) {
    // A 510-character line (511 with its line feed) is one whole piece and skipped; 509 is read. Of a
    // 600-character line the first 511 characters go and the last 89 are read as a line of their own.
    std::string skipped = TopicLine(20);
    skipped.resize(510, ' ');
    std::string kept = TopicLine(21);
    kept.resize(509, ' ');
    std::string tail = TopicLine(22);
    tail.resize(89, ' ');
    const std::string longLine = TopicLine(23) + std::string(511 - TopicLine(23).size(), ' ') + tail;
    ASSERT_EQ(longLine.size(), 600u);
    const std::string file = "# a comment\n" + TopicLine(1, "3\t2") + "\r\n" + "@12\t500012\t500112\t500212\t13\n" +
                             "13\t500013\t0\t500213\n" +      // a zero text: not stored...
                             "13\t0\t0\t0\t1\n" +             // ...but its related topics are kept
                             TopicLine(2) + "\n" + TopicLine(2, "1") + "\n" +  // a later line replaces
                             "0\t1\t2\t3\t4\n" + skipped + "\n" + kept + "\n" + longLine + "\n" + TopicLine(3);
    Start(file.c_str());

    const auto& topics = HelpTopics();
    std::vector<int> numbers;
    for (const auto& [number, topic] : topics) numbers.push_back(number);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 12, 13, 21, 22}));
    EXPECT_EQ(topics.at(1).related, (std::vector<int32_t>{3, 2}));
    EXPECT_TRUE(topics.at(1).listed);
    EXPECT_FALSE(topics.at(12).listed);
    EXPECT_EQ(topics.at(12).titleText, 500012);
    EXPECT_EQ(topics.at(12).related, (std::vector<int32_t>{13}));
    EXPECT_EQ(topics.at(13).titleText, 0) << "a line with a zero text stores no topic";
    EXPECT_EQ(topics.at(13).related, (std::vector<int32_t>{1}));
    EXPECT_EQ(topics.at(2).related, (std::vector<int32_t>{1}));
    // The unlisted topic is found and shown among related topics, never on the contents page.
    EXPECT_EQ(Page(kHelpContents, 0).find(u"?12\""), std::u16string::npos);
    EXPECT_EQ(SearchHelp(u"secret"), 1);
}

TEST_F(HelpIndex, ADamagedIndexKeepsItsGoodTopicsAndIsNamedInOneWarning) {
    const std::string good = TopicLine(1) + "\n" + TopicLine(2) + "\n";
    const struct {
        const char* name;
        std::string bytes;
        const char* what;  // in the warning; empty: no warning
        std::vector<int> topics;
    } cases[] = {
        {"a whole index, comments, a blank line and a link to a topic further on",
         "# topics\n" + TopicLine(1, "2") + "\n" + TopicLine(2) + "\n\n" + "13\t0\t0\t0\t1\n",
         "",
         {1, 2, 13}},
        {"a link to nowhere that a later line of its topic replaced",
         TopicLine(1, "99") + "\n" + TopicLine(2) + "\n" + TopicLine(1) + "\n",
         "",
         {1, 2}},
        {"an empty file", "", "the file is empty", {}},
        {"a file cut inside its third line",
         good + "3\t5000",
         "line 3 does not give a topic and its three texts",
         {1, 2}},
        {"a file cut inside the body number of its last topic",
         good + "3\t500003\t500103\t5002",
         "line 3 ends the file without a line feed: it may be cut short",
         {1, 2, 3}},
        {"a file cut inside a related number of its last topic",
         good + TopicLine(3, "2\t9"),
         "line 3 ends the file without a line feed: it may be cut short; line 3 links topic 9, which the "
         "index does not hold",
         {1, 2, 3}},
        {"links to topics the index does not hold",
         TopicLine(1, "7\t2") + "\n" + TopicLine(2, "8") + "\n" + "3\t0\t0\t0\t7\n",
         "line 1 links topic 7, which the index does not hold; 3 links are dropped in all",
         {1, 2, 3}},
        {"lines of words",
         "hello\n" + good + "world\n",
         "line 1 does not give a topic and its three texts; 2 lines are skipped in all",
         {1, 2}},
        {"zero bytes",
         good + std::string(600, '\0'),
         "line 3 is longer than 510 characters; 2 lines are skipped in all",
         {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder_.Open(Texts(), {{"helpindx.dat", c.bytes}});
        testing::internal::CaptureStderr();
        InitHelp();
        const std::string err = testing::internal::GetCapturedStderr();
        std::vector<int> numbers;
        for (const auto& [number, topic] : HelpTopics())
            numbers.push_back(number);
        EXPECT_EQ(numbers, c.topics);
        if (*c.what == 0) {
            EXPECT_EQ(err, "");
        } else {
            EXPECT_EQ(err, "warning: The help index " + (folder_.Path() / "helpindx.dat").string() +
                               " is damaged: " + c.what + "\n");
        }
        FreeHelp();
        folder_.Close();
    }
}

// A topic whose related topics are all missing from the index offers no link to them.
TEST_F(HelpIndex, ALinkToATopicTheIndexDoesNotHoldLeavesItsList) {
    Start((TopicLine(1, "7\t2\t7") + "\n" + TopicLine(2, "8") + "\n").c_str());
    EXPECT_EQ(HelpTopics().at(1).related, (std::vector<int32_t>{2}));
    EXPECT_TRUE(HelpTopics().at(2).related.empty());
    EXPECT_EQ(Page(kHelpContents, 0),
              u"<A HREF=\"?RelatedTopics1\">[+]</A> <A HREF=\"?1\">Walking</A><BR>"
              u"   <A HREF=\"?2\">Talking</A><BR>");
    EXPECT_EQ(Page(kHelpTopic, 2), u"<U>TALKING</U><BR>Type and press Enter to walk... no, talk.");
}

TEST_F(HelpIndex, AMissingIndexLeavesContentsAndSearchEmpty) {
    Start(nullptr);
    EXPECT_TRUE(HelpTopics().empty());
    std::u16string page = u"x";
    ShowHelpCurrentPage(page);
    EXPECT_EQ(page, u"");
    EXPECT_EQ(SearchHelp(u"walking"), 0);
    EXPECT_EQ(Page(kHelpSearch, 0, u"walking"), u"Nothing found.");
}

TEST_F(HelpIndex, PagesAreBuiltAsHtml) {
    const std::string file = TopicLine(1, "3\t2") + "\n" + TopicLine(2) + "\n" + TopicLine(3) + "\n" +
                             "@12\t500012\t500112\t500212\t3\t99\n";
    Start(file.c_str());
    EXPECT_EQ(Page(kHelpContents, 0),
              u"<A HREF=\"?RelatedTopics1\">[+]</A> <A HREF=\"?1\">Walking</A><BR>"
              u"   <A HREF=\"?2\">Talking</A><BR>"
              u"   <A HREF=\"?3\">Bags</A><BR>");
    EXPECT_EQ(Page(kHelpTopic, 1),
              u"<U>WALKING</U> <A HREF=\"?RelatedTopics1\">Related Topics</A><BR>Hold the <B>right</B> button.");
    EXPECT_EQ(Page(kHelpTopic, 3), u"<U>BAGS</U><BR>Double click a bag.");
    // The unknown related topic 99 is left out.
    EXPECT_EQ(Page(kHelpRelatedTopics, 12),
              u"<A HREF=\"?12\">HIDDEN</A><BR>   <A HREF=\"?3\">Bags</A><BR>");
    EXPECT_EQ(Page(kHelpRelatedTopics, 3), u"<A HREF=\"?3\">BAGS</A><BR>");
    EXPECT_EQ(Page(kHelpLiteral, 0, u"<B>as is</B>"), u"<B>as is</B>");
    EXPECT_EQ(Page(kHelpTopic, 77), u"") << "a topic not in the index";
}

TEST_F(HelpIndex, SearchFindsTopicsInWordOrderThenTopicOrderOnce) {
    const std::string file = TopicLine(1) + "\n" + TopicLine(2) + "\n" + TopicLine(3) + "\n";
    Start(file.c_str());
    // "BAG" (any case) is in topic 3's title and body, "walk" in 1's title and 2's body; "talk" in 2.
    EXPECT_EQ(SearchHelp(u"BAG\twalk  talk"), 3);
    EXPECT_EQ(HelpSearchResults(), (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(Page(kHelpSearch, 0, u"container"), u"<A HREF=\"?3\">Bags</A><BR>");
    EXPECT_EQ(SearchHelp(u"   "), 0);
    EXPECT_EQ(Page(kHelpSearch, 0, u"zebra"), u"Nothing found.");
}

TEST_F(HelpIndex, HistoryAndRecentTopicsKeepTheirLimits) {
    const std::string file = TopicLine(1) + "\n" + TopicLine(2) + "\n" + TopicLine(3) + "\n";
    Start(file.c_str());
    ASSERT_EQ(HelpHistory().size(), 1u) << "start-up shows the contents first";

    // Back with one entry: the contents page, the entry kept.
    std::u16string page;
    PushHelpHistory(kHelpLiteral, 0, u"only");
    HelpGoBack(page);
    EXPECT_EQ(page.substr(0, 9), u"   <A HRE");
    ASSERT_EQ(HelpHistory().size(), 1u);
    EXPECT_EQ(HelpHistory().front().text, u"");
    HelpGoBack(page);
    EXPECT_EQ(HelpHistory().size(), 1u);

    // 32 pages: 31 kept, the oldest gone.
    for (int i = 0; i < 31; ++i) PushHelpHistory(kHelpLiteral, i, u"page");
    EXPECT_EQ(HelpHistory().size(), kHelpHistoryLimit);
    EXPECT_EQ(HelpHistory().back().value, 0);
    EXPECT_EQ(HelpHistory().back().kind, kHelpLiteral);
    ShowHelpCurrentPage(page);
    EXPECT_EQ(page, u"page");

    // 17 different topics: 16 recent, newest first; a repeat moves to the front once.
    for (int topic = 1; topic <= 17; ++topic) PushHelpHistory(kHelpTopic, topic, u"");
    ASSERT_EQ(RecentHelpTopics().size(), kRecentHelpTopicsLimit);
    EXPECT_EQ(RecentHelpTopics().front(), 17);
    EXPECT_EQ(RecentHelpTopics().back(), 2);
    PushHelpHistory(kHelpTopic, 3, u"");
    EXPECT_EQ(RecentHelpTopics().size(), kRecentHelpTopicsLimit);
    EXPECT_EQ(RecentHelpTopics().front(), 3);
    EXPECT_EQ(std::count(RecentHelpTopics().begin(), RecentHelpTopics().end(), 3), 1);
    // The recent page lists only topics of the index.
    BuildRecentTopicsPage(page);
    EXPECT_EQ(page, u"<A HREF=\"?3\">Bags</A><BR><A HREF=\"?2\">Talking</A><BR>");

    // Back drops the newest page and shows the one before.
    HelpGoBack(page);
    EXPECT_EQ(HelpHistory().front().value, 17);
    EXPECT_EQ(page, u"");  // topic 17 is not in the index
}

}  // namespace
