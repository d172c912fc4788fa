// The chat translation client (first cut: every request is refused until the connection is built).
#include "chat/translation_client.h"

int32_t RequestTranslation(const char16_t*, const char16_t*, TranslationCallback, void*, void*) { return -1; }
int32_t RequestTranslationNarrow(const char*, const char*, TranslationCallback, void*, void*) { return -1; }
void CancelTranslationRequests(const void*) {}
bool SetTranslationSourceLanguage(const char*) { return false; }
void TranslationClientStart() {}
void TranslationClientStop() {}
void TranslationPump() {}
void PollTranslationReplies() {}
void TranslationClientClose() {}
const char16_t* GetTranslationResult(int32_t) { return nullptr; }
bool IsAutomaticTranslation() { return false; }
bool IsTranslationOnRequest() { return false; }
void SetTranslationFlags(bool, bool) {}
void ApplyTranslationConfigKey(int32_t, const char*) {}
int32_t PendingTranslationCount() { return 0; }
int32_t UnsentTranslationCount() { return 0; }
bool RequestSpeechTranslation(uint32_t, uint8_t, uint16_t, uint16_t, const char*, const char*, const char16_t*) {
    return false;
}
void RequestLabelTranslation(const char16_t*, void (*)(uint32_t, const char16_t*), uint32_t) {}
