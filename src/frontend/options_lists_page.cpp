// The options window's lists page (tab 9): the profanity filter and its word list, the password lock over
// them, the two ignore lists and the player pick that fills them, and their part of Apply.
#include <algorithm>
#include <string>
#include <vector>

#include "assets/legacy/localisation.h"
#include "base/speech_text.h"
#include "frontend/edit_list_gump.h"
#include "frontend/frontend_boundary.h"
#include "frontend/option_items.h"
#include "frontend/options_gump.h"
#include "gumps/button_gump.h"
#include "gumps/dumb_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/input_control.h"
#include "gumps/unicode_edit_list.h"
#include "gumps/unicode_input_control.h"
#include "gumps/waiting_gump.h"
#include "net/target_cursor.h"
#include "net/word_lists.h"
#include "render/text/bitmap_text.h"
#include "render/text/unicode_text.h"
#include "world/player.h"

namespace {

// Builds and runs three pages of the window: the lists page (9), the password change (50) and the
// player pick (70). BuildListsPage copies the word list and both ignore lists into list controls,
// where edits stay until ApplyListsPage reads the rows back. The filter, lock and password
// commands instead call the store at once, and while the lock is on they first compare the
// password entry with the stored password. Moving between pages means changing the window's group,
// or a child's group to show or hide that child. The free functions at the end fill the pick page,
// open it and leave it.
struct Place {
    int x;
    int y;
};
constexpr int32_t kPasswordArt = 2440;
constexpr int kPasswordLength = 16;
constexpr int kFieldFont = 1;
constexpr int kFieldHue = 902;
constexpr Place kPasswordEntry{132, 270};
constexpr Place kNewPassword1{213, 145};
constexpr Place kNewPassword2{212, 193};
constexpr int32_t kNameListArt = 2433;
constexpr int kNameListCapacity = 80;
constexpr int kPickListCapacity = 25;
constexpr Place kIgnoreList{311, 141};
constexpr Place kConferenceIgnoreList{311, 281};
constexpr Place kPickList{242, 155};
constexpr int kListRowX = 4;
constexpr int kListButtonShift = 6;
// One place for each label, used in table order: the first row declared for tab 9 goes to (162,
// 115), the fifth to (312, 247).
constexpr Place kLabelPlaces[kMaxListsPageLabels] = {{162, 115}, {312, 115}, {162, 247}, {162, 307}, {312, 247}};
constexpr int32_t kLatchArt = 2151;
constexpr int32_t kLatchPressedArt = 2153;
constexpr int32_t kLatchHoverArt = 2152;
constexpr Place kFilterButton{128, 110};
constexpr Place kLockButton{128, 242};
constexpr int32_t kWordListArt = 2431;
constexpr int kWordListCapacity = 120;
constexpr int kWordLength = 30;
constexpr Place kWordList{122, 141};
// From the word list's corner (122, 141) this size gives a far corner of (331, 351). Both name
// lists start at x 311, so their left edges lie inside the area too.
constexpr int kHotAreaWidth = 210;
constexpr int kHotAreaHeight = 211;
constexpr Place kChangePasswordButton{128, 302};
constexpr Place kCancelChange{234, 227};
constexpr Place kConfirmChange{305, 226};
struct Hint {
    Place place;
    const char* text;
    int wrap;
    uint8_t page;
};
constexpr Hint kProfanityHint{{132, 160}, "Click to edit Profanity List", 152, OptionsGump::kListsPage};
constexpr Hint kPickHint{{182, 110}, "Target a player or double-click a name from the list below", 300,
                         OptionsGump::kPickPage};
constexpr Hint kCancelHint{{252, 280}, "Press ESC to cancel", 150, OptionsGump::kPickPage};
constexpr const char* kPasswordIncorrect = "Password incorrect!";
constexpr const char* kPasswordsDiffer = "Passwords did not match!";
constexpr const char* kNewRowText = "(new)";
constexpr uint32_t kPickSelfRefusal = 1151921;
constexpr uint16_t kClilocLineHue = 995;
constexpr uint16_t kClilocLineFont = 3;

// Makes the field of the lists page and the two of the password page, so all three share one art
// and the limit of 16 characters. The margins and the password flag are set before Redraw, which
// paints the field with them.
CInputControl* PasswordField(OptionsGump* window, Place place, uint8_t page) {
    auto* field = new CInputControl(place.x, place.y, window, kPasswordArt, 0, CInputControl::kText, kPasswordLength,
                                    kFieldFont, kFieldHue, 1, 0, 0);
    field->marginX = 8;
    field->marginY = 5;
    field->password = 1;
    field->group = page;
    CGump::Attach(field, window);
    field->Redraw();
    return field;
}

// Attaches an empty list; the caller adds the rows. Both scroll buttons move left by the same 6
// pixels to stay in line with each other.
CEditListGump* NameList(OptionsGump* window, Place place, int capacity, uint8_t page) {
    auto* list = new CEditListGump(place.x, place.y, kNameListArt, capacity);
    list->rowX = kListRowX;
    list->upButton->x -= kListButtonShift;
    list->downButton->x -= kListButtonShift;
    list->group = page;
    CGump::Attach(list, window);
    return list;
}

// The "(new)" row goes in last even when there are no entries. NameListEntries depends on this: it
// drops the last row by position, so a list filled without it would lose a real name.
void FillNameList(CEditListGump* list, const std::vector<IgnoreEntry>& entries) {
    for (const IgnoreEntry& entry : entries) list->AddItem(entry.name.c_str(), static_cast<int32_t>(entry.serial));
    list->AddItem(kNewRowText, 0);
}

/// A picture of pixels drawn by `paint` into a cleared w x h buffer, on a page of the window.
template <typename Paint>
CDumbGump* Picture(OptionsGump* window, Place place, int w, int h, uint8_t page, Paint paint) {
    // An empty text can measure 0 wide or high; at least 1 x 1 keeps the buffer from being empty.
    w = std::max(w, 1);
    h = std::max(h, 1);
    std::vector<uint16_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    // The pitch handed to `paint` is the width in pixels, not in bytes, and the clip covers
    // exactly the buffer.
    paint(pixels.data(), w, GumpRect{0, 0, w, h});
    auto* picture = new CDumbGump(place.x, place.y, 0, w, h, 0, pixels.data(), -1);
    picture->group = page;
    CGump::Attach(picture, window);
    return picture;
}

CDumbGump* HintPicture(OptionsGump* window, const Hint& hint) {
    int w = 0;
    int h = 0;
    int ascent = 0;
    // Font, text and wrap width must be the same here and in DrawTextWrapped below, or the
    // picture's size would not fit the lines drawn into it.
    MeasureTextWrapped(kFieldFont, hint.text, hint.wrap, &w, &h, &ascent, 0);
    return Picture(window, hint.place, w, h, hint.page, [&hint](uint16_t* pixels, int pitch, const GumpRect& clip) {
        DrawTextWrapped(0, 0, kFieldFont, kFieldHue, hint.text, hint.wrap, pixels, pitch, clip, 0, 0, false);
    });
}

/// The rows of a name list but the last (the "(new)" row), at most `capacity` of them.
std::vector<IgnoreEntry> NameListEntries(const CEditListGump* list, size_t capacity) {
    std::vector<IgnoreEntry> entries;
    // The loop ends at the node without a successor, so rows A, B, "(new)" give A and B, while a
    // lone "(new)" or an empty list gives nothing.
    for (const EditListNode* node = list->first; node != nullptr && node->next != nullptr; node = node->next) {
        if (entries.size() >= capacity) break;
        IgnoreEntry entry;
        entry.name = node->row->text.substr(0, kIgnoreNameBytes - 1);
        // Undoes the cast to a signed row value in FillNameList, so serials above 0x7FFFFFFF come
        // back unchanged.
        entry.serial = static_cast<uint32_t>(node->row->value);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<std::u16string> WordListEntries(const CUnicodeEditListGump* list) {
    std::vector<std::u16string> words;
    // As in NameListEntries the last row is left out by position; here it is the blank row that
    // BuildListsPage adds after the words.
    for (const EditListRow* row = list->head; row != nullptr && row->next != nullptr; row = row->next) {
        if (words.size() >= kMaxObsceneWords) break;
        words.push_back(row->field->text.substr(0, kMaxObsceneWordLength));
    }
    return words;
}

void ShowBox(const char* text) { ShowWaitingGump(text, nullptr, true, false, false); }

}  // namespace

// The button is tied to its command by `buttonId` together with `hasButtonId`; ButtonActed then
// passes that id to the window. For a toggle, `state` is the starting picture, 1 for on.
CButtonGump* OptionsGump::AddCommandButton(int bx, int by, int32_t art, int32_t pressed, int32_t hover, int command,
                                           uint8_t page, int32_t kind, int32_t state) {
    auto* button = new CButtonGump(bx, by, this, kind, state, ButtonActed, art, pressed, 0);
    button->hoverArt = hover;
    button->buttonId = command;
    button->hasButtonId = 1;
    button->group = page;
    Attach(button, this);
    return button;
}

CDumbGump* OptionsGump::AddLabelPicture(int lx, int ly, const std::u16string& label, uint8_t page) {
    // Held until the function returns, so its lifetime spans both the measuring and the drawing of
    // the label.
    const OptionsTextStyle style;
    int w = 0;
    int h = 0;
    int top = 0;
    MeasureUnicodeText(label.c_str(), &w, &h, &top);
    return Picture(this, Place{lx, ly}, w, h, page, [&label](uint16_t* pixels, int pitch, const GumpRect& clip) {
        DrawUnicodeText(pixels, pitch, label.c_str(), 0, 0, OptionsTextColour(), clip);
    });
}

// The null test matters because the list members are null until BuildListsPage runs; without it a
// null argument would match a list not yet built.
bool OptionsGump::IsIgnoreList(const CGump* list) const { return list != nullptr && list == ignoreList; }
bool OptionsGump::IsConferenceIgnoreList(const CGump* list) const {
    return list != nullptr && list == conferenceIgnoreList;
}
bool OptionsGump::IsPickList(const CGump* list) const { return list != nullptr && list == pickList; }
// The pick state is not stored apart: it is the window's page, which GetIgnoreSelectState reads
// back. This fills no list, so rows must be ready before the pick page is shown.
void OptionsGump::SetIgnoreSelectState(uint8_t page) { group = page; }

// `items` must already hold the table's rows, since the labels are taken from them, and the
// store's settings are read here for the toggles' first pictures.
void OptionsGump::BuildListsPage() {
    const FrontEndBoundary& store = GetFrontEndBoundary();
    // The word list, its hot area and hint lie under the other controls: the hot area reaches over the lock
    // button and the password entry, which must still take their presses.
    obsceneList = new CUnicodeEditListGump(kWordList.x, kWordList.y, 0, 0, kWordListArt, kWordListCapacity, kWordLength);
    // The word list starts hidden under the hot area and hint; kProfanityListCommand swaps them.
    obsceneList->group = kHiddenPage;
    Attach(obsceneList, this);
    for (const std::u16string& word : GetObsceneWordList()) obsceneList->AddItem(word, 0);
    // The blank row gives room for a new word and is the one WordListEntries leaves out.
    obsceneList->AddItem(std::u16string(), 0);
    profanityHotArea = new CButtonGump(kWordList.x, kWordList.y, kWordList.x + kHotAreaWidth - 1,
                                       kWordList.y + kHotAreaHeight - 1, this, CButtonGump::kPush, 0,
                                       OptionsGump::ButtonActed, 0);
    profanityHotArea->buttonId = kProfanityListCommand;
    profanityHotArea->hasButtonId = 1;
    profanityHotArea->group = kListsPage;
    Attach(profanityHotArea, this);
    profanityHint = HintPicture(this, kProfanityHint);
    passwordEntry = PasswordField(this, kPasswordEntry, kListsPage);
    ignoreList = NameList(this, kIgnoreList, kNameListCapacity, kListsPage);
    FillNameList(ignoreList, GetIgnoreList());
    conferenceIgnoreList = NameList(this, kConferenceIgnoreList, kNameListCapacity, kListsPage);
    FillNameList(conferenceIgnoreList, GetConferenceIgnoreList());
    // The labels of the rows declared for tab 9, in table order.
    size_t label = 0;
    for (const auto& item : items) {
        if (item->tab != kListsTab || label >= std::size(kLabelPlaces)) continue;
        // The index moves on only for rows of tab 9, so rows of other tabs in between do not use
        // up a place.
        const Place place = kLabelPlaces[label++];
        AddLabelPicture(place.x, place.y, item->label, kListsPage);
    }
    filterButton = AddCommandButton(kFilterButton.x, kFilterButton.y, kLatchArt, kLatchPressedArt, kLatchHoverArt,
                                    kFilterCommand, kListsPage, CButtonGump::kToggle,
                                    store.obscenityFilterOn() ? 1 : 0);
    lockButton = AddCommandButton(kLockButton.x, kLockButton.y, kLatchArt, kLatchPressedArt, kLatchHoverArt,
                                  kLockCommand, kListsPage, CButtonGump::kToggle, store.filterLockOn() ? 1 : 0);
    changePasswordButton = AddCommandButton(kChangePasswordButton.x, kChangePasswordButton.y, 2472, 2473, 2474,
                                            kChangePasswordCommand, kListsPage);
    newPassword1 = PasswordField(this, kNewPassword1, kPasswordPage);
    newPassword2 = PasswordField(this, kNewPassword2, kPasswordPage);
    // These arts run downwards, 2455 normal, 2454 pressed and 2453 hover, while the confirm
    // button's run upwards from 2450.
    AddCommandButton(kCancelChange.x, kCancelChange.y, 2455, 2454, 2453, kCancelPasswordCommand, kPasswordPage);
    AddCommandButton(kConfirmChange.x, kConfirmChange.y, 2450, 2451, 2452, kConfirmPasswordCommand, kPasswordPage);
    HintPicture(this, kPickHint);
    HintPicture(this, kCancelHint);
    // Left empty here; FillIgnoreList fills it anew each time a pick starts from an ignore list.
    pickList = NameList(this, kPickList, kPickListCapacity, kPickPage);
}

void OptionsGump::FillIgnoreList() {
    while (pickList->first != nullptr) pickList->RemoveItem(pickList->first);
    // The speakers in the chat's order, their names in 8-bit text, their ids as tags; no "(new)" row.
    for (const RecentSpeaker& speaker : GetFrontEndBoundary().recentChatSpeakers()) {
        const std::u16string shown = PickListName(speaker.name);
        // The first call only asks for the size, which includes the terminator: "Anna" needs 5,
        // and the pop below leaves 4. A size of 0 skips the speaker.
        std::string name(static_cast<size_t>(WideToAnsi(nullptr, shown.c_str(), 0)), '\0');
        if (name.empty()) continue;
        WideToAnsi(name.data(), shown.c_str(), static_cast<int32_t>(name.size()));
        name.pop_back();  // the terminator
        pickList->AddItem(name.c_str(), static_cast<int32_t>(speaker.id));
    }
}

// Each bracket is looked up on its own and only its first occurrence changes, so "<<A>>" becomes
// "(<A)>" and a name without brackets stays as it is. The length never changes.
std::u16string PickListName(const std::u16string& name) {
    std::u16string shown = name;
    if (const size_t open = shown.find(u'<'); open != std::u16string::npos) shown[open] = u'(';
    if (const size_t close = shown.find(u'>'); close != std::u16string::npos) shown[close] = u')';
    return shown;
}

bool OptionsGump::PasswordCheckPasses() {
    const FrontEndBoundary& store = GetFrontEndBoundary();
    // With the lock off the entry is not looked at and anything passes.
    if (!store.filterLockOn() || store.checkFilterPassword(passwordEntry->text)) return true;
    ShowBox(kPasswordIncorrect);
    return false;
}

void OptionsGump::RunListsCommand(int command) {
    const FrontEndBoundary& store = GetFrontEndBoundary();
    switch (command) {
        case kProfanityListCommand:
            if (!PasswordCheckPasses()) return;
            // Three groups change together, so the list takes the place of its hot area and hint
            // on the same page. The window's own page stays 9.
            profanityHotArea->group = kHiddenPage;
            profanityHint->group = kHiddenPage;
            obsceneList->group = kListsPage;
            return;
        case kChangePasswordCommand:
            if (!PasswordCheckPasses()) return;
            group = kPasswordPage;
            // Both fields are emptied each time the page opens, so text from a cancelled change
            // does not come back.
            newPassword1->SetText("");
            newPassword2->SetText("");
            return;
        case kCancelPasswordCommand:
            group = kListsPage;
            return;
        case kConfirmPasswordCommand:
            // On a mismatch the window stays on the password page with both texts kept, and the
            // stored password is untouched.
            if (newPassword1->text != newPassword2->text) {
                ShowBox(kPasswordsDiffer);
                return;
            }
            store.setFilterPassword(newPassword1->text);
            group = kListsPage;
            return;
        case kFilterCommand:
            if (PasswordCheckPasses()) store.setObscenityFilter(!store.obscenityFilterOn());
            // The picture follows the store, not the press: with the filter on and a wrong
            // password the setter is skipped and the button still shows 1.
            filterButton->currentSurface = store.obscenityFilterOn() ? 1 : 0;
            group = kListsPage;
            return;
        case kLockCommand:
            // Turning the lock on needs no password; turning it off does.
            if (!store.filterLockOn() || PasswordCheckPasses()) store.setFilterLock(!store.filterLockOn());
            lockButton->currentSurface = store.filterLockOn() ? 1 : 0;
            group = kListsPage;
            return;
        default:
            return;
    }
}

// The lists must be replaced before the save calls, which are given only a number and no list.
void OptionsGump::ApplyListsPage() {
    const FrontEndBoundary& store = GetFrontEndBoundary();
    // 1. The three settings into the configuration file; the password in its stored form.
    store.writeConfigKey("FilterPWOn", store.filterLockOn() ? "yes" : "no");
    store.writeConfigKey("ObscenityFilter", store.obscenityFilterOn() ? "yes" : "no");
    store.writeConfigKey("FilterPassword", store.filterPasswordValue().c_str());
    // 2. The lists from their controls, cut to what the lists and their files hold.
    GetIgnoreList() = NameListEntries(ignoreList, kMaxIgnoreEntries);
    GetConferenceIgnoreList() = NameListEntries(conferenceIgnoreList, kMaxConferenceIgnoreEntries);
    GetObsceneWordList() = WordListEntries(obsceneList);
    // 3. Their files: the words, then both ignore lists.
    SaveObsceneWordList(0);
    SaveObsceneWordList(1);
}

// ---- The player pick, as the text fields and the key commands call it ----

void OptionsPlayerPickStarted(CGump* field) {
    OptionsGump* window = OptionsWindowOf(field);
    if (window == nullptr || field == nullptr) return;
    // Only the two ignore lists take their entries from the pick page; a pick from another field of the
    // window (a row of the pick list itself) leaves the page and its rows as they are.
    if (!window->IsIgnoreList(field->parent) && !window->IsConferenceIgnoreList(field->parent)) return;
    // The rows are renewed before the page is switched, so the pick page opens with the current
    // speakers.
    window->FillIgnoreList();
    window->SetIgnoreSelectState(OptionsGump::kPickPage);
}

bool OptionsPlayerPickRowChosen(CGump* field) {
    OptionsGump* window = OptionsWindowOf(field);
    // False tells the caller that the field is no row of the pick list, and the page stays
    // unchanged.
    if (window == nullptr || field == nullptr || !window->IsPickList(field->parent)) return false;
    window->SetIgnoreSelectState(OptionsGump::kListsPage);
    return true;
}

bool OptionsPlayerPickRefuses(CObj* target) {
    // Only a target is given here, no field to search upwards from, so the first top-level options
    // window is used.
    OptionsGump* window = FindOptionsGump();
    if (window == nullptr) return false;
    if (window->GetIgnoreSelectState() == OptionsGump::kPickPage && target != nullptr &&
        target == static_cast<CObj*>(g_player)) {
        CWideString text;
        CliLocLookup(text, kPickSelfRefusal);
        std::string line;
        // Each character keeps only its low 8 bits: U+00E9 survives as 0xE9, while anything above
        // U+00FF turns into another character.
        for (const char16_t* c = text.c_str(); *c != 0; ++c) line.push_back(static_cast<char>(*c & 0xFF));
        GetGumpBoundary().showSystemMessage(kClilocLineHue, kClilocLineFont, line.c_str());
        // Returning before the page change below keeps the pick page open, so another player can
        // be chosen.
        return true;
    }
    // Any other target, null included, ends the pick page and is not refused. On other pages
    // nothing changes.
    if (window->GetIgnoreSelectState() == OptionsGump::kPickPage) window->SetIgnoreSelectState(OptionsGump::kListsPage);
    return false;
}

void ReturnOptionsWindowFromTargeting() {
    OptionsGump* window = FindOptionsGump();
    // Only the pick page is left this way; a window on the password page stays there.
    if (window != nullptr && window->GetIgnoreSelectState() == OptionsGump::kPickPage)
        window->SetIgnoreSelectState(OptionsGump::kListsPage);
}
