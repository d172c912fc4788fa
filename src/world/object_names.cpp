// Display names, static names, paperdoll texts, the aging of kept texts and the use-with-target request.
#include "world/object_names.h"

#include "assets/legacy/localisation.h"
#include "net/packet_codec.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/tile_data.h"

namespace {

constexpr uint16_t kUseTargetedSubCommand = 0x2C;

}  // namespace

uint32_t DisplayNameNumber(uint16_t graphic) {
    if (graphic < 0x4000) return kLandAndItemNameBase + graphic;
    if (graphic < 0x8000) return kHighItemNameBase + graphic;
    return kHigherItemNameBase + graphic;
}

bool IsNoAmountGraphic(int32_t graphic) {
    return (graphic >= 3827 && graphic <= 3833) || (graphic >= 7981 && graphic <= 8050) ||
           (graphic >= 8800 && graphic <= 8828) || (graphic >= 11601 && graphic <= 11616);
}

CWideString GetDisplayName(const CObj& object) {
    CWideString name;
    // Quiet: a graphic without a localised name has no display name, and the callers fall back on its
    // tile-data name.
    CliLocLookup(name, DisplayNameNumber(object.graphic), 0, 1);
    if (name.Length() == 0) return name;
    if ((object.GetTileFlags() & kTileFlagStackable) != 0 && object.amount >= 2 && !IsNoAmountGraphic(object.graphic)) {
        name += u" : ";
        name.AppendInt(object.amount);
    }
    return name;
}

void ShowStaticName(CObj& object) {
    if (object.IsDynamic() || object.overheadTexts != nullptr) return;
    CWideString name = GetDisplayName(object);
    // A graphic without a localised name says its tile-data name rather than an empty label.
    if (name.Length() == 0) name = object.GetTileName();
    object.ShowOverheadTextW(name.GetText() != nullptr ? name.GetText() : u"", kStaticNameHue, kStaticNameFont,
                             GetLanguageCode(), nullptr);
}

CGump* ShowOverheadTextOnPaperdoll(CObj& object, const char* text, uint16_t hue, uint16_t font, CGump* paperdoll) {
    return object.ReplaceOverheadText(text, hue, font, paperdoll);
}

void AgePendingTexts() { AgePendingOverheadTexts(kPendingTextMaxAge); }

void SendUseTargeted(uint32_t itemSerial, uint32_t targetSerial) {
    PacketBuffer<16> packet;
    PacketBegin(packet, 0xBF);
    PacketWriteU16(packet, kUseTargetedSubCommand);
    PacketWriteU32(packet, itemSerial);
    PacketWriteU32(packet, targetSerial);
    SendPacket(packet);
}
void AgeShortLivedObjects() { AgePendingTexts(); }
