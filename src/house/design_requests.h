// The house designer's requests to the server: sub-commands of the encoded command packet 0xD7, each
// argument a tag 0 and a big-endian u32 (positions are offsets from the house, sign-extended). Sent from
// the player's serial; nothing is sent while there is no player.
#pragma once

#include <cstdint>
#include <initializer_list>

inline constexpr uint16_t kDesignBackup = 2;
inline constexpr uint16_t kDesignRestore = 3;
inline constexpr uint16_t kDesignCommit = 4;
inline constexpr uint16_t kDesignErase = 5;
inline constexpr uint16_t kDesignPlace = 6;
inline constexpr uint16_t kDesignClosed = 12;
inline constexpr uint16_t kDesignPlaceStaircase = 13;
inline constexpr uint16_t kDesignSynch = 14;
inline constexpr uint16_t kDesignAcknowledge = 15;
inline constexpr uint16_t kDesignClear = 16;
inline constexpr uint16_t kDesignSelectFloor = 18;
inline constexpr uint16_t kDesignPlaceRoof = 19;
inline constexpr uint16_t kDesignEraseRoof = 20;
inline constexpr uint16_t kDesignRevert = 26;

/// Builds and sends one design request with its u32 arguments (signed offsets pass as their 32-bit form).
void SendDesignRequest(uint16_t subCommand, std::initializer_list<uint32_t> args);
/// The design window was closed (12).
void SendDesignClosed();
