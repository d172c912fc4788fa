// CSkillGump, the skills window: the skills sorted into the player's groups with their values, lock and use
// buttons; SkillStateButton, the lock button; the window globals the skills message drives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gumps/gump.h"

class CInputControl;
class CThumbGump;
class CToggleControl;

// ---- The window globals (world session; main thread only) ----

/// `IsSkillGumpWanted` / `SetSkillGumpWanted`: the next full skill list opens the player's window.
bool IsSkillGumpWanted();
void SetSkillGumpWanted(bool wanted);
/// The player's window, or null; its destructor clears it.
class CSkillGump;
extern CSkillGump* g_skillGump;
/// The window that the last list of type 1 or 3 opened (read-only values of another set), or null.
extern CSkillGump* g_lockStateSkillGump;

/// What the skills message asks of the windows.
/// Raises the player's window (restored when minimised, kept on the screen) or makes one at (100, 100).
void BringUpSkillGump();
/// A new read-only window at (100, 100) holding its own values, attached at the top.
void OpenLockStateSkillGump();
/// `CSkillGump::SetSkill` on the player's window (`useOwnValues` off) or on the read-only one.
void SetSkillGumpEntry(bool lockStateWindow, int32_t index, int32_t value, int32_t baseValue, int32_t lock,
                       int32_t cap);
/// `CSkillGump::RedrawList`(-1) on both.
void RedrawSkillGumps();
/// The focus left a skills window's rename field (the rename ends) or the window itself (its selection ends).
void CommitSkillGroupRename(CGump* gump);

/// A value in tenths as the window shows it: "%d.%d" (1005 gives "100.5").
void FormatSkillTenths(char* out, size_t size, int64_t tenths);

/// `IsSkillShown`: rows 49-53 depend on the server's feature bits and the character list's flags.
bool IsSkillShown(int32_t row);

/// The lock button of one skill line. Its art follows the lock state (0 art 2436, 1 art 2438, 2 art
/// 2092): the global state for the player's window, the window's own for a read-only one. A release in the
/// player's window cycles the global state 0 -> 1 -> 2 -> 0 and sends the lock request; a read-only
/// window's button shows its own state and neither writes nor sends anything.
class SkillStateButton : public CGump {
public:
    SkillStateButton(int32_t bx, int32_t by, int32_t skillRow, uint8_t lockState, bool isReadOnly);
    ~SkillStateButton() override;

    /// Paints the art of the state into the surface.
    void Redraw();
    void Draw(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    bool IsSkillStateButton() const override { return true; }

    int32_t readOnly = 0;
    int32_t skill = 0;
    uint8_t lock = 0;

    static int32_t ArtOf(uint8_t lockState);
};

class CSkillGump : public CGump {
public:
    /// One line of the list: a group header, or a skill (its sorted position and row).
    struct Line {
        bool isGroup = false;
        int32_t group = 0;
        int32_t sortedPos = 0;
        int32_t row = 0;
    };

    CSkillGump(int32_t gx, int32_t gy);
    ~CSkillGump() override;

    void SetSkill(int32_t row, int32_t value, int32_t baseValue, int32_t lock, int32_t cap);
    void SetHaveLockStates(bool flag) { useOwnValues = flag ? 1 : 0; }
    /// Repaints the whole window and rebuilds its use and lock buttons.
    void RedrawList(int32_t which);
    void LineUp();
    void LineDown();
    /// Commits and ends an in-place rename.
    void EndGroupRename();
    /// The window lost the keyboard focus: a selected group without a rename is no longer selected.
    void EndSelection();
    /// "New Group" and Delete as the button and the key run them.
    void AddGroup();
    void DeleteSelectedGroup();

    void Draw(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnWheel(int px, int py, int notches) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override;
    void OnThumbMoved(int position, int range, CGump* thumb) override;
    void Resize(int w, int h, int unused) override;
    void OnKey(uint32_t code) override;
    void OnChildKey(CGump* child) override;
    void OnEnter() override;
    /// A rename whose field lost the keyboard focus ends.
    void Tick() override;
    bool AcceptsObjects() const override { return true; }
    bool CloseWithAll() const override { return false; }
    bool IsSkillGump() const override { return true; }

    /// The visible line sequence (hidden skills left out, the dragged skill only in its drop group).
    std::vector<Line> BuildLines() const;
    /// Lines when every open group shows all its skills.
    int32_t CountLines() const;
    /// The line under a local y, as an index into `BuildLines` from the top line, or -1.
    int32_t LineAt(int py) const;
    /// The shown number of a row (value, base or cap; own values when kept).
    int32_t ShownValue(int32_t row) const;
    /// Skills in a group (every row of the names table, hidden ones included).
    int32_t SkillsInGroup(int32_t group) const;

    // ---- Fields ----
    CInputControl* renameField = nullptr;
    CToggleControl* showRealToggle = nullptr;
    CToggleControl* showCapsToggle = nullptr;
    CThumbGump* thumb = nullptr;
    int32_t readOnly = 0;
    int32_t listLeft = 28;
    int32_t listTop = 74;
    int32_t listRight = 255;
    int32_t listBottom = 0;
    int32_t topIsGroup = 1;
    int32_t topLine = 0;
    int32_t expanded[12] = {};
    int32_t pressedGroup = 0;
    int32_t pressedSkill = 0;
    int32_t pressedLine = 0;
    int32_t renaming = 0;
    int32_t selectedGroup = -1;
    int32_t draggedSkill = -1;  ///< sorted position
    int32_t dropGroup = -2;
    /// Where the pointer last chose the drop group while a skill is dragged.
    int32_t lastDragX = 0;
    int32_t lastDragY = 0;
    int32_t scrollLine = 0;
    int32_t lineCount = 1;
    int32_t dragging = 0;
    int32_t pressed = 0;
    int32_t clickState = 0;
    uint32_t pressTime = 0;
    uint8_t showReal = 0;
    uint8_t showCaps = 0;
    uint8_t useOwnValues = 0;
    uint16_t ownValue[58] = {};
    uint16_t ownBase[58] = {};
    uint16_t ownLock[58] = {};
    uint16_t ownCap[58] = {};
    /// Rows whose hit area reaches 30 pixels further (flag bit 1).
    uint8_t hitExtension[58] = {};
    std::vector<CGump*> lineButtons;
    CGump* newGroupButton = nullptr;
    CGump* newGroupLabel = nullptr;
    CGump* lineDownButton = nullptr;
    CGump* gripButton = nullptr;

private:
    void BuildChildren();
    void AttachLabel(CGump* button);
    void PlaceLowerChildren();
    void DrawBackground();
    void DrawLines(const std::vector<Line>& lines);
    void RebuildButtons(const std::vector<Line>& lines);
    void ClampScroll();
    void HeaderClick(int px);
    void StartDrag();
    void DragTo(int px, int py);
    void DropSkill();
    void StartRename(int32_t group, int32_t lineY);
    int32_t LineY(int32_t visibleIndex) const { return listTop + 2 + 17 * visibleIndex; }
    bool LineFits(int32_t visibleIndex) const { return LineY(visibleIndex) + 15 <= listBottom - 2; }
};
