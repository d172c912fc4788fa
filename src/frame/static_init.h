// Values computed before the program's entry runs: the client version parts, the login key values and the
// fixed text colours. The version parts and key values are constant-initialised, so every static
// initialiser may read them; the colours are made in the static phase with the 555 shifts.
#pragma once

#include <cstdint>

/// The four client version parts (major, always 0, revision, build) that the login sends.
extern const int32_t g_clientVersionParts[4];

/// The two login key values, derived from the version parts; the login cipher steps its two registers
/// with them. The server derives the same values with the same shared formula.
extern const uint32_t g_loginKeyValue1;
extern const uint32_t g_loginKeyValue2;

/// The fixed text colours of the bitmap font drawing (555 pixels).
extern const uint16_t g_textColorWhite;    // 255, 255, 255
extern const uint16_t g_textColorTeal;     // 0, 170, 170
extern const uint16_t g_textColorMagenta;  // 170, 0, 170
extern const uint16_t g_textColorGrey;     // 155, 155, 155
