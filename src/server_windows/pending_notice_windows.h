// Pending: the windows that the text-entry, tip, book, board, menu, shop, dye and map packets open. Until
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

/// The bulletin board windows: `CBBGump` with its name; an open one brought to the front; a message summary
/// added to its list; a `CBBMsgGump` with poster, subject, time and body lines.
bool IsBulletinBoardOpen(uint32_t board);
void RaiseBulletinBoard(uint32_t board);
void OpenBulletinBoard(uint32_t board, const std::u16string& name);
void AddBulletinSummary(uint32_t board, uint32_t message, uint32_t parent, const std::u16string& poster,
                        const std::u16string& subject, const std::u16string& time);
void OpenBulletinMessage(uint32_t board, uint32_t message, const std::u16string& poster,
                         const std::u16string& subject, const std::u16string& time,
                         const std::vector<std::u16string>& lines);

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

/// The shop windows of a vendor: clear the selection and redraw (with the bill), or close without sending.
void RefreshShopGumpsOfVendor(uint32_t vendor);

/// `CCourseGump` at (0, 0) with art, object, x1, y1, x2, y2, width, height and facet, attached.
void OpenCourseGump(uint16_t art, uint32_t serial, const uint16_t (&values)[6], uint16_t facet);
/// Whether a course window of the map is open; its pins edited (1 add .. 5 clear) and redrawn; its editable
/// state set.
bool IsCourseGumpOpen(uint32_t serial);
void EditCourseGumpPins(uint32_t serial, uint8_t command, uint8_t pin, uint16_t x, uint16_t y);
void SetCourseGumpEditable(uint32_t serial, bool editable);

namespace NoticeWindowsInternal {
/// Forgets every window the doubles keep (tests).
void ResetForTests();
}  // namespace NoticeWindowsInternal
