// Pending: doubles of the windows that the notice, book, board, menu, shop, dye and map packets open.
#include "server_windows/pending_notice_windows.h"

#include <set>

#include "base/pending_calls.h"

namespace {

// World session: what the doubles keep of their "open" windows.
std::set<uint32_t> g_boards;
std::set<uint32_t> g_courseWindows;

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

bool IsBulletinBoardOpen(uint32_t board) { return g_boards.count(board) != 0; }
void RaiseBulletinBoard(uint32_t board) { ReportPendingCall("RaiseBulletinBoard", {board}); }
void OpenBulletinBoard(uint32_t board, const std::u16string& name) {
    g_boards.insert(board);
    ReportPendingCall("CBBGump", {board}, Narrow(name));
}
void AddBulletinSummary(uint32_t board, uint32_t message, uint32_t parent, const std::u16string& poster,
                        const std::u16string& subject, const std::u16string& time) {
    ReportPendingCall("AddBulletinSummary", {board, message, parent},
                      Join({Narrow(poster), Narrow(subject), Narrow(time)}));
}
void OpenBulletinMessage(uint32_t board, uint32_t message, const std::u16string& poster,
                         const std::u16string& subject, const std::u16string& time,
                         const std::vector<std::u16string>& lines) {
    std::string text = Join({Narrow(poster), Narrow(subject), Narrow(time)});
    for (const std::u16string& line : lines) text += "\n" + Narrow(line);
    ReportPendingCall("CBBMsgGump", {board, message, static_cast<int64_t>(lines.size())}, text);
}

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

void OpenCourseGump(uint16_t art, uint32_t serial, const uint16_t (&values)[6], uint16_t facet) {
    g_courseWindows.insert(serial);
    ReportPendingCall("CCourseGump",
                      {art, serial, values[0], values[1], values[2], values[3], values[4], values[5], facet});
}
bool IsCourseGumpOpen(uint32_t serial) { return g_courseWindows.count(serial) != 0; }
void EditCourseGumpPins(uint32_t serial, uint8_t command, uint8_t pin, uint16_t x, uint16_t y) {
    ReportPendingCall("EditCourseGumpPins", {serial, command, pin, x, y});
}
void SetCourseGumpEditable(uint32_t serial, bool editable) {
    ReportPendingCall("SetCourseGumpEditable", {serial, editable ? 1 : 0});
}

namespace NoticeWindowsInternal {
void ResetForTests() {
    g_boards.clear();
    g_courseWindows.clear();
}
}  // namespace NoticeWindowsInternal
