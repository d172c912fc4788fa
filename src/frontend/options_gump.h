// OptionsGump: the settings window - up to ten tabs whose rows come from the "options" table, a scrolling
// column of option rows, the lists page of tab 9 with its filter lock and player pick, and Apply.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/macro_model.h"
#include "frontend/options_table.h"
#include "gumps/options_scroll_bar.h"

class CButtonGump;
class CDumbGump;
class CEditListGump;
class CInputControl;
class CMacroListGump;
class CObj;
class CToggleControl;
class CUnicodeEditListGump;
class OptionItem;

// At most one options window exists; it is opened through art 5000 of `OpenGumpByArtId` and edits copies:
// the store and the files change only on Apply or OK. The window's group byte is its page: a child whose
// group is not 0 is drawn and hit only on its page (9 the lists page, 50 the new password, 70 the player
// pick, 99 hidden). Main thread only.
class OptionsGump : public CScrollingWindow {
public:
    static constexpr int kTabCount = OptionsTableLayout::kTabCount;
    static constexpr int kHeight = 480;
    static constexpr int kRowsTop = 104;
    static constexpr int kRowsBottom = 400;
    // Pages.
    static constexpr uint8_t kNoPage = 0;
    static constexpr uint8_t kListsPage = 9;
    static constexpr uint8_t kPasswordPage = 50;
    static constexpr uint8_t kPickPage = 70;
    static constexpr uint8_t kHiddenPage = 99;
    // Commands.
    static constexpr int kProfanityListCommand = 2;
    static constexpr int kChangePasswordCommand = 3;
    static constexpr int kCancelPasswordCommand = 4;
    static constexpr int kConfirmPasswordCommand = 5;
    static constexpr int kFilterCommand = 6;
    static constexpr int kLockCommand = 7;
    static constexpr int kCancelCommand = 20;
    static constexpr int kOkCommand = 21;
    static constexpr int kApplyCommand = 22;
    static constexpr int kDefaultsCommand = 23;
    // The macro page's commands.
    static constexpr int kNewMacroCommand = 10;
    static constexpr int kDeleteMacroCommand = 11;
    static constexpr int kPreviousMacroCommand = 12;
    static constexpr int kNextMacroCommand = 13;

    /// Reads the table, places and paints the window on tab 0 (not attached).
    OptionsGump();
    /// Ends a pick that is waiting, closes an open hue picker and frees the rows.
    ~OptionsGump() override;

    /// Reads the "options" table of the current language into tabs and rows.
    void BuildOptionsFromTable();
    /// The same from entries at hand (entry 0 first).
    void BuildOptionsFromEntries(const std::vector<std::u16string>& entries);
    void SelectTab(int tab);
    /// Repaints the whole surface: frame, tabs, heading and rows.
    void Redraw();
    void ScrollTo(int position, int range);
    void ScrollStep(int down);
    void Apply();
    void ResetTabToDefaults();
    /// The tab under a window point (its art's pixel not transparent), or -1.
    int TabAt(int px, int py) const;
    /// Where tab t stands in the window.
    int TabX(int tab) const;
    static int TabY(int tab);
    /// The rows of the current tab as drawn: each with its top, from y 104 until one would pass y 400.
    struct ShownRow {
        OptionItem* item;
        int top;
    };
    std::vector<ShownRow> ShownRows() const;
    /// The number of rows on a tab.
    int RowCount(int tab) const;

    // The lists page (tab 9).
    void BuildListsPage();
    void FillIgnoreList();
    bool IsIgnoreList(const CGump* list) const;
    bool IsConferenceIgnoreList(const CGump* list) const;
    bool IsPickList(const CGump* list) const;
    void SetIgnoreSelectState(uint8_t page);
    uint8_t GetIgnoreSelectState() const { return group; }
    /// The lists page's part of Apply: the three settings, the lists, their files.
    void ApplyListsPage();

    void ScrollByButton(int down, CScrollBarGump* bar) override;
    void ScrollToThumb(int position, int range, CScrollBarGump* bar) override;
    void Draw(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnWheel(int px, int py, int notches) override;
    void OnMouseMove(int px, int py) override;
    void OnChildKey(CGump* child) override;
    void OnCommand(int commandIdentifier) override;
    bool IsOptionsGump() const override { return true; }
    /// The act of the window's buttons: the window hears the button's command id.
    static void ButtonActed(CGump* window);

    std::vector<std::unique_ptr<OptionItem>> items;
    std::array<std::u16string, kTabCount> tabNames{};
    std::array<std::u16string, kTabCount> tabDescriptions{};
    std::u16string notice;
    int currentTab = -1;
    int scroll = 0;
    int maxScroll = 0;
    int buttonDown = 0;
    int pressPointX = 0;
    int pressPointY = 0;
    OptionItem* capturedItem = nullptr;
    int capturedTop = 0;
    CScrollBarGump* scrollBar = nullptr;
    uint8_t changed = 0;

    // The lists page's controls.
    CInputControl* passwordEntry = nullptr;
    CEditListGump* ignoreList = nullptr;
    CEditListGump* conferenceIgnoreList = nullptr;
    CButtonGump* filterButton = nullptr;
    CButtonGump* lockButton = nullptr;
    CUnicodeEditListGump* obsceneList = nullptr;
    CButtonGump* profanityHotArea = nullptr;
    CButtonGump* changePasswordButton = nullptr;
    CInputControl* newPassword1 = nullptr;
    CInputControl* newPassword2 = nullptr;
    CDumbGump* profanityHint = nullptr;
    CEditListGump* pickList = nullptr;

    // The macro page (tab 4): a working copy of the macro list, one macro shown at a time.
    void BuildMacroPage();
    /// Shows the current macro's key, flags and steps (an empty page without one).
    void ShowCurrentMacro();
    /// The macro page's part of Apply: the working list replaces the macro list, and the file is saved.
    void ApplyMacroPage();
    /// The macro shown, or null when the working list is empty.
    MacroRecord* CurrentMacro();
    /// Whether a control is the macro page's key field.
    bool IsMacroKeyField(const CGump* control) const;

    std::vector<MacroRecord> workingMacros;
    int currentMacro = -1;
    CMacroListGump* stepList = nullptr;
    CInputControl* keyField = nullptr;
    CToggleControl* shiftBox = nullptr;
    CToggleControl* altBox = nullptr;
    CToggleControl* ctrlBox = nullptr;
    /// The key the window procedure captured for the key field: its virtual key and message parameter.
    uint32_t capturedVirtualKey = 0;
    uint32_t capturedKeyParam = 0;

    // Controls the pages share.
    /// A command button (push, toggle or repeat) on a page.
    CButtonGump* AddCommandButton(int bx, int by, int32_t art, int32_t pressed, int32_t hover, int command,
                                  uint8_t page, int32_t kind = 0, int32_t state = 0);
    /// A row label of the "options" table as a one-line picture on a page.
    CDumbGump* AddLabelPicture(int lx, int ly, const std::u16string& label, uint8_t page);

private:
    void RunMacroCommand(int command);
    void OnMacroPageChildKey(CGump* child);
    /// A failing password check shows why and answers false.
    bool PasswordCheckPasses();
    void RunListsCommand(int command);
};

/// The first top-level options window, or null.
OptionsGump* FindOptionsGump();
/// The options window a gump is, or lies in; null when none.
OptionsGump* OptionsWindowOf(CGump* gump);
/// Whether a gump or one of its ancestors is an options window.
bool IsInsideOptionsGump(CGump* gump);
/// A new options window for art 5000 (the gump framework's slot), not attached.
CGump* CreateOptionsGump();
/// The key capture of the options window's key field, for the window procedure (the gump framework's
/// slots): whether the focused control is it, and the capture that stores the pressed key.
bool IsOptionsKeyCaptureField(CGump* window, CGump* control);
void RunOptionsKeyCapture(CGump* window, CGump* control);
/// Esc while a pick waits: an options window on its pick page goes back to the lists page.
void ReturnOptionsWindowFromTargeting();
/// The player pick's calls from the text fields (the gump framework's slots).
void OptionsPlayerPickStarted(CGump* field);
bool OptionsPlayerPickRowChosen(CGump* field);
bool OptionsPlayerPickRefuses(CObj* target);
/// A speaker's name as the pick list shows it: the first '<' and the first '>' become round brackets.
std::u16string PickListName(const std::u16string& name);
