// Pending: the windows that the text-entry, tip, menu and dye packets open. Until
// those windows are built, each opener is a double that records what it is given (a pending call with the
// numbers in order and the texts joined by newlines) and keeps the little state the packets read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Main thread only. "Open" below means the double keeps a record for the serial until it is closed or the
// records are reset (tests); nothing is drawn.

/// `CStringQueryGump` (serial, parent id, title, cancel flag, entry style, limit, description), attached.
void OpenStringQueryGump(uint32_t serial, uint16_t parentId, const std::string& title, uint8_t cancelFlag,
                         uint8_t entryStyle, uint32_t limit, const std::string& description);

/// One entry of a pick menu.
struct PickMenuEntry {
    uint16_t graphic = 0;
    uint16_t hue = 0;
    std::string text;
};
/// `CObjPickerGump` at (0, 0) and `CStringPickerGump` (modal), attached.
void OpenObjPickerGump(uint32_t serial, uint16_t menuId, const std::string& title,
                       const std::vector<PickMenuEntry>& entries);
void OpenStringPickerGump(uint32_t serial, uint16_t menuId, const std::string& title,
                          const std::vector<PickMenuEntry>& entries);

namespace NoticeWindowsInternal {
/// Forgets every window the doubles keep (tests); the doubles left keep none.
void ResetForTests();
}  // namespace NoticeWindowsInternal
