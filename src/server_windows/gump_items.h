// The elements of a server-defined gump: pictures, texts, buttons, check boxes, radio buttons, text entries,
// HTML texts, group containers and the virtue picture, with their hit tests, input and drawing.
#pragma once

#include <cstdint>
#include <string>

#include "gumps/gump_handle.h"

class GenericGump;
class HTMLBox;
struct GumpSurface;

/// Element kinds, as the layout commands make them.
enum GumpItemKind : int32_t {
    kItemGroup = 0,
    kItemPicture = 1,
    kItemTilePicture = 2,
    kItemFramedPanel = 3,
    kItemText = 4,
    kItemButton = 5,
    kItemCheckBox = 6,
    kItemRadio = 7,
    kItemTextEntry = 8,
    kItemCroppedText = 9,
    kItemHtml = 10,
    kItemCheckerTrans = 11,
    kItemTiledPicture = 12,
    kItemTileButton = 13,
    kItemPartPicture = 14,
    kItemPartialHuePicture = 15,
    kItemHuedTilePicture = 16,
};

/// Button flags.
inline constexpr int32_t kReplyButtonFlag = 1;
inline constexpr int32_t kPageButtonFlag = 2;
/// A tooltip number that means none.
inline constexpr int32_t kNoTooltipNumber = -123;
/// The most characters a player can type into an entry, and the most an entry replies with.
inline constexpr int32_t kMaxEntryCharacters = 239;

// Elements form a tree owned by their gump: a singly linked top-level list, and under each group element a
// child list. An element owns its children, its text and (an HTML element) its view. The tree can be deep
// (groups nest), so every walk over it is iterative. Main thread only.
class GGumpItem {
public:
    explicit GGumpItem(int32_t itemKind);
    GGumpItem(const GGumpItem&) = delete;
    GGumpItem& operator=(const GGumpItem&) = delete;
    /// Destroys the children first (iteratively), then the element's own parts.
    virtual ~GGumpItem();

    /// Draws the element itself onto the gump's surface (not its children).
    virtual void Draw(GenericGump& gump);
    /// The element under a point: the last active child that answers, else the element itself by its
    /// rectangle (a group never answers for itself).
    virtual GGumpItem* HitTest(int px, int py);
    /// A pointer position over the element, or (-1, -1) when the pointer left it.
    virtual void Hover(int px, int py);
    /// 1 lets the press go on to further elements, 0 stops it.
    virtual int Press(int px, int py, GenericGump& gump);
    /// 1 lets the release go on to further elements, 0 stops it.
    virtual int Release(int px, int py, GenericGump& gump);
    virtual void Enter();
    virtual void Leave();
    virtual bool IsHtml() const { return false; }

    /// A key for the element that holds the gump's keyboard focus (text entries).
    void OnKey(uint32_t code, GenericGump& gump);
    /// Active: page 0, or the page shown by the parent (its own page) or by the gump.
    bool IsActive(int32_t gumpPage) const;
    /// The element's right and bottom edges, negative sizes counting as 0.
    int64_t RightEdge() const { return int64_t{x} + (width > 0 ? width : 0); }
    int64_t BottomEdge() const { return int64_t{y} + (height > 0 ? height : 0); }
    bool Contains(int px, int py) const {
        return px >= x && int64_t{px} < RightEdge() && py >= y && int64_t{py} < BottomEdge();
    }
    /// Appends a child at the end of the child list.
    void AppendChild(GGumpItem* child);

    // ---- Fields ----
    GGumpItem* parent = nullptr;
    int32_t page = 0;
    int32_t ownPage = 0;
    int32_t group = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    /// Up / off / picture art; for texts the hue row of the text colour.
    int32_t art1 = 0;
    /// Down / on art.
    int32_t art2 = 0;
    GGumpItem* firstChild = nullptr;
    GGumpItem* lastChild = nullptr;
    GGumpItem* next = nullptr;
    /// Next text entry of the tab ring.
    GGumpItem* nextEntry = nullptr;
    int32_t kind = 0;
    std::u16string text;
    int32_t buttonFlags = 0;
    int32_t id = 0;
    /// Initial state, page parameter, limit or source x by kind.
    int32_t value = 0;
    /// Source y (part picture) or tile graphic (tile button).
    int32_t sourceYOrTile = 0;
    int32_t tileHue = 0;
    int32_t tileX = 0;
    int32_t tileY = 0;
    int32_t state = 0;
    int32_t hue = 0;
    int32_t hoverX = -1;
    int32_t hoverY = -1;
    GenericGump* owner = nullptr;
    int32_t labelStyle = 0;
    int32_t tooltipNumber = kNoTooltipNumber;
    std::u16string tooltipText;
    uint32_t propertySerial = 0;
    uint8_t inputEnabled = 1;

    // ---- Tree order bookkeeping (the layout parser's group index) ----
    /// Depth in the tree (top level 1), a skip link to an ancestor, and the position among siblings.
    int32_t depth = 1;
    GGumpItem* jump = nullptr;
    uint32_t siblingIndex = 0;
    uint32_t childCount = 0;
    /// Marks of one pass: drawn in the current redraw; hovered in the current hover pass.
    uint8_t shownMark = 0;
    uint8_t hoverMark = 0;
};

/// An HTML text: its view is a child gump of the gump.
class GGumpHTMLItem : public GGumpItem {
public:
    /// Makes the view (none for an empty text) with the style the flags give, its text and rectangle.
    GGumpHTMLItem(GenericGump& gump, int32_t ix, int32_t iy, int32_t w, int32_t h, const std::u16string& html,
                  bool background, bool scrollbar, int32_t colour);
    ~GGumpHTMLItem() override;
    GGumpItem* HitTest(int px, int py) override;
    bool IsHtml() const override { return true; }
    /// Shows or hides the view (active elements show it).
    void SetViewVisible(bool shown);

    BasicGumpHandle<HTMLBox> view;
    /// The style and colour the view was made with.
    uint32_t style = 0;
    int32_t colour = 0;
};

/// A tile picture; a picture made while the no-input switch was on takes no input.
class GGumpItemTilePic : public GGumpItem {
public:
    GGumpItemTilePic(int32_t itemKind, bool noInput) : GGumpItem(itemKind) { inputEnabled = noInput ? 0 : 1; }
};

/// A virtue picture: a double click sends its own reply; hovering shows a framed label.
class VirtueGumpItem : public GGumpItem {
public:
    VirtueGumpItem() : GGumpItem(kItemPicture) {}
    int Press(int px, int py, GenericGump& gump) override;
    int Release(int px, int py, GenericGump& gump) override;
    void Enter() override;
    void Leave() override;

    /// The label element in the gump's top-level list, once made.
    GGumpItem* label = nullptr;
    uint32_t lastClickTime = 0;
};

/// The text of the virtue label for a picture's art and hue: " " and the localised text, or "INVALID".
std::u16string VirtueLabelText(int32_t art, int32_t hue);
/// The localised number of a virtue picture's label; 0 when the art is not a virtue.
uint32_t VirtueLabelNumber(int32_t art, int32_t hue);

/// Sizes and places a virtue label for a text of that size: 8 and 4 wider and higher, centred on (155, 165).
void PlaceVirtueLabel(GGumpItem& label, int textWidth, int textHeight);
/// The art alias rule of tile graphics: the alias of graphic + 0x4000 less 0x4000 when the art table holds
/// it; `aliased` tells whether it did.
int32_t AliasTileGraphic(int32_t graphic, bool* aliased);
/// The hue the art table stores with an aliased graphic's art id.
int32_t AliasTileHue(int32_t graphic);
