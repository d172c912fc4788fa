// The help topic index, the page history, the recent topics, the search and the page builders.
#include "chat/help_index.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "assets/legacy/localisation.h"
#include "base/files/file_damage.h"
#include "base/files/file_manager.h"
#include "base/wide_string.h"

namespace {

constexpr const char* kIndexFile = "helpindx.dat";

// Program: the index; run: the history, the recent topics and the last search's results.
std::map<int32_t, HelpTopic> g_topics;
std::deque<HelpPageEntry> g_history;
std::deque<int32_t> g_recent;
std::vector<int32_t> g_searchResults;

/// A decimal number as the index writes it: leading blanks, an optional sign, digits; the rest is ignored.
/// Far too many digits saturate instead of overflowing.
int32_t ReadNumber(std::string_view field) {
    size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t' || field[i] == '\r' || field[i] == '\n' ||
                                field[i] == '\v' || field[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    int64_t value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        value = std::min<int64_t>(value * 10 + (field[i] - '0'), INT32_MAX);
    return static_cast<int32_t>(negative ? -value : value);
}

std::vector<std::string_view> SplitAtTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

/// A related topic number as a line named it, kept until the whole index is read.
struct RelatedLink {
    int lineNumber;
    int32_t topic;
    int32_t related;
};

/// One line of the index (without its line feed); false when it gives the index nothing, neither a topic nor
/// related topics. Each related number it adds is also noted in `links`.
bool ReadIndexLine(std::string_view line, int lineNumber, std::vector<RelatedLink>& links) {
    // 1. "@" marks a topic that the contents page leaves out.
    bool listed = true;
    if (!line.empty() && line.front() == '@') {
        listed = false;
        line.remove_prefix(1);
    }
    // 2. Topic, title, keywords, body, then the related topics.
    const std::vector<std::string_view> fields = SplitAtTabs(line);
    int32_t numbers[4] = {};
    for (size_t i = 0; i < 4 && i < fields.size(); ++i)
        numbers[i] = ReadNumber(fields[i]);
    const int32_t number = numbers[0];
    // 3. A topic with all four numbers replaces an earlier one of its number, related list included.
    bool gave = false;
    if (number != 0 && numbers[1] != 0 && numbers[2] != 0 && numbers[3] != 0) {
        HelpTopic& topic = g_topics[number];
        topic = HelpTopic{number, numbers[1], numbers[2], numbers[3], listed, {}};
        gave = true;
    }
    // 4. The related topics join that number's list even when the line named no texts; topic 0 and related
    // number 0 (an empty field) never enter the index.
    if (fields.size() < 4 || number == 0) return gave;
    for (size_t i = 4; i < fields.size(); ++i) {
        const int32_t related = ReadNumber(fields[i]);
        if (related == 0) continue;
        HelpTopic& topic = g_topics[number];
        topic.number = number;
        topic.related.push_back(related);
        links.push_back(RelatedLink{lineNumber, number, related});
        gave = true;
    }
    return gave;
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t\r\v\f") == std::string_view::npos; }

/// A related number that names no topic of the whole index would give a "[+]" or "Related Topics" link to a
/// page without it: it leaves its topic's list, and the first is named with how many went.
void DropLinksToNowhere(const std::vector<RelatedLink>& links, FileDamage& damage) {
    for (const RelatedLink& link : links) {
        if (g_topics.count(link.related) != 0) continue;
        // A later line of the same topic may already have replaced the list that held it.
        std::vector<int32_t>& related = g_topics[link.topic].related;
        const auto kept = std::remove(related.begin(), related.end(), link.related);
        if (kept == related.end()) continue;
        related.erase(kept, related.end());
        damage.NoteLine(link.lineNumber,
                        "links topic " + std::to_string(link.related) + ", which the index does not hold");
    }
}

/// The faults of each kind, in the order the file is read: skipped lines, a cut last line, dropped links.
std::string JoinDamage(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        if (part.empty()) continue;
        if (!text.empty()) text += "; ";
        text += part;
    }
    return text;
}

std::u16string Widen(const char* text) {
    std::u16string wide;
    for (const char* p = text; *p != 0; ++p) wide.push_back(static_cast<unsigned char>(*p));
    return wide;
}

std::u16string LocalText(int32_t number) {
    if (number <= 0) return {};
    CWideString text;
    CliLocLookup(text, static_cast<uint32_t>(number), 0, 1);
    return std::u16string(text.c_str(), static_cast<size_t>(text.Length()));
}

std::u16string UpperText(int32_t number) {
    CWideString text(LocalText(number).c_str());
    text.MakeUpper();
    return std::u16string(text.c_str(), static_cast<size_t>(text.Length()));
}

const HelpTopic* FindTopic(int32_t number) {
    const auto found = g_topics.find(number);
    return found != g_topics.end() ? &found->second : nullptr;
}

/// "<A HREF="?n">title</A>" with "<BR>" after it.
void AppendTopicLink(std::u16string& out, int32_t number, const std::u16string& title) {
    char head[48];
    std::snprintf(head, sizeof head, "<A HREF=\"?%d\">", number);
    out += Widen(head);
    out += title;
    out += u"</A><BR>";
}

/// A contents line without its "<BR>": a "[+]" link to the related topics when there are any, else three
/// spaces, then the topic's link.
void AppendContentsLine(std::u16string& out, const HelpTopic& topic) {
    char text[96];
    if (!topic.related.empty())
        std::snprintf(text, sizeof text, "<A HREF=\"?RelatedTopics%d\">[+]</A> <A HREF=\"?%d\">", topic.number,
                      topic.number);
    else
        std::snprintf(text, sizeof text, "   <A HREF=\"?%d\">", topic.number);
    out += Widen(text);
    out += LocalText(topic.titleText);
    out += u"</A>";
}

void BuildContents(std::u16string& out) {
    for (const auto& [number, topic] : g_topics) {
        if (!topic.listed) continue;
        AppendContentsLine(out, topic);
        out += u"<BR>";
    }
}

void BuildTopic(int32_t number, std::u16string& out) {
    const HelpTopic* topic = FindTopic(number);
    if (topic == nullptr) return;
    out += u"<U>";
    out += UpperText(topic->titleText);
    out += u"</U>";
    if (!topic->related.empty()) {
        char link[48];
        std::snprintf(link, sizeof link, " <A HREF=\"?RelatedTopics%d\">", number);
        out += Widen(link);
        out += LocalText(static_cast<int32_t>(kRelatedTopicsText));
        out += u"</A>";
    }
    out += u"<BR>";
    out += LocalText(topic->bodyText);
}

void BuildRelated(int32_t number, std::u16string& out) {
    const HelpTopic* topic = FindTopic(number);
    if (topic == nullptr) return;
    AppendTopicLink(out, number, UpperText(topic->titleText));
    for (const int32_t related : topic->related) {
        const HelpTopic* other = FindTopic(related);
        if (other == nullptr) continue;
        AppendContentsLine(out, *other);
        out += u"<BR>";
    }
}

void BuildSearch(const std::u16string& words, std::u16string& out) {
    if (SearchHelp(words.c_str()) == 0) {
        out += LocalText(static_cast<int32_t>(kNothingFoundText));
        return;
    }
    for (const int32_t number : g_searchResults)
        if (const HelpTopic* topic = FindTopic(number)) AppendTopicLink(out, number, LocalText(topic->titleText));
}

/// The text with the letters A to Z made small, as the wide string lowers them.
std::u16string LowerAscii(const std::u16string& text) {
    CWideString lowered(text.c_str());
    lowered.MakeLower();
    return std::u16string(lowered.c_str(), static_cast<size_t>(lowered.Length()));
}

}  // namespace

std::string ParseHelpIndex(std::string_view bytes) {
    g_topics.clear();
    if (bytes.empty()) return "the file is empty";
    // The file is text: a carriage return before a line feed is dropped, as reading in text mode does.
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) text.push_back(bytes[i]);
    // Pieces of at most 511 characters: a line with its line feed, or the first 511 characters of a longer
    // line, whose rest is the next piece. A piece of 511 characters or one starting with "#" is skipped.
    // The first line that gives nothing (blank lines and comments aside) is named, with how many did in all.
    // A last line without its line feed is read, and named: the file may have been cut inside it.
    FileDamage damage;
    std::string cutLine;
    std::vector<RelatedLink> links;
    std::string_view rest(text);
    int lineNumber = 1;
    for (bool lineEnded = false; !rest.empty();) {
        if (lineEnded) ++lineNumber;
        const size_t feed = rest.find('\n');
        const size_t length = std::min(feed == std::string_view::npos ? rest.size() : feed + 1, kHelpIndexPieceLength);
        std::string_view piece = rest.substr(0, length);
        rest.remove_prefix(length);
        lineEnded = piece.back() == '\n';
        if (piece.size() >= kHelpIndexPieceLength) {
            damage.NoteLine(lineNumber, "is longer than 510 characters");
            continue;
        }
        if (piece.front() == '#') continue;
        if (lineEnded) piece.remove_suffix(1);
        if (!ReadIndexLine(piece, lineNumber, links)) {
            if (!IsBlank(piece)) damage.NoteLine(lineNumber, "does not give a topic and its three texts");
        } else if (!lineEnded && rest.empty()) {
            cutLine = "line " + std::to_string(lineNumber) +
                      " ends the file without a line feed: it may be cut short";
        }
    }
    FileDamage dropped;
    DropLinksToNowhere(links, dropped);
    return JoinDamage({damage.Text("lines are skipped"), cutLine, dropped.Text("links are dropped")});
}

void InitHelp() {
    std::string bytes;
    std::string path;
    if (std::FILE* file = FileManager::open(kIndexFile, "r")) {
        char buffer[4096];
        for (size_t got; (got = FileManager::read(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, got);
        const char* opened = FileManager::getPathOfStream(file);
        path = opened != nullptr ? opened : kIndexFile;
        FileManager::close(file);
    }
    // A missing index is no damage: the help is simply empty.
    const std::string problem = ParseHelpIndex(bytes);
    if (!path.empty() && !problem.empty()) LogDamagedFile("help index", path, problem);
    g_history.clear();
    g_recent.clear();
    g_searchResults.clear();
    PushHelpHistory(kHelpContents, 0, u"");
}

void FreeHelp() {
    g_topics.clear();
    g_history.clear();
    g_recent.clear();
    g_searchResults.clear();
}

void PushHelpHistory(int32_t kind, int32_t value, const char16_t* text) {
    // 1. A topic becomes the newest recent topic, once.
    if (kind == kHelpTopic) {
        g_recent.erase(std::remove(g_recent.begin(), g_recent.end(), value), g_recent.end());
        if (g_recent.size() >= kRecentHelpTopicsLimit) g_recent.pop_back();
        g_recent.push_front(value);
    }
    // 2.-3. The oldest page goes to make room; the new one is the newest.
    if (g_history.size() >= kHelpHistoryLimit) g_history.pop_back();
    g_history.push_front(HelpPageEntry{kind, value, text != nullptr ? std::u16string(text) : std::u16string()});
}

void BuildHelpPage(const HelpPageEntry& entry, std::u16string& out) {
    out.clear();
    switch (entry.kind) {
        case kHelpContents:
            BuildContents(out);
            return;
        case kHelpTopic:
            BuildTopic(entry.value, out);
            return;
        case kHelpRelatedTopics:
            BuildRelated(entry.value, out);
            return;
        case kHelpSearch:
            BuildSearch(entry.text, out);
            return;
        case kHelpLiteral:
            out = entry.text;
            return;
        default:
            return;
    }
}

void ShowHelpCurrentPage(std::u16string& out) {
    if (g_history.empty()) {
        BuildHelpPage(HelpPageEntry{}, out);
        return;
    }
    // A copy: a search page's build changes the results, never the history, but the entry is not held.
    const HelpPageEntry newest = g_history.front();
    BuildHelpPage(newest, out);
}

void HelpGoBack(std::u16string& out) {
    if (g_history.size() < 2) {
        BuildHelpPage(HelpPageEntry{}, out);
        return;
    }
    g_history.pop_front();
    ShowHelpCurrentPage(out);
}

void BuildRecentTopicsPage(std::u16string& out) {
    out.clear();
    for (const int32_t number : g_recent)
        if (const HelpTopic* topic = FindTopic(number)) AppendTopicLink(out, number, LocalText(topic->titleText));
}

int32_t SearchHelp(const char16_t* words) {
    // 1.-2. No results yet; the words in small letters, split at blanks and tabs.
    g_searchResults.clear();
    const std::u16string lowered = LowerAscii(words != nullptr ? std::u16string(words) : std::u16string());
    std::vector<std::u16string> list;
    size_t start = 0;
    while (start < lowered.size()) {
        const size_t end = lowered.find_first_of(u" \t", start);
        const size_t stop = end == std::u16string::npos ? lowered.size() : end;
        if (stop > start) list.push_back(lowered.substr(start, stop - start));
        start = stop + 1;
    }
    if (list.empty()) return 0;
    // 3. Each topic's three texts once, then every word against each of them.
    struct Texts {
        int32_t number;
        std::u16string title, keywords, body;
    };
    std::vector<Texts> texts;
    for (const auto& [number, topic] : g_topics)
        texts.push_back(Texts{number, LowerAscii(LocalText(topic.titleText)), LowerAscii(LocalText(topic.keywordText)),
                              LowerAscii(LocalText(topic.bodyText))});
    for (const std::u16string& word : list)
        for (const Texts& topic : texts) {
            const bool found = topic.title.find(word) != std::u16string::npos ||
                               topic.keywords.find(word) != std::u16string::npos ||
                               topic.body.find(word) != std::u16string::npos;
            if (found && std::find(g_searchResults.begin(), g_searchResults.end(), topic.number) == g_searchResults.end())
                g_searchResults.push_back(topic.number);
        }
    return static_cast<int32_t>(g_searchResults.size());
}

const std::map<int32_t, HelpTopic>& HelpTopics() { return g_topics; }
const std::deque<HelpPageEntry>& HelpHistory() { return g_history; }
const std::deque<int32_t>& RecentHelpTopics() { return g_recent; }
const std::vector<int32_t>& HelpSearchResults() { return g_searchResults; }
