// Overhead text over world objects: the entry points of `CObj` and by serial.
#include "world/overhead_text.h"

#include "base/call_report.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/world_boundary.h"
#include "world/world_object.h"

namespace {

/// An object keeps at most this many labels that are not kept when a new one comes.
constexpr int32_t kMostLabels = 3;

}  // namespace

// Passes the limit on only when the object has labels, so an object without any costs no call.
// Both Show methods call this before making their label, so the new one is not yet among those
// trimmed.
void CObj::TrimOverheadText() {
    if (overheadTexts != nullptr) GetWorldBoundary().trimLabels(*this, kMostLabels);
}

// The caller chooses `keep` here; the replacing and wide variants have no such parameter.
CGump* CObj::ShowOverheadText(const char* text, uint16_t textHue, uint16_t font, CGump* window, int32_t keep) {
    TrimOverheadText();
    return GetWorldBoundary().makeLabel(this, text, textHue, font, window, keep);
}

// Trims with a limit of 0 instead of `kMostLabels`. The trim must come first: done after
// `makeLabel`, it would run with the new label already made.
CGump* CObj::ReplaceOverheadText(const char* text, uint16_t textHue, uint16_t font, CGump* window) {
    const WorldBoundary& boundary = GetWorldBoundary();
    if (overheadTexts != nullptr) boundary.trimLabels(*this, 0);
    return boundary.makeLabel(this, text, textHue, font, window, 0);
}

// Same order as the narrow version, trim and then make, with the language handed on to the label
// maker.
CGump* CObj::ShowOverheadTextW(const char16_t* text, uint16_t textHue, uint16_t font, const char* language,
                               CGump* window) {
    TrimOverheadText();
    return GetWorldBoundary().makeLabelW(this, text, textHue, font, language, window);
}

CGump* CObj::ReplaceOverheadTextW(const char16_t* text, uint16_t textHue, uint16_t font, const char* language,
                                  CGump* window) {
    const WorldBoundary& boundary = GetWorldBoundary();
    if (overheadTexts != nullptr) boundary.trimLabels(*this, 0);
    return boundary.makeLabelW(this, text, textHue, font, language, window);
}

// The serial goes on unresolved, whereas the wide variants below look the object up themselves.
void ShowObjectOverheadText(uint32_t serial, const char* text, int32_t hue, int32_t font) {
    GetWorldBoundary().showObjectText(serial, text, hue, font);
}

// Null text is reported as an empty string, so the report always has a text to hold.
void ReportObjectOverheadText(uint32_t serial, const char* text, int32_t hue, int32_t font) {
    ReportCall("ShowObjectOverheadText", {serial, hue, font}, text != nullptr ? text : "");
}

void ShowObjectOverheadTextW(uint32_t serial, const char16_t* text, uint16_t hue, uint16_t font,
                             const char* languageCode, bool attachToWindow) {
    CItem* object = FindObjBySerial(serial);
    if (object == nullptr) return;
    CObj& speaker = *object;
    // The window is looked up only on request; null stands for a label on the object itself.
    CGump* window = attachToWindow ? GetWorldBoundary().windowShowing(speaker) : nullptr;
    speaker.ShowOverheadTextW(text, hue, font, languageCode, window);
}

void ReplaceObjectOverheadTextW(uint32_t serial, const char16_t* text, uint16_t hue, uint16_t font,
                                const char* languageCode) {
    // An unknown serial ends the call before anything is trimmed or made.
    CItem* object = FindObjBySerial(serial);
    if (object == nullptr) return;
    static_cast<CObj*>(object)->ReplaceOverheadTextW(text, hue, font, languageCode, nullptr);
}
