// The GM chat window and its family of controls: layout, the session's messenger commands, received and
// translated lines, and the chat window's press and minimise behaviour.
#include "chat/gm_chat_gump.h"

#include <algorithm>
#include <string>

#include "chat/chat_boundary.h"
#include "chat/chat_options.h"
#include "chat/client_language.h"
#include "net/messenger_link.h"
#include "chat/translation_client.h"
#include "base/wide_text.h"
#include "gumps/button_gump.h"
#include "gumps/desktop_layout.h"
#include "gumps/gump_manager.h"
#include "gumps/panel_drawers.h"
#include "net/messenger_link.h"
#include "net/messenger_protocol.h"
#include "render/back_buffer.h"
#include "render/text/gump_art.h"

// Runs one staff chat session in a window. The messenger's calls open the window and add lines to
// it, and lines typed in the input box go back as messenger commands that start with the session
// text. The constructor and destructor send the opening and closing commands, so the window's life
// is the session's life on the wire. Translations arrive later through a callback, which compares
// the window and conversation it was given with the open ones before it adds a line. The
// conversation and the scroll bar report to the window, which passes each one's movement to the
// other.
GMChatGump* g_gmChatGump = nullptr;
uint32_t GMChatSessionNumber = 0;
std::u16string GMChatPeerName;

namespace {

constexpr int32_t kGripArt = 2703;
constexpr int32_t kCloseArt = 2708;
constexpr int32_t kClosePressedArt = 2709;
constexpr int32_t kMinimiseArt = 2710;
constexpr int32_t kMinimisePressedArt = 2711;
constexpr int32_t kInputLines = 12;
constexpr char16_t kTitle[] = u"VELORIA ONLINE GM CHAT";
constexpr char16_t kWelcome[] = u"Welcome to Veloria Online GM chat!";

/// A line kind's text colour and the colour of its marked range.
struct KindColours {
    int32_t text;
    int32_t second;
};
// Kinds 1 and 3 share the staff colours; kind 0 and any number outside 1 to 5 take the default
// pair, so an unknown kind still gives a readable line.
KindColours ColoursOfKind(int32_t kind) {
    switch (kind) {
        case 1:
        case 3:
            return {ChatColorOpsText, ChatColorOpsName};
        case 2:
            return {ChatColorMutedText, ChatColorMutedName};
        case 4:
            return {ChatColorSelfText, ChatColorSelfName};
        case 5:
            return {ChatColorSystemMessage, ChatColorSystemMessage};
        default:
            return {ChatColorText, ChatColorName};
    }
}

// The order matters: the type test is a call on the object, so it runs only after the null and
// validity tests. The button callbacks get a plain CGump and rely on this before they cast.
GMChatGump* GMChatGumpOf(CGump* window) {
    if (window == nullptr || !IsValidObject(window) || !window->IsGMChatGump()) return nullptr;
    return static_cast<GMChatGump*>(window);
}

void OnMinimiseButton(CGump* window) {
    if (GMChatGump* chat = GMChatGumpOf(window)) chat->Minimize();
}
void OnCloseButton(CGump* window) {
    if (GMChatGump* chat = GMChatGumpOf(window)) delete chat;
}
void OnGrip(CGump* window) {
    if (GMChatGump* chat = GMChatGumpOf(window)) chat->StartResize();
}

/// The client's language as a line tag.
std::u16string ClientLanguageTag() {
    std::u16string tag;
    for (size_t i = 0; i < 3 && ClientLanguageCode[i] != 0; ++i)
        tag.push_back(static_cast<unsigned char>(ClientLanguageCode[i]));
    // Holds at most three units. The cast through unsigned char keeps a byte such as 0xE9 as
    // 0x00E9 instead of sign-extending it.
    return tag;
}

std::string NarrowTag(const char16_t* tag) {
    std::string narrow;
    // A null tag gives an empty string. The mask keeps seven bits of each unit, so 0x0141 would
    // become 0x41.
    for (size_t i = 0; tag != nullptr && tag[i] != 0 && i < 3; ++i)
        narrow.push_back(static_cast<char>(tag[i] & 0x7F));
    return narrow;
}

void OnTranslatedLine(void* userData, void* owner, const char16_t* prefix, const char16_t* translated) {
    // An empty prefix becomes null because the receiver writes "prefix: " before the text for
    // every non-null sender; a click translation asks with an empty one and must show no stray
    // colon.
    ShowTranslatedGMChatLine(userData, owner, prefix != nullptr && prefix[0] != 0 ? prefix : nullptr,
                             translated);
}

}  // namespace

// ---- The family's controls ----

void GMChatScrollBar::SetBounds(int32_t bx, int32_t by, int32_t barHeight) {
    ChatScrollBar::SetBounds(bx, by, barHeight);
    // Replaces the width the base call left. The stride and surface are then rebuilt from the new
    // width, and the track is tiled only when the surface was made. A negative art width counts as
    // 0, which leaves a bar of just the extra width.
    width = std::max(GumpArtWidth(kTrackArt), 0) + kGMChatBarExtraWidth;
    stride = GumpStride(width);
    if (MakeSurface(0, width, height)) TileArtOverSurface(kTrackArt, *surfaces[0].surface);
}

void GMChatTextBox::OnEditEnd() {
    // The base pass measures text, so the face must be set before it runs. The scope restores the
    // previous value rather than false, so nested scopes, as when the window's own methods call in
    // here, do not switch the face off early.
    GMChatFontScope face;
    ChatTextBox::OnEditEnd();
}
void GMChatTextBox::OnKey(uint32_t code) {
    GMChatFontScope face;
    ChatTextBox::OnKey(code);
}
void GMChatTextBox::OnLeftDown(int px, int py) {
    GMChatFontScope face;
    ChatTextBox::OnLeftDown(px, py);
}
void GMChatTextBox::OnLeftUp(int px, int py) {
    GMChatFontScope face;
    ChatTextBox::OnLeftUp(px, py);
}
void GMChatTextBox::OnMouseOver(int px, int py) {
    GMChatFontScope face;
    ChatTextBox::OnMouseOver(px, py);
}
void GMChatTextBox::OnMouseMove(int px, int py) {
    GMChatFontScope face;
    ChatTextBox::OnMouseMove(px, py);
}
void GMChatTextBox::OnMouseLeave() {
    GMChatFontScope face;
    ChatTextBox::OnMouseLeave();
}

// ---- The window ----

GMChatGump::GMChatGump(int32_t gx, int32_t gy, int32_t w, int32_t h, uint32_t session, const char16_t* peer)
    : GMChatControl(gx, gy, 0, nullptr, 2, std::max(w, 1), std::max(h, 1)), sessionNumber(session) {
    kindName = "GM chat gump";
    GMChatFontScope face;
    g_gmChatGump = this;
    // A null peer becomes an empty name. The cut bounds the session text, which OnLineEntered
    // relies on when it shortens a command.
    peerName = std::u16string(peer != nullptr ? peer : u"").substr(0, kMostPeerNameUnits);
    BuildChatMinimisedImage(*this, false);
    for (ChatBorder*& border : borders)
        border = new GMChatBorder(this);
    titleBox = new GMChatTextBox(this, false, 1, kTitleBoxId, ChatColorConferenceMenuBackground);
    conversation =
        new GMChatTextBox(this, true, kMostConversationLines, kConversationBoxId, ChatColorTextBackground);
    input = new GMChatTextBox(this, true, kInputLines, kInputBoxId, ChatColorInputBackground);
    scrollBar = new GMChatScrollBar(this);
    minimiseButton = MakeChatWindowButton(this, kMinimiseArt, kMinimisePressedArt, OnMinimiseButton);
    closeButton = MakeChatWindowButton(this, kCloseArt, kClosePressedArt, OnCloseButton);
    grip = MakeChatWindowButton(this, kGripArt, kGripArt, OnGrip);
    // LayOut dereferences the boxes, the bar, the buttons and the borders, so it must follow their
    // creation; it comes before the first lines so that these go into boxes that already have
    // their size.
    LayOut();
    const auto system = static_cast<uint16_t>(ChatColorSystemMessage);
    titleBox->AddLine(kTitle, system, system, -1, -1, nullptr);
    conversation->AddLine(kWelcome, system, system, -1, -1, nullptr);
    const auto ink = static_cast<uint16_t>(ChatColorInput);
    // Gives the input box one empty line in the input colour for TakeKeyboard to start editing in.
    input->AddLine(u"", ink, ink, -1, -1, nullptr);
    Attach(this, nullptr);
    // Sent last, once the window is complete and attached. The destructor sends the matching
    // closing command.
    SendMessengerCommand(kOpenedCommand, SessionText().c_str());
}

GMChatGump::~GMChatGump() {
    // Clears the global only when it names this window, so that deleting one never hides another.
    if (g_gmChatGump == this) g_gmChatGump = nullptr;
    // Answers still on their way must not reach the conversation of a closed window.
    CancelTranslationRequests(this);
    SendMessengerCommand(kClosedCommand, SessionText().c_str());
}

std::u16string GMChatGump::SessionText() const {
    // For session 7 and the peer "Helper" this is "7 Helper". The number comes first, and the name
    // may itself contain spaces.
    return Utf8StringToWide(std::to_string(sessionNumber)) + u" " + peerName;
}

void GMChatGump::LayOut() {
    GMChatFontScope face;
    // Works from the current width and height, so a caller sets these first, as Resize does. The 6
    // passed below is the length of `borders`.
    layout = LayOutGMChat(ReadChatArtSizes(), width, height);
    BuildChatStrips(borders, layout.strips, 6);
    PlaceChatBox(titleBox, layout.title);
    MoveChatChild(minimiseButton, layout.minimise);
    MoveChatChild(closeButton, layout.close);
    scrollBar->SetBounds(layout.scrollBar.x, layout.scrollBar.y, layout.scrollBar.height);
    PlaceChatBox(conversation, layout.conversation);
    PlaceChatBox(input, layout.input);
    MoveChatChild(grip, layout.grip);
}

void GMChatGump::AddLine(const char16_t* text, int32_t kind, int32_t rangeFirst, int32_t rangeLast,
                         const char16_t* tag) {
    if (text == nullptr) return;
    GMChatFontScope face;
    const KindColours colours = ColoursOfKind(kind);
    // Callers with no marked range pass -1 for both ends; the second colour applies to the marked
    // range.
    conversation->AddLine(text, static_cast<uint16_t>(colours.text), static_cast<uint16_t>(colours.second),
                          rangeFirst, rangeLast, tag);
}

void GMChatGump::TakeKeyboard() {
    GMChatFontScope face;
    // The focus goes to the window, not to the input box: keys reach GMChatGump::OnKey, which
    // hands them on to the input.
    SetFocusGump(this);
    input->StartEditing();
}

void GMChatGump::MarkActivity() {
    // Acts only while minimised, and once: `alertMark` keeps later calls from building the same
    // image again.
    if (minimized == 0 || alertMark) return;
    BuildChatMinimisedImage(*this, true);
    alertMark = true;
}

void GMChatGump::StartResize() { GetChatBoundary().startFreeResize(this); }

void GMChatGump::Draw(const GumpRect& clip) { DrawRestoredOrMinimized(clip); }

bool GMChatGump::HitTest(int px, int py) { return ChatWindowHitTest(*this, px, py); }

void GMChatGump::OnLeftDown(int px, int py) { ChatWindowLeftDown(*this, press, px, py); }

void GMChatGump::OnLeftUp(int px, int py) {
    // The shared chat window handling goes first; when it reports Done, the release was its own
    // and must neither move the focus nor ask for a translation.
    if (ChatWindowLeftUp(*this, press, alertMark) == ChatReleaseResult::Done) return;
    const ChatPlace& title = layout.title;
    // A release on the title leaves the focus alone. The ranges are half open: a title at x 10
    // with width 100 covers 10 to 109.
    if (px >= title.x && px < title.x + title.width && py >= title.y && py < title.y + title.height) return;
    TakeKeyboard();
    GMChatFontScope face;
    // Translation on click: a line of another language than the client's is asked for in ours.
    if (IsAutomaticTranslation()) return;
    // The box takes coordinates relative to its own corner. Lines without a tag, such as the
    // welcome line, are never sent for translation.
    const ChatLine* line = conversation->LineAt(px - conversation->x, py - conversation->y);
    if (line == nullptr || line->tag[0] == 0) return;
    const std::u16string text = line->text;
    // The source language is set before the request, which does not carry it. The conversation and
    // this window go along as the callback's data, and the destructor cancels by the same window.
    if (!SetTranslationSourceLanguage(NarrowTag(line->tag).c_str())) return;
    RequestTranslation(u"", text.c_str(), OnTranslatedLine, conversation, this);
}

void GMChatGump::OnMouseMove(int px, int py) { ChatWindowMouseMove(*this, press, px, py); }

void GMChatGump::OnHover() { ChatWindowHover(press); }

void GMChatGump::OnKey(uint32_t code) { input->OnKey(code); }

void GMChatGump::OnEditEnd() { input->OnEditEnd(); }

void GMChatGump::Resize(int w, int h, int) {
    // The same lower bound of 1 as in the constructor. The stride must follow the width before
    // LayOut runs.
    width = std::max(w, 1);
    height = std::max(h, 1);
    stride = GumpStride(width);
    LayOut();
}

void GMChatGump::OnContentChanged(int position, int range, int boxId) {
    // Only the conversation has a scroll bar; changes in the title and input boxes are ignored.
    if (boxId == kConversationBoxId) scrollBar->SetThumbPosition(position, range);
}

bool GMChatGump::OnLineEntered(const CWideString& text, ChatTextBox* box) {
    if (box != input) return true;
    std::u16string command = SessionText() + u" " + text.c_str();
    // The cut falls on the end of the typed text, never on the session text: ten digits, a space,
    // 511 name units and a second space make at most 523, which leaves at least 31477 units for
    // the line.
    if (command.size() > kMostCommandUnits) command.resize(kMostCommandUnits);
    SendMessengerCommand(kLineCommand, command.c_str());
    return true;
}

void GMChatGump::OnBarThumbMoved(int value, int range, ChatScrollBar*) {
    GMChatFontScope face;
    // The opposite direction of OnContentChanged: here the bar moves the text.
    conversation->ScrollToThumb(value, range);
}

void GMChatGump::OnBarArrow(int direction, ChatScrollBar*) {
    GMChatFontScope face;
    conversation->ScrollByLine(direction);
}

// ---- The calls of the messenger and the translation client ----

void OpenGMChatGump() {
    // The window the player just accepted takes the keyboard: a line typed for the staff must never reach
    // the speech line, which would say it aloud in the world. A window that stays minimised leaves it.
    if (g_gmChatGump != nullptr && IsValidObject(g_gmChatGump)) {
        g_gmChatGump->BringToFront(false);
        if (g_gmChatGump->minimized == 0) g_gmChatGump->TakeKeyboard();
        return;
    }
    if (!IsMessengerConnected()) return;
    const DesktopPlacement place = GetDesktopState().gmChat;
    // A remembered place counts only with a positive width and height; otherwise the position
    // falls back to 0, 0 along with the default size.
    const bool known = place.known && place.width > 0 && place.height > 0;
    auto* chat = new GMChatGump(
        known ? place.x : 0, known ? place.y : 0, known ? place.width : GMChatGump::kDefaultWidth,
        known ? place.height : GMChatGump::kDefaultHeight, GMChatSessionNumber, GMChatPeerName.c_str());
    if (known && place.minimized != 0) {
        // A window restored minimised does not take the keyboard, so typing stays where it was.
        chat->Minimize();
    } else {
        chat->TakeKeyboard();
    }
}

void AddGMChatLine(const char16_t* text, int32_t kind, int32_t rangeFirst, int32_t rangeLast,
                   const char16_t* tag) {
    if (g_gmChatGump != nullptr && IsValidObject(g_gmChatGump))
        g_gmChatGump->AddLine(text, kind, rangeFirst, rangeLast, tag);
}

void AddGMChatLineTranslated(const char* languageTag, int32_t kind, const char16_t* text,
                             const char16_t* sender, const char16_t* textToTranslate) {
    GMChatGump* const chat = g_gmChatGump != nullptr && IsValidObject(g_gmChatGump) ? g_gmChatGump : nullptr;
    if (chat == nullptr) return;
    // The tests run in this order: the source language is set before the request that uses it.
    // Only a result above 0 means a translation will follow, and then the original line is not
    // added; every other outcome falls through to the plain line.
    if (IsAutomaticTranslation() && SetTranslationSourceLanguage(languageTag) &&
        RequestTranslation(sender, textToTranslate, OnTranslatedLine, chat->conversation, chat) > 0)
        return;
    // The original line keeps its language tag, at most three units, so that a later click in
    // OnLeftUp can still ask for its translation.
    std::u16string tag;
    for (size_t i = 0; languageTag != nullptr && languageTag[i] != 0 && i < 3; ++i)
        tag.push_back(static_cast<unsigned char>(languageTag[i]));
    chat->AddLine(text, kind, -1, -1, tag.c_str());
}

void ShowTranslatedGMChatLine(void* box, void* owner, const char16_t* sender, const char16_t* translated) {
    // Only the open window's own conversation takes the line: its requests end with it.
    GMChatGump* const chat = g_gmChatGump != nullptr && IsValidObject(g_gmChatGump) ? g_gmChatGump : nullptr;
    // An answer may come after its window closed or another opened, so both pointers are compared
    // with the open window and are never dereferenced themselves.
    if (chat == nullptr || owner != chat || box != chat->conversation || translated == nullptr) return;
    // With the sender "GM" and the text "Hello" the line reads "GM: Hello"; with a null sender it
    // is just "Hello".
    std::u16string line = sender != nullptr ? std::u16string(sender) + u": " : std::u16string();
    line += translated;
    GMChatFontScope face;
    const auto colour = static_cast<uint16_t>(ChatColorText);
    // The tag is the client's language, since that is what the text is now in, not the language it
    // was sent in.
    chat->conversation->AddLine(line.c_str(), colour, colour, -1, -1, ClientLanguageTag().c_str());
}
