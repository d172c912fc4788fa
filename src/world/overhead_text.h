// Overhead text over world objects: the hooks through which the world reaches the labels of the windows
// above it, and the object entry points by serial that speech and localised texts call.
#pragma once

#include <cstdint>

class CGump;
class CObj;

// The labels themselves (`CBarkGump`, `CUnicodeBarkGump`) belong to the game windows; `CObj`'s entry
// points (world/world_object.h) make and trim them through these hooks, registered at start-up. A null
// hook makes no label and trims nothing. Main thread only.
struct OverheadTextHooks {
    /// A new 8-bit label over the speaker (null: a system line) with an owner window and keep flag; null
    /// when none could be shown.
    CGump* (*makeLabel)(CObj* speaker, const char* text, uint16_t hue, uint16_t font, CGump* window,
                        int32_t keep) = nullptr;
    /// The same for UTF-16 text with a three-letter language (null: "enu").
    CGump* (*makeLabelW)(CObj* speaker, const char16_t* text, uint16_t hue, uint16_t font, const char* language,
                         CGump* window) = nullptr;
    /// Deletes the object's labels that are not kept, oldest first, while it has at least `keepBelow`
    /// labels (0: every label that is not kept).
    void (*trimLabels)(CObj& object, int32_t keepBelow) = nullptr;
    /// The open window that shows the object's container or wearer (`FindPaperdollForDragged`).
    CGump* (*windowShowing)(CObj& object) = nullptr;
};
void SetOverheadTextHooks(const OverheadTextHooks& hooks);
const OverheadTextHooks& GetOverheadTextHooks();

/// `CObj::ShowOverheadText` of the object with the serial (not kept, no window); nothing when the object
/// is not in the world.
void ShowObjectOverheadText(uint32_t serial, const char* text, int32_t hue, int32_t font);
/// `CObj::ShowOverheadTextW` of the object with the serial: attached to the object, or to its open
/// paperdoll or container window when asked.
void ShowObjectOverheadTextW(uint32_t serial, const char16_t* text, uint16_t hue, uint16_t font,
                             const char* languageCode, bool attachToWindow);
/// `CObj::ReplaceOverheadTextW` of the object with the serial.
void ReplaceObjectOverheadTextW(uint32_t serial, const char16_t* text, uint16_t hue, uint16_t font,
                                const char* languageCode);
