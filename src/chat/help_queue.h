// The staff help queue: the waiting-call count, the call a staff member takes (shown as an HTML page in a
// free-standing page box), the marked caller, and the staff commands of the page box's pop-up menu.
#pragma once

#include <cstdint>
#include <string>

class CGump;

/// The page number of an empty queue and of a message page.
inline constexpr int32_t kNoHelpPage = -1;
inline constexpr int32_t kHelpMessagePage = -16;
/// A caller serial or marked serial that names nobody.
inline constexpr uint32_t kNoHelpSerial = 0xFFFFFFFFu;

/// What each text field of a call keeps at most (bytes; longer ones are cut).
inline constexpr size_t kHelpIdTextBytes = 28;
inline constexpr size_t kHelpTypeTextBytes = 100;
inline constexpr size_t kHelpNameBytes = 31;
inline constexpr size_t kHelpShardBytes = 63;

/// One call as the server sent it. Numbers are kept as sent (unsigned); `pageNumber` reads -1 for nothing
/// available and -16 for a message page.
struct HelpPage {
    int32_t pageNumber = kNoHelpPage;
    uint32_t numberB = 0;          ///< shown in parentheses
    uint32_t numberA = 0;          ///< shown after the caller's name
    uint32_t callerSerial = kNoHelpSerial;
    std::string idText;            ///< the page number in decimal, or a message page's own text
    uint8_t showFlag = 1;          ///< message page only: 0 shows the text as a system line instead
    std::string typeText;          ///< message page only
    std::string name;
    std::string shard;
    uint32_t callTime = 0;         ///< seconds
    uint16_t facet = 0;
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t z = 0;                ///< shown signed
    uint32_t volume = 0;
    uint32_t rank = 0;
    uint32_t further = 0;
    uint32_t typeCode = 0;
    uint8_t follow = 0;
    std::string language;          ///< three characters
    std::u16string text;
};

// ---- What the server sends (main thread only) ----

/// The queue count (0xCB): one system line.
void ShowHelpQueueCount(uint32_t count);
/// A call (0xC3), already parsed: an empty queue's line; a message page shown as a system line; otherwise
/// the page shown in the page box, kept as the current page, and the caller marked or reached.
void ReceiveHelpPage(const HelpPage& page);

// ---- The page ----

/// The call time as the page shows it: "1h 1m 1s", "60m 0s", "60s".
std::string FormatHelpCallTime(uint32_t seconds);
/// The page's HTML. Every text taken from the call is escaped for the HTML engine (`EscapeHtmlText`), so a
/// caller's tags and links show as written.
std::u16string BuildHelpPageHtml(const HelpPage& page);

// ---- State the other floors read ----

/// The page box (an HTML box without parent), or null while there is none.
CGump* GetHelpPageBox();
/// Forgets the page box pointer (the box itself is its destroyer's).
void ClearHelpPageBox();
/// The current page's number (-1 none, -16 a message page) and its ID text.
int32_t GetCurrentHelpPageNumber();
const char* GetCurrentHelpPageIdText();
// Serves tests: lets a test read the whole current page.
const HelpPage& GetCurrentHelpPage();
/// The caller the world view draws highlighted; `kNoHelpSerial` when none.
uint32_t HelpQueueSelectedSerial();
/// Where the next page box opens and its size; a closed box leaves its own for the rest of the run.
struct HelpPageBoxPlace {
    int32_t x = 100;
    int32_t y = 100;
    int32_t width = 400;
    int32_t height = 300;
};

// ---- The staff commands ----

/// Says a staff command as speech of type 0 (`GmQueueCommand`).
void GmQueueCommand(const std::string& command);
/// Runs a menu number of the page box's pop-up menu: the caller commands, closing the box, or closing the
/// call with its category. Unknown numbers do nothing.
void RunHelpPageCommand(int32_t number);
/// The category a closing menu number stands for, -1 for a number that closes nothing.
int32_t HelpCallCategory(int32_t number);
/// Closes the page box (remembering its place) and forgets it.
void CloseHelpPageBox();

// Serves tests.
/// Puts the queue back to its start: no page, no box (a live one is destroyed), nothing marked, the box's
/// place at its start.
void ResetHelpQueue();
