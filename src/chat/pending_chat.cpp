// Pending: empty bodies for chat, mail and help.
#include "chat/pending_chat.h"

#include "base/pending_calls.h"
#include "base/wide_text.h"

void InitContextHelp() {}
void FreeContextHelp() {}
void ShowHelpCurrentPage(std::string& text) { text.clear(); }
void SendHelpRequest() {}

void ClearMailMessages() {}
void ClearMailAddresses() {}
void OpenMailGump() {}

namespace {
// World session: whether the chooser and the chat window stand-ins are open.
bool g_channelSelectOpen = false;
bool g_chatGumpOpen = false;

std::string Utf8(const char16_t* text) { return text != nullptr ? WideStringToUtf8(text) : std::string(); }
}  // namespace

void CreateChannelSelectGump(int32_t x, int32_t y, int32_t width, int32_t height) {
    g_channelSelectOpen = true;
    ReportPendingCall("ChannelSelectGump", {x, y, width, height});
}
void CloseChannelSelectGump() {
    if (g_channelSelectOpen) ReportPendingCall("ChannelSelectGump::Close");
    g_channelSelectOpen = false;
}
bool IsChannelSelectGumpOpen() { return g_channelSelectOpen; }
void AddChannelSelectLine(const char16_t* name) { ReportPendingCall("ChannelSelectGump::AddLine", {}, Utf8(name)); }
void RemoveChannelSelectLine(const char16_t* name) {
    ReportPendingCall("ChannelSelectGump::RemoveLine", {}, Utf8(name));
}
void CreateChatGump(int32_t x, int32_t y, int32_t width, int32_t height, const char16_t* title) {
    g_chatGumpOpen = true;
    ReportPendingCall("ChatGump", {x, y, width, height}, Utf8(title));
}
void CloseChatGump() {
    if (g_chatGumpOpen) ReportPendingCall("ChatGump::Close");
    g_chatGumpOpen = false;
}
bool IsChatGumpOpen() { return g_chatGumpOpen; }
void ShowChatGumpChannel(const char16_t* name) { ReportPendingCall("ChatGump::ShowChannel", {}, Utf8(name)); }
void MarkChatGumpActivity() { ReportPendingCall("ChatGump::MarkActivity"); }

CGump* GetHelpPageBox() { return nullptr; }
void ClearHelpPageBox() {}
int32_t GetCurrentHelpPageNumber() { return -1; }
const char* GetCurrentHelpPageIdText() { return ""; }
