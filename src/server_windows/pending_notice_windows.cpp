// Pending: doubles of the windows that the notice, book, menu, shop and dye packets open.
#include "server_windows/pending_notice_windows.h"

#include <map>

#include "base/pending_calls.h"

namespace {

// World session: what the doubles keep of their "open" windows.
std::map<uint32_t, BookPages> g_books;

std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t unit : text) out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    return out;
}

std::string Join(std::initializer_list<std::string> texts) {
    std::string out;
    for (const std::string& text : texts) {
        if (!out.empty()) out += "\n";
        out += text;
    }
    return out;
}

}  // namespace

void OpenStringQueryGump(uint32_t serial, uint16_t parentId, const std::string& title, uint8_t cancelFlag,
                         uint8_t entryStyle, uint32_t limit, const std::string& description) {
    ReportPendingCall("CStringQueryGump", {serial, parentId, cancelFlag, entryStyle, limit}, Join({title, description}));
}

void OpenBookGump(int32_t x, int32_t y, uint16_t art, uint32_t serial, const std::u16string& title,
                  const std::u16string& author, uint16_t pageCount, uint8_t flagA, uint8_t flagB, uint8_t textKind) {
    BookPages& book = g_books[serial];
    book = BookPages();
    book.pages.resize(pageCount);
    ReportPendingCall("CBookGump", {x, y, art, serial, pageCount, flagA, flagB, textKind},
                      Join({Narrow(title), Narrow(author)}));
}

BookPages* FindBookGumpPages(uint32_t serial) {
    auto it = g_books.find(serial);
    return it != g_books.end() ? &it->second : nullptr;
}

void SetBookGumpHeader(uint32_t serial, const std::u16string& title, const std::u16string& author) {
    ReportPendingCall("SetBookGumpHeader", {serial}, Join({Narrow(title), Narrow(author)}));
}

void RedrawBookGump(uint32_t serial) { ReportPendingCall("RedrawBookGump", {serial}); }
void CloseBookGump(uint32_t serial) { g_books.erase(serial); }

namespace {
std::string EntryTexts(const std::string& title, const std::vector<PickMenuEntry>& entries) {
    std::string text = title;
    for (const PickMenuEntry& entry : entries)
        text += "\n" + std::to_string(entry.graphic) + "/" + std::to_string(entry.hue) + " " + entry.text;
    return text;
}
}  // namespace

void OpenObjPickerGump(uint32_t serial, uint16_t menuId, const std::string& title,
                       const std::vector<PickMenuEntry>& entries) {
    ReportPendingCall("CObjPickerGump", {serial, menuId, static_cast<int64_t>(entries.size())}, EntryTexts(title, entries));
}
void OpenStringPickerGump(uint32_t serial, uint16_t menuId, const std::string& title,
                          const std::vector<PickMenuEntry>& entries) {
    ReportPendingCall("CStringPickerGump", {serial, menuId, static_cast<int64_t>(entries.size())},
                      EntryTexts(title, entries));
}

void RefreshShopGumpsOfVendor(uint32_t vendor) { ReportPendingCall("RefreshShopGumpsOfVendor", {vendor}); }

namespace NoticeWindowsInternal {
void ResetForTests() {
    g_books.clear();
}
}  // namespace NoticeWindowsInternal
