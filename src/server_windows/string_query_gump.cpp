// The server's text query: layout, keys and the answer.
#include "server_windows/string_query_gump.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

#include "base/log.h"
#include "base/log_limit.h"
#include "gumps/button_gump.h"
#include "gumps/gump_manager.h"
#include "gumps/input_control.h"
#include "gumps/mouse_input.h"
#include "net/packet_codec.h"
#include "net/window_requests.h"
#include "render/spans.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"

namespace {

constexpr int32_t kTextFont = 2;
constexpr int32_t kFieldFont = 1;
constexpr int32_t kHue = 902;
constexpr int32_t kQuestionX = 60;
constexpr int32_t kQuestionY = 50;
constexpr int32_t kDescriptionBaseline = 125;
constexpr int32_t kFieldX = 60;
constexpr int32_t kFieldY = 130;
constexpr int32_t kFieldArt = 1141;
constexpr int32_t kFieldHoverArt = 1142;
constexpr int32_t kFieldSelectedArt = 1143;
constexpr uint8_t kFieldMarginX = 12;
constexpr uint8_t kFieldMarginY = 5;
struct ArtButton {
    int32_t x, y, normal, pressed, hover;
};
constexpr ArtButton kOkButton = {117, 190, 1147, 1148, 1149};
constexpr ArtButton kCancelButton = {204, 190, 1144, 1145, 1146};
/// OK alone stands in the middle.
constexpr int32_t kLoneOkX = 161;
/// The answer's bytes besides its text: id, length, serial, id, answer, text length and the terminator.
constexpr size_t kAnswerHeaderBytes = 13;
constexpr uint32_t kEnterKey = 13;
constexpr uint32_t kEscapeKey = 27;

CStringQueryGump* AsQuery(CGump* window) {
    if (window == nullptr || !IsValidObject(window)) return nullptr;
    return dynamic_cast<CStringQueryGump*>(window);
}

void StringQueryOk(CGump* window) {
    if (CStringQueryGump* query = AsQuery(window)) query->Answer(1);
}
void StringQueryCancel(CGump* window) {
    if (CStringQueryGump* query = AsQuery(window)) query->Answer(0);
}

/// The field's limit: the server's is unsigned 32 bits, the field's a signed one, so a huge limit would
/// turn negative and let nothing be typed. Texts are held to what the answer carries.
int32_t FieldLimit(uint8_t style, uint32_t limit) {
    if (style == CStringQueryGump::kNumberField) return static_cast<int32_t>(std::min<uint32_t>(limit, INT32_MAX));
    return static_cast<int32_t>(std::min(limit, CStringQueryGump::kMostAnswerBytes));
}

}  // namespace

CStringQueryGump::CStringQueryGump(uint32_t querySerial, uint16_t queryId, const std::string& question, uint8_t cancel,
                                   uint8_t fieldStyle, uint32_t limit, const std::string& description)
    : CGump(kX, kY, 0, nullptr, 1, std::max(GumpArtWidth(kBackgroundArt), 1), std::max(GumpArtHeight(kBackgroundArt), 1)),
      serial(querySerial),
      id(queryId),
      style(fieldStyle),
      cancelFlag(cancel) {
    kindName = "Stringquery gump";
    artId = kBackgroundArt;
    // 1.-2. The background, the question and the description.
    MakeSurface(0, width, height);
    GumpSurface& surface = *surfaces[0].surface;
    DrawGumpArt(CopySpanTransparent, kBackgroundArt, 0, 0, surface.Pixels(), surface.width, surface.height);
    const GumpRect whole{0, 0, surface.width, surface.height};
    DrawTextWrapped(kQuestionX, kQuestionY, kTextFont, kHue, question.c_str(), width - 120, surface.Pixels(),
                    surface.width, whole, 0, 0, false);
    DrawText(kQuestionX, kDescriptionBaseline, kTextFont, kHue, description.c_str(), surface.Pixels(), surface.width,
             whole);
    // 3. The field, with the keyboard focus.
    if (style == kTextField || style == kNumberField) {
        field = new CInputControl(kFieldX, kFieldY, this, kFieldArt, kFieldArt,
                                  style == kNumberField ? CInputControl::kNumber : CInputControl::kText,
                                  FieldLimit(style, limit), kFieldFont, kHue, 1, 0, 0);
        field->hoverArt = kFieldHoverArt;
        field->selectedArt = kFieldSelectedArt;
        field->marginX = kFieldMarginX;
        field->marginY = kFieldMarginY;
        CGump::Attach(field, this);
        SetFocusGump(field);
        field->Redraw();
    }
    // 4. OK, and Cancel when the server allows it.
    const bool withCancel = (cancelFlag & 1) != 0;
    AttachPushButton(this, withCancel ? kOkButton.x : kLoneOkX, kOkButton.y, kOkButton.normal, kOkButton.pressed,
                     kOkButton.hover, StringQueryOk);
    if (withCancel)
        AttachPushButton(this, kCancelButton.x, kCancelButton.y, kCancelButton.normal, kCancelButton.pressed,
                         kCancelButton.hover, StringQueryCancel);
}

CStringQueryGump::~CStringQueryGump() {
    if (ModalGump == this) ModalGump = nullptr;
}

bool CStringQueryGump::HitTest(int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; }

void CStringQueryGump::OnLeftDown(int px, int py) {
    BringToFront(false);
    pressX = px;
    pressY = py;
    pressed = 1;
}

void CStringQueryGump::OnLeftUp(int, int) {
    pressed = 0;
    ReleaseCaptureIfGump(this);
}

void CStringQueryGump::OnKey(uint32_t code) {
    if (code == kEnterKey) {
        OnEnter();
    } else if (code == kEscapeKey) {
        OnEscape();
    }
}

void CStringQueryGump::OnEnter() { Answer(1); }

void CStringQueryGump::OnEscape() {
    if ((cancelFlag & 1) != 0) Answer(0);
}

void CStringQueryGump::Answer(uint8_t ok) {
    std::string text;
    if (field != nullptr && IsValidObject(field)) {
        // A number answers as its decimal value, whatever the field shows.
        if (field->kind == CInputControl::kNumber) {
            char digits[16];
            std::snprintf(digits, sizeof(digits), "%d", field->value);
            field->text = digits;
        }
        text = field->text;
    }
    // The field holds far less than the answer can carry; the buffer fits the text whatever it holds.
    std::vector<uint8_t> storage(text.size() + kAnswerHeaderBytes);
    OutPacket packet(storage.data(), static_cast<uint32_t>(storage.size()));
    BuildPacketAC(packet, serial, id, ok, text.c_str());
    SendPacket(packet);
    delete this;
}

CGump* OpenStringQueryGump(uint32_t serial, uint16_t id, const std::string& question, uint8_t cancelFlag,
                           uint8_t style, uint32_t limit, const std::string& description) {
    // A question that is already on screen is raised, not asked twice: its window still owes the one answer.
    // Other questions open beside it up to a fixed number, so a server that repeats itself cannot pile up
    // windows without end.
    int open = 0;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        CStringQueryGump* other = AsQuery(gump);
        if (other == nullptr) continue;
        if (other->serial == serial && other->id == id) {
            static LogLineLimit raised("text queries raised again");
            if (raised.Allow()) LogWarning("text query %08X/%u is already open: the repeat raises it", serial, id);
            other->BringToFront(false);
            ModalGump = other;
            return other;
        }
        ++open;
    }
    if (open >= CStringQueryGump::kMostOpen) {
        static LogLineLimit dropped("text queries dropped");
        if (dropped.Allow()) LogWarning("text query %08X/%u dropped: %d queries are open", serial, id, open);
        return nullptr;
    }
    auto* query = new CStringQueryGump(serial, id, question, cancelFlag, style, limit, description);
    CGump::Attach(query, nullptr);
    // The window has the keys when it has no field.
    if (query->field == nullptr) SetFocusGump(query);
    ModalGump = query;
    return query;
}
