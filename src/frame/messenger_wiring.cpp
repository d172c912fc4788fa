// The wiring of the messenger protocol's table: the page window, the GM chat window and its boxes, the system
// lines, the mail tables and the mail windows.
#include "frame/boundary_wiring.h"

#include <string_view>

#include "assets/legacy/allocation.h"
#include "chat/client_language.h"
#include "chat/gm_chat_gump.h"
#include "chat/html_base_gump.h"
#include "chat/mail_gump.h"
#include "gumps/mail_tables.h"
#include "base/log.h"
#include "base/log_limit.h"
#include "gumps/gump.h"
#include "gumps/gump_handle.h"
#include "net/messenger_boundary.h"
#include "render/back_buffer.h"
#include "render/text/unicode_speech.h"

namespace {

constexpr const char* kPageWindow = "chat/html_base_gump";
constexpr const char* kGMChat = "chat/gm_chat_gump";
constexpr const char* kSystemLines = "render/unicode_speech";
constexpr const char* kMailTables = "gumps/mail_tables";
constexpr const char* kMailWindows = "chat/mail_gump";

/// The frame style of the HTML-styled boxes (framed, the text read as HTML).
constexpr int32_t kHtmlBoxStyle = 1;

// World session: the open GM chat request box, if any.
BasicGumpHandle<OkCancelGump> g_requestBox;

GMChatGump* OpenGMChat() {
    return g_gmChatGump != nullptr && IsValidObject(g_gmChatGump) ? g_gmChatGump : nullptr;
}

bool GMChatBounds(int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
    const GMChatGump* chat = OpenGMChat();
    if (chat == nullptr) return false;
    *x = chat->x;
    *y = chat->y;
    *width = chat->width;
    *height = chat->height;
    return true;
}

void CloseGMChat() { delete OpenGMChat(); }

void AddGMChatLineDefault(const char16_t* text) { AddGMChatLine(text, 0, -1, -1, nullptr); }

void SetGMChatRequest(int32_t session, const char16_t* name) {
    GMChatSessionNumber = static_cast<uint32_t>(session);
    GMChatPeerName = name != nullptr ? name : u"";
}

void ShowOkBox(int32_t x, int32_t y, int32_t width, int32_t height, const char16_t* text) {
    new OkGump(nullptr, x, y, width, height, 0, text);
}

/// The GM's request waits in the middle of the screen, where the player sees it whatever is open. One box
/// at a time: a request that comes while it is open is answered by that box (it is raised), so that a
/// service that repeats itself cannot stack boxes.
void ShowOkCancelBox(int32_t width, int32_t height, int32_t command, const char16_t* text) {
    if (OkCancelGump* open = g_requestBox.Get()) {
        static LogLineLimit repeated("GM chat requests while their box is open");
        if (repeated.Allow()) LogWarning("a GM chat request while its box is open: the open box answers it");
        open->BringToFront(false);
        return;
    }
    g_requestBox = new OkCancelGump(nullptr, (GetScreenWidth() - width) / 2, (GetScreenHeight() - height) / 2,
                                    width, height, command, text, kHtmlBoxStyle);
}

void ShowSystemLine(const char16_t* text, uint16_t hue, uint16_t font) {
    ShowSystemMessageW(hue, font, text, ClientLanguageCode);
}

// The tables read the received texts as views; a missing text reads as an empty one.
std::u16string_view TextOf(const char16_t* text) { return text != nullptr ? std::u16string_view(text) : u""; }
void ReceiveMailList(const char16_t* text) { MailListReceived(TextOf(text)); }
int32_t ReceiveMailBody(const char16_t* text) { return StoreMailBody(TextOf(text)); }
void ReceiveAddressList(const char16_t* text) { AddressListReceived(TextOf(text)); }

void WireMail(MessengerBoundary& messenger) {
    messenger.resetMailMessages.Claim(ResetMailMessages, kMailTables);
    messenger.mailListReceived.Claim(ReceiveMailList, kMailTables);
    messenger.storeMailBody.Claim(ReceiveMailBody, kMailTables);
    messenger.countUnreadMail.Claim(CountUnreadMail, kMailTables);
    messenger.refreshMailIndicators.Claim(RefreshMailIndicators, kMailTables);
    messenger.resetMailAddresses.Claim(ResetMailAddresses, kMailTables);
    messenger.addressListReceived.Claim(ReceiveAddressList, kMailTables);
    messenger.isMailboxOpen.Claim(IsMailGumpOpen, kMailWindows);
    messenger.runPendingMailAction.Claim(RunPendingMailAction, kMailWindows);
}

}  // namespace

void WireMessenger() {
    MessengerBoundary& messenger = GetMessengerBoundary();
    messenger.showPage.Claim(ShowMessengerPage, kPageWindow);
    messenger.gmChatBounds.Claim(GMChatBounds, kGMChat);
    messenger.closeGMChat.Claim(CloseGMChat, kGMChat);
    messenger.addGMChatLine.Claim(AddGMChatLineDefault, kGMChat);
    messenger.setGMChatRequest.Claim(SetGMChatRequest, kGMChat);
    messenger.showOkBox.Claim(ShowOkBox, kPageWindow);
    messenger.showOkCancelBox.Claim(ShowOkCancelBox, kPageWindow);
    messenger.showSystemLine.Claim(ShowSystemLine, kSystemLines);
    WireMail(messenger);
}
