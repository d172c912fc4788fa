// The two windows a server's pick menu opens: CObjPickerGump, a sliding strip of item pictures, and
// CStringPickerGump, a modal list of texts with one radio toggle each. Both answer with the menu choice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gumps/gump.h"

class CInputControl;
class CToggleControl;

/// One entry of a pick menu as the menu packet gives it.
struct PickMenuEntry {
    uint16_t graphic = 0;
    uint16_t hue = 0;
    std::string text;
};

// Both windows are top-level gumps made by the menu packet's handler and destroyed by their answers (or by
// the bulk closers, which send nothing for the string picker). Main thread only.

/// The item picker. Its answer leaves from the destructor, so every way it closes answers exactly once:
/// a double click on a picture with its index, a right click (or any other close) with none.
class CObjPickerGump : public CGump {
public:
    CObjPickerGump(int32_t gx, int32_t gy, const std::string& menuTitle, uint32_t menuSerial, uint16_t id,
                   const std::vector<PickMenuEntry>& entries);
    ~CObjPickerGump() override;

    void Draw(const GumpRect& clip) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    /// Each frame over the window: the label follows the picture under the pointer.
    void OnMouseOver(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override;
    /// One step of a running slide.
    void Tick() override;

    /// Paints the strip from the first visible picture, less the slide offset.
    void Redraw();
    /// The picture under a window point (-1: none, or a slide is running).
    int32_t EntryAt(int px, int py) const;
    /// The width a picture takes in the strip: its item art's, else that of item art 0, else 44.
    int32_t EntryWidth(int32_t index) const;
    /// Starts a slide by one picture; nothing while one runs or at the strip's end.
    void SlideLeft();
    void SlideRight();

    uint32_t serial = 0;
    uint16_t menuId = 0;
    std::string title;
    int32_t count = 0;
    std::vector<uint16_t> graphics;
    std::vector<uint16_t> hues;
    std::vector<std::string> texts;
    int32_t firstVisible = 0;
    int32_t hovered = -1;
    /// 0 for no choice, else the chosen picture's 1-based index.
    int32_t choice = 0;
    bool scrolling = false;
    int32_t slideOffset = 0;
    int32_t slideStep = 0;
    CInputControl* label = nullptr;
    int32_t pressed = 0;
    int32_t dragging = 0;
    int32_t clickState = 0;
    uint32_t firstClickTime = 0;

    static constexpr int32_t kBackgroundArt = 2320;
    static constexpr int32_t kStripLeft = 40;
    static constexpr int32_t kStripTop = 47;
    static constexpr int32_t kStripRight = 257;
    static constexpr int32_t kStripBottom = 91;
    /// The most texts the window keeps (the menu packet's count byte cannot pass it).
    static constexpr int32_t kMostEntries = 256;
};

/// The text picker: modal, centred, 400 wide; a Cancel and an OK button answer it.
class CStringPickerGump : public CGump {
public:
    CStringPickerGump(const std::string& menuTitle, uint32_t menuSerial, uint16_t id,
                      const std::vector<PickMenuEntry>& entries);
    ~CStringPickerGump() override;

    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Answers with no choice and closes.
    void OnRightUp(int px, int py) override;
    /// The window stays where it is.
    void OnMouseMove(int, int) override {}
    void OnHover() override;
    /// The toggles act as radio buttons: the one just turned on turns the others off, and the one on
    /// cannot be turned off.
    void OnChildKey(CGump* child) override;

    /// Sends the choice of the toggle that is on and closes; without one (or with an entry whose id is
    /// 0xFFFF, which marks an entry that cannot be chosen) the window stays and says so.
    void Choose();
    /// Sends "no choice" and closes.
    void Cancel();

    uint32_t serial = 0;
    uint16_t menuId = 0;
    /// The entries' ids (their graphic fields) and toggles, in entry order.
    std::vector<uint16_t> ids;
    std::vector<CToggleControl*> toggles;
    int32_t pressed = 0;
    int32_t dragging = 0;
    int32_t clickState = 0;
    uint32_t firstClickTime = 0;

    static constexpr int32_t kWidth = 400;
    static constexpr int32_t kPanelArt = 5100;
    static constexpr uint16_t kUnchoosableId = 0xFFFF;
};

/// The most menus (of both kinds together) open at once; a further one is dropped with a log line.
inline constexpr int kMostOpenMenus = 8;

/// The menu packet's windows: the item picker at (0, 0) on top, or the text picker, modal. A menu with the
/// serial and id of an open one (of either kind) raises that window instead, and past `kMostOpenMenus`
/// open menus the packet is dropped; both give null.
CGump* OpenObjPickerGump(uint32_t serial, uint16_t menuId, const std::string& title,
                         const std::vector<PickMenuEntry>& entries);
CGump* OpenStringPickerGump(uint32_t serial, uint16_t menuId, const std::string& title,
                            const std::vector<PickMenuEntry>& entries);
