// Pending: empty bodies for chat, mail and help.
#include "chat/pending_chat.h"

#include "base/pending_calls.h"
#include "base/wide_text.h"

void InitContextHelp() {}
void FreeContextHelp() {}
void PumpTranslationClient() {}
void ShowHelpCurrentPage(std::string& text) { text.clear(); }
void SendHelpRequest() {}

void ApplyTranslationConfigKey(int32_t, const char*) {}

bool RequestSpeechTranslation(uint32_t, uint8_t, uint16_t, uint16_t, const char*, const char*, const char16_t*) {
    return false;
}
void ClearMailMessages() {}
void ClearMailAddresses() {}
void ResetChatState() {}
bool IsTranslationOnRequest() { return false; }
void SetTranslationFlags(bool automatic, bool onRequest) {
    ReportPendingCall("SetTranslationFlags", {automatic ? 1 : 0, onRequest ? 1 : 0});
}
bool SetTranslationSourceLanguage(const char*) { return false; }
void RequestTranslation(const char16_t*, void (*)(uint32_t, const char16_t*), uint32_t data) {
    ReportPendingCall("RequestTranslation", {data});
}

void SendChatText(const char16_t* text) {
    std::string utf8;
    if (text != nullptr) utf8 = WideStringToUtf8(text);
    ReportPendingCall("SendChatText", {}, utf8);
}

CGump* GetHelpPageBox() { return nullptr; }
void ClearHelpPageBox() {}
int32_t GetCurrentHelpPageNumber() { return -1; }
const char* GetCurrentHelpPageIdText() { return ""; }
