// The handlers of the effect, music, weather, season, time-of-day, buff, damage-number and effect-sequence
// packets.
#pragma once

#include <cstdint>

#include "net/packet_codec.h"

/// 0x70 (28 bytes): kind, source and target serials, graphic, both positions, six parameters. A serial
/// counts only when it names a live mobile. Goes to the plain effect request.
void HandleEffectPacket(PacketView packet);
/// 0xC0 (36 bytes): the fields of 0x70, then u32 hue and u32 render mode; the hued effect request.
void HandleHuedEffectPacket(PacketView packet);
/// 0xC7 (49 bytes): the fields of 0xC0 and particle data that is read and not used; graphics 0 and 1 start
/// nothing.
void HandleParticleEffectPacket(PacketView packet);
/// 0x6D (3 bytes): u16 value; track = low 12 bits (all ones: 0xFFFF, stop), mode = bits 12-15.
void HandleMusicPacket(PacketView packet);
/// 0x65 (4 bytes): type, particle count, temperature, for the weather.
void HandleWeatherPacket(PacketView packet);
/// 0xBC (3 bytes): season and override flag.
void HandleSeasonPacket(PacketView packet);
/// 0x5B (4 bytes): hour, minute, second.
void HandleTimeOfDayPacket(PacketView packet);
/// 0xDF (variable): serial, buff type, entry count (at most 20 entries read), the entries.
void HandleBuffPacket(PacketView packet);
/// 0x0B (7 bytes): serial, damage.
void HandleDamageNumberPacket(PacketView packet);
/// 0x7B (2 bytes): flag 0 starts recording an effect sequence, any other plays it that many times.
void HandleEffectSequencePacket(PacketView packet);

/// The season option that lets a received season 4 stand; off by default.
extern bool AllowSeasonFour;

/// The time of day the server sent last.
struct ServerTimeOfDay {
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
};
// Serves tests: lets a test read the time the server set.
const ServerTimeOfDay& GetServerTimeOfDay();

/// At most this many entries of a buff packet are read; at most this many characters of each text.
inline constexpr uint16_t kMaxBuffEntries = 20;
inline constexpr uint16_t kMaxBuffTextChars = 100;
