// The context menu: asking the server for an object's commands, showing them in a pop-up at the click,
// and sending the chosen one back.
#pragma once

#include <cstdint>
#include <vector>

#include "gumps/gump.h"
#include "render/text/surface.h"

class CItem;
class PacketReader;

/// One entry as the server sent it. Flags: 0x01 disabled (greyed, still choosable), 0x02 shown only in
/// the full view, 0x20 its own hue.
struct ContextMenuEntry {
    int32_t number = 0;  ///< the localised text number
    uint16_t tag = 0;    ///< what the server expects back
    uint16_t hue = 0;
    uint16_t flags = 0;
    uint16_t extraA = 0;
    uint16_t extraB = 0;
};

inline constexpr uint16_t kContextEntryDisabled = 0x01;
inline constexpr uint16_t kContextEntryFullViewOnly = 0x02;
inline constexpr uint16_t kContextEntryHued = 0x20;

// The pop-up window. One exists at a time (the module's current menu); main thread only. It owns two
// whole-menu images: the normal one (the see-through panel with the texts) and the highlighted one (the
// band colour with the texts), and shows the normal image with the hovered row's band of the other.
class ContextMenuGump : public CGump {
public:
    static constexpr int32_t kShortView = 1;
    static constexpr int32_t kFullView = 2;

    ContextMenuGump(const std::vector<ContextMenuEntry>& entries, int32_t viewMode, uint32_t objectSerial);
    ~ContextMenuGump() override;

    bool HitTest(int px, int py) override;
    void Draw(const GumpRect& clip) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseLeave() override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;

    /// The row of the text area under a local point; -1 outside it.
    int32_t RowAt(int px, int py) const;
    /// Shows the normal image with the row's band highlighted (-1: none).
    void HighlightRow(int32_t row);

    int32_t viewMode = kShortView;
    uint32_t serial = 0;
    std::vector<uint16_t> tags;  ///< of the shown entries, in display order
    GumpSurface normalImage;
    GumpSurface highlightImage;
    int32_t widest = 0;
    int32_t totalHeight = 0;
    int32_t lineHeight = 0;
    int32_t highlightedRow = -1;
    CGump* moreButton = nullptr;
};

// The margins of the text inside the panel.
extern int32_t g_contextMenuMarginX;
extern int32_t g_contextMenuMarginY;

/// Closes a pending menu, remembers the last press point and the serial, and sends 0xBF sub-command 0x13,
/// when the server enables context menus.
void RequestContextMenu(uint32_t serial);
/// The entry message (0xBF sub-command 0x14, read after the sub-command). Ignored unless it answers the
/// serial asked about and that object exists; otherwise the entries replace the old ones and the short
/// view opens.
void ReadContextMenuEntries(PacketReader& reader);
/// Closes an open menu and makes a menu of the entries in the view mode, current, pending and topmost.
ContextMenuGump* ShowContextMenu(int32_t viewMode);
void CloseContextMenu();
bool IsContextMenuPending();
bool ContextMenuHitTest(int x, int y);
// The client never calls it: no caller asks which serial the menu is for.
uint32_t ContextMenuSerial();
/// An object is being released: a menu asked about it closes (it could only send a choice for nothing).
void ContextMenuObjectReleased(CItem& item);
// Serves tests: lets a test read the open menu and the entries.
/// The open menu, or null.
ContextMenuGump* GetContextMenu();
/// The entries of the last entry message.
const std::vector<ContextMenuEntry>& GetContextMenuEntries();
