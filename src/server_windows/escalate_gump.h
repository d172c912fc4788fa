// EscalateGump, the staff window that escalates a help call: a prompt, a text typed by the staff member,
// and the send and cancel buttons.
#pragma once

#include <cstdint>
#include <string>

#include "gumps/gump.h"
#include "gumps/gump_handle.h"

class CThumbGump;
class OutPacket;

// Opened from the help queue's page box (its pop-up menu) for a category; made at (170, 90), 300 high and as
// wide as gump art 2080, attached by its maker. It keeps the page box by handle: the box may be destroyed
// first. The text holds at most `kMaxCharacters` characters; the window is repainted after every change with
// Unicode font 1, the caller's font restored. Send (command 21) answers the help queue and closes the page
// box; cancel (20) only closes the window. Main thread only.
class EscalateGump : public CGump {
public:
    EscalateGump(int32_t category, CGump* pageBox);
    ~EscalateGump() override;

    /// Repaints the window: strip, prompt, divider and the text with the caret while focused.
    void Redraw();
    /// The escalation request or the category's action request, for the current help page.
    void BuildSendPacket(OutPacket& packet) const;
    /// Scrolls so that the caret's line shows above the bottom margin.
    void ScrollToCaret();
    void ScrollToTop();
    void ScrollToEnd();
    /// The content height and the largest scroll offset from it.
    int32_t ContentHeight() const;
    int32_t MaxScroll() const;

    void OnCommand(int commandIdentifier) override;
    void OnKey(uint32_t code) override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnThumbMoved(int position, int range, CGump* thumb) override;
    void Resize(int w, int h, int unused) override;
    bool IsEscalateGump() const override { return true; }

    int32_t category = 0;
    GumpHandle pageBox;
    std::u16string prompt;
    std::u16string text;
    int32_t caret = 0;
    int32_t scroll = 0;
    int32_t textChanged = 0;
    int32_t pressed = 0;
    int32_t moved = 0;
    CThumbGump* thumb = nullptr;

    static constexpr int32_t kMaxCharacters = 255;
    static constexpr int32_t kSendCommand = 21;
    static constexpr int32_t kCancelCommand = 20;
    /// The help page number of a message page.
    static constexpr int32_t kMessagePage = -16;
};

/// The focus commit of the escalation window: the caret goes away.
void CommitEscalateGump(CGump* gump);
/// Makes the escalation window for a category and a page box and attaches it at the top.
void OpenEscalateGump(int32_t category, CGump* pageBox);
