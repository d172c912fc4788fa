// HTMLBaseGump: the window of the messenger's pages, mail and small dialogs - a resizable, minimisable frame
// of gump art with a title, up to four header lines, an HTML area or a list, and a row of standard buttons.
// The dialogs (OK, OK/Cancel, edit line) and the page window build on it here; the mail windows do too.
#pragma once

#include <cstdint>
#include <string>

#include "chat/chat_window_frame.h"
#include "chat/html_page_model.h"
#include "gumps/chat_control.h"

class CButtonGump;
class HTMLBox;

/// The text colour of the page, mail and dialog windows' boxes: black that shows (a pixel of 0 is the
/// surface's transparent one, so text in colour 0 would not be seen).
inline constexpr int32_t kHtmlWindowTextColour = 1;

// A window is made with new; its constructor sizes it (raised to the minimum), renders, lays out and
// attaches it: a dialog as a child of its owner (so it closes with it), other windows at the top level.
// Surface 0 holds the frame, title, headers and message text; surface 1 the minimised icon. Main thread
// only.
class HTMLBaseGump : public ChatControl {
public:
    /// The most units of the title, message text, headers and check box label.
    static constexpr size_t kTextUnits = 512;
    /// The minimised icon: with unread mail, and without.
    static constexpr int32_t kUnreadIconArt = 4000;
    static constexpr int32_t kIconArt = 4001;
    /// The sound of a restore.
    static constexpr int32_t kRestoreSound = 81;
    /// The header lines' labels end, and their values start, at this x; each line is 23 below the last.
    static constexpr int32_t kHeaderX = 120;
    static constexpr int32_t kHeaderStep = 23;

    /// The frame style (0-3) is fixed here; `owner` null makes a top-level window. Not yet attached: the
    /// subclass's constructor finishes with `Open`.
    HTMLBaseGump(CGump* owner, int32_t gx, int32_t gy, int32_t w, int32_t h, int32_t frameStyle);
    ~HTMLBaseGump() override;

    /// Creates standard button `index` (0-14) when it is missing and records its position code; indices
    /// above 14 are ignored.
    void AddButton(int32_t index, int32_t code);
    /// Rebuilds the window image (frame, title, headers, message text).
    void Render();
    /// Places the buttons, the header boxes and the list or body area.
    void Layout();
    /// A new size: 0 or less keeps the current one; raised to the minimum; then Render and Layout.
    void Resize(int w, int h, int unused) override;
    /// The body box shows the text; the page's TITLE becomes the window title.
    void SetHtml(const char16_t* text);
    /// Sets the buttons' enabled states; runs at the start of every draw. Empty here.
    virtual void Refresh() {}
    /// A dialog's answer to its owner: whether the dialog may close. True here.
    virtual bool OnNotify(int32_t code, const char16_t* text, int32_t value);

    void Draw(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Closes the window.
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnMouseOver(int px, int py) override { CGump::OnMouseOver(px, py); }
    void OnHover() override;
    /// Keys go to the body box.
    void OnKey(uint32_t code) override;
    bool IsHTMLBaseGump() const override { return true; }

    /// The corner piece's size (art base + 2), which the layout measures by.
    int32_t CornerWidth() const;
    int32_t CornerHeight() const;
    /// The minimised icon now due: 4000 while mail is unread, else 4001.
    static int32_t IconArt();

    int32_t style = 0;
    CButtonGump* buttons[kHtmlButtonCount] = {};
    int32_t buttonCodes[kHtmlButtonCount] = {};
    bool titleCentred = false;
    bool singleLineBody = false;
    std::u16string title;
    std::u16string messageText;
    /// To, From, Date, Subject: shown while the flag is set.
    bool headerShown[4] = {};
    std::u16string headers[4];
    std::u16string checkboxLabel;
    /// The list of a mail window: an `HTMLAddressList` or an `HTMLMailList` (gumps/mail_lists.h).
    CGump* addressList = nullptr;
    CGump* mailList = nullptr;
    HTMLBox* toBox = nullptr;
    HTMLBox* subjectBox = nullptr;
    HTMLBox* bodyBox = nullptr;
    HTMLBox* messageBox = nullptr;
    ChatWindowPress press;
    int32_t id = 0;
    CGump* ownerGump = nullptr;
    int32_t minimumWidth = 320;
    int32_t minimumHeight = 160;

protected:
    /// Sizes (raised to the minimum), renders, lays out and attaches the window.
    void Open();
    /// Asks the owner whether the dialog may close: an HTML window owner's `OnNotify`, any other gump's
    /// dialog result; true without an owner.
    bool AskOwner(int32_t code, const char16_t* text, int32_t value);
    /// Repaints the minimised icon (surface 1).
    void RenderIcon();

private:
    /// Where a dialog's drawn message text starts and where its bottom row of buttons sits (-1: at the
    /// frame's margin, corner height above the bottom edge).
    struct MessagePlace {
        int32_t textTop = 0;
        int32_t rowY = -1;
    };
    /// The text at corner height + 2 and the row above the bottom corner while both fit between the
    /// frame's corners; in a box too small for that (a small dialog in a frame of large corners) the text
    /// and the row are centred as one block, so that the buttons never cover the message.
    MessagePlace PlaceMessage() const;
    /// The width the message text wraps to.
    int32_t MessageWrapWidth() const;
    /// The height of the tallest button on the bottom row; 0 without one.
    int32_t BottomRowHeight() const;
};

/// `OkGump`: a message with OK (code 2); OK closes it when the owner agrees (or there is none).
class OkGump : public HTMLBaseGump {
public:
    OkGump(CGump* owner, int32_t gx, int32_t gy, int32_t w, int32_t h, int32_t dialogId, const char16_t* text);
    void OnCommand(int command) override;
};

/// `OkCancelGump`: a message with OK (code 1) and Cancel (code 5); a style other than 0 frames it in that
/// style and shows the text as HTML. OK without an owner accepts a GM chat request when the id is 51.
class OkCancelGump : public HTMLBaseGump {
public:
    /// The id of a GM's chat request.
    static constexpr int32_t kGMChatRequest = 51;
    /// The message box's flags in a framed style.
    static constexpr uint32_t kMessageBoxFlags = 134;

    OkCancelGump(CGump* owner, int32_t gx, int32_t gy, int32_t w, int32_t h, int32_t dialogId, const char16_t* text,
                 int32_t frameStyle);
    void OnCommand(int command) override;
};

/// `EditLineGump`: "Edit Description" with a prompt, a one-line editable box, OK and Cancel; OK tells the
/// owner the edited text.
class EditLineGump : public HTMLBaseGump {
public:
    static constexpr uint32_t kBodyFlags = 309;

    EditLineGump(CGump* owner, int32_t gx, int32_t gy, int32_t w, int32_t h, int32_t dialogId,
                 const char16_t* prompt, const char16_t* initialText);
    void OnCommand(int command) override;
};

/// `HTMLGump`: the page window, showing the pages the messenger fetches; Back switches between the last two.
class HTMLGump : public HTMLBaseGump {
public:
    static constexpr const char16_t* kLoadingPage = u"<TITLE>LOADING</TITLE><BODY>Loading page, please wait...</BODY>";
    static constexpr int32_t kDefaultWidth = 640;
    static constexpr int32_t kDefaultHeight = 480;

    HTMLGump(int32_t gx, int32_t gy, int32_t w, int32_t h);
    /// Closing while in the world tells the messenger "leaving".
    ~HTMLGump() override;
    /// Back is enabled while the history has a page to go back to.
    void Refresh() override;
    void OnCommand(int command) override;
};

/// The one page window, or null.
HTMLGump* GetHTMLGump();
/// `OpenHTMLGump`: raises the page window (restoring it when minimised), or makes it at its saved place
/// (minimised when saved so) or at (0, 0), 640 x 480; then asks the messenger for the default page.
void OpenHTMLGump();
/// The messenger's page for the page window (`HTMLBaseGump::SetHtml` of the open one).
void ShowMessengerPage(const char16_t* text);
