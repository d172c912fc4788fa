// The rules of the messenger's page windows without a window: where a standard button sits on the bottom
// edge, which art each standard button and frame style takes, and the page window's history of addresses.
// The page windows (chat/html_base_gump.h) lay themselves out by these; tests drive them directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>

/// The standard buttons by index; the index is also the command a button sends to its window.
enum HtmlButton : int32_t {
    kHtmlResize = 0,
    kHtmlMinimize = 1,
    kHtmlClose = 2,
    kHtmlOk = 3,
    kHtmlCancel = 4,
    kHtmlBack = 5,
    kHtmlSend = 6,
    kHtmlReply = 7,
    kHtmlDelete = 8,
    kHtmlDeleteCard = 9,
    kHtmlForward = 10,
    kHtmlEditDescription = 11,
    kHtmlNewMessage = 12,
    kHtmlAddressBook = 13,
    kHtmlQuoteCheck = 14,
};
inline constexpr int32_t kHtmlButtonCount = 15;

/// A standard button's arts: normal, pressed, hover (0: none).
struct HtmlButtonArts {
    int32_t normal = 0;
    int32_t pressed = 0;
    int32_t hover = 0;
};
/// The arts of a button in a frame style (OK and Cancel differ outside style 0); an index outside 0-14 gives
/// no art.
HtmlButtonArts StandardButtonArts(int32_t index, int32_t style);

/// The first of the nine frame pieces of a style 0-3 (2600, 5054, 9200, 3500); any other style is 0.
int32_t HtmlFrameBase(int32_t style);

/// The x of a command button by its position code, for a window `windowWidth` wide with corners `corner`
/// wide and a button `buttonWidth` wide (codes 1-9; any other code centres it). Negative results are 0.
int32_t HtmlButtonX(int32_t code, int32_t windowWidth, int32_t corner, int32_t buttonWidth);
/// Whether the code is one of the bottom row's (1-9); other codes stand at the corner's height from the
/// bottom instead of a button's.
inline bool IsBottomRowCode(int32_t code) { return code >= 1 && code <= 9; }

/// The page window's place in the history of followed links: the addresses are the HTML views' visited-link
/// ring of 500 (gumps/html_layout.h), to which every followed link is added; this keeps the current index
/// (-1 at start), which a link followed since the last look puts at count - 2. Back switches between the
/// two newest pages.
class HtmlPageHistory {
public:
    /// With nothing in the ring: the default page becomes entry 0 and the current one.
    void StartWith(const std::u16string& defaultPage);
    // Serves tests: lets a test follow a link as an HTML view does.
    /// A followed link, as an HTML view adds it.
    void Follow(const std::u16string& address);
    /// Back: false while the index is below 0; otherwise the address to fetch, and the index moves back one
    /// when it was the newest, else forward one.
    bool Back(std::u16string& address);
    bool CanGoBack();
    int32_t Index();
    /// Forgets the ring and the index (tests; the run keeps its history).
    void Clear();

private:
    /// A count that moved since the last look means links were followed: the index goes to count - 2.
    void Sync();

    int32_t index_ = -1;
    int32_t seenCount_ = 0;
};

/// The page window's history for the whole run.
HtmlPageHistory& PageHistory();
