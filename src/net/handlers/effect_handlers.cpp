// The effect, music, weather, season, time-of-day, buff, damage-number and effect-sequence packets.
#include "net/handlers/effect_handlers.h"

#include <algorithm>

#include "audio/sound_effects.h"
#include "audio/music_control.h"
#include "game_windows/data_repository.h"
#include "game_windows/damage_numbers.h"
#include "gumps/effect_queue.h"
#include "gumps/weather.h"
#include "net/game_connection.h"
#include "net/packet_reader.h"
#include "render/seasons.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/world_objects.h"

bool AllowSeasonFour = false;

namespace {

ServerTimeOfDay g_timeOfDay;

constexpr uint16_t kMusicTrackMask = 0x0FFF;
constexpr uint16_t kStopMusic = 0xFFFF;
constexpr int32_t kSeasonFour = 4;
constexpr int32_t kSeasonFourSound = 581;

/// A serial that names a live mobile, else 0.
uint32_t MobileSerial(uint32_t serial) { return IsLiveMobile(serial) ? serial : 0; }

/// The fields 0x70, 0xC0 and 0xC7 share, in packet order.
EffectRequest ReadEffectFields(PacketReader& in) {
    EffectRequest request;
    request.type = in.U8();
    request.source = MobileSerial(in.U32());
    request.target = MobileSerial(in.U32());
    request.graphic = in.U16();
    request.sourceX = in.U16();
    request.sourceY = in.U16();
    request.sourceZ = in.S8();
    request.targetX = in.U16();
    request.targetY = in.U16();
    request.targetZ = in.S8();
    for (uint8_t& parameter : request.b)
        parameter = in.U8();
    return request;
}

/// 0-3 stay; 4 only with the option (else the previous season); 5 and above become 0.
int32_t NormaliseSeason(int32_t received, int32_t previous) {
    if (received < kSeasonFour) return received;
    if (received == kSeasonFour) return AllowSeasonFour ? kSeasonFour : previous;
    return 0;
}

/// A buff text: a count, then that many UTF-16 little-endian characters, of which the first 100 are kept
/// and the rest skipped.
std::u16string ReadBuffText(PacketReader& in) {
    const uint16_t count = in.U16();
    std::u16string text;
    for (uint16_t i = 0; i < count && in.Ok(); ++i) {
        const char16_t unit = static_cast<char16_t>(in.U16Little());
        if (i < kMaxBuffTextChars) text.push_back(unit);
    }
    return text;
}

/// A text of L units (at most 100) into a record: its last unit becomes the terminator, so it carries L - 1
/// characters; an empty text is a lone terminator.
void StoreBuffText(const std::u16string& units, DataRecordText& out) {
    const size_t kept = units.empty() ? 0 : units.size() - 1;
    std::copy_n(units.begin(), kept, out.begin());
    out[kept] = 0;
}

}  // namespace

const ServerTimeOfDay& GetServerTimeOfDay() { return g_timeOfDay; }

void HandleEffectPacket(PacketView packet) {
    PacketReader in(packet);
    const EffectRequest request = ReadEffectFields(in);
    if (!in.Ok()) return;
    DispatchEffectRequestPlain(request);
}

void HandleHuedEffectPacket(PacketView packet) {
    PacketReader in(packet);
    EffectRequest request = ReadEffectFields(in);
    request.hue = static_cast<int32_t>(in.U32());
    request.renderMode = static_cast<int32_t>(in.U32());
    if (!in.Ok()) return;
    DispatchEffectRequest(request);
}

void HandleParticleEffectPacket(PacketView packet) {
    PacketReader in(packet);
    EffectRequest request = ReadEffectFields(in);
    request.hue = static_cast<int32_t>(in.U32());
    request.renderMode = static_cast<int32_t>(in.U32());
    // The particle data is read and not used.
    in.Skip(2 + 2 + 2 + 4 + 1 + 1 + 1);
    if (!in.Ok() || request.graphic <= 1) return;
    DispatchEffectRequest(request);
}

void HandleMusicPacket(PacketView packet) {
    PacketReader in(packet);
    const uint16_t value = in.U16();
    if (!in.Ok()) return;
    const uint16_t low = value & kMusicTrackMask;
    const int32_t track = low == kMusicTrackMask ? kStopMusic : low;
    SetMusicRequest(track, value >> 12);
}

void HandleWeatherPacket(PacketView packet) {
    PacketReader in(packet);
    const uint8_t type = in.U8();
    const uint8_t count = in.U8();
    const int8_t temperature = in.S8();
    if (!in.Ok()) return;
    SetWeather(type, count, temperature);
}

void HandleSeasonPacket(PacketView packet) {
    PacketReader in(packet);
    const int32_t received = in.U8();
    const uint8_t overrideFlag = in.U8();
    if (!in.Ok()) return;
    CConnectionRecord* record = GetCurrentRecord();
    const int32_t effective = GetEffectiveSeason();
    // A connection other than the main one only keeps the season for when it becomes the main one.
    if (record != nullptr && (record->socket == nullptr || !record->socket->IsMainConnection())) {
        if (effective == kSeasonFour && !(record->season == kSeasonFour && overrideFlag != 0)) return;
        record->season = NormaliseSeason(received, record->season);
        return;
    }
    if (effective == kSeasonFour && overrideFlag == 0) return;
    if (received == effective) return;
    SetSeason(NormaliseSeason(received, GetSeason()));
    if (record != nullptr) record->season = GetSeason();
    if (!ReloadWorld()) return;
    if (GetEffectiveSeason() == kSeasonFour && g_worldEntered)
        PlaySoundAtObject(kSeasonFourSound, g_player->x, g_player->y, 1.0F, 0, 0, 0);
}

void HandleTimeOfDayPacket(PacketView packet) {
    PacketReader in(packet);
    ServerTimeOfDay time;
    time.hour = in.U8();
    time.minute = in.U8();
    time.second = in.U8();
    if (!in.Ok()) return;
    g_timeOfDay = time;
}

void HandleBuffPacket(PacketView packet) {
    PacketReader in(packet);
    in.U32();  // the serial is not used
    const uint16_t type = in.U16();
    const uint16_t count = in.U16();
    if (!in.Ok()) return;
    CDataRepository& repository = GetDataRepository();
    // No entries: the buff type is removed.
    if (count == 0) {
        CDataRecord record;
        record.Clear();
        record.typeId = type;
        repository.UpdateFromServer(record, kDataActionRemove, 0);
        return;
    }
    for (uint16_t i = 0; i < count && i < kMaxBuffEntries; ++i) {
        CDataRecord record;
        record.Clear();
        record.typeId = type;
        record.iconIdA = in.U16();
        record.iconIdB = in.U16();
        record.masterId = in.U16();
        record.auxValue = static_cast<float>(in.U16());
        record.auxByte = in.U8();
        record.flagA = in.U8() != 0;
        record.flagB = in.U8() != 0;
        record.flagC = in.U8() != 0;
        record.duration = in.U16();
        in.Skip(3);
        record.titleCliloc = in.S32();
        record.descriptionCliloc = in.S32();
        record.extraCliloc = in.S32();
        StoreBuffText(ReadBuffText(in), record.titleArgs);
        StoreBuffText(ReadBuffText(in), record.descriptionArgs);
        StoreBuffText(ReadBuffText(in), record.extraArgs);
        if (!in.Ok()) return;
        repository.UpdateFromServer(record, kDataActionAdd, count);
    }
}

void HandleDamageNumberPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint16_t damage = in.U16();
    if (!in.Ok()) return;
    ShowDamageNumber(serial, damage);
}

void HandleEffectSequencePacket(PacketView packet) {
    PacketReader in(packet);
    const uint8_t flag = in.U8();
    if (!in.Ok()) return;
    HandleEffectSequenceFlag(flag);
}
