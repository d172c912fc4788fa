// The options window's macro page (tab 4): a working copy of the macro list edited one macro at a time -
// its key, caught from the next key press in the key field, its Ctrl, Alt and Shift boxes and its steps in
// the step list - and the page's part of Apply.
#include <algorithm>

#include "frontend/frontend_boundary.h"
#include "frontend/macro_editor.h"
#include "frontend/macro_model.h"
#include "frontend/option_items.h"
#include "frontend/options_gump.h"
#include "gumps/button_gump.h"
#include "gumps/gump_manager.h"
#include "gumps/input_control.h"
#include "gumps/toggle_control.h"

namespace {

struct Place {
    int x;
    int y;
};
constexpr uint8_t kMacroPage = static_cast<uint8_t>(kMacroTab);
constexpr Place kStepList{130, 220};
constexpr int kStepListWidth = 314;
constexpr int kStepListHeight = 70;
struct MacroButton {
    Place place;
    int32_t art;
    int command;
    int32_t kind;
};
// Each button's pressed and hover arts follow its art.
constexpr MacroButton kMacroButtons[] = {
    {{162, 111}, 2460, OptionsGump::kNewMacroCommand, CButtonGump::kPush},
    {{215, 111}, 2463, OptionsGump::kDeleteMacroCommand, CButtonGump::kPush},
    {{283, 111}, 2466, OptionsGump::kPreviousMacroCommand, CButtonGump::kRepeat},
    {{367, 111}, 2469, OptionsGump::kNextMacroCommand, CButtonGump::kRepeat},
};
constexpr int32_t kBoxOffArt = 2151;
constexpr int32_t kBoxOnArt = 2153;
constexpr int32_t kBoxHoverOffArt = 2152;
constexpr int32_t kBoxHoverOnArt = 2154;
constexpr int kBoxX = 258;
constexpr int kShiftBoxY = 130;
constexpr int kAltBoxY = 158;
constexpr int kCtrlBoxY = 186;
constexpr Place kKeyField{143, 163};
constexpr int32_t kKeyFieldArt = 2443;
constexpr int kKeyNameLength = 16;
constexpr int kFieldFont = 1;
constexpr int kFieldHue = 902;
constexpr Place kLabelPlaces[kMaxMacroPageLabels] = {{147, 135}, {212, 163}, {294, 135},
                                                     {294, 163}, {294, 191}, {147, 215}};
/// Key messages carry the key's previous state in bit 30, which the key's name does not depend on.
constexpr int32_t kPreviousStateBit = int32_t{1} << 30;

CToggleControl* ModifierBox(OptionsGump* window, int by) {
    auto* box = new CToggleControl(kBoxX, by, window, kBoxOffArt, kBoxOnArt, kFieldFont, kFieldHue, nullptr, 0,
                                   kBoxOffArt, kBoxOnArt);
    box->hoverOffArt = kBoxHoverOffArt;
    box->hoverOnArt = kBoxHoverOnArt;
    box->group = kMacroPage;
    CGump::Attach(box, window);
    return box;
}

void ShowBox(CToggleControl* box, int32_t on) {
    box->isOn = on != 0 ? 1 : 0;
    box->Redraw();
}

/// Adds the rows of a macro's steps to the list, and an empty row under them when there is room.
void FillStepList(CMacroListGump* list, const MacroRecord* macro) {
    const int32_t count = macro != nullptr ? std::clamp(macro->stepCount, 0, kMacroStepLimit) : 0;
    for (int32_t i = 0; i < count; ++i) {
        const MacroStep& step = macro->steps[static_cast<size_t>(i)];
        list->AddStepRow(step.action, step.argument, step.text.c_str(), 4, CMacroListGump::kFirstTop);
    }
    if (count < kMacroStepLimit) list->AddStepRow(0, 0, nullptr, 4, CMacroListGump::kFirstTop);
}

}  // namespace

MacroRecord* OptionsGump::CurrentMacro() {
    if (currentMacro < 0 || currentMacro >= static_cast<int>(workingMacros.size())) return nullptr;
    return &workingMacros[static_cast<size_t>(currentMacro)];
}

bool OptionsGump::IsMacroKeyField(const CGump* control) const { return control != nullptr && control == keyField; }

void OptionsGump::BuildMacroPage() {
    // 1. The working copy; its first macro is shown.
    workingMacros = GetMacroList();
    currentMacro = workingMacros.empty() ? -1 : 0;
    // 2. The step list with the shown macro's steps.
    stepList = new CMacroListGump(kStepList.x, kStepList.y, kStepListWidth, kStepListHeight, 0,
                                  CMacroListGump::kRowLimit);
    stepList->group = kMacroPage;
    Attach(stepList, this);
    FillStepList(stepList, CurrentMacro());
    // 3. The buttons, the boxes, the key field and the labels of the rows declared for tab 4.
    for (const MacroButton& button : kMacroButtons)
        AddCommandButton(button.place.x, button.place.y, button.art, button.art + 1, button.art + 2, button.command,
                         kMacroPage, button.kind);
    shiftBox = ModifierBox(this, kShiftBoxY);
    altBox = ModifierBox(this, kAltBoxY);
    ctrlBox = ModifierBox(this, kCtrlBoxY);
    keyField = new CInputControl(kKeyField.x, kKeyField.y, this, kKeyFieldArt, 0, CInputControl::kText,
                                 kKeyNameLength, kFieldFont, kFieldHue, 1, 0, 0);
    keyField->marginX = 7;
    keyField->marginY = 5;
    keyField->group = kMacroPage;
    Attach(keyField, this);
    size_t label = 0;
    for (const auto& item : items) {
        if (item->tab != kMacroTab || label >= std::size(kLabelPlaces)) continue;
        const Place place = kLabelPlaces[label++];
        AddLabelPicture(place.x, place.y, item->label, kMacroPage);
    }
    // 4. Never an empty page on opening: a macro without key or steps.
    if (workingMacros.empty()) {
        workingMacros.emplace_back();
        currentMacro = 0;
    }
    // 5.
    ShowCurrentMacro();
}

void OptionsGump::ShowCurrentMacro() {
    const MacroRecord* const macro = CurrentMacro();
    // 1. The key's name.
    keyField->SetText(macro != nullptr ? MacroKeyName(macro->keyParam & ~kPreviousStateBit).c_str() : "");
    keyField->Redraw();
    // 2. The modifier boxes.
    ShowBox(ctrlBox, macro != nullptr ? macro->ctrl : 0);
    ShowBox(altBox, macro != nullptr ? macro->alt : 0);
    ShowBox(shiftBox, macro != nullptr ? macro->shift : 0);
    // 3. The steps, one row each, and the empty row.
    stepList->RemoveAllRows();
    FillStepList(stepList, macro);
}

void OptionsGump::RunMacroCommand(int command) {
    if (FocusGump == keyField) CommitFocusGump();
    const int count = static_cast<int>(workingMacros.size());
    switch (command) {
        case kNewMacroCommand:
            workingMacros.emplace_back();
            currentMacro = count;
            break;
        case kDeleteMacroCommand:
            if (CurrentMacro() == nullptr) return;
            workingMacros.erase(workingMacros.begin() + currentMacro);
            // The one after it, else the one before it, else none.
            if (currentMacro >= static_cast<int>(workingMacros.size())) --currentMacro;
            break;
        case kPreviousMacroCommand:
            if (CurrentMacro() == nullptr || currentMacro == 0) return;
            --currentMacro;
            break;
        case kNextMacroCommand:
            if (CurrentMacro() == nullptr || currentMacro + 1 >= count) return;
            ++currentMacro;
            break;
        default:
            return;
    }
    ShowCurrentMacro();
}

void OptionsGump::OnChildKey(CGump* child) {
    if (child != nullptr && child->group == kMacroPage) OnMacroPageChildKey(child);
}

void OptionsGump::OnMacroPageChildKey(CGump* child) {
    MacroRecord* const macro = CurrentMacro();
    if (macro == nullptr) return;
    if (child == keyField) {
        macro->virtualKey = static_cast<int32_t>(capturedVirtualKey);
        macro->keyParam = static_cast<int32_t>(capturedKeyParam);
        ShowCurrentMacro();
    } else if (child == ctrlBox) {
        macro->ctrl = ctrlBox->isOn != 0 ? 1 : 0;
    } else if (child == altBox) {
        macro->alt = altBox->isOn != 0 ? 1 : 0;
    } else if (child == shiftBox) {
        macro->shift = shiftBox->isOn != 0 ? 1 : 0;
    } else if (child == stepList) {
        // The steps again from the rows, in the order they were added; empty rows store nothing.
        macro->steps = {};
        int32_t count = 0;
        for (const CMacroCmdGump* row : stepList->Rows()) {
            if (row->Action() == 0 || count >= kMacroStepLimit) continue;
            MacroStep& step = macro->steps[static_cast<size_t>(count++)];
            step.action = row->Action();
            step.argument = row->Argument();
            step.text = row->Text().substr(0, kMacroTextLimit);
        }
        macro->stepCount = count;
    }
}

void OptionsGump::ApplyMacroPage() {
    ReplaceMacroList(workingMacros);
    SaveMacros();
}

bool IsOptionsKeyCaptureField(CGump* window, CGump* control) {
    OptionsGump* const options = window != nullptr && window->IsOptionsGump() ? static_cast<OptionsGump*>(window)
                                                                              : nullptr;
    return options != nullptr && options->IsMacroKeyField(control);
}

void RunOptionsKeyCapture(CGump* window, CGump* control) {
    if (!IsOptionsKeyCaptureField(window, control)) return;
    auto* const options = static_cast<OptionsGump*>(window);
    const CapturedKey key = GetFrontEndBoundary().capturedKey();
    options->capturedVirtualKey = key.virtualKey;
    options->capturedKeyParam = key.keyParam;
    options->OnChildKey(control);
}
