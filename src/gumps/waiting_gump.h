// CWaitingGump: the modal message box with one button, `ShowWaitingGump` that shows it, and its OK action.
#pragma once

#include <cstdint>
#include <string>

#include "gumps/gump.h"

// The box blocks every other window while it is the modal gump. Its message is 8-bit text or UTF-16 (the
// Unicode flag is the message's type), kept to its buffer: at most 1023 bytes or 511 UTF-16 units. With
// the button flag it is a large box with a text area; without it a small one that can be dragged. Its one
// button runs `OnWaitingGumpOk`. Main thread only.
class CWaitingGump : public CGump {
public:
    /// Sized from art 2600's corner, centred (on the game view in the game, else on 640 x 480), given the
    /// focus; panel, frame, message and button built. The position arguments are replaced by the centre.
    CWaitingGump(int32_t gx, int32_t gy, const char* message, CGump* referred, bool busy, bool button, bool logout,
                 bool frame);
    CWaitingGump(int32_t gx, int32_t gy, const char16_t* message, CGump* referred, bool busy, bool button,
                 bool logout, bool frame);
    /// Lowers the wait pointer when busy, clears the modal and login pointers that name it, and gives the
    /// focus back.
    ~CWaitingGump() override;

    /// Replaces the message and redraws.
    void SetText(const char* message);
    void SetText(const char16_t* message);
    /// Forgets a gump that is being destroyed (the referred gump, or the remembered focus).
    void ForgetReferredGump(const CGump* gump);
    /// How many boxes exist (a destroyed gump looks for boxes that refer to it only while there are any).
    static int LiveCount() { return liveCount_; }

    /// With the button flag every point of the box is inside; else its opaque pixels.
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int, int) override {}
    void OnMouseMove(int px, int py) override;
    /// Enter runs the OK action.
    void OnKey(uint32_t code) override;
    bool IsGameViewRelative() const override { return true; }
    bool CloseWithAll() const override { return false; }
    bool IsWaitingGump() const override { return true; }

    bool hasButton = false;
    bool logoutOnOk = false;
    bool unicode = false;
    bool busy = false;
    bool dragging = false;
    int32_t dragX = 0;
    int32_t dragY = 0;
    std::string message8;
    std::u16string message16;
    /// Made visible again when the box is answered.
    CGump* referredGump = nullptr;
    /// The gump that had the focus before the box opened.
    CGump* previousFocus = nullptr;

    /// The message buffers: 1024 bytes, or 512 UTF-16 units, with the terminator.
    static constexpr size_t kMessageBytes = 1024;
    static constexpr size_t kMessageUnits = 512;
    static constexpr int32_t kBackgroundArt = 2600;
    static constexpr int32_t kFrameArt = 3500;

private:
    inline static int liveCount_ = 0;
    void Build(bool frame);
    void DrawMessage();
};

/// Creates a box (not busy), makes it the modal gump and attaches it at the head of the top-level list.
CWaitingGump* ShowWaitingGump(const char* message, CGump* referred, bool button, bool logout, bool frame);
CWaitingGump* ShowWaitingGump(const char16_t* message, CGump* referred, bool button, bool logout, bool frame);

/// The box's OK action: the referred gump is shown again, the login flow forgets the box, and then either
/// the logout runs (logout flag) or the box is destroyed.
void OnWaitingGumpOk(CGump* box);
