// The character selection window (seven name slots, New, Delete, Play and Back), the play dialog that asks
// for a character's password, and the delete dialog that asks for the word "Delete".
#pragma once

#include <cstdint>
#include <string>

#include "gumps/gump.h"

class CButtonGump;
class CInputControl;
class CNameInputControl;
class CToggleControl;

// `CLoginGump` (640 x 480 at the corner) is `CurrentCharSelection` from the character list until world
// entry, a new shard list, Escape or a login error. It is hidden while the creation window, a dialog or a
// box it owns shows. A slot shows a character's name and keeps the character's list index; the window never
// fills more slots than the account's character limit. Main thread only.
class CLoginGump : public CGump {
public:
    static constexpr int kSlotCount = 7;

    CLoginGump();
    /// Clears `CurrentCharSelection` when it names the window.
    ~CLoginGump() override;

    /// Puts a character into the next free slot: nothing for an empty name or at the limit; New hides when
    /// the limit is reached. 1 when added.
    int AddCharacter(const char* name, int32_t listIndex);
    /// Removes the slot holding the list index and moves the later slots up; New shows again below the limit.
    void RemoveCharacter(int32_t listIndex);
    int32_t GetCharacterCount() const { return characterCount; }
    /// The name in a slot, or empty.
    std::string SlotName(int slot) const;
    /// The New action: the creation window, or "You already have the maximum number of characters.".
    static void NewCharacter(CGump* window);

    bool HitTest(int, int) override { return true; }
    void OnLeftDown(int, int) override {}
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    void OnHover() override {}
    void OnKey(uint32_t code) override;
    void OnChildKey(CGump*) override {}
    void OnTab() override {}
    void OnEnter() override;
    void OnEscape() override;
    /// A press on a slot selects it.
    void OnInputClicked(CGump* input) override;
    /// A double click on a slot plays its character, or opens the creation on an empty slot.
    void OnInputDoubleClicked(CGump* input) override;
    bool CloseWithAll() const override { return false; }

    int32_t selectedSlot = 0;
    int32_t slotValue[kSlotCount] = {-1, -1, -1, -1, -1, -1, -1};
    CNameInputControl* slotField[kSlotCount] = {};
    CButtonGump* playButton = nullptr;
    CButtonGump* backButton = nullptr;
    CButtonGump* newButton = nullptr;
    CButtonGump* deleteButton = nullptr;
    CInputControl* title = nullptr;
    CToggleControl* settingsToggle = nullptr;
    int32_t characterCount = 0;

private:
    int SlotOf(const CGump* control) const;
    void SetSlotSelected(int slot, bool on);
};

/// The window registered as `CurrentCharSelection`, or null.
CLoginGump* GetCharacterSelection();

// The login flow's calls on the window (the changes are told to the front end's observer,
// frontend/login_windows.h).
/// A new window as `CurrentCharSelection`, empty and not yet attached; an earlier one is destroyed.
void OpenCharacterSelectionWindow();
bool CharacterSelectionWindowExists();
/// Destroys the window, if there is one.
void CloseCharacterSelectionWindow();
/// `CLoginGump::AddCharacter`, `RemoveCharacter`, `GetCharacterCount` on the window (nothing, or 0, without
/// one).
void AddCharacterToSelection(const char* name, int listIndex);
void RemoveCharacterFromSelection(int listIndex);
/// Serves tests: the login flow fills the window without asking how many slots it holds.
int GetCharacterSelectionCount();
/// Empties every slot of the window.
void ClearCharacterSelection();
/// Attaches the window at the top, shown, and gives it the focus.
void ShowCharacterSelectionWindow();
/// `CLoginGump::NewCharacter`: starts the character creation.
void StartCharacterCreation();
/// Shows the window again (it hides while a box or dialog it owns shows).
void MarkCharacterSelectionChanged();
/// The window's default action (play the selected character), run by the automatic login.
void RunCharacterSelectionDefaultAction();

/// The Play action (button, Enter, double click): the play dialog for a character with a password, else
/// world entry; a box owned by the window when the selected slot is empty.
void OnCharSelectPlay(CGump* window);
/// Escape: the window goes, 0x01 leaves on the link, a fresh main menu, the link closed.
void OnCharSelectEscape(CGump* window);
/// The Delete button: the delete dialog for the selected character.
void OnCharSelectDelete(CGump* window);

/// Dragging shared by the two dialogs: a press starts it, moves follow it, a release ends it.
class CCharacterDialogGump : public CGump {
public:
    /// Shows `CurrentCharSelection` again.
    ~CCharacterDialogGump() override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Closes the dialog.
    void OnRightUp(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override {}
    void OnEscape() override;
    bool CloseWithAll() const override { return false; }

    bool dragging = false;
    int32_t dragX = 0;
    int32_t dragY = 0;

protected:
    CCharacterDialogGump(int32_t gx, int32_t gy, int32_t w, int32_t h);
};

/// `CPlayCharGump`: "Play as %s?" with the password field, OK and Cancel, at (121, 102).
class CPlayCharGump : public CCharacterDialogGump {
public:
    explicit CPlayCharGump(const char* characterName, const char* unused = nullptr);
    bool HitTest(int px, int py) override;
    void OnEnter() override;
    CInputControl* passwordField = nullptr;
};

/// `OnPlayCharConfirm`: the play dialog's OK and Enter.
void OnPlayCharConfirm(CGump* dialog);

/// `CDeleteCharGump`: "Permanently delete %s?", the six-character field, OK and Cancel, centred on the game view.
class CDeleteCharGump : public CCharacterDialogGump {
public:
    explicit CDeleteCharGump(const char* characterName, const char* unused = nullptr);
    bool HitTest(int, int) override { return true; }
    void OnEnter() override;
    CNameInputControl* confirmField = nullptr;
};

/// `OnDeleteCharConfirm`: the delete dialog's OK and Enter.
void OnDeleteCharConfirm(CGump* dialog);
/// True when the text holds the word "delete" in any letter case.
bool ConfirmsDeletion(const std::string& text);

/// The texts the windows show.
inline constexpr const char* kNoCharacterToPlayText = "No character to login with.";
inline constexpr const char* kNoCharacterToDeleteText = "No character to delete.";
inline constexpr const char* kMaximumCharactersText = "You already have the maximum number of characters.";
inline constexpr const char* kDeletionNotConfirmedText = "Character deletion not confirmed.";
inline constexpr const char* kDeletingCharacterText = "Deleting character... ";
