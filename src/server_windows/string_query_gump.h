// CStringQueryGump: the server's modal question with an optional text or number field, OK and Cancel, and
// its answer.
#pragma once

#include <cstdint>
#include <string>

#include "gumps/gump.h"

class CInputControl;

// A top-level gump made by the text-entry packet's handler; it is the modal gump while it lives and ends
// only through its answer (OK, Enter, or Cancel and Escape when it has a Cancel button). Main thread only.
class CStringQueryGump : public CGump {
public:
    enum Style : uint8_t { kNoField = 0, kTextField = 1, kNumberField = 2 };

    /// Builds the window at (121, 102), gives its field the keyboard focus and becomes the modal gump. The
    /// limit is the text field's length or the number field's largest value, held to what the field and
    /// the answer can carry.
    CStringQueryGump(uint32_t querySerial, uint16_t queryId, const std::string& question, uint8_t cancel,
                     uint8_t fieldStyle, uint32_t limit, const std::string& description);
    ~CStringQueryGump() override;

    /// Any point of the window.
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// A right click does not close the query.
    void OnRightUp(int, int) override {}
    void OnMouseMove(int, int) override {}
    void OnHover() override {}
    /// Without a field the window itself holds the keys: Enter and Escape.
    void OnKey(uint32_t code) override;
    /// OK.
    void OnEnter() override;
    /// Cancel, only when the window has a Cancel button.
    void OnEscape() override;
    /// The query waits for its answer whatever closes the other windows.
    bool CloseWithAll() const override { return false; }

    /// Sends the answer (1 OK, 0 Cancel) with the field's text and closes the window.
    void Answer(uint8_t ok);

    uint32_t serial = 0;
    uint16_t id = 0;
    uint8_t style = kNoField;
    uint8_t cancelFlag = 0;
    CInputControl* field = nullptr;
    int32_t pressed = 0;

    static constexpr int32_t kX = 121;
    static constexpr int32_t kY = 102;
    static constexpr int32_t kBackgroundArt = 1140;
    /// The longest text the answer can carry: its length is a 16-bit count of the whole packet.
    static constexpr uint32_t kMostAnswerBytes = 65522;
    /// The most queries open at once; a further one is dropped with a log line.
    static constexpr int kMostOpen = 8;
};

/// The text-entry packet's window, attached on top. A query with the serial and id of an open one raises
/// that window (and makes it the modal gump) instead; past `kMostOpen` open queries the request is dropped
/// (null).
CGump* OpenStringQueryGump(uint32_t serial, uint16_t id, const std::string& question, uint8_t cancelFlag,
                           uint8_t style, uint32_t limit, const std::string& description);
