// Overhead text labels: construction, stacks, following, fitting, drawing, clicks and deletion.
#include "game_windows/bark_gump.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "assets/legacy/localisation.h"
#include "game_windows/bark_seams.h"
#include "game_windows/game_window_boundary.h"
#include "game_windows/game_window_options.h"
#include "game_windows/label_pixels.h"
#include "gumps/double_click_time.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "platform/clock.h"
#include "render/back_buffer.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "render/hues/hues.h"
#include "render/text/bitmap_text.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/object_lists.h"

CBarkGump* SystemBarkChain = nullptr;

namespace {

// Set while labels are deleted in bulk (a stack trimming itself, an object deleting all its labels): the
// dying labels do not restack the others.
bool g_bulkDelete = false;

constexpr int32_t kSpeakerWrapWidth = 200;
constexpr int32_t kSystemWrapWidth = 320;
constexpr int32_t kLineHeight = 15;
constexpr int32_t kNarrowSystemRise = 45;
constexpr int32_t kUnicodeSystemRise = 48;
constexpr int32_t kAnchorDrop = 4;
constexpr uint32_t kBaseDurationMs = 4000;
constexpr uint8_t kPrefixName = 2;
constexpr uint8_t kPrefixLook = 3;
constexpr uint16_t kOutlineColour = 1;
constexpr uint16_t kNoJournalFont = 8;
constexpr const char* kLookPrefix = "You see: ";

int32_t BarkFont() { return GetGameWindowBoundary().barkFontNumber(); }

uint8_t TakePrefix(char name[31]) {
    name[0] = 0;
    const uint8_t mode = GetGameWindowBoundary().takeJournalPrefix(name);
    name[30] = 0;
    return mode;
}

CBarkGump* AsLabel(CGump* gump) {
    if (gump == nullptr || !IsValidObject(gump) || !gump->IsBarkGump()) return nullptr;
    return static_cast<CBarkGump*>(gump);
}

/// Deletes a label with the bulk flag set.
void DeleteInBulk(CBarkGump* label) {
    const bool saved = g_bulkDelete;
    g_bulkDelete = true;
    delete label;
    g_bulkDelete = saved;
}

bool IsBlankWide(const char16_t* text) {
    for (; *text != 0; ++text)
        if (*text != u' ') return false;
    return true;
}

/// Clamps a position against a right or bottom limit, then to at least 0.
int32_t Clamp(int32_t position, int32_t size, int32_t limit) {
    if (position + size > limit) position = limit - size;
    return std::max(position, 0);
}

}  // namespace

// ---- Construction ----

CBarkGump::CBarkGump() {
    kindName = "bark gump";
    std::strncpy(language, GetLanguageCode(), 3);
}

CBarkGump::CBarkGump(CObj* speaker, const char* labelText, uint16_t textHue, uint16_t textFont, CGump* window,
                     int32_t keepFlag)
    : CBarkGump() {
    // 1. The text (at most 1023 characters), hue, font, keep flag and owner; the click state is clear.
    if (labelText != nullptr) std::strncpy(text, labelText, kTextCapacity - 1);
    hue = textHue;
    font = textFont;
    keep = keepFlag;
    ownerWindow = window;
    owner = speaker;
    // 2. The journal line with its prefix; the prefix goes back to plain.
    char name[31];
    const uint8_t kind = TakePrefix(name);
    std::string line = kind == kPrefixName ? std::string(name) + ": " : kind == kPrefixLook ? kLookPrefix : "";
    line += text;
    if (font != kNoJournalFont) GetGameWindowBoundary().addJournalTextNarrow(line.c_str(), hue);
    // 3.-12. The label joins its speaker's stack, is placed, measured, rendered and attached.
    Settle(speaker, kind == kPrefixLook);
}

CUnicodeBarkGump::CUnicodeBarkGump(CObj* speaker, const char16_t* labelText, uint16_t textHue, uint16_t textFont,
                                   const char* languageCode, CGump* window) {
    kindName = "unicode bark gump";
    for (int32_t i = 0; labelText != nullptr && i < kTextCapacity - 1 && labelText[i] != 0; ++i)
        wideText[i] = labelText[i];
    hue = textHue;
    font = textFont;
    ownerWindow = window;
    owner = speaker;
    char name[31];
    const uint8_t kind = TakePrefix(name);
    const bool look = kind == kPrefixLook;
    // A look label of nothing but blanks writes no journal line.
    if (!(look && IsBlankWide(wideText))) {
        std::u16string line;
        const char* prefix = kind == kPrefixName ? name : look ? kLookPrefix : "";
        for (const char* c = prefix; *c != 0; ++c) line.push_back(static_cast<unsigned char>(*c));
        if (kind == kPrefixName) line += u": ";
        line += wideText;
        GetGameWindowBoundary().addJournalText(line.c_str(), hue);
    }
    std::memset(language, 0, sizeof language);
    const char* code = languageCode != nullptr ? languageCode : "enu";
    std::memcpy(language, code, strnlen(code, 3));
    Settle(speaker, look);
}

void CBarkGump::Settle(CObj* speaker, bool look) {
    const BarkSeams& seams = GetBarkSeams();
    // 3. Join the stack as its newest label.
    older = AsLabel(speaker != nullptr ? speaker->overheadTexts : SystemBarkChain);
    if (older != nullptr) older->newer = this;
    if (speaker != nullptr) {
        speaker->overheadTexts = this;
    } else {
        SystemBarkChain = this;
    }
    contained = SpeakerIsContained();
    // 4. The start position.
    int32_t px = 0;
    int32_t py = 0;
    if (contained) {
        // Over the window that shows the container or wearer, where the user clicked in it.
        CGump* window = FindPaperdollForDragged(speaker);
        if (window == nullptr || !IsValidObject(window)) {
            abandoned = true;
            return;
        }
        CGump::LocalToScreen(window, px, py);
        int32_t pressedX = 0;
        int32_t pressedY = 0;
        seams.windowPressPoint(window, &pressedX, &pressedY);
        px += pressedX;
        py += pressedY;
        anchorX = px;
        anchorY = py;
    } else if (speaker != nullptr) {
        SpeakerAnchor(px, py);
        anchorX = px;
        anchorY = py;
        if (speaker->IsMobile()) lastAction = static_cast<CMobile*>(speaker)->animationGroup;
        if (look && !speaker->IsMobile() && !speaker->IsCorpse()) seams.worldViewPressPoint(&px, &py);
    } else {
        px = 0;
        py = std::min(GetGameViewHeight(), GetScreenHeight()) - (IsNarrowText() ? kNarrowSystemRise : kUnicodeSystemRise);
        anchorX = px;
        anchorY = py;
    }
    // 5. The text's size, wrapped to 200 pixels over a speaker, 320 without.
    int32_t w = 0;
    int32_t h = 0;
    MeasureLabel(speaker != nullptr ? kSpeakerWrapWidth : kSystemWrapWidth, w, h);
    // 6.-7. Centred over a speaker, standing on the anchor, clamped into the bounds.
    int32_t right = 0;
    int32_t bottom = 0;
    Bounds(right, bottom);
    if (speaker != nullptr) px -= w / 2;
    desiredX = px;
    desiredY = py - h;
    x = Clamp(desiredX, w, right);
    y = Clamp(desiredY, h, bottom);
    // 8. The surface and the text.
    width = w;
    height = h;
    stride = GumpStride(w);
    surfaces.resize(1);
    surfaceCount = 1;
    MakeSurface(0, w, h);
    RedrawText(hue, GumpRect{0, 0, w, h});
    // 9. The older labels of the stack move up by this label's height.
    for (CBarkGump* label = older; label != nullptr; label = label->older) {
        label->desiredY -= h;
        label->y = std::max(label->desiredY, 0);
        if (label->y + label->height > bottom + 1) label->y = bottom + 1 - label->height;
    }
    // 10. The stack fits the view.
    FitStack();
    // 11. The lifetime: 4000 ms scaled by the modifier (per line of text when asked). A label lower than
    // one line still lives one line's time.
    createdTime = Platform::TickMs();
    duration = BarkDurationMs(h);
    // 12. On top of everything.
    CGump::Attach(this, nullptr);
}

void CBarkGump::MeasureLabel(int32_t wrapWidth, int32_t& w, int32_t& h) {
    int ascent = 0;
    int mw = 0;
    int mh = 0;
    if (MeasureTextWrapped(font, text[0] != 0 ? text : " ", wrapWidth, &mw, &mh, &ascent, 0)) {
        w = mw;
        h = mh;
    }
}

void CUnicodeBarkGump::MeasureLabel(int32_t wrapWidth, int32_t& w, int32_t& h) {
    const int saved = GetUnicodeFont();
    SetUnicodeFont(BarkFont());
    int mw = 0;
    int mh = 0;
    int top = 0;
    MeasureUnicodeTextWrapped(wideText[0] != 0 ? wideText : u" ", wrapWidth, &mw, &mh, &top);
    SetUnicodeFont(saved);
    w = mw + 2;
    h = mh + 2;
}

// ---- Deletion ----

CBarkGump::~CBarkGump() {
    CObj* speaker = Speaker();
    // 1. The stack's newest moves to the older label.
    if (speaker != nullptr && speaker->overheadTexts == this) {
        speaker->overheadTexts = older;
    } else if (SystemBarkChain == this) {
        SystemBarkChain = older;
    }
    // 2. Out of the stack.
    if (older != nullptr) older->newer = newer;
    if (newer != nullptr) newer->older = older;
    older = newer = nullptr;
    // 3. The speaker's other labels are placed again, unless labels go in bulk.
    if (g_bulkDelete || GumpDestroyingFlag || abandoned || speaker == nullptr) return;
    CBarkGump* newest = AsLabel(speaker->overheadTexts);
    if (newest == nullptr) return;
    for (CBarkGump* label = newest; label != nullptr; label = label->older) label->FollowSpeaker(false);
    newest->FitStack();
}

CUnicodeBarkGump::~CUnicodeBarkGump() = default;

// ---- Placement ----

CObj* CBarkGump::Speaker() const { return owner != nullptr && IsValidObject(owner) ? owner : nullptr; }

bool CBarkGump::SpeakerIsContained() const {
    const CObj* speaker = Speaker();
    return speaker != nullptr && speaker->IsDynamic() && static_cast<const CItem*>(speaker)->parent != nullptr;
}

bool CBarkGump::IsGameViewRelative() const { return !contained; }

void CBarkGump::Bounds(int32_t& right, int32_t& bottom) const {
    right = (contained ? GetScreenWidth() : GetGameViewWidth()) - 1;
    bottom = (contained ? GetScreenHeight() : GetGameViewHeight()) - 1;
}

void CBarkGump::SpeakerAnchor(int32_t& ax, int32_t& ay) const {
    const CObj* speaker = Speaker();
    if (speaker == nullptr) return;
    const WorldRect& rect = speaker->screenRect;
    ax = (rect.left + rect.right) / 2 - ViewCorner.x;
    if (!speaker->IsMobile()) {
        ay = rect.top + kAnchorDrop - ViewCorner.y;
        return;
    }
    // The figure: the rectangle less the margin by which attached effects grew it at top and bottom.
    const auto* mobile = static_cast<const CMobile*>(speaker);
    int32_t margin = 0;
    for (const CMobile::Attachment& attachment : mobile->attachments) margin += attachment.centringY;
    const int32_t lift = GetBodyLabelLift(mobile->graphic, mobile->IsFlying());
    ay = (lift != 0 ? rect.bottom - margin - lift : rect.top + margin) + kAnchorDrop - ViewCorner.y;
}

void CBarkGump::FollowSpeaker(bool force) {
    CObj* speaker = Speaker();
    if (speaker == nullptr || contained) return;
    if (speaker->IsMobile()) {
        const int32_t action = static_cast<CMobile*>(speaker)->animationGroup;
        if (action == lastAction && !force) return;
        lastAction = action;
    }
    int32_t ax = anchorX;
    int32_t ay = anchorY;
    SpeakerAnchor(ax, ay);
    desiredX += ax - anchorX;
    desiredY += ay - anchorY;
    anchorX = ax;
    anchorY = ay;
    int32_t right = 0;
    int32_t bottom = 0;
    Bounds(right, bottom);
    x = Clamp(desiredX, width, right);
    y = Clamp(desiredY, height, bottom);
}

void CBarkGump::FitStack() {
    // 1. The whole stack's height, its newest and its oldest.
    CBarkGump* newest = this;
    while (newest->newer != nullptr) newest = newest->newer;
    CBarkGump* oldest = this;
    while (oldest->older != nullptr) oldest = oldest->older;
    int64_t sum = 0;
    for (const CBarkGump* label = newest; label != nullptr; label = label->older) sum += label->height;
    // 2. The limit.
    const int32_t limit = (contained ? GetScreenHeight() : GetGameViewHeight()) - 1;
    // 3. The oldest labels go while the stack is too tall; this label always stays.
    while (sum > limit && oldest != this) {
        CBarkGump* next = oldest->newer;
        sum -= oldest->height;
        DeleteInBulk(oldest);
        oldest = next;
    }
    // 4. Laid out downwards from the top, or upwards from the bottom, when the stack leaves the view.
    if (oldest->desiredY < 0) {
        oldest->y = 0;
        for (CBarkGump* label = oldest->newer; label != nullptr; label = label->newer)
            label->y = label->older->y + label->older->height;
    } else if (newest->desiredY + newest->height > limit + 1) {
        newest->y = limit - newest->height + 1;
        for (CBarkGump* label = newest->older; label != nullptr; label = label->older)
            label->y = label->newer->y - label->height;
    }
}

// ---- Drawing ----

void CBarkGump::RedrawText(uint16_t textHue, const GumpRect& rect) {
    GumpSurface* surface = CurrentSurface();
    if (surface == nullptr || surface->width == 0 || surface->height == 0) return;
    DrawTextWrapped(0, 0, font, textHue, text, surface->width, surface->Pixels(), surface->width, rect, 0, 0, false);
}

void CUnicodeBarkGump::RedrawText(uint16_t textHue, const GumpRect& rect) {
    GumpSurface* surface = CurrentSurface();
    if (surface == nullptr || surface->width == 0 || surface->height == 0) return;
    const int saved = GetUnicodeFont();
    SetUnicodeFont(BarkFont());
    DrawUnicodeTextWrapped(surface->Pixels(), surface->width, surface->width, wideText, 1, 1,
                           GetHueColor(textHue - 1, 30), rect, false);
    OutlineTextPixels(surface->Pixels(), surface->width, surface->height, kOutlineColour);
    SetUnicodeFont(saved);
}

bool CBarkGump::IsCoveredByNewerLabel() const {
    const GumpRect mine = ScreenRect();
    for (const CGump* gump = prev; gump != nullptr; gump = gump->prev) {
        if (!IsValidObject(gump)) break;
        if (gump->IsBarkGump() && RectsIntersect(gump->ScreenRect(), mine)) return true;
    }
    return false;
}

void CBarkGump::Draw(const GumpRect& clip) {
    if (visible == 0) return;
    if (!IsCoveredByNewerLabel()) {
        CGump::Draw(clip);
        return;
    }
    uint16_t* const bits = GetGumpDrawBits();
    GumpSurface* surface = CurrentSurface();
    if (bits == nullptr || surface == nullptr) return;
    const GumpRect rect = ScreenRect();
    const GumpRect part{std::max({rect.left, clip.left, 0}), std::max({rect.top, clip.top, 0}),
                        std::min({rect.left + surface->width, clip.right, GetScreenWidth()}),
                        std::min({rect.top + surface->height, clip.bottom, GetScreenHeight()})};
    if (part.IsEmpty()) return;
    const int pitch = GetScreenWidth();
    const uint16_t* source =
        surface->Pixels() + static_cast<ptrdiff_t>(part.top - rect.top) * surface->width + (part.left - rect.left);
    BlendRectHalf(part.bottom - part.top, part.right - part.left, bits + static_cast<ptrdiff_t>(part.top) * pitch + part.left,
                  source, pitch, surface->width);
}

// ---- Pointer and clicks ----

void CBarkGump::OnMouseOver(int, int) {
    if (TopGumpList != this) BringToFront(false);
    if (!lit && IsBarkGumpClickable(this) && !IsItemPropGump()) {
        lit = true;
        RedrawText(kHighlightHue, GumpRect{0, 0, width, height});
    }
}

void CBarkGump::OnMouseLeave() {
    clickState = 0;
    if (lit && IsBarkGumpClickable(this)) RedrawText(hue, GumpRect{0, 0, width, height});
    lit = false;
}

void CBarkGump::OnLeftDown(int px, int py) {
    pressed = 1;
    pressX = px;
    pressY = py;
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        firstClickTime = Platform::TickMs();
    }
}

void CBarkGump::OnHover() {
    if (clickState != 1 || Platform::TickMs() - firstClickTime <= kDoubleClickTimeMs) return;
    clickState = 0;
    if (pressed != 0) {
        held = 1;  // the press lasted too long to be a click
        return;
    }
    OnSingleClick(pressX, pressY);
}

void CBarkGump::OnLeftUp(int, int) {
    pressed = 0;
    SetMouseCaptureGump(nullptr);
    if (held != 0) {
        held = 0;
        clickState = 0;
    } else if (clickState == 2) {
        clickState = 0;
        ActivateSpeaker();  // may delete the label
    }
}

void CBarkGump::OnRightUp(int, int) { delete this; }

void CBarkGump::ActivateSpeaker() {
    CObj* speaker = Speaker();
    if (speaker != nullptr && (speaker->IsMobile() || speaker->IsCorpse()))
        GetBarkSeams().doubleClickObject(speaker);
}

void CBarkGump::OnSingleClick(int, int) {
    const GumpHandle self(this);
    const BarkSeams& seams = GetBarkSeams();
    CObj* speaker = Speaker();
    // 1. A target cursor takes a mobile or corpse speaker, unless the criminal warning stops it.
    const bool cursorUp = seams.targetCursorUp();
    const BarkTargetAnswer answer = cursorUp ? seams.targetCursorAnswer() : nullptr;
    if (speaker != nullptr && (speaker->IsMobile() || speaker->IsCorpse()) && answer != nullptr) {
        const int32_t type = seams.targetCursorType();
        const bool facetWarns = seams.facetWarningFlag();
        if (NotorietyQuery && facetWarns && speaker->IsMobile()) {
            const auto* mobile = static_cast<const CMobile*>(speaker);
            if ((type == 1 && !mobile->IsNotInnocent()) || (type == 2 && !mobile->IsNotHostile())) {
                const uint32_t serial = mobile->serial;
                seams.endTargetCursor();
                seams.resetPointer();
                seams.showCriminalTargetWarning(serial);
                return;
            }
        }
        answer(speaker);
        if (self.Get() == nullptr) return;
    }
    // 2. A translation of a text in another language, when asked for on request.
    const GameWindowBoundary& chat = GetGameWindowBoundary();
    if (!chat.translateOnRequest()) return;
    if (!chat.setTranslationSourceLanguage(language)) return;
    std::u16string wide(kTextCapacity, u'\0');
    TextForTranslation(wide.data(), kTextCapacity);
    speaker = Speaker();
    const uint32_t data = speaker != nullptr && speaker->IsDynamic() ? static_cast<CItem*>(speaker)->serial : 0;
    chat.requestTranslation(wide.c_str(), OnBarkTranslation, data);
}

void CBarkGump::TextForTranslation(char16_t* out, int32_t capacity) const {
    int32_t i = 0;
    for (; i < capacity - 1 && text[i] != 0; ++i) out[i] = static_cast<unsigned char>(text[i]);
    out[i] = 0;
}

void CUnicodeBarkGump::TextForTranslation(char16_t* out, int32_t capacity) const {
    int32_t i = 0;
    for (; i < capacity - 1 && wideText[i] != 0; ++i) out[i] = wideText[i];
    out[i] = 0;
}

// ---- Factories and the translation's reply ----

/// At least one line: a label lower than one line (a small font, an empty text) would otherwise get a
/// duration of 0 and vanish on the frame it appears.
uint32_t BarkDurationMs(int32_t height) {
    const uint64_t modifier = static_cast<uint64_t>(std::max(BarkTimeModifier, 0));
    const uint64_t lines = ScaleBarkTimes ? static_cast<uint64_t>(std::max(height / kLineHeight, 1)) : 1;
    return static_cast<uint32_t>(lines * modifier * kBaseDurationMs / 100);
}

CBarkGump* CreateBarkGump(CObj* speaker, const char* text, uint16_t hue, uint16_t font, CGump* window,
                          int32_t keep) {
    auto* label = new CBarkGump(speaker, text, hue, font, window, keep);
    if (!label->Abandoned()) return label;
    delete label;
    return nullptr;
}

CBarkGump* CreateUnicodeBarkGump(CObj* speaker, const char16_t* text, uint16_t hue, uint16_t font,
                                 const char* languageCode, CGump* window) {
    auto* label = new CUnicodeBarkGump(speaker, text, hue, font, languageCode, window);
    if (!label->Abandoned()) return label;
    delete label;
    return nullptr;
}

CBarkGump* ShowBarkLabelCentredAt(const char* text, int32_t hue, int32_t font, int32_t x, int32_t y) {
    CBarkGump* label = CreateBarkGump(nullptr, text, static_cast<uint16_t>(hue), static_cast<uint16_t>(font), nullptr, 0);
    if (label == nullptr) return nullptr;
    label->x = label->desiredX = x - label->width / 2;
    label->y = label->desiredY = y - label->height / 2;
    return label;
}

CBarkGump* ShowUnicodeBarkGump(const char16_t* text, uint16_t hue, uint16_t font, const char* languageCode) {
    return CreateUnicodeBarkGump(nullptr, text, hue, font, languageCode, nullptr);
}

void OnBarkTranslation(uint32_t serial, const char16_t* translated) {
    CItem* object = FindObjBySerial(serial);
    if (object == nullptr || translated == nullptr) return;
    CreateUnicodeBarkGump(object, translated, CBarkGump::kHighlightHue, static_cast<uint16_t>(BarkFont()),
                          GetLanguageCode(), nullptr);
}

// ---- The framework's and the world's calls ----

bool BarkGumpExpired(CGump* gump, uint32_t now) {
    if (gump == nullptr || !gump->IsBarkGump()) return false;
    const auto* label = static_cast<const CBarkGump*>(gump);
    return now - label->createdTime > label->duration;
}

CGump* BarkOwnerWindow(CGump* gump) {
    CBarkGump* label = AsLabel(gump);
    return label != nullptr ? label->ownerWindow.Get() : nullptr;
}

void PlaceBarkStack(CGump* gump) {
    CBarkGump* newest = AsLabel(gump);
    if (newest == nullptr || newest->newer != nullptr) return;
    for (CBarkGump* label = newest; label != nullptr; label = label->older) label->FollowSpeaker(false);
    if (newest->Speaker() != nullptr) newest->FitStack();
}

void DeleteObjectLabels(CObj& object) {
    while (object.overheadTexts != nullptr) {
        CBarkGump* label = AsLabel(object.overheadTexts);
        if (label == nullptr) {
            object.overheadTexts = nullptr;
            return;
        }
        object.overheadTexts = label->older;
        DeleteInBulk(label);
    }
}

void DeleteAllOverheadTexts() {
    // Every label is a top-level gump; deleting one in bulk takes no other with it.
    CGump* gump = TopGumpList;
    while (gump != nullptr && IsValidObject(gump)) {
        CGump* const next = gump->next;
        if (CBarkGump* label = AsLabel(gump)) DeleteInBulk(label);
        gump = next;
    }
}

int32_t CountObjectLabels(const CObj& object) {
    int32_t count = 0;
    for (CBarkGump* label = AsLabel(object.overheadTexts); label != nullptr; label = label->older) ++count;
    return count;
}

void TrimObjectLabels(CObj& object, int32_t keepBelow) {
    // The oldest label that is not kept goes, again and again; deleting one may restack (and so trim) the
    // others, so each round starts from the stack as it is.
    while (keepBelow == 0 || CountObjectLabels(object) >= keepBelow) {
        CBarkGump* oldest = AsLabel(object.overheadTexts);
        if (oldest == nullptr) return;
        while (oldest->older != nullptr) oldest = oldest->older;
        CBarkGump* victim = oldest;
        while (victim != nullptr && victim->IsKept()) victim = victim->newer;
        if (victim == nullptr) return;
        delete victim;
    }
}

void FollowObjectLabels(CObj& object, bool moved) {
    CBarkGump* newest = AsLabel(object.overheadTexts);
    if (newest == nullptr) return;
    for (CBarkGump* label = newest; label != nullptr; label = label->older) label->FollowSpeaker(moved);
    newest->FitStack();
}
