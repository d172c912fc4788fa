// Pending: empty bodies for the item, book and server-driven windows.
#include "server_windows/pending_server_windows.h"

#include "base/pending_calls.h"
#include "world/mobile.h"

void ClearMessageMap() {}

CGump* OpenSpellbookGump(CItem* book) {
    ReportPendingCall("OpenSpellbookGump", {book != nullptr ? book->serial : 0});
    return nullptr;
}
void RefreshContainerWindow(CGump*) { ReportPendingCall("RefreshContainerWindow"); }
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
void ClearSystemMessages() {}

bool IsSerialInShopOrBillGump(uint32_t) { return false; }
