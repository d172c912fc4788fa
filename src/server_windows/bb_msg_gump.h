// CBBMsgGump, a bulletin board message window: one message to read (with a reply button) or a new one to
// write (with a subject field, a composed body and a post button); and its button actions.
#pragma once

#include <cstdint>
#include <string>

#include "gumps/gump.h"
#include "server_windows/bb_body.h"

class CItem;
class CThumbGump;
class CUnicodeInputControl;

// The owner is the message item (reading) or the board item (writing); a released owner leaves the window
// without one (a reply then opens nothing, a post names board 0). Surface 1 holds the static picture
// (background, dividers, header), surface 0 the picture shown (surface 1 with the body over it). Main
// thread only.
class CBBMsgGump : public CGump {
public:
    /// Not attached. A composing window starts with one empty body line.
    CBBMsgGump(CItem* item, uint32_t parentMessage, const std::u16string& author, const std::u16string& subject,
               const std::u16string& time, bool composing);
    ~CBBMsgGump() override;

    /// A received body line (kept to 80 characters; lines after the 80th are dropped).
    void AddBodyLine(const std::u16string& text);
    /// Surface 0 from the static picture and the body lines shown, with the caret while focused.
    void DrawBody();
    /// The subject field of a composer takes the keyboard focus.
    void TakeFocus();
    /// The thumb follows the first shown line.
    void SyncThumb();
    /// The text area's bottom for the window's height, and how many body lines it shows and holds.
    int32_t TextBottom() const;
    int32_t ShownLines() const;
    int32_t RoomLines() const;
    /// The thumb's position: the body line at that place goes to the top.
    void OnScroll(int32_t position, int32_t range);
    /// The resize frame's new height (the width stays).
    void ResizeTo(int32_t newWidth, int32_t newHeight);

    void OnKey(uint32_t code) override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    void OnThumbMoved(int position, int range, CGump* thumb) override;
    void Resize(int w, int h, int unused) override;
    bool IsBBMsgGump() const override { return true; }

    int32_t compose = 0;
    uint32_t parentSerial = 0;
    std::u16string author;   ///< at most 29 characters
    std::u16string subject;  ///< at most 79 characters
    std::u16string time;     ///< at most 39 characters
    BulletinBody body;
    int32_t pressed = 0;
    int32_t lineHeight = 1;
    int32_t baseline = 0;
    CUnicodeInputControl* subjectField = nullptr;
    CThumbGump* thumb = nullptr;

    static constexpr int32_t kTextLeft = 30;
    static constexpr int32_t kTextTop = 120;
    static constexpr int32_t kTextRight = 245;
    static constexpr int32_t kHeight = 300;
    static constexpr int32_t kMinHeight = 260;

private:
    void DrawStaticPicture();
};

/// The message windows' buttons: post the composed message and close; open a reply composer on the
/// message's board; the body one line up and down.
void OnBulletinPost(CGump* window);
void OnBulletinReply(CGump* window);
void OnBulletinBodyUp(CGump* window);
void OnBulletinBodyDown(CGump* window);
/// The focus left a message window: it is drawn without its caret.
void CommitBulletinMessage(CGump* gump);
/// The name of the character being played (the author of a composed message).
std::u16string PlayerCharacterName();
