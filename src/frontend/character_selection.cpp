// The character selection window, the play dialog and the delete dialog.
#include "frontend/character_selection.h"

#include <algorithm>
#include <cstdio>

#include "assets/legacy/localisation.h"
#include "base/text_search.h"
#include "base/wide_string.h"
#include "frontend/char_creation_gump.h"
#include "frontend/frontend_boundary.h"
#include "frontend/frontend_registry.h"
#include "frontend/login_road.h"
#include "frontend/login_start.h"
#include "frontend/login_windows.h"
#include "frontend/main_menu.h"
#include "frontend/message_boxes.h"
#include "gumps/toggle_control.h"
#include "gumps/button_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/input_control.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "gumps/waiting_gump.h"
#include "net/character_list.h"
#include "net/client_state.h"
#include "net/feature_flags.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "render/game_view.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"

namespace {

// The measured size of this art sets the layout of both the selection window and the delete
// dialog, so a change here moves their frames and the controls placed by frame.width.
constexpr int32_t kFrameArt = 2600;
constexpr uint32_t kEnterKey = 13;
constexpr uint32_t kEndKey = 0xE023;

void SetDefaultPointer() {
    const GumpBoundary& boundary = GetGumpBoundary();
    boundary.setDefaultCursor(0);
}

/// A box over the front end (large, framed, with its button); it shows its owner again when closed.
void ShowBox(const char* text, CGump* owner) { ShowWaitingGump(text, owner, true, false, true); }

/// The account's character limit: 1, 5, 6 or 7.
int CharacterLimit() { return std::clamp(GetExpansionLevel(), 1, CLoginGump::kSlotCount); }

/// The character's password in the list, by list index; empty for an index outside the list.
std::string ListPassword(int32_t listIndex) {
    // The bounds test comes before the cast to size_t, as a negative index such as -1 would
    // otherwise become a huge one. An empty result also stands for a character without a password,
    // which OnCharSelectPlay uses to skip the password dialog.
    const CharacterList& list = GetCharacterList();
    if (listIndex < 0 || listIndex >= kCharacterSlotCount) return std::string();
    return list.slots[static_cast<size_t>(listIndex)].password;
}

/// What playing a character makes current: its name, DefaultChar (the list index in memory, the slot in the
/// files), PlayerName in both files, and its speech and emote hues.
void RememberPlayedCharacter(const std::string& name, int slot, int32_t listIndex) {
    g_loginChoices.characterName = name;
    g_loginSettings.defaultChar = listIndex;
    // Sixteen bytes hold any 32-bit value: the longest, -2147483648, takes 11 characters and the
    // terminator.
    char slotText[16];
    std::snprintf(slotText, sizeof(slotText), "%d", slot);
    const FrontEndBoundary& boundary = GetFrontEndBoundary();
    boundary.writeConfigKey("PlayerName", name.c_str());
    boundary.writeConfigKey("DefaultChar", slotText);
    boundary.writeGlobalConfigKey("PlayerName", name.c_str());
    boundary.writeGlobalConfigKey("DefaultChar", slotText);
    // An index outside the hue tables leaves the current speech and emote hues as they are; the
    // name and slot above are stored all the same.
    if (listIndex >= 0 && listIndex < kSpeechHueEntries) {
        SetPlayerSpeechHue(g_playerSpeech.speechHues[listIndex]);
        g_playerSpeech.emoteHue = g_playerSpeech.emoteHues[listIndex];
    }
}

// Runs from the destructor of the dialogs, when the selection window may already be gone, hence
// the validity test. It sets the flag alone and neither attaches the window nor moves the focus.
void ShowSelectionAgain() {
    if (CurrentCharSelection != nullptr && IsValidObject(CurrentCharSelection)) CurrentCharSelection->visible = 1;
}

}  // namespace

// ---- The selection window ----

CLoginGump::CLoginGump() : CGump(0, 0, 0, nullptr, 1, 640, 480) {
    // 1. The base, the remembered slot, the surface.
    selectedSlot = g_loginSettings.defaultChar;
    kindName = "Login gump";
    artId = 1100;
    tooltipId = -1;
    // The surface must exist before the reference below is taken, since the frame and the settings
    // label are painted straight onto it.
    MakeSurface(0, width, height);
    GumpSurface& surface = *surfaces[0].surface;
    // 2. Frame, title, slots.
    const GumpArtSize frame = GumpArtSizeOf(kFrameArt);
    // The size is a 320 x 300 interior plus one frame piece on each side.
    DrawResizePic(160, 70, 2 * frame.width + 320, 2 * frame.height + 300, kFrameArt, surface, true);
    title = new CInputControl(CInputControl::NoArt::Field, frame.width + 220, frame.height + 50, this, 320, 30,
                              CInputControl::kDropDown, 16, 2, 847, 0, 0, 0);
    title->tooltipId = -1;
    title->SetText("Character Selection");
    CGump::Attach(title, this);
    // All the slots are built at once and hidden; AddCharacter reveals them from the front as
    // names arrive. They stand 40 apart, so slot 0 is at y 125 and slot 3 at 245.
    for (int i = 0; i < kSlotCount; ++i) {
        auto* slot = new CNameInputControl(frame.width + 180, 125 + 40 * i, this, 280, 30, CInputControl::kText, 30, 5,
                                           902, 0, 1, 0);
        slot->marginX = 22;
        slot->marginY = 0;
        slot->hoverHue = 696;
        slot->selectedHue = 35;
        slot->tooltipId = 100023;
        slot->visible = 0;
        slot->Redraw();
        CGump::Attach(slot, this);
        slotField[i] = slot;
    }
    // Must follow the loop, because SetSlotSelected ignores a slot whose field is not yet built.
    if (selectedSlot >= 0 && selectedSlot < kSlotCount) SetSlotSelected(selectedSlot, true);
    // 3. The buttons.
    newButton = AttachPushButton(this, frame.width + 180, 395, 5533, 5535, 5534, NewCharacter, 100025);
    deleteButton =
        AttachPushButton(this, frame.width + 398, 395, 5530, 5532, 5531, OnCharSelectDelete, 100024);
    playButton = AttachPushButton(this, 610, 435, 5540, 5542, 5541, OnCharSelectPlay, 100027);
    backButton = AttachPushButton(this, 586, 435, 5537, 5539, 5538, OnCharSelectBack, 100026);
    // 4. The settings toggle and its label while the settings live on the server.
    if (GetFrontEndBoundary().usesServerFiles()) {
        // The toggle starts from the flag held by the login flow, and OnInputDoubleClicked copies
        // its state back there. Without server files no toggle is made, so its users test for
        // null.
        settingsToggle = new CToggleControl(200, 420, this, 210, 211, 0, 902, nullptr,
                                            GetLoginFlow().characterSettingsFlag, 0, 0);
        CGump::Attach(settingsToggle, this);
        CWideString label;
        CliLocLookup(label, 1043323);
        // The Unicode font is global state: font 1 is set for this label alone and the former one
        // put back, or later text elsewhere would be drawn in font 1.
        const int saved = GetUnicodeFont();
        SetUnicodeFont(1);
        if (label.c_str() != nullptr)
            DrawUnicodeText(surface.Pixels(), surface.width, label.c_str(), 230, 420, 0x7BDE,
                            GumpRect{0, 0, surface.width, surface.height});
        SetUnicodeFont(saved);
    }
}

// The registration is cleared only when it names this window, so destroying another instance
// cannot unregister the current one.
CLoginGump::~CLoginGump() {
    if (CurrentCharSelection == this) CurrentCharSelection = nullptr;
}

// Returns a copy, so the name outlives the window or dialog it was read from. A slot outside the
// range, such as -1, gives an empty string, and callers treat that as no character.
std::string CLoginGump::SlotName(int slot) const {
    if (slot < 0 || slot >= kSlotCount || slotField[slot] == nullptr) return std::string();
    return slotField[slot]->text;
}

// Does nothing for a slot out of range, which lets OnInputClicked switch off the previous
// selection without checking it first.
void CLoginGump::SetSlotSelected(int slot, bool on) {
    if (slot < 0 || slot >= kSlotCount || slotField[slot] == nullptr) return;
    slotField[slot]->selected = on ? 1 : 0;
    slotField[slot]->Redraw();
}

// Finds the slot by comparing pointers; a control that is no slot, such as the title, gives -1.
int CLoginGump::SlotOf(const CGump* control) const {
    for (int i = 0; i < kSlotCount; ++i)
        if (slotField[i] == control) return i;
    return -1;
}

// Fills the first free slot and returns 1, or returns 0 for a missing or empty name or a full
// account. With a limit of 5 and 4 characters, the new one takes slot 4, the count becomes 5 and
// the New button is hidden.
int CLoginGump::AddCharacter(const char* name, int32_t listIndex) {
    if (name == nullptr || name[0] == '\0') return 0;
    const int limit = CharacterLimit();
    // CharacterLimit never exceeds kSlotCount, so passing this test also keeps characterCount a
    // valid index into slotField and slotValue.
    if (characterCount >= limit) return 0;
    CNameInputControl* slot = slotField[characterCount];
    slot->SetText(name);
    slot->visible = 1;
    slot->tooltipId = 100022;
    slot->Redraw();
    if (FocusGump == slot) slot->OnKey(kEndKey);
    // Slot position and list index are separate numbers: after a removal, slot 1 may hold the
    // character with list index 2. Passwords, hues and server requests go by the list index.
    slotValue[characterCount] = listIndex;
    ++characterCount;
    if (characterCount >= limit && newButton != nullptr) newButton->visible = 0;
    return 1;
}

// Looks the character up by list index, not by slot, and closes the gap so that the used slots
// stay contiguous from 0. With slotValue 0, 1, 2, removing 1 moves the last character into slot 1
// and empties slot 2, leaving a count of 2. If an index occurs twice, the first match goes.
void CLoginGump::RemoveCharacter(int32_t listIndex) {
    int found = -1;
    for (int i = 0; i < characterCount; ++i) {
        if (slotValue[i] == listIndex) {
            found = i;
            break;
        }
    }
    // An unknown index changes nothing; ClearCharacterSelection watches the count for just that
    // case.
    if (found < 0) return;
    // Runs upwards, so each name and index is copied down before its own slot is overwritten.
    for (int i = found + 1; i < characterCount; ++i) {
        slotField[i - 1]->SetText(slotField[i]->text.c_str());
        slotField[i - 1]->tooltipId = 100023;
        slotField[i - 1]->Redraw();
        slotValue[i - 1] = slotValue[i];
    }
    const int last = characterCount - 1;
    slotField[last]->SetText("");
    slotField[last]->Redraw();
    slotValue[last] = -1;
    --characterCount;
    slotField[last]->editable = 0;
    slotField[last]->visible = 0;
    // AddCharacter hid the button at the limit; it returns as soon as there is room again.
    if (characterCount < CharacterLimit() && newButton != nullptr) newButton->visible = 1;
}

// Ignores its argument and works on the registered window, so StartCharacterCreation may pass
// null. Without a window the limit is not tested and creation opens directly.
void CLoginGump::NewCharacter(CGump*) {
    CLoginGump* window = GetCharacterSelection();
    if (window != nullptr && window->characterCount >= CharacterLimit()) {
        ShowBox(kMaximumCharactersText, nullptr);
        return;
    }
    // Hidden rather than destroyed, so the slots and the selection are kept while creation is
    // open.
    if (window != nullptr) window->visible = 0;
    OpenCharacterCreationWindow();
}

void CLoginGump::OnLeftUp(int, int) { SetMouseCaptureGump(nullptr); }
void CLoginGump::OnRightUp(int, int) { SetMouseCaptureGump(nullptr); }

void CLoginGump::OnMouseOver(int, int) {
    for (CNameInputControl* slot : slotField)
        if (slot != nullptr) slot->Redraw();
    SetDefaultPointer();
}

void CLoginGump::OnKey(uint32_t code) {
    if (code == kEnterKey) OnEnter();
}

void CLoginGump::OnEnter() { OnCharSelectPlay(this); }
void CLoginGump::OnEscape() { OnCharSelectEscape(this); }

// A click on the selected slot or on a control that is no slot is ignored. Otherwise the old
// highlight is removed while selectedSlot still names it, and only then is the new slot stored and
// marked.
void CLoginGump::OnInputClicked(CGump* input) {
    const int slot = SlotOf(input);
    if (slot < 0 || slot == selectedSlot) return;
    SetSlotSelected(selectedSlot, false);
    selectedSlot = slot;
    SetSlotSelected(selectedSlot, true);
}

// Selects first and then acts on the selection: a slot with a name is played, an empty one leads
// to character creation.
void CLoginGump::OnInputDoubleClicked(CGump* input) {
    OnInputClicked(input);
    if (SlotName(selectedSlot).empty()) {
        NewCharacter(this);
        return;
    }
    // Copied before playing, because OnCharSelectPlay may enter the world at once and the window
    // may not survive that.
    if (settingsToggle != nullptr) GetLoginFlow().characterSettingsFlag = settingsToggle->isOn;
    OnCharSelectPlay(this);
}

// The cast relies on CurrentCharSelection holding nothing but a CLoginGump. Callers must expect
// null, both before the window is opened and after it is destroyed.
CLoginGump* GetCharacterSelection() {
    return CurrentCharSelection != nullptr && IsValidObject(CurrentCharSelection)
               ? static_cast<CLoginGump*>(CurrentCharSelection)
               : nullptr;
}

void OpenCharacterSelectionWindow() {
    ReportFrontEndCall("OpenCharacterSelectionWindow");
    // The old window goes first, so its destructor clears the registration before the new one is
    // stored. The new window is attached at the top and given the focus by
    // ShowCharacterSelectionWindow.
    DestroyRegisteredGump(CurrentCharSelection);
    CurrentCharSelection = new CLoginGump();
}

bool CharacterSelectionWindowExists() { return GetCharacterSelection() != nullptr; }

void CloseCharacterSelectionWindow() { DestroyRegisteredGump(CurrentCharSelection); }

void AddCharacterToSelection(const char* name, int listIndex) {
    CLoginGump* window = GetCharacterSelection();
    // A refused name, whether empty or beyond the limit, is not reported.
    if (window == nullptr || window->AddCharacter(name, listIndex) == 0) return;
    ReportFrontEndCall("AddCharacterToSelection", name, LoginWindow::CharacterSelection, false, listIndex);
}

void RemoveCharacterFromSelection(int listIndex) {
    if (CLoginGump* window = GetCharacterSelection()) window->RemoveCharacter(listIndex);
    ReportFrontEndCall("RemoveCharacterFromSelection", nullptr, LoginWindow::CharacterSelection, false, listIndex);
}

int GetCharacterSelectionCount() {
    CLoginGump* window = GetCharacterSelection();
    return window != nullptr ? window->GetCharacterCount() : 0;
}

// Empties the window through RemoveCharacter, so the slots, the count and the New button stay in
// step.
void ClearCharacterSelection() {
    if (CLoginGump* window = GetCharacterSelection()) {
        // Each removal moves the later slots up; a slot that will not go ends the loop.
        while (window->characterCount > 0) {
            const int before = window->characterCount;
            window->RemoveCharacter(window->slotValue[0]);
            if (window->characterCount == before) break;
        }
    }
    ReportFrontEndCall("ClearCharacterSelection");
}

void ShowCharacterSelectionWindow() {
    ReportFrontEndCall("ShowCharacterSelectionWindow");
    CLoginGump* window = GetCharacterSelection();
    if (window == nullptr) return;
    window->visible = 1;
    CGump::Attach(window, nullptr);
    FocusGump = window;
}

void StartCharacterCreation() {
    ReportFrontEndCall("StartCharacterCreation");
    CLoginGump::NewCharacter(GetCharacterSelection());
}

void MarkCharacterSelectionChanged() {
    ReportFrontEndCall("MarkCharacterSelectionChanged");
    if (CLoginGump* window = GetCharacterSelection()) window->visible = 1;
}

void RunCharacterSelectionDefaultAction() {
    ReportFrontEndCall("RunCharacterSelectionDefaultAction");
    if (CLoginGump* window = GetCharacterSelection()) OnCharSelectPlay(window);
}

// Acts only for the registered window. A character with a password in the list gets the password
// dialog, and OnPlayCharConfirm finishes the work; one without is remembered and enters the world
// here.
void OnCharSelectPlay(CGump* gump) {
    CLoginGump* window = GetCharacterSelection();
    if (window == nullptr || window != gump) return;
    // Pending input in the focused control is committed before the slot's name is read.
    CommitFocusGump();
    const int slot = window->selectedSlot;
    const std::string name = window->SlotName(slot);
    if (name.empty()) {
        window->visible = 0;
        ShowBox(kNoCharacterToPlayText, window);
        return;
    }
    // Safe to index: SlotName gives a name only for a slot within the range.
    const int32_t listIndex = window->slotValue[slot];
    if (!ListPassword(listIndex).empty()) {
        CGump::Attach(new CPlayCharGump(name.c_str()), nullptr);
    } else {
        RememberPlayedCharacter(name, slot, listIndex);
        EnterWorld(name.c_str(), listIndex);
    }
    // EnterWorld may have destroyed the window, so it is tested again. When the password dialog is
    // up, the window stays hidden until that dialog's destructor shows it.
    if (IsValidObject(window)) window->visible = 0;
}

// Leaves the account for the main menu. The leave packet has to go out before the socket is
// closed, and the connection-loss notice is disarmed ahead of the close, so a deliberate
// disconnect finds it off.
void OnCharSelectEscape(CGump* gump) {
    if (gump != nullptr && IsValidObject(gump)) delete gump;
    // 0x01 goes out and is pushed, giving up when the peer stops reading; then the link closes.
    SendLeaveGamePacket();
    CurrentCharSelection = nullptr;
    CreateMainMenu();
    ClearRelayState();
    g_connectionLossNoticeArmed = false;
    CloseClientSocket();
    GetFrontEndBoundary().setMainWindowTitle(nullptr);
}

// Hides the window and asks for confirmation. With no character in the slot, the box gets the
// window as its owner and brings it back on closing.
void OnCharSelectDelete(CGump* gump) {
    CLoginGump* window = GetCharacterSelection();
    if (window == nullptr || window != gump) return;
    window->visible = 0;
    const std::string name = window->SlotName(window->selectedSlot);
    if (name.empty()) {
        ShowBox(kNoCharacterToDeleteText, window);
        return;
    }
    CGump::Attach(new CDeleteCharGump(name.c_str()), nullptr);
}

// ---- The dialogs ----

CCharacterDialogGump::CCharacterDialogGump(int32_t gx, int32_t gy, int32_t w, int32_t h)
    : CGump(gx, gy, 0, nullptr, 1, w, h) {}

// Whichever way a dialog closes, the selection window becomes visible again. Code that wants it
// hidden must hide it after deleting the dialog, as OnDeleteCharConfirm does.
CCharacterDialogGump::~CCharacterDialogGump() { ShowSelectionAgain(); }

// The right and bottom edges are outside: in a dialog 300 wide, px 299 hits and 300 does not.
bool CCharacterDialogGump::HitTest(int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; }

void CCharacterDialogGump::OnLeftDown(int px, int py) {
    BringToFront(false);
    dragging = true;
    dragX = px;
    dragY = py;
}

void CCharacterDialogGump::OnLeftUp(int, int) {
    dragging = false;
    SetMouseCaptureGump(nullptr);
}

// Cancels the dialog. The capture is released before the object is deleted, and nothing may touch
// its members afterwards; OnEscape ends the same way.
void CCharacterDialogGump::OnRightUp(int, int) {
    SetMouseCaptureGump(nullptr);
    delete this;
}

void CCharacterDialogGump::OnMouseOver(int, int) { SetDefaultPointer(); }

void CCharacterDialogGump::OnMouseMove(int px, int py) {
    if (!dragging) return;
    GumpRect area;
    // Asks for a move by the distance from the grabbed point: grabbed at 10, 10 with the pointer
    // at 15, 12, the step is 5, 2.
    MoveClamped(this, px - dragX, py - dragY, true, &area, true);
}

void CCharacterDialogGump::OnEscape() { OnRightUp(0, 0); }

// The dialog takes its size from its background art, and the texts are painted once onto the
// surface. The second parameter is unused.
CPlayCharGump::CPlayCharGump(const char* characterName, const char*)
    : CCharacterDialogGump(121, 102, GumpArtSizeOf(1140).width, GumpArtSizeOf(1140).height) {
    kindName = "PlayChar gump";
    artId = 1140;
    MakeSurface(0, width, height);
    GumpSurface& surface = *surfaces[0].surface;
    DrawGumpArt(CopySpanTransparent, 1140, 0, 0, surface.Pixels(), surface.width, surface.height);
    const GumpRect whole{0, 0, surface.width, surface.height};
    DrawTextWrapped(60, 125, 2, 902, "Password", width, surface.Pixels(), surface.width, whole, 0, 0, false);
    char question[96];
    // A long name is cut, not overrun: 95 characters fit, 9 of them fixed text, which leaves 86
    // for the name. A null name gives an empty one.
    std::snprintf(question, sizeof(question), "Play as %s?", characterName != nullptr ? characterName : "");
    DrawTextWrapped(60, 50, 2, 902, question, width - 120, surface.Pixels(), surface.width, whole, 0, 0, false);
    passwordField = new CInputControl(60, 130, this, 1141, 1141, CInputControl::kText, 30, 1, 902, 1, 0, 0);
    passwordField->hoverArt = 1142;
    passwordField->selectedArt = 1143;
    passwordField->marginX = 12;
    passwordField->marginY = 5;
    // The field's art, margins and flags are set before its Redraw below.
    passwordField->password = 1;
    passwordField->selected = 1;
    CGump::Attach(passwordField, this);
    FocusGump = passwordField;
    passwordField->Redraw();
    AttachPushButton(this, 117, 190, 1147, 1148, 1149, OnPlayCharConfirm);
    AttachPushButton(this, 204, 190, 1144, 1145, 1146, CloseParentGump);
}

// Goes by the current surface instead of the stored size; without a surface nothing is hit.
bool CPlayCharGump::HitTest(int px, int py) {
    const GumpSurface* surface = CurrentSurface();
    return surface != nullptr && px >= 0 && py >= 0 && px < surface->width && py < surface->height;
}

void CPlayCharGump::OnEnter() { OnPlayCharConfirm(this); }

// Reads the selection afresh instead of keeping the name from the constructor, since the selection
// window may have gone while the dialog was open.
void OnPlayCharConfirm(CGump* gump) {
    if (gump == nullptr || !IsValidObject(gump)) return;
    auto* dialog = static_cast<CPlayCharGump*>(gump);
    CLoginGump* window = GetCharacterSelection();
    const int slot = window != nullptr ? window->selectedSlot : -1;
    const std::string name = window != nullptr ? window->SlotName(slot) : std::string();
    // Also covers a missing window, whose name is empty, so the window can be used without a test
    // below.
    if (name.empty()) {
        ShowBox(kNoCharacterToPlayText, dialog);
        return;
    }
    const int32_t listIndex = window->slotValue[slot];
    RememberPlayedCharacter(name, slot, listIndex);
    // Copied out before the dialog is deleted, because the field belongs to it.
    g_loginChoices.characterPassword.assign(dialog->passwordField->text);
    delete dialog;
    EnterWorld(name.c_str(), listIndex);
}

CDeleteCharGump::CDeleteCharGump(const char* characterName, const char*)
    : CCharacterDialogGump(0, 0, 2 * GumpArtSizeOf(kFrameArt).width + 268,
                           2 * GumpArtSizeOf(kFrameArt).height + 124) {
    kindName = "DeleteChar gump";
    artId = kFrameArt;
    // Centred on the game view once the width and height are known, which is why the base is built
    // at 0, 0. With a half width of 400 and a width of 300, x is 250.
    x = GetGameViewHalfWidth() - width / 2;
    y = GetGameViewHalfHeight() - height / 2;
    MakeSurface(0, width, height);
    GumpSurface& surface = *surfaces[0].surface;
    DrawFramedPanel(kFrameArt, surface, true);
    const GumpArtSize frame = GumpArtSizeOf(kFrameArt);
    // The text area is the interior inside the frame, cut down to the surface if that is smaller.
    const GumpRect clip{frame.width, frame.height, std::min<int>(frame.width + 268, surface.width),
                        std::min<int>(frame.height + 124, surface.height)};
    char question[96];
    std::snprintf(question, sizeof(question), "Permanently delete %s?", characterName != nullptr ? characterName : "");
    DrawTextWrapped(60, 40, 2, 902, question, width - 120, surface.Pixels(), surface.width, clip, 0, 0, true);
    DrawTextWrapped(60, 85, 2, 902, "Type 'Delete' into the field to confirm", width - 120, surface.Pixels(),
                    surface.width, clip, 0, 0, true);
    confirmField = new CNameInputControl(70, 130, this, 210, 30, CInputControl::kText, 6, 5, 847, 1, 1, 0);
    confirmField->selected = 1;
    confirmField->marginX = 7;
    confirmField->marginY = 2;
    confirmField->hoverHue = 696;
    confirmField->selectedHue = 35;
    FocusGump = confirmField;
    confirmField->Redraw();
    CGump::Attach(confirmField, this);
    const GumpArtSize button = GumpArtSizeOf(1150);
    // The pair spans four button widths, two of them the gap between. With a width of 300 and
    // buttons of 50, m is 50: they start at 50 and 200, leaving 50 free on either side.
    const int m = (width - 4 * button.width) / 2;
    AttachPushButton(this, m, height - 2 * button.height, 1153, 1155, 1154, OnDeleteCharConfirm);
    AttachPushButton(this, m + 3 * button.width, height - 2 * button.height, 1150, 1152, 1151,
                     CloseParentGump);
}

void CDeleteCharGump::OnEnter() { OnDeleteCharConfirm(this); }

// A search that ignores case, not an exact comparison, so "delete" is accepted as well as
// "Delete".
bool ConfirmsDeletion(const std::string& text) { return FindTextNoCase("Delete", text.c_str()) >= 0; }

void OnDeleteCharConfirm(CGump* gump) {
    if (gump == nullptr || !IsValidObject(gump)) return;
    auto* dialog = static_cast<CDeleteCharGump*>(gump);
    CommitFocusGump();
    // Committing the focused field may have destroyed the dialog, so it is tested a second time
    // before its field is read.
    if (!IsValidObject(dialog)) return;
    const std::string typed = dialog->confirmField != nullptr ? dialog->confirmField->text : std::string();
    if (!ConfirmsDeletion(typed)) {
        // The box needs no owner here: deleting the dialog already shows the selection window
        // again.
        ShowBox(kDeletionNotConfirmedText, nullptr);
        delete dialog;
        return;
    }
    CLoginGump* window = GetCharacterSelection();
    const int slot = window != nullptr ? window->selectedSlot : -1;
    if (window == nullptr || window->SlotName(slot).empty()) {
        ShowBox(kNoCharacterToDeleteText, nullptr);
        delete dialog;
        return;
    }
    // The list index is read before the dialog goes, and identifies the character for both the
    // password lookup and the request.
    const int32_t listIndex = window->slotValue[slot];
    DestroyCurrentWaitingBox();
    delete dialog;
    ShowProgressBox(kDeletingCharacterText, window, false);
    // The request carries the password the list gave for that character (none: zeros).
    SendDeleteCharacter(ListPassword(listIndex).c_str(), listIndex);
    // Deleting the dialog made the window visible, so it is hidden again here, behind the progress
    // box. It is tested first in case the calls above destroyed it.
    if (IsValidObject(window)) window->visible = 0;
}
