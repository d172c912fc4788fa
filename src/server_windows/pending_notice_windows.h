// Pending: the windows that the text-entry, tip, book, menu, shop and dye packets open. Until
// those windows are built, each opener is a double that records what it is given (a pending call with the
// numbers in order and the texts joined by newlines) and keeps the little state the packets read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server_windows/book_pages.h"

// Main thread only. "Open" below means the double keeps a record for the serial until it is closed or the
// records are reset (tests); nothing is drawn.

/// `CStringQueryGump` (serial, parent id, title, cancel flag, entry style, limit, description), attached.
void OpenStringQueryGump(uint32_t serial, uint16_t parentId, const std::string& title, uint8_t cancelFlag,
                         uint8_t entryStyle, uint32_t limit, const std::string& description);

/// `CBookGump` (x, y, art, object, title, author, page count, flag A, flag B, text kind), attached; its pages
/// are kept for the book pages packet.
void OpenBookGump(int32_t x, int32_t y, uint16_t art, uint32_t serial, const std::u16string& title,
                  const std::u16string& author, uint16_t pageCount, uint8_t flagA, uint8_t flagB, uint8_t textKind);
/// The pages of the open book window of an object, or null when none is open.
BookPages* FindBookGumpPages(uint32_t serial);
/// Replaces the title and author of an open book window and refreshes it.
void SetBookGumpHeader(uint32_t serial, const std::u16string& title, const std::u16string& author);
/// Redraws an open book window.
void RedrawBookGump(uint32_t serial);
void CloseBookGump(uint32_t serial);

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

namespace NoticeWindowsInternal {
/// Forgets every window the doubles keep (tests).
void ResetForTests();
}  // namespace NoticeWindowsInternal
