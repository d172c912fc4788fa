// Message boxes: the yes/no question, the OK box with an HTML text, the notice while settings are saved;
// how the front end drives the waiting box of the login flow; the common Cancel and No action.
#pragma once

#include <cstdint>
#include <string>

#include "gumps/button_gump.h"
#include "gumps/gump.h"

class CWaitingGump;

// Each box is a top-level gump that its creator attaches at the head of the list. A box can be dragged by
// a press anywhere on it (kept on the screen); right clicks neither close nor move it, and Enter and
// Escape do not answer it: only its buttons do. A box's button action may destroy the box: nothing of it
// is touched afterwards. Main thread only.

/// The shared state of the three boxes: the creator's value and the drag from a press point.
class CMessageBoxGump : public CGump {
public:
    CMessageBoxGump(int32_t boxWidth, int32_t boxHeight, int32_t boxValue);
    /// Stops being the modal gump when it still is.
    ~CMessageBoxGump() override;

    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override {}
    void OnEnter() override {}
    void OnEscape() override {}
    bool CloseWithAll() const override { return false; }

    int32_t value = 0;
    bool dragging = false;
    int32_t dragX = 0;
    int32_t dragY = 0;
};

/// `CYesNoGump`: an 8-bit question over art 2070 (the box has its size), centred on the game area with
/// each half taken separately, with a Yes and a No button; the actions receive the box and may be null.
/// The box makes itself the modal gump.
class CYesNoGump : public CMessageBoxGump {
public:
    CYesNoGump(const char* question, ButtonCallback yesAction, ButtonCallback noAction, int32_t boxValue);

    static constexpr int32_t kBackgroundArt = 2070;
    static constexpr int32_t kYesArts[3] = {2074, 2075, 2076};  ///< up, down, hover
    static constexpr int32_t kNoArts[3] = {2071, 2072, 2073};
};

/// `COKGumpUnicode`: 400 x 300, two frames, a UTF-16 HTML text in its HTML view, and an OK button whose
/// action receives the box. Not modal. Its kind string is the yes/no box's.
class COKGumpUnicode : public CMessageBoxGump {
public:
    COKGumpUnicode(const char16_t* htmlText, ButtonCallback okAction, int32_t boxValue);

    /// The HTML view (null while the HTML view does not exist).
    CGump* htmlBox = nullptr;
    static constexpr int32_t kWidth = 400;
    static constexpr int32_t kHeight = 300;
};

/// `CIGR_SaveGump`: a one-line UTF-16 notice over art 2070 without buttons, modal; every point is inside.
class CIGR_SaveGump : public CMessageBoxGump {
public:
    CIGR_SaveGump(const char16_t* notice, int32_t boxValue);
    bool HitTest(int px, int py) override;
};

/// `CloseParentGump`: the common Cancel and No action: destroys the window of the pressed button; nothing
/// without one.
void CloseParentGump(CGump* window);

/// `OnWaitingBoxButton`: the login box's button: its owner shown again while it lives, `CurrentWaitingBox`
/// cleared when it names the box, then the logout (log-out flag) or the box destroyed.
void OnWaitingBoxButton(CGump* box);

/// A progress box of the login flow: the current box destroyed, a busy large box (centred) with the text
/// and owner made `CurrentWaitingBox`, its button shown or hidden, attached at the top. It takes the keys,
/// not the mouse.
CWaitingGump* ShowProgressBox(const char* text, CGump* owner, bool buttonShown);
/// The same without telling the front end's observer (for callers that told it already).
CWaitingGump* MakeProgressBox(const char* text, CGump* owner, bool buttonShown);
