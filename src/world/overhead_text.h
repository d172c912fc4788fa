// Overhead text over world objects: the object entry points by serial that speech and localised texts
// call; the labels themselves are the windows'.
#pragma once

#include <cstdint>

class CGump;
class CObj;

// The labels themselves (`CBarkGump`, `CUnicodeBarkGump`) belong to the game windows; `CObj`'s entry
// points (world/world_object.h) make and trim them through the world's boundary table
// (world/world_boundary.h). Unwired, no label is made and nothing is trimmed. Main thread only.

/// `CObj::ShowOverheadText` of the object with the serial (not kept, no window); nothing when the object
/// is not in the world. The game windows show it (`WorldBoundary::showObjectText`); without them (the world
/// alone, as its tests run it) the text is reported instead.
void ShowObjectOverheadText(uint32_t serial, const char* text, int32_t hue, int32_t font);
/// That report: a reported call "ShowObjectOverheadText" (base/call_report.h) with the serial, hue, font and text.
void ReportObjectOverheadText(uint32_t serial, const char* text, int32_t hue, int32_t font);
/// `CObj::ShowOverheadTextW` of the object with the serial: attached to the object, or to its open
/// paperdoll or container window when asked.
void ShowObjectOverheadTextW(uint32_t serial, const char16_t* text, uint16_t hue, uint16_t font,
                             const char* languageCode, bool attachToWindow);
/// `CObj::ReplaceOverheadTextW` of the object with the serial.
void ReplaceObjectOverheadTextW(uint32_t serial, const char16_t* text, uint16_t hue, uint16_t font,
                                const char* languageCode);
