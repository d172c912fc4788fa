// CItemPropGump: construction over the object or its window, the two lines, and the notice's reader.
#include "game_windows/item_prop_gump.h"

#include <algorithm>

#include "assets/legacy/localisation.h"
#include "game_windows/bark_seams.h"
#include "game_windows/game_window_boundary.h"
#include "game_windows/game_window_options.h"
#include "game_windows/label_pixels.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "net/packet_reader.h"
#include "platform/clock.h"
#include "render/back_buffer.h"
#include "render/frame_drawing.h"
#include "render/hues/hues.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "world/item.h"
#include "world/object_lists.h"

namespace {

constexpr int32_t kTitleColourLevel = 30;
constexpr uint16_t kSecondLineColour = 0x7FFF;
constexpr uint16_t kOutlineColour = 1;
constexpr int32_t kSecondLineTop = 18;
constexpr int32_t kImageExtraHeight = 36;
constexpr int32_t kImageExtraWidth = 4;
constexpr int32_t kAnchorDrop = 4;
constexpr int32_t kCodeEnd = -1;
constexpr int32_t kCodeCrafter = -3;
constexpr int32_t kCodeUnidentified = -4;

std::u16string Cliloc(uint32_t number) {
    CWideString text;
    CliLocLookup(text, number);
    return text.c_str() != nullptr ? std::u16string(text.c_str()) : std::u16string();
}

std::u16string Widen(const std::string& text) {
    std::u16string wide;
    for (const char c : text) wide.push_back(static_cast<unsigned char>(c));
    return wide;
}

int32_t Measure(const std::u16string& text, int32_t* height) {
    int w = 0;
    int h = 0;
    int top = 0;
    MeasureUnicodeText(text.empty() ? u" " : text.c_str(), &w, &h, &top);
    if (height != nullptr) *height = h;
    return w;
}

}  // namespace

CItemPropGump::CItemPropGump(uint32_t titleCliloc, CGump* window, CObj* object) : CBarkGump() {
    // 1.-2. The title (at most 1023 units and the terminator) in hue 1153.
    title_ = Cliloc(titleCliloc);
    if (title_.size() >= static_cast<size_t>(kTextCapacity)) title_.resize(kTextCapacity - 1);
    hue = kLabelHue;
    owner = object;
    // 3. An older item property label of the object goes; this one heads the object's labels.
    for (CGump* label = object->overheadTexts; label != nullptr;) {
        if (!IsValidObject(label) || !label->IsBarkGump()) break;
        if (label->IsItemPropGump()) {
            delete label;
            break;
        }
        label = static_cast<CBarkGump*>(label)->older;
    }
    older = object->overheadTexts != nullptr && IsValidObject(object->overheadTexts) &&
                    object->overheadTexts->IsBarkGump()
                ? static_cast<CBarkGump*>(object->overheadTexts)
                : nullptr;
    if (older != nullptr) older->newer = this;
    object->overheadTexts = this;
    // 4. The anchor: over the window that shows a contained object, else over the object in the world.
    contained = SpeakerIsContained();
    if (contained) {
        if (window == nullptr || !IsValidObject(window)) {
            abandoned = true;
            return;
        }
        int32_t wx = 0;
        int32_t wy = 0;
        CGump::LocalToScreen(window, wx, wy);
        int32_t pressedX = 0;
        int32_t pressedY = 0;
        GetBarkSeams().windowPressPoint(window, &pressedX, &pressedY);
        anchorX = wx + pressedX;
        anchorY = wy + pressedY;
        ownerWindow = GumpHandle(window);
    } else {
        const WorldRect& rect = object->screenRect;
        anchorX = (rect.left + rect.right) / 2 - ViewCorner.x;
        anchorY = rect.top + kAnchorDrop - ViewCorner.y;
    }
    // 5. Placed, the older labels stood on their anchors and restacked, timed and attached on top.
    x = anchorX;
    y = anchorY;
    for (CBarkGump* label = older; label != nullptr; label = label->older) {
        if (!IsValidObject(label)) break;
        label->y = std::max(label->anchorY, 0);
    }
    FitStack();
    createdTime = Platform::TickMs();
    duration = static_cast<uint32_t>(std::max(BarkTimeModifier, 0)) * 4000 / 100;
    Attach(this, nullptr);
}

CItemPropGump::~CItemPropGump() = default;

void CItemPropGump::AddProperty(uint32_t number, uint16_t value) {
    if (propertyCount >= kMaxProperties) return;
    propertyNumbers[propertyCount] = number;
    propertyValues[propertyCount] = value;
    ++propertyCount;
}

void CItemPropGump::SetCrafterName(const uint8_t* bytes, int32_t n) {
    crafterName.clear();
    hasCrafterName = n >= 1 && bytes != nullptr;
    if (hasCrafterName) crafterName.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
}

void CItemPropGump::BuildLabel() {
    // 1.-2. The bark font; the title's width.
    const int saved = GetUnicodeFont();
    SetUnicodeFont(GetGameWindowBoundary().barkFontNumber());
    const int32_t w1 = Measure(title_, nullptr);
    // 3. The second line: the crafter, then the properties (or "unidentified") in brackets.
    secondLine_.clear();
    if (hasCrafterName) secondLine_ += Cliloc(kCraftedByText) + u" " + Widen(crafterName) + u" ";
    if (propertyCount > 0 || identified == 0) {
        secondLine_ += u"[";
        if (identified == 0) {
            secondLine_ += Cliloc(kUnidentifiedText);
        } else {
            for (int32_t i = 0; i < propertyCount; ++i) {
                secondLine_ += Cliloc(propertyNumbers[i]);
                if (propertyValues[i] != kNoValue) secondLine_ += u": " + Widen(std::to_string(propertyValues[i]));
                if (i + 1 < propertyCount) secondLine_ += u"/";
            }
        }
        secondLine_ += u"]";
    }
    // 4. The image.
    int32_t h2 = 0;
    const int32_t w2 = Measure(secondLine_, &h2);
    // A line the screen cannot show does not make the image wider than the screen.
    width = std::min(std::max(w1, w2) + kImageExtraWidth, GetScreenWidth());
    height = kImageExtraHeight + h2;
    stride = GumpStride(width);
    surfaces.resize(1);
    surfaceCount = 1;
    MakeSurface(0, width, height);
    GumpSurface& image = *surfaces[0].surface;
    // 5. Both lines to the journal.
    GetGameWindowBoundary().addJournalText(title_.c_str(), kLabelHue);
    GetGameWindowBoundary().addJournalText(secondLine_.c_str(), kLabelHue);
    // 6.-7. The lines, centred, then the outline.
    const GumpRect all{0, 0, image.width, image.height};
    DrawUnicodeText(image.Pixels(), image.width, title_.c_str(), width / 2 - w1 / 2, 0,
                    GetHueColor(kLabelHue - 1, kTitleColourLevel), all);
    g_unicodeColourEscapes = 1;
    DrawUnicodeText(image.Pixels(), image.width, secondLine_.c_str(), width / 2 - w2 / 2, kSecondLineTop,
                    kSecondLineColour, all);
    g_unicodeColourEscapes = 0;
    OutlineTextPixels(image.Pixels(), image.width, image.height, kOutlineColour);
    // 8. Centred above the anchor.
    SetUnicodeFont(saved);
    x = anchorX - width / 2;
    y = anchorY - height;
    anchorX = x;
    anchorY = y;
}

void HandleObjectDescription(PacketReader& in) {
    const uint32_t serial = in.U32();
    const uint32_t title = in.U32();
    if (!in.Ok()) return;
    CItem* object = FindObjBySerial(serial);
    GumpHandle kept;
    CItemPropGump* label = nullptr;
    if (object != nullptr) {
        label = new CItemPropGump(title, FindPaperdollForDragged(object), object);
        if (label->Abandoned()) {
            delete label;
            label = nullptr;
        }
        kept = GumpHandle(label);
    }
    // The codes run to -1 or -4; a packet cut short ends them too (its reads would give 0 for ever).
    while (in.Remaining() >= 4) {
        const int32_t code = in.S32();
        if (code == kCodeEnd) break;
        if (code == kCodeUnidentified) {
            if (label != nullptr) label->identified = 0;
            break;
        }
        if (code == kCodeCrafter) {
            const uint16_t declared = in.U16();
            const uint16_t n = std::min<uint32_t>(declared, in.Remaining());
            std::string name;
            // The whole name is read, so the next code follows it; only what a label can show is kept.
            const uint16_t kept = std::min<uint16_t>(n, CItemPropGump::kMaxCrafterName);
            for (uint16_t i = 0; i < n; ++i) {
                const char byte = static_cast<char>(in.U8());
                if (i < kept) name.push_back(byte);
            }
            if (label != nullptr) label->SetCrafterName(reinterpret_cast<const uint8_t*>(name.data()), kept);
        } else {
            const uint16_t value = in.U16();
            if (label != nullptr) label->AddProperty(static_cast<uint32_t>(code), value);
        }
        if (!in.Ok()) break;
    }
    if (label != nullptr && kept.Get() != nullptr) label->BuildLabel();
}
