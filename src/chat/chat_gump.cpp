// The channel chat window: its children and layout, the press and minimise behaviour, the command menu,
// the member list and the input line.
#include "chat/chat_gump.h"

#include <algorithm>

#include "chat/channel_chat.h"
#include "chat/chat_boundary.h"
#include "chat/chat_commands.h"
#include "chat/chat_dialog.h"
#include "chat/chat_notices.h"
#include "chat/chat_options.h"
#include "chat/chat_window_texts.h"
#include "gumps/button_gump.h"
#include "gumps/chat_pulldown.h"
#include "gumps/chat_scroll_bar.h"
#include "gumps/chat_text_box.h"
#include "gumps/desktop_layout.h"
#include "gumps/gump_manager.h"
#include "gumps/menu_bar_height.h"
#include "gumps/mouse_input.h"
#include "net/game_connection.h"
#include "render/back_buffer.h"
#include "render/game_view.h"

// Builds the channel chat window from child controls and routes what they report. The constructor
// creates the children, lays them out and attaches the window; the free functions at the end reach
// it through `g_chatGump`, which the constructor sets and the destructor clears. Text travels one
// way: a menu pick, a picked member or a confirmed dialog edits the input line, and an entered
// line comes back through `OnLineEntered` to be sent. The member list and scroll bar keep each
// other in step through the content and bar callbacks. Size and list height feed `LayOut`, which
// has to run again after either changes.
ChatGump* g_chatGump = nullptr;

namespace {

// The window's arts and "chat" strings.
constexpr int32_t kGripArt = 2703;
constexpr int32_t kCloseArt = 2708;
constexpr int32_t kClosePressedArt = 2709;
constexpr int32_t kMinimiseArt = 2710;
constexpr int32_t kMinimisePressedArt = 2711;
constexpr int32_t kMenuArrowArt = 252;
constexpr int32_t kMenuArrowPressedArt = 253;
constexpr int32_t kChannelString = 1;
constexpr int32_t kCommandString = 2;
constexpr int32_t kMentionString = 68;
/// The command menu: the "chat" string shown and the one holding its command.
constexpr int32_t kMenuStrings[ChatGump::kMenuItems][2] = {{9, 72}, {10, 73}, {14, 85}};
/// The dialog of the first item without "$" gets this notice as its title; each later one the next.
constexpr int32_t kFirstDialogNotice = 96;
/// The press zone of the command line ends this far short of the arrow's width from its left edge.
constexpr int32_t kCommandZoneShort = 10;
// Cannot collide with a command item's dialog, whose id is 2 * i + 1 and so at least 1.
constexpr int32_t kCreateDialogId = -1;
/// How far right of the game view's centre the player's figure may reach: a tile's width, which holds a
/// standing figure with what it carries.
constexpr int32_t kPlayerFigureReach = 44;

// A missing table or entry becomes an empty text, so callers can join the result without a check
// of their own.
std::u16string StringOf(int32_t key) {
    const CWideString* text = ChatString(key);
    return text != nullptr ? std::u16string(text->c_str()) : std::u16string();
}

// Compares the last character with the suffix's first one. The empty test comes first because
// `back()` on an empty string is undefined.
bool EndsWithArgumentSuffix(const std::u16string& text) {
    return !text.empty() && text.back() == ChatArgumentSuffix[0];
}

// The validity test has to precede the virtual `IsChatGump` call, and that call has to precede the
// cast: a button callback receives a plain `CGump*`, which `static_cast` does not verify.
ChatGump* ChatGumpOf(CGump* window) {
    if (window == nullptr || !IsValidObject(window) || !window->IsChatGump()) return nullptr;
    return static_cast<ChatGump*>(window);
}

void OnMinimiseButton(CGump* window) {
    if (ChatGump* chat = ChatGumpOf(window)) chat->Minimize();
}
// The destructor does the rest of the closing (global, desktop record, message to the server), so
// nothing may use `chat` after the delete.
void OnCloseButton(CGump* window) {
    if (ChatGump* chat = ChatGumpOf(window)) delete chat;
}
void OnMenuButton(CGump* window) {
    if (ChatGump* chat = ChatGumpOf(window)) chat->OnCommand(chat->commandId);
}
void OnGrip(CGump* window) {
    if (ChatGump* chat = ChatGumpOf(window)) chat->StartResize();
}

// A status outside 1 to 3 falls back to the plain name colour. The options are 32-bit values,
// while text lines take 16-bit colours, hence the casts.
uint16_t MemberColour(int32_t status) {
    switch (status) {
        case 1:
        case 3:
            return static_cast<uint16_t>(ChatColorOpsName);
        case 2:
            return static_cast<uint16_t>(ChatColorMutedName);
        default:
            return static_cast<uint16_t>(ChatColorName);
    }
}

}  // namespace

// Width and height are raised to at least 1 before the base class sees them; `Resize` keeps the
// same lower limit.
ChatGump::ChatGump(int32_t gx, int32_t gy, int32_t w, int32_t h, const char16_t* titleText,
                   int32_t listHeightValue)
    : ChatControl(gx, gy, 0, nullptr, 2, std::max(w, 1), std::max(h, 1)),
      title(titleText != nullptr ? titleText : u""),
      listHeight(listHeightValue) {
    kindName = "chat gump";
    g_chatGump = this;
    // `false` builds the small image without the alert mark, matching `alertMark`, which starts
    // false.
    BuildChatMinimisedImage(*this, false);
    for (ChatBorder*& border : borders)
        border = new ChatBorder(this);
    conference = new ChatTextBox(this, false, false, 1, kConferenceBoxId, ChatColorConferenceMenuBackground);
    commandLine = new ChatTextBox(this, false, false, 1, kCommandBoxId, ChatColorCommandMenuBackground);
    input = new ChatTextBox(this, true, false, 12, kInputBoxId, ChatColorInputBackground);
    members = new ChatTextBox(this, false, true, 3000, kMembersBoxId, ChatColorUserListBackground);
    scrollBar = new ChatScrollBar(this);
    menuButton = MakeChatWindowButton(this, kMenuArrowArt, kMenuArrowPressedArt, OnMenuButton);
    menuButton->buttonId = kCommandId;
    menuButton->hasButtonId = 1;
    minimiseButton = MakeChatWindowButton(this, kMinimiseArt, kMinimisePressedArt, OnMinimiseButton);
    closeButton = MakeChatWindowButton(this, kCloseArt, kClosePressedArt, OnCloseButton);
    // The same art serves both states, so the grip shows no pressed look.
    grip = MakeChatWindowButton(this, kGripArt, kGripArt, OnGrip);
    // The window owns copies of these texts because `ToggleCommandMenu` later hands out pointers
    // into them.
    for (int32_t i = 0; i < kMenuItems; ++i)
        menu[i] = {StringOf(kMenuStrings[i][0]), StringOf(kMenuStrings[i][1])};
    // Has to follow the creation of every child: `LayOut` uses the child pointers without testing
    // them for null.
    LayOut();
    const auto option = static_cast<uint16_t>(ChatColorMenuOption);
    conference->AddLine((StringOf(kChannelString) + u": ").c_str(), option, option, -1, -1, nullptr);
    commandLine->AddLine(StringOf(kCommandString).c_str(), option, option, -1, -1, nullptr);
    const auto ink = static_cast<uint16_t>(ChatColorInput);
    input->AddLine(u"", ink, ink, -1, -1, nullptr);
    members->SetScrollOffset(0);
    DesktopPlacement& place = GetDesktopState().chat;
    place.open = 1;
    RememberPlace();
    Attach(this, nullptr);
}

// The comparison keeps a dying window from clearing the global when it names another one. The
// close text goes out only in the world with a live connection, so a window destroyed after either
// has ended sends nothing.
ChatGump::~ChatGump() {
    if (g_chatGump == this) g_chatGump = nullptr;
    GetDesktopState().chat.open = 0;
    if (g_worldEntered && IsGameConnectionUp()) SendChatText(ChatCloseText);
}

// The computed layout stays in a member because `OnLeftUp` tests presses against it and
// `ToggleCommandMenu` takes the menu's position from it. An open command menu is refitted last,
// once the new layout stands.
void ChatGump::LayOut() {
    layout = LayOutChatGump(ReadChatArtSizes(), width, height, listHeight);
    BuildChatStrips(borders, layout.strips, 6);
    MoveChatChild(menuButton, layout.menuArrow);
    PlaceChatBox(commandLine, layout.commandLine);
    MoveChatChild(minimiseButton, layout.minimise);
    MoveChatChild(closeButton, layout.close);
    PlaceChatBox(conference, layout.conference);
    scrollBar->SetBounds(layout.scrollBar.x, layout.scrollBar.y, layout.scrollBar.height);
    PlaceChatBox(members, layout.members);
    PlaceChatBox(input, layout.input);
    MoveChatChild(grip, layout.grip);
    if (ChatPulldown* open = pulldown.Get()) open->FitToParent();
}

void ChatGump::RememberPlace() { GetDesktopState().chat.state = listHeight; }

// Replaces the whole line rather than editing it. A null name leaves the prefix alone, the same
// text the constructor puts there.
void ChatGump::ShowChannel(const char16_t* name) {
    const auto option = static_cast<uint16_t>(ChatColorMenuOption);
    conference->Clear();
    conference->AddLine((StringOf(kChannelString) + u": " + (name != nullptr ? name : u"")).c_str(), option,
                        option, -1, -1, nullptr);
}

// Once marked, later calls return early, so a busy channel rebuilds the small image once and not
// for each message.
void ChatGump::MarkActivity() {
    if (minimized == 0 || alertMark) return;
    BuildChatMinimisedImage(*this, true);
    alertMark = true;
}

// The name text is the line's identity: a repeated name updates its line, and `RemoveMember` finds
// it by the same text. The status survives only as the line's colour.
void ChatGump::AddMember(const char16_t* name, int32_t status) {
    if (name == nullptr) return;
    const uint16_t colour = MemberColour(status);
    members->UpdateOrAddLine(name, colour, colour, -1, -1, nullptr);
}

void ChatGump::RemoveMember(const char16_t* name) {
    if (name != nullptr) members->RemoveLine(name);
}

void ChatGump::ClearMembers() {
    members->Clear();
    ShowChannel(u"");
}

void ChatGump::StartResize() { GetChatBoundary().startFreeResize(this); }

void ChatGump::ToggleCommandMenu() {
    if (ChatPulldown* open = pulldown.Get()) {
        delete open;
        pulldown = nullptr;
        return;
    }
    // This array ends with the call, but the strings it points to belong to `menu` and live as
    // long as the window.
    ChatPulldownItem items[kMenuItems];
    for (int32_t i = 0; i < kMenuItems; ++i)
        items[i] = {menu[i].shown.c_str(), menu[i].command.c_str()};
    auto* list = new ChatPulldown(this, items, kMenuItems, ChatColorCommandMenuBackground);
    // The current and the restore position are set together so that they agree from the start.
    list->x = list->restoreX = layout.pulldown.x;
    list->y = list->restoreY = layout.pulldown.y;
    pulldown = list;
}

void ChatGump::Draw(const GumpRect& clip) { DrawRestoredOrMinimized(clip); }

bool ChatGump::HitTest(int px, int py) { return ChatWindowHitTest(*this, px, py); }

void ChatGump::OnLeftDown(int px, int py) { ChatWindowLeftDown(*this, press, px, py); }

// The shared frame code gets the release first, and `Done` means that nothing is left to do here.
// Otherwise a release in the command zone toggles the menu and one elsewhere starts typing.
void ChatGump::OnLeftUp(int px, int py) {
    if (ChatWindowLeftUp(*this, press, alertMark) == ChatReleaseResult::Done) return;
    const ChatPlace& line = layout.commandLine;
    // The right limit is inclusive and the lower one exclusive. With `line.x` 5 and an arrow 30
    // wide, x from 5 to 25 counts (5 + 30 - 10).
    const bool onCommandLine = py >= line.y && py < line.y + line.height && px >= line.x &&
                               px <= line.x + layout.menuArrow.width - kCommandZoneShort;
    if (onCommandLine) {
        ToggleCommandMenu();
        return;
    }
    EditInput();
}

void ChatGump::OnRightUp(int, int) {}

void ChatGump::OnMouseMove(int px, int py) { ChatWindowMouseMove(*this, press, px, py); }

void ChatGump::OnHover() { ChatWindowHover(press); }

// The window itself holds the focus (see `EditInput`), so keys arrive here and are passed on to
// the input box.
void ChatGump::OnKey(uint32_t code) { input->OnKey(code); }

void ChatGump::OnEditEnd() { input->OnEditEnd(); }

void ChatGump::OnCommand(int commandIdentifier) {
    if (commandIdentifier == kCommandId) ToggleCommandMenu();
}

void ChatGump::Resize(int w, int h, int dividerFlag) {
    // A divider drag passes the divider's height in the window as `h` and leaves the window's size
    // alone: at height 300, an `h` of 180 gives a list height of 120. `w` is ignored.
    if (dividerFlag != 0) {
        listHeight = height - h;
    } else {
        width = std::max(w, 1);
        height = std::max(h, 1);
        // The stride derives from the width, so the two have to change together.
        stride = GumpStride(width);
    }
    RememberPlace();
    LayOut();
}

// The focus goes to the window, not to the box; `OnKey` then forwards the keys.
void ChatGump::EditInput() {
    SetFocusGump(this);
    input->StartEditing();
}

void ChatGump::OnLinePicked(const CWideString& text, ChatControl* reporter) {
    ChatPulldown* const open = pulldown.Get();
    // The null test matters: without it a null reporter would match a menu that is not open.
    if (open != nullptr && reporter == open) {
        PickMenuItem(text);
        return;
    }
    if (reporter != members) return;
    // In an empty line the name is wrapped in the mention prefix and the name suffix. When
    // something is already typed the bare name is appended, so a member can be picked as a
    // command's argument.
    if (input->GetInputText().c_str()[0] == 0) {
        input->AppendInputText((StringOf(kMentionString) + text.c_str() + ChatNameSuffix).c_str());
    } else {
        input->AppendInputText(text.c_str());
    }
    EditInput();
}

// Items are matched by their shown text, and the first match wins. A command ending in the
// argument suffix goes straight to the input line; one without it opens a dialog for the argument.
// `dialogsBefore` counts the earlier items of the second kind to choose the title: if item 0 has
// the suffix and items 1 and 2 do not, picking item 2 gives count 1, notice 97 and dialog id 5.
void ChatGump::PickMenuItem(const CWideString& text) {
    const std::u16string picked(text.c_str());
    bool dialogOpened = false;
    int32_t dialogsBefore = 0;
    for (int32_t i = 0; i < kMenuItems; ++i) {
        const bool sentAtOnce = EndsWithArgumentSuffix(menu[i].command);
        if (menu[i].shown != picked) {
            if (!sentAtOnce) ++dialogsBefore;
            continue;
        }
        if (sentAtOnce) {
            input->ReplaceInputText(menu[i].command.c_str());
        } else {
            // The pointer is not kept: the dialog is this window's child and answers through
            // `OnDialogCommitted`, which recovers the item from the id, (5 - 1) / 2 = 2.
            new ChatDialog(this, 2 * i + 1, ChatNoticeText(kFirstDialogNotice + dialogsBefore).c_str(), u"",
                           nullptr);
            dialogOpened = true;
        }
        break;
    }
    if (ChatPulldown* open = pulldown.Get()) delete open;
    pulldown = nullptr;
    // Skipped when a dialog has opened, because `EditInput` would take the keys back from the
    // dialog's first input.
    if (!dialogOpened) EditInput();
}

// Several boxes report here, but the bar follows the member list alone. `OnBarThumbMoved` and
// `OnBarArrow` carry the opposite direction, from the bar to the list.
void ChatGump::OnContentChanged(int position, int range, int boxId) {
    if (boxId == kMembersBoxId) scrollBar->SetThumbPosition(position, range);
}

// The typed line is converted before it is sent, and nothing is displayed here.
bool ChatGump::OnLineEntered(const CWideString& text, ChatTextBox* box) {
    if (box == input) SendChatText(ChatTextForTypedLine(text.c_str()).c_str());
    return true;
}

void ChatGump::OnBarThumbMoved(int value, int range, ChatScrollBar* bar) {
    if (bar == scrollBar) members->ScrollToThumb(value, range);
}

void ChatGump::OnBarArrow(int direction, ChatScrollBar* bar) {
    if (bar == scrollBar) members->ScrollByLine(direction);
}

void ChatGump::OnDialogCommitted(CGump* dialog, const char16_t* first, const char16_t* second) {
    const auto* source = dynamic_cast<const ChatDialog*>(dialog);
    if (source == nullptr) return;
    if (source->id == kCreateDialogId) {
        SendChatText(ChatCreateRequestText(first, second).c_str());
    } else {
        // A command item's dialog: the command, then its argument; the suffix sends the line.
        const int32_t item = (source->id - 1) / 2;
        // The id has to be tested as well as the item: integer division truncates toward zero, so
        // an id of 0 would give (0 - 1) / 2 = 0 and pass for the first item.
        if (source->id < 1 || item >= kMenuItems) return;
        // Replaces any draft in the line; the argument has to be appended after it, with the
        // suffix last.
        input->ReplaceInputText(menu[item].command.c_str());
        input->AppendInputText((std::u16string(first != nullptr ? first : u"") + ChatArgumentSuffix).c_str());
    }
    EditInput();
}

void CreateChatGump(int32_t x, int32_t y, int32_t width, int32_t height, const char16_t* title,
                    int32_t listHeight) {
    if (IsChatGumpOpen()) return;
    // The result needs no owner here, since the constructor stores itself in `g_chatGump` and
    // attaches to the top level.
    new ChatGump(x, y, width, height, title, listHeight);
}

namespace {

/// A new chat window in front, at the place and in the state the desktop layout remembered, else at the
/// default place.
void CreateChatGumpWhereRemembered() {
    // A copy, not a reference: the constructor writes to this record, and `minimized` is still
    // read after the window exists.
    const DesktopPlacement place = GetDesktopState().chat;
    const int32_t listHeight = place.known && place.state > 0 ? place.state : ChatGump::kDefaultListHeight;
    if (!place.known || place.width <= 0 || place.height <= 0) {
        // The join that opens it comes at every world entry, while the player stands at the view's centre:
        // the window takes the top right corner below the menu bar, off the system lines of the lower left,
        // and begins right of the player's figure, narrower than its default where the screen leaves less
        // room beside the figure (an 800 x 600 screen).
        const int32_t screenWidth = GetScreenWidth();
        const int32_t figureRight = GameViewPos.x + GetGameViewHalfWidth() + kPlayerFigureReach;
        // On a screen 800 wide with the figure's right edge at 444, this is max(400, min(444,
        // 707)) = 444, leaving a window 356 wide. On a screen 1920 wide with that edge at 700 the
        // first term wins: 1520, at the full 400. The inner minimum keeps at least `kMinimumWidth`
        // for the window.
        const int32_t left = std::max(screenWidth - ChatGump::kDefaultWidth,
                                      std::min(figureRight, screenWidth - ChatGump::kMinimumWidth));
        // On a screen narrower than `kMinimumWidth` the left edge comes out negative; the window
        // then starts at 0 and takes the whole width.
        const int32_t x = std::max(left, 0);
        CreateChatGump(x, kMenuBarHeight, screenWidth - x, ChatGump::kDefaultHeight, u"Chat", listHeight);
        return;
    }
    CreateChatGump(place.x, place.y, place.width, place.height, u"Chat", listHeight);
    // Minimising comes after creation, so the window is first built at its full remembered size.
    if (place.minimized != 0 && IsChatGumpOpen()) g_chatGump->Minimize();
}

}  // namespace

void OpenChatGump(ChatWindowDepth depth) {
    if (IsChatGumpOpen()) return;
    CreateChatGumpWhereRemembered();
    // The constructor attaches the window in the ordinary way; this moves it afterwards.
    if (depth == ChatWindowDepth::BehindOpenWindows && IsChatGumpOpen()) CGump::AttachBehindWindows(g_chatGump);
}

// The second assignment covers a pointer that is set but no longer valid: the delete is skipped
// and the global is still cleared.
void CloseChatGump() {
    if (IsChatGumpOpen()) delete g_chatGump;
    g_chatGump = nullptr;
}

bool IsChatGumpOpen() { return g_chatGump != nullptr && IsValidObject(g_chatGump); }

void ShowChatGumpChannel(const char16_t* name) {
    if (IsChatGumpOpen()) g_chatGump->ShowChannel(name);
}

void MarkChatGumpActivity() {
    if (IsChatGumpOpen()) g_chatGump->MarkActivity();
}
