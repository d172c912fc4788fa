// The display names of world objects, the name shown over a static, overhead texts over a paperdoll, the
// aging of kept overhead texts, and the use-with-target request.
#pragma once

#include <cstdint>

#include "base/wide_string.h"
#include "world/fwd.h"

class CGump;

/// The localised names: 1020000 + graphic below 0x4000, 1078872 + graphic to 0x7FFF, 1084024 + graphic from
/// 0x8000.
inline constexpr uint32_t kLandAndItemNameBase = 1020000;
inline constexpr uint32_t kHighItemNameBase = 1078872;
inline constexpr uint32_t kHigherItemNameBase = 1084024;
/// The hue and font of a static's name over it.
inline constexpr uint16_t kStaticNameHue = 995;
inline constexpr uint16_t kStaticNameFont = 3;
/// A kept overhead text not claimed by its object within this many game-clock seconds is dropped.
inline constexpr uint8_t kPendingTextMaxAge = 5;

/// The localised number of a graphic's name.
uint32_t DisplayNameNumber(uint16_t graphic);
/// The graphics whose names never show an amount: 3827-3833, 7981-8050, 8800-8828, 11601-11616.
bool IsNoAmountGraphic(int32_t graphic);

/// `CObj::GetDisplayName`: the localised name of the object's graphic; a stackable (tile flag 0x800) stack
/// of 2 or more outside the no-amount list gets " : " and the amount. Empty when the number has no text.
CWideString GetDisplayName(const CObj& object);
/// `ShowStaticName`: the display name over an object that is not a server item and has no overhead text,
/// as a Unicode text in hue 995, font 3 and the current language; its tile-data name when the graphic has
/// no localised name. The world view's single click on a static or a land tile shows it.
void ShowStaticName(CObj& object);
/// `CObj::ShowOverheadTextOnPaperdoll`: the object's texts that do not ask to stay go; a new one whose
/// parent is the paperdoll window.
CGump* ShowOverheadTextOnPaperdoll(CObj& object, const char* text, uint16_t hue, uint16_t font, CGump* paperdoll);
/// `AgePendingTexts`: once per game-clock second each kept text grows one second older; one that reaches 5
/// is dropped.
void AgePendingTexts();
/// The game-clock second's aging of the short-lived world objects: the kept overhead texts
/// (`AgePendingTexts`).
void AgeShortLivedObjects();
/// `SendUseTargeted`: 0xBF sub-command 0x2C with the item and the target serial.
void SendUseTargeted(uint32_t itemSerial, uint32_t targetSerial);
