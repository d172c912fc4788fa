// The context menu: the request, the entry message, the pop-up window and the choice.
#include "gumps/context_menu.h"

#include <algorithm>

#include "assets/legacy/localisation.h"
#include "gumps/button_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "net/feature_flags.h"
#include "net/packet_reader.h"
#include "net/property_packets.h"
#include "render/back_buffer.h"
#include "render/text/unicode_text.h"
#include "world/item.h"
#include "world/object_lists.h"

// Asks the server for an object's commands, shows the answer as a pop-up at the click and sends
// back the tag of the chosen row. RequestContextMenu stores the click and the serial in the shared
// state, ReadContextMenuEntries accepts an answer for that serial only, and ShowContextMenu builds
// the window from the stored entries. The "more" button builds it again in the full view from the
// same entries, with no new request. The window's mouse handlers end in CloseContextMenu, which
// deletes the window.
int32_t g_contextMenuMarginX = 8;
int32_t g_contextMenuMarginY = 8;

namespace {

// The window's look.
constexpr int32_t kPanelArt = 2620;
constexpr int32_t kMoreArt = 5602;
constexpr int32_t kMorePressedArt = 5606;
constexpr uint16_t kDisabledColour = 51794;
constexpr uint16_t kTextColour = 65535;
constexpr uint16_t kBandColour = 45452;
constexpr int32_t kScreenGap = 10;
/// The character-list flag that enables context menus.
constexpr int kContextMenuFlagBit = 3;
/// Entry message forms: 1 with indices from 3000000, 2 with whole numbers.
constexpr uint16_t kIndexedForm = 1;
constexpr uint16_t kNumberedForm = 2;
constexpr int32_t kIndexedTextBase = 3000000;

struct ContextMenuState {
    // Outlive a closed menu; only an accepted entry message replaces them.
    std::vector<ContextMenuEntry> entries;
    int32_t clickX = 0;
    int32_t clickY = 0;
    uint32_t serial = 0;
    ContextMenuGump* menu = nullptr;
    // True from the request on and while a menu is open; true with a null `menu` means that no
    // menu has been shown yet.
    bool pending = false;
};
ContextMenuState g_state;

bool ShownIn(const ContextMenuEntry& entry, int32_t viewMode) {
    return viewMode == ContextMenuGump::kFullView || (entry.flags & kContextEntryFullViewOnly) == 0;
}

void InvalidateObject(uint32_t serial) {
    // Looked up by serial each time, because the object may have gone since the request.
    if (CItem* object = FindObjBySerial(serial)) object->Invalidate();
}

// ShowContextMenu deletes the menu that holds the pressed button, so the argument must not be used
// after the call.
void ShowFullView(CGump*) { ShowContextMenu(ContextMenuGump::kFullView); }

}  // namespace

// ---- The window ----

ContextMenuGump::ContextMenuGump(const std::vector<ContextMenuEntry>& entries, int32_t mode, uint32_t objectSerial)
    : CGump(0, 0, 0, nullptr, 1, 0, 0), viewMode(mode), serial(objectSerial) {
    kindName = "context menu";
    const int32_t mx = g_contextMenuMarginX;
    const int32_t my = g_contextMenuMarginY;
    int ignoredWidth = 0;
    int top = 0;
    // One sample with a descender and a tall letter sets the height of each row, so rows are
    // evenly spaced and a row number can be computed by division.
    MeasureUnicodeText(u"jL", &ignoredWidth, &lineHeight, &top);

    // 1. The shown entries' texts, measured.
    std::vector<CWideString> texts;
    // Points into the caller's entries, so it is good only during construction. `texts`, `shown`
    // and `tags` grow together: one row number indexes all three.
    std::vector<const ContextMenuEntry*> shown;
    bool hasMore = false;
    for (const ContextMenuEntry& entry : entries) {
        // Tested before the skip below, since in the short view the skipped entries are the very
        // ones that call for the "more" button.
        if ((entry.flags & kContextEntryFullViewOnly) != 0) hasMore = true;
        if (!ShownIn(entry, viewMode)) continue;
        CWideString text;
        CliLocLookup(text, static_cast<uint32_t>(entry.number), 0, 1);
        int w = 0;
        int h = 0;
        MeasureUnicodeText(text.GetText() != nullptr ? text.GetText() : u"", &w, &h, &top);
        widest = std::max(widest, w);
        totalHeight += lineHeight;
        texts.push_back(text);
        shown.push_back(&entry);
        tags.push_back(entry.tag);
    }
    const bool withMore = hasMore && viewMode == kShortView;

    // 2. The size, with room for the "more" button in the short view.
    width = widest + 2 * mx;
    height = totalHeight + 2 * my;
    if (withMore) {
        moreButton = new CButtonGump(mx + 10, totalHeight + 2 * my - 5, this, CButtonGump::kPush, 0, ShowFullView,
                                     kMoreArt, kMorePressedArt, 0);
        Attach(moreButton, this);
        height += moreButton->height + my;
    }
    // The base class was constructed with width 0, so the stride has to be set once the real width
    // is known.
    stride = GumpStride(width);

    // 3. The normal image: the panel, see-through on every pixel whose x and y are both odd, and the texts.
    normalImage.Resize(width, height);
    DrawFramedPanel(kPanelArt, normalImage, true);
    // Clears one pixel in four, and does so before the texts are drawn so that the letters stay
    // whole.
    for (int32_t py = 1; py < height; py += 2)
        for (int32_t px = 1; px < width; px += 2) normalImage.At(px, py) = 0;
    // 4. The highlighted image: the band colour everywhere, the texts over it.
    highlightImage.Resize(width, height, kBandColour);
    const GumpRect clip{0, 0, width, height};
    for (size_t row = 0; row < shown.size(); ++row) {
        const ContextMenuEntry& entry = *shown[row];
        const bool disabled = (entry.flags & kContextEntryDisabled) != 0;
        // Disabled wins over an entry's own hue. The highlighted image ignores that hue and uses
        // the plain text colour.
        const uint16_t colour = disabled ? kDisabledColour
                                : (entry.flags & kContextEntryHued) != 0 ? entry.hue
                                                                          : kTextColour;
        // Both images place a text at the same point, so HighlightRow can copy pixels between them
        // by coordinate.
        const int32_t ty = my + static_cast<int32_t>(row) * lineHeight;
        const char16_t* text = texts[row].GetText() != nullptr ? texts[row].GetText() : u"";
        DrawUnicodeText(normalImage.Pixels(), width, text, mx, ty, colour, clip);
        DrawUnicodeText(highlightImage.Pixels(), width, text, mx, ty, disabled ? kDisabledColour : kTextColour,
                        clip);
    }
    // 5. The surface shows the normal image.
    MakeSurface(0, width, height);
    *surfaces[0].surface = normalImage;

    // 6. At the click, kept 10 pixels inside the screen.
    x = std::max(0, std::min(g_state.clickX, GetScreenWidth() - width - kScreenGap));
    // The outer max wins, so a menu taller than the screen starts at 0. A click at y 590 on a 600
    // pixel screen with a 64 pixel menu gives 526.
    y = std::max(0, std::min(g_state.clickY, GetScreenHeight() - height - kScreenGap));
}

ContextMenuGump::~ContextMenuGump() {
    // Show and Close clear the pointer before deleting, so this applies when the menu is destroyed
    // some other way; the state then holds no dangling pointer.
    if (g_state.menu == this) {
        g_state.menu = nullptr;
        g_state.pending = false;
    }
}

// The whole rectangle counts, including the see-through pixels.
bool ContextMenuGump::HitTest(int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; }

void ContextMenuGump::Draw(const GumpRect& clip) { CGump::Draw(clip); }

int32_t ContextMenuGump::RowAt(int px, int py) const {
    const int32_t mx = g_contextMenuMarginX;
    const int32_t my = g_contextMenuMarginY;
    // Margins and the "more" button lie outside the text area. The height test ends the division
    // by zero and the lower bound keeps the result within the shown rows: with margin 8 and rows
    // of 16, py 41 gives 33 / 16 = 2.
    if (lineHeight <= 0 || px < mx || px >= mx + widest || py < my || py >= my + totalHeight) return -1;
    return (py - my) / lineHeight;
}

void ContextMenuGump::HighlightRow(int32_t row) {
    highlightedRow = row;
    GumpSurface& surface = *surfaces[0].surface;
    // Restoring the whole normal image first wipes the band of the row highlighted before.
    surface = normalImage;
    if (row < 0) return;
    const int32_t top = g_contextMenuMarginY + row * lineHeight;
    for (int32_t py = top; py < top + lineHeight && py < height; ++py)
        for (int32_t px = g_contextMenuMarginX; px < g_contextMenuMarginX + widest && px < width; ++px)
            surface.At(px, py) = highlightImage.At(px, py);
}

void ContextMenuGump::OnMouseOver(int px, int py) {
    InvalidateObject(serial);
    GetGumpBoundary().setDefaultCursor(0);
    const int32_t row = RowAt(px, py);
    // The images are copied only when the pointer changes rows, not on each move.
    if (row != highlightedRow) HighlightRow(row);
}

void ContextMenuGump::OnMouseLeave() {
    InvalidateObject(serial);
    HighlightRow(-1);
}

// A release over a row sends its tag if the object still exists; a release elsewhere just closes.
// CloseContextMenu deletes this window, so it comes last and no member may be read after it.
void ContextMenuGump::OnLeftUp(int px, int py) {
    const int32_t row = RowAt(px, py);
    if (row >= 0 && row < static_cast<int32_t>(tags.size()) && FindObjBySerial(serial) != nullptr) {
        PacketBuffer<16> packet;
        BuildContextMenuChoicePacket(packet, serial, tags[static_cast<size_t>(row)]);
        SendPacket(packet);
    }
    CloseContextMenu();
}

void ContextMenuGump::OnRightUp(int, int) { CloseContextMenu(); }

// ---- The module ----

void RequestContextMenu(uint32_t serial) {
    if (!IsCharacterListFlagSet(kContextMenuFlagBit)) return;
    // Closing comes before the new values are stored, because it redraws the object of the old
    // serial and clears `pending`.
    CloseContextMenu();
    GetLastMouseDownPos(&g_state.clickX, &g_state.clickY);
    g_state.serial = serial;
    g_state.pending = true;
    PacketBuffer<16> packet;
    BuildContextMenuRequestPacket(packet, serial);
    SendPacket(packet);
}

void ReadContextMenuEntries(PacketReader& reader) {
    const uint16_t form = reader.U16();
    const uint32_t serial = reader.U32();
    const uint8_t count = reader.U8();
    // Entries collect in a local list, so a message that is cut short or refused leaves the stored
    // ones untouched.
    std::vector<ContextMenuEntry> entries;
    for (uint8_t i = 0; i < count && reader.Ok(); ++i) {
        ContextMenuEntry entry;
        if (form == kNumberedForm) {
            entry.number = reader.S32();
            entry.tag = reader.U16();
            // This form carries no extra words, so the flags that announce them are dropped: 0x21
            // becomes 0x01. A kept hue flag would have the text drawn in hue 0.
            entry.flags = reader.U16() & static_cast<uint16_t>(~(0x04 | 0x20 | 0x40 | 0x80));
        } else {
            entry.tag = reader.U16();
            // Index 6123 becomes text 3006123.
            entry.number = kIndexedTextBase + reader.U16();
            entry.flags = reader.U16();
            // The optional words follow in this order, and a missed one would shift all later
            // entries. Bits 0x80 and 0x04 share one word; flags 0x60 bring extraB and then the
            // hue.
            if ((entry.flags & 0x84) != 0) entry.extraA = reader.U16();
            if ((entry.flags & 0x40) != 0) entry.extraB = reader.U16();
            if ((entry.flags & kContextEntryHued) != 0) entry.hue = reader.U16();
        }
        entries.push_back(entry);
    }
    if (!reader.Ok() || (form != kIndexedForm && form != kNumberedForm)) return;
    // Drops a late answer to an earlier request.
    if (serial != g_state.serial || FindObjBySerial(serial) == nullptr) return;
    g_state.entries = std::move(entries);
    ShowContextMenu(ContextMenuGump::kShortView);
}

ContextMenuGump* ShowContextMenu(int32_t viewMode) {
    if (g_state.menu != nullptr) {
        InvalidateObject(g_state.serial);
        ContextMenuGump* old = g_state.menu;
        // Cleared before the delete so that the destructor leaves the shared state alone.
        g_state.menu = nullptr;
        delete old;
    }
    // The constructor reads the stored click, so the full view opens from the same point as the
    // short one.
    auto* menu = new ContextMenuGump(g_state.entries, viewMode, g_state.serial);
    g_state.menu = menu;
    g_state.pending = true;
    CGump::Attach(menu, nullptr);
    menu->BringToFront(true);
    return menu;
}

void CloseContextMenu() {
    // Cleared even when no menu is open, which ends the waiting state of an unanswered request.
    g_state.pending = false;
    if (g_state.menu == nullptr) return;
    InvalidateObject(g_state.serial);
    ContextMenuGump* menu = g_state.menu;
    g_state.menu = nullptr;
    delete menu;
}

bool IsContextMenuPending() { return g_state.pending; }

bool ContextMenuHitTest(int x, int y) {
    if (g_state.menu == nullptr) return false;
    int px = x;
    int py = y;
    CGump::ScreenToLocal(g_state.menu, px, py);
    return g_state.menu->HitTest(px, py);
}

uint32_t ContextMenuSerial() { return g_state.serial; }

void ContextMenuObjectReleased(CItem& item) {
    if (g_state.menu != nullptr && g_state.serial == item.serial) CloseContextMenu();
}

ContextMenuGump* GetContextMenu() { return g_state.menu; }

const std::vector<ContextMenuEntry>& GetContextMenuEntries() { return g_state.entries; }
