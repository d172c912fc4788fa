// CContextHelpInterface: the context help window ("Context Help") that F1, the menu bar's "< ? >" and the
// server open - a help page in an HTML box with Back, Contents, Recent and Search - and the one window's
// calls.
#pragma once

#include <cstdint>
#include <string>

#include "gumps/gump.h"

class CButtonGumpLabeled;
class CUnicodeInputControl;
class HTMLBox;

// The pages come from the help index (chat/help_index.h) through the gump boundary's help slots: the window
// asks for the current page, Back and the recent topics, and pushes what the user chose. One window exists at
// most; `g_contextHelpInterface` holds it and its destructor clears it. Main thread only.
class CContextHelpInterface : public CGump {
public:
    static constexpr int32_t kWidth = 400;
    static constexpr int32_t kHeight = 300;

    /// The whole window, centred on the screen, attached at the top level; it becomes the one window and
    /// clears the "< ? >" highlight.
    CContextHelpInterface();
    ~CContextHelpInterface() override;

    /// Shows a page: black text, blue links, scrolled to the top.
    void SetPage(const char16_t* text);
    /// Follows a "?" link that is not a topic link: "?RelatedTopics" n, "?Index", "?" n (not 0).
    void HandleHelpLink(const char16_t* href);
    /// The buttons: 0 Back, 1 Contents, 2 Recent, 3 Search (first press: the field; second: the search).
    void OnCommand(int command) override;

    void Draw(const GumpRect& clip) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Closes the window unless `pinned`.
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    /// Enter in the search field runs the search.
    void OnEnter() override;
    bool IsContextHelpInterface() const override { return true; }

    uint8_t dragging = 0;
    /// Cleared by the server's lock: the window stays where it is.
    uint8_t movable = 1;
    /// Set by the server: a right click leaves the window open.
    uint8_t pinned = 0;
    HTMLBox* box = nullptr;
    CButtonGumpLabeled* buttons[4] = {};
    int32_t searchX = 0;
    int32_t searchY = 0;
    CUnicodeInputControl* searchField = nullptr;
    int32_t grabX = 0;
    int32_t grabY = 0;
};

/// Where the four buttons and the search field go: the wide button art unless four of them and 84 pixels
/// reach the window's width, then the narrow one; the buttons' x; the search field's x.
struct ContextHelpButtonRow {
    int32_t art = 0;
    int32_t x[4] = {};
    int32_t searchX = 0;
};
ContextHelpButtonRow LayOutContextHelpButtons(int32_t wideArtWidth, int32_t narrowArtWidth, int32_t searchArtWidth);

/// The open context help window, or null.
extern CContextHelpInterface* g_contextHelpInterface;
/// The menu bar's "< ? >" blinks while this is set: a topic came while the window was closed.
extern bool ContextHelpHighlight;

/// The open window (or null) after a liveness test.
CContextHelpInterface* GetContextHelpInterface();
/// When the window exists: keeps it inside the screen, brings it to the front, true.
bool RaiseContextHelpWindow();
/// F1 and "< ? >": raises the open window, or makes one on the current help page.
void ShowContextHelpWindow();
/// The four buttons' actions: the one window's `OnCommand` with 0 to 3 (not the button's parent).
void OnContextHelpButton0(CGump* parent);
void OnContextHelpButton1(CGump* parent);
void OnContextHelpButton2(CGump* parent);
void OnContextHelpButton3(CGump* parent);
/// `OpenContextHelp` (HTML text, create flag): makes the window when it is missing and the flag is set,
/// shows a non-empty text in it, keeps it inside the screen and brings it to the front; whether the window
/// exists afterwards. Making it clears the "< ? >" highlight.
bool OpenContextHelp(const char16_t* text, bool create);
/// `ShowHelpTopic` (topic, open flag): topic 0 does nothing; otherwise the topic becomes the newest help
/// page and is shown (the window made when the flag is set); with no window afterwards "< ? >" is
/// highlighted, so that F1 later shows the topic.
void ShowHelpTopic(int32_t topic, int32_t openFlag);
/// The server's settings of an open window: where it stands (one of nine places; any other value leaves
/// it), whether it may be dragged, whether a right click leaves it open. Nothing without a window.
void PlaceContextHelpWindow(int32_t place);
/// `HandleHelpLink` of the open window (a "?" link of a help page that is not a topic link); nothing
/// without the window.
void HandleHelpLink(const char16_t* href);
void LockContextHelpWindow(bool locked);
void PinContextHelpWindow(bool pinned);
