// The channel chooser: its construction, its list and selection, dragging, and the Join, Leave and Create
// actions.
#include "chat/channel_select_gump.h"

#include <algorithm>
#include <string>

#include "chat/channel_chat.h"
#include "chat/chat_dialog.h"
#include "chat/chat_options.h"
#include "chat/chat_state.h"
#include "chat/chat_window_texts.h"
#include "gumps/button_gump.h"
#include "gumps/chat_scroll_bar.h"
#include "gumps/chat_text_box.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/unicode_speech.h"

// Draws the chooser's fixed texts once at construction, fills its list from `ChatChannelList`, and
// turns picks and button presses into chat text for the server. A pick in the list comes back
// through OnLinePicked and is kept in `selected`, which Join later reads. List and scroll bar are
// joined through the window, which passes the list's position to the bar and the bar's movements
// to the list. The constructor sets this global and the destructor clears it; the free functions
// at the end reach the window through it after testing that it still lives.
ChannelSelectGump* g_channelSelectGump = nullptr;

namespace {

// The chooser's texts: font, hue, and the rows they stand on.
constexpr int32_t kTextFont = 2;
constexpr int32_t kTextHue = 902;
constexpr int32_t kTitleTop = 25;
constexpr int32_t kCurrentLabelTop = 280;
constexpr int32_t kCurrentTop = 305;
constexpr int32_t kButtonLabelTop = 345;
constexpr int32_t kButtonY = 350;
struct ButtonSpot {
    int32_t buttonX;
    int32_t labelX;
    const char* label;
    ButtonCallback action;
};
// Row i belongs to entry i of the constructor's array of button members, so the two orders must
// change together. A label starts 20 pixels to the right of its button.
constexpr ButtonSpot kButtons[] = {
    {50, 70, "Join", OnChannelJoin},
    {125, 145, "Leave", OnChannelLeave},
    {220, 240, "Create", OnChannelCreate},
};
// The list, its bar and the strips around it.
constexpr int32_t kListX = 70;
constexpr int32_t kListY = 70;
constexpr int32_t kListWidth = 195;
constexpr int32_t kListHeight = 200;
constexpr int32_t kBarX = 266;
// The horizontal strips run from the list's left edge at 70 to 70 + 210 = 280, where the
// right-hand strip begins, so they span the list and its bar.
constexpr int32_t kStripLength = 210;
constexpr int32_t kBelowListY = 270;
constexpr int32_t kRightOfListX = 280;
constexpr int32_t kEdgeArt = 2700;
constexpr int32_t kSideArt = 2701;
constexpr uint16_t kSystemLineHue = 0;
constexpr uint16_t kSystemLineFont = 3;

/// Set once the chat name was asked in this login.
bool g_chatNameAsked = false;

uint16_t ListColour() { return static_cast<uint16_t>(ChatColorName); }
uint16_t SelectedColour() { return static_cast<uint16_t>(ChatColorSelfName); }

void DrawLabel(GumpSurface& surface, int32_t left, int32_t top, const char* text) {
    int w = 0, h = 0, ascent = 0;
    MeasureText(kTextFont, text, &w, &h, &ascent);
    // `top` is the text's upper edge, so the ascent is added for DrawText: with an ascent of 12,
    // row 25 becomes 37.
    DrawText(left, top + ascent, kTextFont, kTextHue, text, surface.Pixels(), surface.width,
             GumpRect{0, 0, surface.width, surface.height});
}

void DrawCentred(GumpSurface& surface, int32_t top, const char* text) {
    int w = 0, h = 0, ascent = 0;
    MeasureText(kTextFont, text, &w, &h, &ascent);
    // A text 100 pixels wide in a window of 350 starts at (350 - 100) / 2 = 125.
    DrawLabel(surface, (surface.width - w) / 2, top, text);
}

ChannelSelectGump* ChooserOf(CGump* window) {
    // The validity test must come before the virtual call, which would otherwise run on a gump
    // that has already been destroyed.
    if (window == nullptr || !IsValidObject(window) || !window->IsChannelSelectGump()) return nullptr;
    return static_cast<ChannelSelectGump*>(window);
}

std::u16string Quoted(char16_t letter, const std::u16string& name) {
    // The letter 'b' and the name Help give b"Help".
    return std::u16string(1, letter) + u"\"" + name + u"\"";
}

}  // namespace

ChannelSelectGump::ChannelSelectGump(int32_t gx, int32_t gy, int32_t w, int32_t h)
    : ChatControl(gx, gy, 0, nullptr, 1, w, h) {
    kindName = "channel select gump";
    // 1. The global, nothing selected.
    g_channelSelectGump = this;
    // 2.-3. The frame, and the texts drawn into it.
    if (MakeSurface(0, std::max(width, 1), std::max(height, 1))) {
        // Without a surface the frame and texts are missing, but the controls below are still
        // built: the methods use `list` without a null test.
        GumpSurface& surface = *surfaces[0].surface;
        DrawResizePic(0, 0, width, height, kFrameArt, surface, true);
        DrawCentred(surface, kTitleTop, "Channels");
        DrawCentred(surface, kCurrentLabelTop, "Your current channel:");
        std::string current;
        // The drawing helpers take 8-bit text, so units from 128 up are left out of the drawn
        // name.
        for (const char16_t unit : ChatChannelName) {
            if (unit < 128) current.push_back(static_cast<char>(unit));
        }
        DrawCentred(surface, kCurrentTop, current.empty() ? "None" : current.c_str());
        for (const ButtonSpot& spot : kButtons)
            DrawLabel(surface, spot.labelX, kButtonLabelTop, spot.label);
    }
    // 4. The buttons.
    CButtonGump** const buttons[] = {&joinButton, &leaveButton, &createButton};
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        *buttons[i] = new CButtonGump(kButtons[i].buttonX, kButtonY, this, CButtonGump::kPush, 0,
                                      kButtons[i].action, kButtonArt, kButtonPressedArt, 0);
        Attach(*buttons[i], this);
    }
    // 5. The list, its bar and the strips around them.
    list = new ChatTextBox(this, false, true, kMostLines, kListBoxId, ChatColorUserListBackground);
    list->SetBounds(kListX, kListY, kListWidth, kListHeight);
    bar = new ChatScrollBar(this);
    bar->SetBounds(kBarX, kListY, kListHeight);
    for (ChatBorder*& border : borders)
        border = new ChatBorder(this);
    // The top and left strips end where the list begins, so their own art size is subtracted: art
    // 8 pixels high puts the top strip at 70 - 8 = 62.
    borders[0]->BuildTiledStrip(false, kEdgeArt, kListX, kListY - GumpArtHeight(kEdgeArt), kStripLength);
    borders[1]->BuildTiledStrip(false, kEdgeArt, kListX, kBelowListY, kStripLength);
    borders[2]->BuildTiledStrip(true, kSideArt, kListX - GumpArtWidth(kSideArt), kListY, kListHeight);
    borders[3]->BuildTiledStrip(true, kSideArt, kRightOfListX, kListY, kListHeight);
    // 6. The channels, scrolled to the top; the window at the top level.
    for (const std::u16string& name : ChatChannelList)
        list->AddLine(name.c_str(), ListColour(), ListColour(), -1, -1, nullptr);
    // Set after the lines are in, so the list opens at its first channel however many were added.
    list->SetScrollOffset(0);
    Attach(this, nullptr);
}

ChannelSelectGump::~ChannelSelectGump() {
    // The constructor overwrites the global unconditionally, so an older chooser that ends later
    // must not clear its successor's entry.
    if (g_channelSelectGump == this) g_channelSelectGump = nullptr;
}

void ChannelSelectGump::AddChannel(const char16_t* name) {
    if (name != nullptr) list->AddLine(name, ListColour(), ListColour(), -1, -1, nullptr);
}

void ChannelSelectGump::RemoveChannel(const char16_t* name) {
    if (name == nullptr) return;
    list->RemoveLine(name);
    // Join sends `selected` without looking at the list again, so a removed channel must not stay
    // selected.
    if (selected == name) selected.clear();
}

void ChannelSelectGump::OnLeftDown(int px, int py) {
    BringToFront(false);
    dragging = true;
    pressX = px;
    pressY = py;
}

void ChannelSelectGump::OnLeftUp(int, int) {
    dragging = false;
    ReleaseCaptureIfGump(this);
}

void ChannelSelectGump::OnRightUp(int, int) { delete this; }

void ChannelSelectGump::OnMouseMove(int px, int py) {
    // The press point is the fixed reference of the drag: a press at (10, 10) and a move to (15,
    // 12) shift the window by (5, 2).
    if (dragging) MoveClamped(this, px - pressX, py - pressY, true, nullptr, true);
}

void ChannelSelectGump::OnLinePicked(const CWideString& text, ChatControl* reporter) {
    // Only a listed channel is taken, and only one whose whole name fits the selection: a cut name would
    // join another channel.
    if (reporter != list) return;
    const std::u16string picked(text.c_str());
    if (picked.size() > kMaxChatChannelNameUnits) return;
    const auto& lines = list->Lines();
    if (std::none_of(lines.begin(), lines.end(), [&](const ChatLine& line) { return line.text == picked; }))
        return;
    // The old line loses its highlight before the new one gains it. In this order, picking the
    // selected line again leaves it highlighted.
    if (!selected.empty())
        list->UpdateOrAddLine(selected.c_str(), ListColour(), ListColour(), -1, -1, nullptr);
    selected = picked;
    list->UpdateOrAddLine(picked.c_str(), SelectedColour(), SelectedColour(), -1, -1, nullptr);
}

void ChannelSelectGump::OnDialogCommitted(CGump*, const char16_t* first, const char16_t* second) {
    // Hears the dialog that OnChannelCreate opened, whose single prompt makes `second` null. The
    // chat name dialog has no parent here and sends its own packet instead.
    SendChatText(ChatCreateRequestText(first, second).c_str());
}

void ChannelSelectGump::OnContentChanged(int position, int range, int boxId) {
    // The constructor makes and sizes the list before the bar exists, so a report may find `bar`
    // still null.
    if (boxId == kListBoxId && bar != nullptr) bar->SetThumbPosition(position, range);
}

void ChannelSelectGump::OnBarThumbMoved(int value, int range, ChatScrollBar*) {
    list->ScrollToThumb(value, range);
}

void ChannelSelectGump::OnBarArrow(int direction, ChatScrollBar*) { list->ScrollByLine(direction); }

void OnChannelJoin(CGump* window) {
    ChannelSelectGump* const chooser = ChooserOf(window);
    if (chooser == nullptr) return;
    const std::u16string name = chooser->selected;
    if (name.empty()) {
        ShowSystemMessageW(kSystemLineHue, kSystemLineFont, u"Please select a channel to join.", nullptr);
        return;
    }
    SendChatText(Quoted(u'b', name).c_str());
    // Deleting the window ends the callback's use of it; the text must be sent and nothing of the
    // chooser touched afterwards.
    delete chooser;
}

void OnChannelLeave(CGump* window) {
    ChannelSelectGump* const chooser = ChooserOf(window);
    if (chooser == nullptr) return;
    const std::u16string name = ChatChannelName;
    if (!name.empty()) SendChatText(Quoted(u'C', name).c_str());
    delete chooser;
}

void OnChannelCreate(CGump* window) {
    ChannelSelectGump* const chooser = ChooserOf(window);
    if (chooser == nullptr) return;
    // The dialog attaches itself to the chooser and reports back through OnDialogCommitted, so its
    // pointer is not kept. The null second prompt gives it one input.
    new ChatDialog(chooser, -1, u"Create a channel:", u"Name:", nullptr);
}

void CreateChannelSelectGump(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (IsChannelSelectGumpOpen()) return;
    new ChannelSelectGump(x, y, width, height);
}

void CloseChannelSelectGump() {
    if (IsChannelSelectGumpOpen()) delete g_channelSelectGump;
    // The destructor has already cleared the global for a live chooser; this also drops a pointer
    // that no longer names a valid gump.
    g_channelSelectGump = nullptr;
}

bool IsChannelSelectGumpOpen() {
    return g_channelSelectGump != nullptr && IsValidObject(g_channelSelectGump);
}

void AddChannelSelectLine(const char16_t* name) {
    if (IsChannelSelectGumpOpen()) g_channelSelectGump->AddChannel(name);
}

void RemoveChannelSelectLine(const char16_t* name) {
    if (IsChannelSelectGumpOpen()) g_channelSelectGump->RemoveChannel(name);
}

void OpenChannelSelectFromMenu(int32_t x, int32_t y, int32_t width, int32_t height) {
    CreateChannelSelectGump(x, y, width, height);
    if (g_chatNameAsked) return;
    // Set before the dialog opens and whatever its outcome, so a cancelled name dialog is not
    // shown again until ResetChatNameAsked.
    g_chatNameAsked = true;
    OpenChatNameDialog(nullptr);
}

void ResetChatNameAsked() { g_chatNameAsked = false; }
