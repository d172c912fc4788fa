// Overhead text over world objects: the entry points of `CObj` and by serial.
#include "world/overhead_text.h"

#include "base/pending_calls.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/world_object.h"

namespace {

// Program lifetime: registered at start-up.
OverheadTextHooks g_hooks;

/// An object keeps at most this many labels that are not kept when a new one comes.
constexpr int32_t kMostLabels = 3;

}  // namespace

void SetOverheadTextHooks(const OverheadTextHooks& hooks) { g_hooks = hooks; }
const OverheadTextHooks& GetOverheadTextHooks() { return g_hooks; }

void CObj::TrimOverheadText() {
    if (g_hooks.trimLabels != nullptr && overheadTexts != nullptr) g_hooks.trimLabels(*this, kMostLabels);
}

CGump* CObj::ShowOverheadText(const char* text, uint16_t textHue, uint16_t font, CGump* window, int32_t keep) {
    TrimOverheadText();
    if (g_hooks.makeLabel == nullptr) return nullptr;
    return g_hooks.makeLabel(this, text, textHue, font, window, keep);
}

CGump* CObj::ReplaceOverheadText(const char* text, uint16_t textHue, uint16_t font, CGump* window) {
    if (g_hooks.trimLabels != nullptr && overheadTexts != nullptr) g_hooks.trimLabels(*this, 0);
    if (g_hooks.makeLabel == nullptr) return nullptr;
    return g_hooks.makeLabel(this, text, textHue, font, window, 0);
}

CGump* CObj::ShowOverheadTextW(const char16_t* text, uint16_t textHue, uint16_t font, const char* language,
                               CGump* window) {
    TrimOverheadText();
    if (g_hooks.makeLabelW == nullptr) return nullptr;
    return g_hooks.makeLabelW(this, text, textHue, font, language, window);
}

CGump* CObj::ReplaceOverheadTextW(const char16_t* text, uint16_t textHue, uint16_t font, const char* language,
                                  CGump* window) {
    if (g_hooks.trimLabels != nullptr && overheadTexts != nullptr) g_hooks.trimLabels(*this, 0);
    if (g_hooks.makeLabelW == nullptr) return nullptr;
    return g_hooks.makeLabelW(this, text, textHue, font, language, window);
}

void ShowObjectOverheadText(uint32_t serial, const char* text, int32_t hue, int32_t font) {
    // Without the windows' label maker (the world alone, as its tests run it) the text is reported instead.
    if (g_hooks.makeLabel == nullptr) {
        ReportPendingCall("ShowObjectOverheadText", {serial, hue, font}, text != nullptr ? text : "");
        return;
    }
    CItem* object = FindObjBySerial(serial);
    if (object == nullptr) return;
    object->ShowOverheadText(text, static_cast<uint16_t>(hue), static_cast<uint16_t>(font), nullptr, 0);
}

void ShowObjectOverheadTextW(uint32_t serial, const char16_t* text, uint16_t hue, uint16_t font,
                             const char* languageCode, bool attachToWindow) {
    CItem* object = FindObjBySerial(serial);
    if (object == nullptr) return;
    CObj& speaker = *object;
    CGump* window = attachToWindow && g_hooks.windowShowing != nullptr ? g_hooks.windowShowing(speaker) : nullptr;
    speaker.ShowOverheadTextW(text, hue, font, languageCode, window);
}

void ReplaceObjectOverheadTextW(uint32_t serial, const char16_t* text, uint16_t hue, uint16_t font,
                                const char* languageCode) {
    CItem* object = FindObjBySerial(serial);
    if (object == nullptr) return;
    static_cast<CObj*>(object)->ReplaceOverheadTextW(text, hue, font, languageCode, nullptr);
}
