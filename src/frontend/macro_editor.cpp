// The macro editor's step list and step rows: row placement and scrolling, the choice fields, their
// pop-up lists and the labels of the arguments.
#include "frontend/macro_editor.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "frontend/macro_model.h"
#include "gumps/button_gump.h"
#include "gumps/gump_handle.h"
#include "gumps/input_control.h"
#include "gumps/list_box_control.h"
#include "gumps/mouse_input.h"
#include "render/cursor.h"
#include "world/skill_names.h"
#include "world/spell_tables.h"

namespace {

constexpr int32_t kActionArt = 2445;
constexpr int32_t kArgumentArt = 2446;
constexpr int32_t kPopupArt = 2485;
constexpr int32_t kUpArrowArt = 2435;
constexpr int32_t kUpArrowHoverArt = 2436;
constexpr int32_t kDownArrowArt = 2437;
constexpr int32_t kDownArrowHoverArt = 2438;
constexpr int kChoiceLength = 16;
// Limits the typing in a text step and also cuts a stored text when a row is built from it.
constexpr int kTextLength = 80;
constexpr int kFieldFont = 1;
constexpr int kFieldHue = 902;
constexpr int kControlInset = 4;
constexpr int kPopupRows = 10;
/// The arrows: `width - 8` across, 4 down from the top or 14 up from the bottom.
constexpr int kArrowFromRight = 8;
constexpr int kUpArrowY = 4;
constexpr int kDownArrowFromBottom = 14;
constexpr const char* kNoneLabel = "(NONE)";

// Indexed by the argument value itself, 0 to 7.
constexpr const char* kDirectionLabels[] = {"NW (top)",       "N (topright)", "NE (right)", "E (bottomright)",
                                            "SE (bottom)",    "S (bottomleft)", "SW (left)", "W (topleft)"};
// The argument values are 1 and 2, so the index is the value less one.
constexpr const char* kHandLabels[] = {"Left Hand", "Right Hand"};
/// The windows a macro can minimise or restore.
constexpr int32_t kMinimizableWindows[] = {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 16, 18, 20};

// The actions whose argument is picked from a pop-up. This set and the one in IsTextAction share
// no number, and an action in neither gets no argument control at all, so a new action with an
// argument must be added to one of them.
bool IsChoiceAction(int32_t action) {
    switch (action) {
        case 5: case 8: case 9: case 10: case 11: case 13: case 15: case 24: case 49: case 50: case 51:
        case 52: case 61: case 63: case 64: case 66: case 67: return true;
        default: return false;
    }
}

bool IsTextAction(int32_t action) {
    switch (action) {
        case 1: case 2: case 3: case 4: case 28: case 30: case 38: case 39: return true;
        default: return false;
    }
}

/// The vocabulary of an action's argument: the windows for 8-11, the file's words for 49-67.
std::span<const MacroWord> WordsOf(int32_t action) {
    if (action >= 8 && action <= 11) return MacroVocabulary(MacroArgument::Window);
    if (action == 49 || (action >= 50 && action <= 52) || action == 61 || action == 63 || action == 64 ||
        action == 66 || action == 67)
        return MacroVocabulary(MacroArgumentOf(action));
    // An empty span lets callers loop without a test: no label is found and no item is added.
    return {};
}

/// The first usable skill row at or after `row`, or -1.
int32_t UsableSkillFrom(int32_t row) {
    // A negative row starts the search at 0, and a row at or past the table's count gives -1
    // without reading the table.
    for (int32_t r = std::max(row, 0); r < SkillNameTable.count; ++r)
        if (SkillNameTable.IsUsable(r)) return r;
    return -1;
}

CInputControl* ChoiceField(CGump* row, int fx, int32_t art) {
    auto* field = new CInputControl(fx, kControlInset, row, art, 0, CInputControl::kDropDown, kChoiceLength,
                                    kFieldFont, kFieldHue, 0, 0, 0);
    field->marginX = 3;
    field->marginY = 4;
    CGump::Attach(field, row);
    return field;
}

// The value and the label are stored separately. Action() and Argument() read the value, while the
// label is only what the field shows, so both are set together here.
void SetChoice(CInputControl* field, int32_t value, const std::string& label) {
    field->value = value;
    field->SetText(label.c_str());
    field->Redraw();
}

}  // namespace

std::string MacroActionLabel(int32_t action) {
    // An action without a keyword still gets a visible label: 999 would read "999 missing name".
    // The longest number has 11 characters and the words add 13, so the text fits the buffer with
    // its terminator.
    if (const char* keyword = MacroKeyword(action)) return keyword;
    char text[32];
    std::snprintf(text, sizeof text, "%d missing name", static_cast<int>(action));
    return text;
}

std::string MacroArgumentLabel(int32_t action, int32_t argument) {
    if (action == 5) return argument >= 0 && argument < 8 ? kDirectionLabels[argument] : "";
    if (action == 13) {
        // An unusable skill row is labelled with the next usable one. Only the label is affected;
        // the value held by the field stays as it was given.
        const int32_t row = UsableSkillFrom(argument);
        return row >= 0 ? SkillNameTable.Name(row) : "";
    }
    if (action == 15) return GetSpellName(argument);
    if (action == 24) return argument == 1 || argument == 2 ? kHandLabels[argument - 1] : "";
    for (const MacroWord& word : WordsOf(action))
        if (word.value == argument) return word.word;
    return "";
}

// ---- The text field ----

bool CMacroTextField::HoldsLineEndByte(uint32_t code) {
    // The test looks at both bytes of one 16-bit unit, so ordinary letters can be caught too:
    // 0x010D has the low byte 0x0D and 0x0A05 the high byte 0x0A, and both are refused. A code
    // above 0xFFFF is not tested.
    if (code > 0xFFFF) return false;
    const uint32_t low = code & 0xFF;
    const uint32_t high = code >> 8;
    return low == 0x0A || low == 0x0D || high == 0x0A || high == 0x0D;
}

void CMacroTextField::OnKey(uint32_t code) {
    // Enter is the field's own key (it ends the typing); every other line-end unit is refused.
    if (code != kEnter && HoldsLineEndByte(code)) return;
    CUnicodeInputControl::OnKey(code);
}

// ---- A row ----

CMacroCmdGump::CMacroCmdGump(int32_t rx, int32_t ry, int32_t w, int32_t h, int32_t action, int32_t argument,
                             const char16_t* text, int32_t, int32_t)
    : CGump(rx, ry, 0, nullptr, 0, w, h) {
    kindName = "macro cmd gump";
    // 1. The action field.
    actionChoice = ChoiceField(this, kControlInset, kActionArt);
    // The action has to be in the field before BuildArgumentControl runs, since that picks the
    // control from Action(). An empty row, action 0, shows a blank field.
    SetChoice(actionChoice, action, action != 0 ? MacroActionLabel(action) : std::string());
    // 2.-4. The argument control, then the step's own argument or text in it.
    BuildArgumentControl();
    // Replaces the default that BuildArgumentControl has just put into the field with the step's
    // own argument.
    if (argumentChoice != nullptr) SetChoice(argumentChoice, argument, MacroArgumentLabel(action, argument));
    // The text is used only when the action made a text field. A longer text is cut to its first
    // 80 units; substr accepts a shorter one as it is.
    if (textField != nullptr && text != nullptr) {
        textField->SetText(std::u16string(text).substr(0, kTextLength));
        textField->Redraw();
    }
}

CMacroCmdGump::~CMacroCmdGump() = default;

// The cast relies on rows being attached only to a CMacroListGump, as AddStepRow does. Callers
// must handle null, which a row without a live parent gives.
CMacroListGump* CMacroCmdGump::List() const {
    return parent != nullptr && IsValidObject(parent) ? static_cast<CMacroListGump*>(parent) : nullptr;
}

// These three readers fall back to 0 or an empty text when the control is absent, so a caller can
// read any row without knowing its action.
int32_t CMacroCmdGump::Action() const { return actionChoice != nullptr ? actionChoice->value : 0; }
int32_t CMacroCmdGump::Argument() const { return argumentChoice != nullptr ? argumentChoice->value : 0; }
std::u16string CMacroCmdGump::Text() const { return textField != nullptr ? textField->text : std::u16string(); }

void CMacroCmdGump::BuildArgumentControl() {
    // 1. The old control goes.
    if (argumentChoice != nullptr) {
        delete argumentChoice;
        // The pointer is cleared because the new action may need no control here, and Argument(),
        // OnChoiceClicked and this method test it later.
        argumentChoice = nullptr;
    }
    if (textField != nullptr) {
        delete textField;
        textField = nullptr;
    }
    // 2.-5. Right of the action field: a choice, a text field or nothing.
    const int cx = actionChoice->x + actionChoice->width + kControlInset;
    const int32_t action = Action();
    if (IsChoiceAction(action)) {
        argumentChoice = ChoiceField(this, cx, kArgumentArt);
        int32_t value = 0;
        // With no usable skill the search gives -1, which is raised to 0 so that the field does
        // not hold a negative row.
        if (action == 13) value = std::max(UsableSkillFrom(0), 0);
        if (action == 15) value = 1;
        // Directions, windows, skills and spells start on their first choice; the others on none.
        const bool labelled = action == 5 || (action >= 8 && action <= 11) || action == 13 || action == 15;
        // A choice that starts on none holds the value 0 under a blank label until something is
        // picked.
        SetChoice(argumentChoice, value, labelled ? MacroArgumentLabel(action, value) : std::string());
    } else if (IsTextAction(action)) {
        textField = new CMacroTextField(cx, kControlInset, this, kArgumentArt, 0, CUnicodeInputControl::kText,
                                        kTextLength, kFieldFont, kFieldHue, 1, 0, 0);
        textField->marginX = 10;
        textField->marginY = 4;
        Attach(textField, this);
        textField->Redraw();
    }
}

void CMacroCmdGump::OnChoiceClicked(CGump* field) {
    auto* choice = static_cast<CInputControl*>(field);
    const bool isAction = field == actionChoice;
    // Clicks count only for the action field, or for the argument field while the action takes a
    // choice.
    if (!isAction && (field != argumentChoice || !IsChoiceAction(Action()))) return;
    const int32_t action = Action();
    // 1. Just under the field, 2 pixels to its left.
    int sx = choice->x - 2;
    int sy = choice->y + choice->height + 1;
    // The list is attached without a parent further down, so its position must be in screen
    // coordinates and not in the row's.
    LocalToScreen(this, sx, sy);
    // 2.-3. The list and its items; the direction and window lists show every row.
    const bool showAll = !isAction && action >= 5 && action <= 11;
    auto* list = new CListBoxControl(sx, sy, kPopupArt, this, 0, kFieldFont, kFieldHue, showAll ? 0 : kPopupRows);
    if (isAction) {
        // Action 30 is not offered for picking, yet a stored step that has it still gets its label
        // and text field.
        for (int32_t n = 1; n <= kMacroActionCount; ++n)
            if (n != 30) list->AddItem(n, MacroActionLabel(n).c_str());
        list->AddItem(kNoneChoice, kNoneLabel);
    } else if (action == 5) {
        for (int32_t n = 0; n < 8; ++n) list->AddItem(n, kDirectionLabels[n]);
    } else if (action == 8 || action == 9) {
        for (const MacroWord& word : WordsOf(action)) list->AddItem(word.value, word.word);
    } else if (action == 10 || action == 11) {
        // Only the listed windows are offered, a selection of its own and not the whole window
        // vocabulary that actions 8 and 9 show. The labels still come from that vocabulary.
        for (int32_t window : kMinimizableWindows) list->AddItem(window, MacroArgumentLabel(action, window).c_str());
    } else if (action == 13) {
        for (int32_t i = 0; i < SkillNameTable.count; ++i) {
            // The items appear in the order of the sorted index, but each carries its table row as
            // value, which is what the argument stores.
            const int32_t row = SkillNameTable.sortedIndex[i];
            if (SkillNameTable.IsUsable(row)) list->AddItem(row, SkillNameTable.Name(row));
        }
    } else if (action == 15) {
        for (int32_t n = 0; n < GetSpellTableSize(); ++n) {
            const int32_t id = GetSpellIdAt(n);
            if (!IsPassiveMasterySpell(id)) list->AddItem(id, GetSpellName(id));
        }
    } else if (action == 24) {
        list->AddItem(1, kHandLabels[0]);
        list->AddItem(2, kHandLabels[1]);
    } else {
        // Only the word actions from 49 to 67 get here, since the test at the top has turned away
        // actions without a choice.
        for (const MacroWord& word : WordsOf(action)) list->AddItem(word.value, word.word);
    }
    // 4. Shown on top with the mouse, its row under the pointer lit at once.
    list->Redraw(-1);
    list->visible = 1;
    Attach(list, nullptr);
    list->target = choice;
    SetMouseCaptureGump(list);
    int mx = 0;
    int my = 0;
    GetMousePosition(&mx, &my);
    ScreenToLocal(list, mx, my);
    list->OnMouseMove(mx, my);
}

// Takes a change in one of the row's controls. The list is fetched first because the row may be
// destroyed below, after which its own members can no longer be read.
void CMacroCmdGump::OnChildKey(CGump* control) {
    CMacroListGump* const list = List();
    if (control == actionChoice && Action() == kNoneChoice) {
        // 1. The row goes; only the list's parent hears of it.
        if (list == nullptr) return;
        // This deletes the row the method is running on. From here on only the local list pointer
        // may be used, and the method must return without touching a member.
        list->RemoveStepRow(this);
        // Null stands for the row that went, as its pointer is no longer valid. The list then adds
        // no row and just tells its parent.
        list->OnChildKey(nullptr);
        return;
    }
    // 2. A new action brings its own argument control.
    if (control == actionChoice) BuildArgumentControl();
    // 3. The list hears of the row.
    if (list != nullptr) list->OnChildKey(this);
}

// The whole rectangle takes the mouse, including the gaps between the controls where the row draws
// nothing.
bool CMacroCmdGump::HitTest(int px, int py) { return px >= 0 && py >= 0 && px < kWidth && py < kHeight; }

void CMacroCmdGump::OnLeftDown(int, int) {
    if (CMacroListGump* list = List()) list->BringToFront(true);
}

void CMacroCmdGump::OnLeftUp(int, int) { SetMouseCaptureGump(nullptr); }

// The right button is handed up to the list, which passes it on to its own parent; the position is
// dropped on the way.
void CMacroCmdGump::OnRightUp(int, int) {
    if (parent != nullptr) parent->OnRightUp(0, 0);
}

// ---- The list ----

CMacroListGump::CMacroListGump(int32_t lx, int32_t ly, int32_t w, int32_t h, int32_t art, int32_t limit)
    : CGump(lx, ly, 0, nullptr, 0, w, h), backgroundArt(art), rowLimit(limit) {
    kindName = "macro list gump";
    // Both arrows start hidden, as an empty list has nothing to scroll. They sit at the right
    // edge: in a list 200 high the lower one is at y 186.
    upArrow = new CButtonGump(w - kArrowFromRight, kUpArrowY, this, CButtonGump::kRepeat, 0, OnUpArrow, kUpArrowArt,
                              kUpArrowArt, 0);
    upArrow->hoverArt = kUpArrowHoverArt;
    upArrow->visible = 0;
    Attach(upArrow, this);
    downArrow = new CButtonGump(w - kArrowFromRight, h - kDownArrowFromBottom, this, CButtonGump::kRepeat, 0,
                                OnDownArrow, kDownArrowArt, kDownArrowArt, 0);
    downArrow->hoverArt = kDownArrowHoverArt;
    downArrow->visible = 0;
    Attach(downArrow, this);
}

CMacroListGump::~CMacroListGump() = default;

// Rows scrolled off the top do not count. From the first top of 14 and a step of 26, tops run 14,
// 40, 66 and, once scrolled, -12, -38, so no top lands on 0 and its sign tells the two groups
// apart.
CMacroCmdGump* CMacroListGump::LowestRow() const {
    CMacroCmdGump* lowest = nullptr;
    for (CMacroCmdGump* row : rows_)
        if (row->y > 0 && (lowest == nullptr || row->y > lowest->y)) lowest = row;
    return lowest;
}

// Does not check the row limit itself; OnChildKey does that before it calls this.
CMacroCmdGump* CMacroListGump::AddStepRow(int32_t action, int32_t argument, const char16_t* text, int32_t reserved,
                                          int32_t firstTop) {
    // 1. Under the lowest row, else at the first top.
    CMacroCmdGump* const lowest = LowestRow();
    // With rows at 14 and 40 the next one goes to 66.
    const int top = lowest != nullptr ? lowest->y + kRowStep : firstTop;
    // 2.-4. The row, hidden unless it lies inside the list.
    auto* row = new CMacroCmdGump(kRowX, top, CMacroCmdGump::kWidth, CMacroCmdGump::kHeight, action, argument, text,
                                  reserved, 0);
    row->visible = top >= 8 && top + kRowStep <= height ? 1 : 0;
    Attach(row, this);
    // A row that does not fit is hidden but still listed, so it is counted, scrolled and read like
    // the others.
    rows_.push_back(row);
    // 5. There is more below.
    if (lowest != nullptr) downArrow->visible = 1;
    return row;
}

void CMacroListGump::RemoveStepRow(CMacroCmdGump* row) {
    const auto found = std::find(rows_.begin(), rows_.end(), row);
    // A row that is not in this list is left alone and not deleted.
    if (found == rows_.end()) return;
    // 1.-2. Whether an empty row must take the place at the bottom.
    CMacroCmdGump* const lowest = LowestRow();
    // Decided before anything moves or goes, because it depends on the old bottom row and the old
    // count. When ten rows all hold steps there is no empty one, as OnChildKey stops adding at
    // ten; removing the third leaves nine, and this brings the empty row back. If the bottom row
    // itself goes, a new one takes over its place.
    const bool needsEmptyRow = row == lowest || (static_cast<int>(rows_.size()) >= kRowLimit &&
                                                 lowest != nullptr && lowest->Action() != 0);
    // 3. The rows below move up; one that now fits is shown.
    for (CMacroCmdGump* other : rows_) {
        // Skips the rows above and also the row being removed, whose top equals its own.
        if (other->y <= row->y) continue;
        other->y -= kRowStep;
        if (other->y + kRowStep < height) other->visible = 1;
    }
    // 4. The row goes.
    rows_.erase(found);
    delete row;
    // 5. An empty row at the bottom.
    if (needsEmptyRow) AddStepRow(0, 0, nullptr, 4, kFirstTop);
}

void CMacroListGump::RemoveAllRows() {
    std::vector<CMacroCmdGump*> gone;
    // The member is emptied before the first delete, so anything that reads Rows() meanwhile sees
    // no destroyed row.
    gone.swap(rows_);
    for (CMacroCmdGump* row : gone) delete row;
}

void CMacroListGump::MoveRows(int dy) {
    for (CMacroCmdGump* row : rows_) {
        row->y += dy;
        // In a list 100 high a row at 66 ends at 92 and is shown, one at 92 would end at 118 and
        // is hidden, and one at -12 is hidden above the top.
        row->visible = row->y > 0 && row->y + kRowStep < height ? 1 : 0;
    }
}

void CMacroListGump::ScrollUp() {
    // Each row above the top is one step of scrolling left. With tops -12, 14 and 40 there is one;
    // the move gives 14, 40 and 66, nothing remains above, and the up arrow goes.
    const auto above = std::count_if(rows_.begin(), rows_.end(), [](const CMacroCmdGump* row) { return row->y < 0; });
    if (above == 0) return;
    MoveRows(kRowStep);
    if (above == 1) upArrow->visible = 0;
    downArrow->visible = 1;
}

void CMacroListGump::ScrollDown() {
    // Counts the rows from the top of the list downwards, including those hidden below its end. At
    // least one must stay, so a single row refuses to scroll. Tops 14 and 40 become -12 and 14,
    // after which the down arrow goes.
    const auto shown = std::count_if(rows_.begin(), rows_.end(), [](const CMacroCmdGump* row) { return row->y > 0; });
    if (shown < 2) return;
    MoveRows(-kRowStep);
    // The last row is now the only one at the top.
    if (shown == 2) downArrow->visible = 0;
    upArrow->visible = 1;
}

// The arrow buttons call a plain function, so the list arrives as the argument and is cast back to
// its type; null is ignored.
void CMacroListGump::OnUpArrow(CGump* list) {
    if (list != nullptr) static_cast<CMacroListGump*>(list)->ScrollUp();
}

void CMacroListGump::OnDownArrow(CGump* list) {
    if (list != nullptr) static_cast<CMacroListGump*>(list)->ScrollDown();
}

bool CMacroListGump::HitTest(int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; }

// Remembers where the press fell, as the start of a drag of the parent window, and raises that
// window.
void CMacroListGump::OnLeftDown(int px, int py) {
    pressPointX = px;
    pressPointY = py;
    pressed = 1;
    if (parent != nullptr) parent->BringToFront(false);
}

void CMacroListGump::OnMouseMove(int px, int py) {
    if (pressed == 0 || parent == nullptr) return;
    GumpRect area;
    // The drag moves the parent, not the list. The shift is measured from the press point: pressed
    // at (50, 20) and now at (57, 18), it asks for 7 right and 2 up.
    MoveClamped(parent, px - pressPointX, py - pressPointY, true, &area, true);
}

void CMacroListGump::OnLeftUp(int, int) {
    pressed = 0;
    SetMouseCaptureGump(nullptr);
}

void CMacroListGump::OnRightUp(int, int) {
    if (parent != nullptr) parent->OnRightUp(0, 0);
}

void CMacroListGump::OnChildKey(CGump* row) {
    // A change in the bottom row means that no empty row may be left under it, so one is added
    // while there are fewer than ten. After a removal the row is null and this is skipped, because
    // RemoveStepRow has already seen to the empty row.
    if (row != nullptr && row == LowestRow() && static_cast<int>(rows_.size()) < kRowLimit)
        AddStepRow(0, 0, nullptr, 4, kFirstTop);
    // Told last, so that the parent reads the rows with the new empty one among them. It gets the
    // list, not the changed row.
    if (parent != nullptr) parent->OnChildKey(this);
}
