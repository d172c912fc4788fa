// Pending: doubles of the windows that the text-entry, menu and dye packets open.
#include "server_windows/pending_notice_windows.h"

#include "base/pending_calls.h"

namespace {

// Doubles for the pick menu and text query windows: no window is made, and each opener just hands
// its numbers and texts to ReportPendingCall. Join and EntryTexts fold the texts into the one
// string such a call takes.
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
    // Join sets no newline while its result is still empty, so an empty title leaves the
    // description alone, while a title with an empty description ends in a newline.
    ReportPendingCall("CStringQueryGump", {serial, parentId, cancelFlag, entryStyle, limit}, Join({title, description}));
}

namespace {
// The title comes first, then a line per entry as graphic/hue and text: title "Pick" with graphic
// 3834, hue 0 and text "Scroll" gives "Pick", a newline and "3834/0 Scroll".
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

namespace NoticeWindowsInternal {
void ResetForTests() {}
}  // namespace NoticeWindowsInternal
