// The offline help: the topic index read from "helpindx.dat", the history of shown pages, the recently shown
// topics, the search, and the HTML of each kind of page. The context help window (gumps/context_help_gump.h)
// shows what these build; F1, the menu bar, help links and the server's context help command drive them.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Titles, keywords and bodies are localised texts looked up by number when a page is built, so a language
// change shows at the next page. The index is loaded once at start-up and never changes; history, recent
// topics and search results last for the whole run (closing the window or leaving the world keeps them).
// Main thread only.

/// One topic of the index; `number` is never 0.
struct HelpTopic {
    int32_t number = 0;
    int32_t titleText = 0;
    int32_t keywordText = 0;
    int32_t bodyText = 0;
    /// Shown on the contents page (lines marked "@" are not).
    bool listed = false;
    /// Topic numbers in file order.
    std::vector<int32_t> related;
};

/// The kinds of help page a history entry names.
enum HelpPageKind : int32_t {
    kHelpContents = 0,
    kHelpTopic = 1,
    kHelpRelatedTopics = 2,
    kHelpSearch = 3,
    kHelpLiteral = 4,
};

/// One page of the history: the topic number for kinds 1 and 2; the search words (kind 3) or the page's
/// HTML (kind 4).
struct HelpPageEntry {
    int32_t kind = kHelpContents;
    int32_t value = 0;
    std::u16string text;
};

/// The most history entries and recent topics kept.
inline constexpr size_t kHelpHistoryLimit = 31;
inline constexpr size_t kRecentHelpTopicsLimit = 16;
/// The longest piece of the index file read at once (a longer line is read in several pieces).
inline constexpr size_t kHelpIndexPieceLength = 511;
/// The localised texts of the "Related topics" link and of a search that found nothing.
inline constexpr uint32_t kRelatedTopicsText = 3010007;
inline constexpr uint32_t kNothingFoundText = 3010011;

/// Start-up: loads "helpindx.dat" through the file manager (a missing file leaves the index empty) and
/// shows the contents page first. A damaged index keeps the topics it gives and leaves one warning naming
/// the file and its first bad line. Shut-down forgets the index, the history, the recent topics and the
/// search results.
void InitHelp();
void FreeHelp();

/// Replaces the index with the topics of the file's bytes (see the source for the line format). Returns what
/// was wrong with them: empty for a whole file, else the first line that gave nothing and how many did in
/// all, a last line that the file may have cut short (it is read), and the first related topic that names
/// no topic of the index and how many did (they are left out of their topics' lists).
std::string ParseHelpIndex(std::string_view bytes);

/// Adds a page to the history as the newest entry (at most 31 are kept); a topic page also becomes the
/// newest recent topic (at most 16, each once).
void PushHelpHistory(int32_t kind, int32_t value, const char16_t* text);
/// The HTML of one history entry.
void BuildHelpPage(const HelpPageEntry& entry, std::u16string& out);
/// The page of the newest history entry, or the contents page while the history is empty.
void ShowHelpCurrentPage(std::u16string& out);
/// Back: with two or more entries the newest goes and the new newest is built; with fewer, the contents
/// page (the history stays).
void HelpGoBack(std::u16string& out);
/// The recently shown topics that are in the index, newest first, one link a line.
void BuildRecentTopicsPage(std::u16string& out);
/// Finds the topics whose title, keywords or body hold any of the words (case of A-Z ignored), in word
/// order and then topic order, each once; returns how many.
int32_t SearchHelp(const char16_t* words);

// Serves tests (and the fuzz target): the window reads nothing here.
/// What the help holds now.
const std::map<int32_t, HelpTopic>& HelpTopics();
/// Newest first.
const std::deque<HelpPageEntry>& HelpHistory();
/// Newest first.
const std::deque<int32_t>& RecentHelpTopics();
const std::vector<int32_t>& HelpSearchResults();
