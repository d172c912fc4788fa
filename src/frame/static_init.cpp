// The values of the static phase: version parts, login key values and text colours.
#include "frame/static_init.h"

#include "frame/shell_services.h"
#include "net/wire_constants.h"
#include "render/colors.h"

namespace {

constexpr ClientVersionParts kParts = VersionPartsOf(kBuildFileVersion);

constexpr uint32_t Part(int index) { return static_cast<uint32_t>(kParts.part[index]); }

}  // namespace

const int32_t g_clientVersionParts[4] = {kParts.part[0], kParts.part[1], kParts.part[2], kParts.part[3]};

const uint32_t g_loginKeyValue1 = Wire::DeriveVersionWord1(Part(0), Part(1), Part(2), Part(3));
const uint32_t g_loginKeyValue2 = Wire::DeriveVersionWord2(Part(0), Part(1), Part(2), Part(3));

// Made before the configuration can change the pixel format, so always with the 555 shifts.
const uint16_t g_textColorWhite = MakeColor(255, 255, 255);
const uint16_t g_textColorTeal = MakeColor(0, 170, 170);
const uint16_t g_textColorMagenta = MakeColor(170, 0, 170);
const uint16_t g_textColorGrey = MakeColor(155, 155, 155);
