// Pending: empty bodies for the item, book and server-driven windows.
#include "server_windows/pending_server_windows.h"

#include "base/pending_calls.h"
#include "world/mobile.h"

void InitMessageState() {}
void ClearMessageMap() {}
void CloseJournalSaveFile() {}
void AddJournalTextA(const char* text, int32_t hue) { ReportPendingCall("AddJournalTextA", {hue}, text); }
void AddJournalTextNarrow(const char* text, int32_t hue) { AddJournalTextA(text, hue); }
void AddJournalText(const char16_t* text, int32_t hue) {
    // The test observer reads the units below 256 as bytes.
    std::string bytes;
    for (const char16_t* unit = text; unit != nullptr && *unit != 0; ++unit)
        bytes.push_back(static_cast<char>(*unit < 256 ? *unit : '?'));
    ReportPendingCall("AddJournalText", {hue}, bytes);
}

CGump* OpenSpellbookGump(CItem* book) {
    ReportPendingCall("OpenSpellbookGump", {book != nullptr ? book->serial : 0});
    return nullptr;
}
void RefreshContainerWindow(CGump*) { ReportPendingCall("RefreshContainerWindow"); }
void RedrawContainerAfterContents(CGump*) { ReportPendingCall("RedrawContainerAfterContents"); }
void CloseShopGumpOf(CMobile* mobile) { ReportPendingCall("CloseShopGumpOf", {mobile->serial}); }
void CloseShopGumpsOfVendor(uint32_t vendorSerial) {
    ReportPendingCall("CloseShopGumpsOfVendor", {vendorSerial});
}
void OpenSellWindow(CMobile* vendor, const std::vector<SellListEntry>& table) {
    std::string names;
    for (const SellListEntry& entry : table)
        names += entry.name + "\n";
    ReportPendingCall("OpenSellWindow", {vendor->serial, static_cast<int64_t>(table.size())}, names);
}
void DestroyPlayerPackWindow() { ReportPendingCall("DestroyPlayerPackWindow"); }
void DeleteDragGump() { ReportPendingCall("DeleteDragGump"); }
void ClearSystemMessages() {}
CGump* CreateResizeGump(int32_t fx, int32_t fy, int32_t width, int32_t height, int32_t minWidth, int32_t minHeight,
                        int32_t maxWidth, int32_t maxHeight, CGump*, int32_t flag) {
    ReportPendingCall("CreateResizeGump", {fx, fy, width, height, minWidth, minHeight, maxWidth, maxHeight, flag});
    return nullptr;
}
CGump* OpenGenericGump(int32_t x, int32_t y, const std::string& layout, const std::vector<std::u16string>& lines,
                       uint32_t serial, uint32_t gumpId) {
    ReportPendingCall("OpenGenericGump", {x, y, serial, gumpId, static_cast<int64_t>(lines.size())}, layout);
    return nullptr;
}
bool GenericGumpMayClose(CGump*) {
    ReportPendingCall("GenericGumpMayClose");
    return true;
}
