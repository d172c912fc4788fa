// The help queue's pop-up menu: the caller commands and the closing categories of the page box, drawn by
// the client itself as a menu with sub-menus at the mouse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gumps/gump.h"
#include "render/text/surface.h"

/// One entry of a menu: a command with its number, a sub-menu (its index in the menu table), or a
/// separator (neither). "&" marks the entry's key letter and is not drawn ("&&" draws one "&"). A disabled
/// entry is drawn grey and cannot be chosen or highlighted.
struct PopupMenuEntry {
    const char16_t* label = nullptr;
    int32_t number = 0;    ///< the command; 0 for a sub-menu or a separator
    int32_t submenu = -1;  ///< the sub-menu's index, -1 for none
    bool disabled = false;
    bool IsSeparator() const { return label == nullptr; }
    bool IsChoosable() const { return label != nullptr && !disabled; }
};

/// A menu: its entries in order.
struct PopupMenuList {
    const PopupMenuEntry* entries = nullptr;
    int32_t count = 0;
};

/// The page box's menu: index 0 the top level ("&Player", "&Done", "&Close"), then the two sub-menus.
const std::vector<PopupMenuList>& GmPageMenuLists();
/// The text an entry draws: its label without the key marks.
std::u16string PopupMenuText(const char16_t* label);
/// The key letter of a label (lower case), 0 when it has none.
char16_t PopupMenuKey(const char16_t* label);

// The open menu covers the screen, so that a press anywhere outside its lists closes it as a system menu
// does; it draws only its lists: the top level at the mouse and each open sub-menu beside its entry, kept
// inside the screen. Hovering an entry highlights it and opens its sub-menu; a release of either button on
// a command closes the menu and runs the command; a release outside the lists closes it; Escape closes it,
// a key letter chooses in the deepest open list. One at a time; main thread only.
class PopupMenuGump : public CGump {
public:
    using Chosen = void (*)(int32_t number);
    PopupMenuGump(const std::vector<PopupMenuList>& lists, int32_t atX, int32_t atY, Chosen chosen);
    ~PopupMenuGump() override;

    bool HitTest(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    void OnKey(uint32_t code) override;

    /// One open list on the screen.
    struct Level {
        int32_t list = 0;
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t highlighted = -1;
        std::vector<int32_t> rowTop;  ///< each entry's top, inside the list
    };
    /// The open lists, the top level first.
    const std::vector<Level>& Levels() const { return levels_; }
    /// The menu's lists as given; a level's `list` indexes them. Serves tests: the entries a menu shows.
    const std::vector<PopupMenuList>& Lists() const { return lists_; }
    /// The list and entry under a point: false outside every list.
    bool EntryAt(int px, int py, int32_t& level, int32_t& entry) const;
    /// Hovers an entry: highlights it and opens its sub-menu (closing deeper ones).
    void Hover(int32_t level, int32_t entry);
    /// Acts on an entry: a command closes the menu and runs; a sub-menu opens. False when nothing happened.
    bool Activate(int32_t level, int32_t entry);

    /// Row height of an entry and of a separator.
    static constexpr int32_t kSeparatorHeight = 8;

private:
    void OpenLevel(int32_t list, int32_t besideX, int32_t besideRight, int32_t atY);
    void Redraw();
    void Release(int px, int py);
    /// Closes the menu (this object) and then runs the number when it is not 0.
    void Finish(int32_t number);

    std::vector<PopupMenuList> lists_;
    std::vector<Level> levels_;
    Chosen chosen_ = nullptr;
    int32_t lineHeight_ = 0;
};

/// Opens a menu of the lists at a screen point, in place of one that is open, on top and with the keyboard
/// focus; the chosen number goes to `chosen`. The lists' entries must outlive the menu.
PopupMenuGump* ShowPopupMenu(const std::vector<PopupMenuList>& lists, int32_t screenX, int32_t screenY,
                             PopupMenuGump::Chosen chosen);
/// The page box's right button (the box has the GM-page flag): opens the menu at a screen point, in place of
/// one that is open. The chosen number runs as a help queue command. Nothing for a box that is not the help
/// queue's page box.
void OpenGmPageMenu(CGump* pageBox, int32_t screenX, int32_t screenY);
// Serves tests.
/// The open menu, or null.
PopupMenuGump* GetOpenPopupMenu();
/// Closes the open menu without a choice.
void ClosePopupMenu();
