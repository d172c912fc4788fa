// The mail and address list controls and their rows.
#include "gumps/mail_lists.h"

HTMLMailGroup::HTMLMailGroup(CGump*, int32_t firstIndex, int32_t, const char16_t*, bool)
    : ChatControl(0, 0, 0, nullptr, 1, 1, 1), firstMessage(firstIndex) {}
HTMLMailGroup::~HTMLMailGroup() = default;
void HTMLMailGroup::Draw(const GumpRect& clip) { ChatControl::Draw(clip); }

HTMLMailHeader::HTMLMailHeader(CGump*, int32_t messageIndex, int32_t, const int32_t[3], const char16_t* const[3],
                               bool, bool isSelected)
    : ChatControl(0, 0, 0, nullptr, 1, 1, 1), message(messageIndex), selected(isSelected ? 1 : 0) {}
HTMLMailHeader::~HTMLMailHeader() = default;
void HTMLMailHeader::Draw(const GumpRect& clip) { ChatControl::Draw(clip); }

HTMLMailAddress::HTMLMailAddress(CGump*, int32_t entryIndex, int32_t, const char16_t*, bool isSelected)
    : ChatControl(0, 0, 0, nullptr, 1, 1, 1), entry(entryIndex), selected(isSelected ? 1 : 0) {}
HTMLMailAddress::~HTMLMailAddress() = default;
void HTMLMailAddress::Draw(const GumpRect& clip) { ChatControl::Draw(clip); }

HTMLMailList::HTMLMailList(CGump* parentWindow, CGump* owningControl)
    : ChatControl(0, 0, 0, nullptr, 1, 1, 1), window(parentWindow), ownerControl(owningControl) {}
HTMLMailList::~HTMLMailList() = default;
void HTMLMailList::SetLayout(const GumpRect&, int32_t, int32_t, int32_t) {}
void HTMLMailList::Refresh() {}
void HTMLMailList::Select(int32_t) {}
void HTMLMailList::ExtendSelection(int32_t) {}
void HTMLMailList::SetScroll(int32_t) {}
std::vector<int32_t> HTMLMailList::SelectedMessages() const { return {}; }
void HTMLMailList::ClearSelection() {}
void HTMLMailList::Draw(const GumpRect& clip) { ChatControl::Draw(clip); }
void HTMLMailList::OnLeftDown(int px, int py) { ChatControl::OnLeftDown(px, py); }
void HTMLMailList::OnLeftUp(int px, int py) { ChatControl::OnLeftUp(px, py); }
void HTMLMailList::OnMouseMove(int px, int py) { ChatControl::OnMouseMove(px, py); }
void HTMLMailList::OnKey(uint32_t) {}
void HTMLMailList::OnBarThumbMoved(int, int, ChatScrollBar*) {}
void HTMLMailList::OnBarArrow(int, ChatScrollBar*) {}
void HTMLMailList::DestroyRows() {}
void HTMLMailList::RebuildRows() {}

HTMLAddressList::HTMLAddressList(CGump* parentWindow, CGump* owningControl, int32_t listMode)
    : ChatControl(0, 0, 0, nullptr, 1, 1, 1), window(parentWindow), ownerControl(owningControl), mode(listMode) {}
HTMLAddressList::~HTMLAddressList() = default;
void HTMLAddressList::SetLayout(const GumpRect&) {}
void HTMLAddressList::Refresh() {}
void HTMLAddressList::Select(int32_t) {}
void HTMLAddressList::SetScroll(int32_t) {}
void HTMLAddressList::Draw(const GumpRect& clip) { ChatControl::Draw(clip); }
void HTMLAddressList::OnLeftDown(int px, int py) { ChatControl::OnLeftDown(px, py); }
void HTMLAddressList::OnLeftUp(int px, int py) { ChatControl::OnLeftUp(px, py); }
void HTMLAddressList::OnMouseMove(int px, int py) { ChatControl::OnMouseMove(px, py); }
void HTMLAddressList::OnKey(uint32_t) {}
void HTMLAddressList::OnBarThumbMoved(int, int, ChatScrollBar*) {}
void HTMLAddressList::OnBarArrow(int, ChatScrollBar*) {}
void HTMLAddressList::DestroyRows() {}
void HTMLAddressList::RebuildRows() {}
