// The elements of a server gump: their input, hit tests, hover and drawing into the gump's surface.
#include "server_windows/gump_items.h"

#include <algorithm>
#include <vector>

#include "assets/legacy/def_tables.h"
#include "assets/legacy/localisation.h"
#include "base/time_source.h"
#include "gumps/double_click_time.h"
#include "gumps/gump_manager.h"
#include "gumps/html_box.h"
#include "gumps/panel_drawers.h"
#include "net/packet_codec.h"
#include "render/art.h"
#include "render/colors.h"
#include "render/hues/hues.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "server_windows/generic_gump.h"
#include "gumps/gump_boundary.h"
#include "world/player.h"
#include "world/tile_data.h"

namespace {

// ---- Tables ----

/// The caret shown after the text of a focused entry (shared with the other Unicode edit fields).
constexpr char16_t kCaretText[] = u"_";
constexpr char16_t kEllipsis[] = u"...";
/// The colour of a virtue label's frame, and the mask that halves a pixel under the label.
constexpr uint16_t kLabelFrameColour = 0x7FC0;
constexpr uint16_t kHalveMask = 0x7DEF;
/// Where a virtue label is centred.
constexpr int kLabelCentreX = 155;
constexpr int kLabelCentreY = 165;
/// The gump id and first localised number of the virtue reply and labels.
constexpr uint32_t kVirtueGumpId = 461;
constexpr uint32_t kVirtueTextBase = 1051000;
constexpr uint32_t kReplyId = 0xB1;

struct VirtueRow {
    int32_t art;
    int32_t hues[3];
};
constexpr VirtueRow kVirtues[] = {
    {108, {1153, 2403, 2405}}, {110, {1546, 1551, 42}},  {105, {2212, 2215, 52}}, {111, {2405, 2301, 1152}},
    {112, {234, 2117, 32}},    {107, {17, 617, 317}},    {109, {2209, 2211, 66}}, {106, {1347, 1351, 97}},
};

// ---- Scratch pixels ----

/// The part of an element's rectangle that lies on the surface, with the element's own offset of it.
struct Window {
    int left = 0;    ///< surface coordinates
    int top = 0;
    int width = 0;
    int height = 0;
    int offsetX = 0;  ///< element coordinates of the window's top-left
    int offsetY = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
};

Window VisibleWindow(const GGumpItem& item, const GumpSurface& surface, int margin) {
    const int64_t w = std::max(item.width, 0);
    const int64_t h = std::max(item.height, 0);
    // The element's own rectangle widened by the margin, cut to the element and to the surface.
    const int64_t left = std::max<int64_t>({int64_t{item.x}, int64_t{0}});
    const int64_t top = std::max<int64_t>({int64_t{item.y}, int64_t{0}});
    const int64_t right = std::min<int64_t>(int64_t{item.x} + w, surface.width);
    const int64_t bottom = std::min<int64_t>(int64_t{item.y} + h, surface.height);
    Window window;
    if (right <= left || bottom <= top) return window;
    const int64_t wl = std::max<int64_t>(left - margin, item.x);
    const int64_t wt = std::max<int64_t>(top - margin, item.y);
    const int64_t wr = std::min<int64_t>(right + margin, int64_t{item.x} + w);
    const int64_t wb = std::min<int64_t>(bottom + margin, int64_t{item.y} + h);
    window.left = static_cast<int>(wl);
    window.top = static_cast<int>(wt);
    window.width = static_cast<int>(wr - wl);
    window.height = static_cast<int>(wb - wt);
    window.offsetX = static_cast<int>(wl - item.x);
    window.offsetY = static_cast<int>(wt - item.y);
    return window;
}

std::vector<uint16_t>& Scratch(const Window& window) {
    static std::vector<uint16_t> pixels;
    pixels.assign(static_cast<size_t>(window.width) * static_cast<size_t>(window.height), 0);
    return pixels;
}

/// Whether the surface takes 565 pixels: the display's setting as it was when the element began to draw
/// (the art drawers run with the setting off, so that element pixels stay 555 until they are copied).
bool g_surface565 = false;

/// Copies the scratch of a window onto the surface, skipping 0 pixels (cut to the surface).
void CopyWindow(const std::vector<uint16_t>& pixels, const Window& window, GumpSurface& surface) {
    for (int row = 0; row < window.height; ++row) {
        const int sy = window.top + row;
        if (sy < 0 || sy >= surface.height) continue;
        for (int column = 0; column < window.width; ++column) {
            const int sx = window.left + column;
            if (sx < 0 || sx >= surface.width) continue;
            uint16_t p = pixels[static_cast<size_t>(row) * window.width + column];
            if (p == 0) continue;
            if (g_surface565) p = ConvertColor555To565(p);
            surface.At(sx, sy) = p;
        }
    }
}

/// Art drawers convert to 565 themselves; element pixels are kept 555 until they are copied.
class Draw555 {
public:
    Draw555() : saved_(g_use565) {
        g_surface565 = g_use565;
        g_use565 = false;
    }
    ~Draw555() { g_use565 = saved_; }

private:
    bool saved_;
};

/// Keeps the shared draw target and hue as they were.
class DrawTargetScope {
public:
    DrawTargetScope() : bits_(GetDrawTargetBits()), pitch_(GetDrawTargetPitch()), hue_(g_spanHueIndex) {}
    ~DrawTargetScope() {
        SetDrawTarget(bits_, pitch_);
        g_spanHueIndex = hue_;
    }

private:
    uint16_t* bits_;
    int pitch_;
    int hue_;
};

/// A gump art (up or down face) into the scratch, hued by the element's hue (used as the row itself).
void DrawArtFace(const GGumpItem& item, std::vector<uint16_t>& pixels, const Window& window) {
    const int32_t art = item.state != 0 ? item.art2 : item.art1;
    SpanFunction span = CopySpanTransparent;
    if (item.hue != 0) {
        g_spanHueIndex = item.hue;
        span = item.kind == kItemPartialHuePicture ? PartialHueTransparentSpan : HueTransparentSpan;
    }
    DrawGumpArt(span, art, -window.offsetX, -window.offsetY, pixels.data(), window.width, window.height);
}

/// An item art image of a tile graphic into the scratch at (ox, oy) of the element, cut to the clip.
void DrawTileImage(int32_t graphic, int32_t hueRow, bool hued, bool partial, std::vector<uint16_t>& pixels,
                   const Window& window, int ox, int oy, const ClipRect& elementClip) {
    const uint8_t* record = GetArtImage(static_cast<int>(graphic & 0xFFFF) + kItemArtIdBase);
    if (record == nullptr) return;
    const ArtImage image(record);
    SpanFunction span = CopySpanTransparent;
    if (hued) {
        g_spanHueIndex = hueRow;
        span = partial ? PartialHueTransparentSpan : HueTransparentSpan;
    }
    SetDrawTarget(pixels.data(), window.width);
    ClipRect clip{std::max(elementClip.left - window.offsetX, 0), std::max(elementClip.top - window.offsetY, 0),
                  std::min(elementClip.right - window.offsetX, window.width),
                  std::min(elementClip.bottom - window.offsetY, window.height)};
    if (clip.left >= clip.right || clip.top >= clip.bottom) return;
    DrawArtImageClipped(span, image, clip, ox - window.offsetX, oy - window.offsetY);
}

bool TileIsPartialHue(int32_t graphic) {
    return (GetItemTileDataFlags(static_cast<uint32_t>(graphic) & 0xFFFF) & kTileFlagPartialHue) != 0;
}

/// The longest prefix of the text that fits before "..." in the width, and the dots.
std::u16string CropWithEllipsis(const std::u16string& text, int width) {
    const int dots = GetUnicodeTextWidth(kEllipsis);
    // The prefix widths grow with n, so the first n that no longer fits ends the search.
    int fitting = -1;
    int sum = 0;
    for (size_t n = 0; n <= text.size(); ++n) {
        if (n > 0) sum += GetUnicodeCharWidth(text[n - 1]);
        if (sum + dots < width) {
            fitting = static_cast<int>(n);
        } else {
            break;
        }
    }
    if (fitting < 0) return kEllipsis;
    return text.substr(0, static_cast<size_t>(fitting)) + kEllipsis;
}

/// Every transparent pixel next to a text pixel becomes colour 1.
void Outline(std::vector<uint16_t>& pixels, int w, int h) {
    std::vector<uint8_t> lit(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) lit[i] = pixels[i] != 0 ? 1 : 0;
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
            uint16_t& p = pixels[static_cast<size_t>(yy) * w + xx];
            if (p != 0) continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int nx = xx + dx;
                    const int ny = yy + dy;
                    if ((dx != 0 || dy != 0) && nx >= 0 && ny >= 0 && nx < w && ny < h &&
                        lit[static_cast<size_t>(ny) * w + nx] != 0)
                        near = true;
                }
            if (near) p = 1;
        }
}

/// Texts, entries and cropped texts: drawn at (1, 1) of the element, outlined, then copied (a label
/// halves what lies under it and gets a frame).
void DrawTextItem(GGumpItem& item, GumpSurface& surface) {
    if (item.kind == kItemTextEntry && item.state != 0) {
        // A focused entry keeps no more than its limit, for good.
        const size_t limit = static_cast<size_t>(std::max(item.value, 0));
        if (item.text.size() > limit) item.text.resize(limit);
    }
    // One pixel more on each side, so that the outline of text just outside the surface is right.
    const Window window = VisibleWindow(item, surface, 1);
    if (window.Empty()) return;
    std::vector<uint16_t>& pixels = Scratch(window);
    const uint16_t colour = GetHueColor(item.art1, 30);
    const GumpRect clip{0, 0, window.width, window.height};
    const int px = 1 - window.offsetX;
    const int py = 1 - window.offsetY;
    if (item.kind == kItemCroppedText && GetUnicodeTextWidth(item.text.c_str()) > item.width) {
        const std::u16string shown = CropWithEllipsis(item.text, item.width);
        DrawUnicodeText(pixels.data(), window.width, shown.c_str(), px, py, colour, clip);
    } else {
        std::u16string shown = item.text;
        if (item.kind == kItemTextEntry && item.state != 0) shown += kCaretText;
        DrawUnicodeTextWrapped(pixels.data(), item.width, window.width, shown.c_str(), px, py, colour, clip, false);
    }
    Outline(pixels, window.width, window.height);
    if (item.labelStyle != 1 || g_surface565) {
        CopyWindow(pixels, window, surface);
        return;
    }
    // The label: a frame along the rectangle's edges, then every pixel of the rectangle is the text's or the
    // surface's halved.
    const int64_t right = item.RightEdge() - 1;
    const int64_t bottom = item.BottomEdge() - 1;
    for (int64_t yy = std::max<int64_t>(item.y, 0); yy <= std::min<int64_t>(bottom, surface.height - 1); ++yy)
        for (int64_t xx = std::max<int64_t>(item.x, 0); xx <= std::min<int64_t>(right, surface.width - 1); ++xx) {
            const bool edge = xx == item.x || xx == right || yy == item.y || yy == bottom;
            uint16_t& target = surface.At(static_cast<int>(xx), static_cast<int>(yy));
            if (edge) target = kLabelFrameColour;
            const int64_t wx = xx - window.left;
            const int64_t wy = yy - window.top;
            const uint16_t textPixel = pixels[static_cast<size_t>(wy) * window.width + static_cast<size_t>(wx)];
            target = textPixel != 0 ? textPixel : static_cast<uint16_t>((target >> 1) & kHalveMask);
        }
}

void Redraw(GenericGump* gump) {
    if (gump != nullptr) gump->Redraw();
}

}  // namespace

// ---- Shared helpers ----

int32_t AliasTileGraphic(int32_t graphic, bool* aliased) {
    if (aliased != nullptr) *aliased = false;
    const uint32_t artId = (static_cast<uint32_t>(graphic) + kItemArtIdBase) & 0xFFFF;
    if (DefTables.art == nullptr || !DefTables.art->Contains(static_cast<uint16_t>(artId))) return graphic;
    if (aliased != nullptr) *aliased = true;
    return static_cast<int32_t>(DefTables.art->PickRandomAlias(static_cast<uint16_t>(artId), 0)) - kItemArtIdBase;
}

int32_t AliasTileHue(int32_t graphic) {
    const uint32_t artId = (static_cast<uint32_t>(graphic) + kItemArtIdBase) & 0xFFFF;
    return DefTables.art != nullptr ? DefTables.art->LookupHue(static_cast<uint16_t>(artId)) : 0;
}

void PlaceVirtueLabel(GGumpItem& label, int textWidth, int textHeight) {
    label.width = textWidth + 8;
    label.height = textHeight + 4;
    label.x = kLabelCentreX - (textWidth + 8) / 2;
    label.y = kLabelCentreY - (textHeight + 4) / 2;
}

uint32_t VirtueLabelNumber(int32_t art, int32_t hue) {
    for (size_t row = 0; row < std::size(kVirtues); ++row) {
        if (kVirtues[row].art != art) continue;
        uint32_t number = kVirtueTextBase + static_cast<uint32_t>(row);
        if (hue == kVirtues[row].hues[0]) number += 8;
        if (hue == kVirtues[row].hues[1]) number += 16;
        if (hue == kVirtues[row].hues[2]) number += 24;
        return number;
    }
    return 0;
}

std::u16string VirtueLabelText(int32_t art, int32_t hue) {
    const uint32_t number = VirtueLabelNumber(art, hue);
    if (number == 0) return u"INVALID";
    CWideString text;
    CliLocLookup(text, number);
    std::u16string label = u" ";
    if (text.c_str() != nullptr) label += text.c_str();
    return label;
}

// ---- GGumpItem ----

GGumpItem::GGumpItem(int32_t itemKind) : kind(itemKind) {}

GGumpItem::~GGumpItem() {
    // Children first, without recursion: groups may nest as deep as the layout is long.
    std::vector<GGumpItem*> work;
    for (GGumpItem* child = firstChild; child != nullptr; child = child->next) work.push_back(child);
    firstChild = lastChild = nullptr;
    while (!work.empty()) {
        GGumpItem* item = work.back();
        work.pop_back();
        for (GGumpItem* child = item->firstChild; child != nullptr; child = child->next) work.push_back(child);
        item->firstChild = item->lastChild = nullptr;
        delete item;
    }
}

bool GGumpItem::IsActive(int32_t gumpPage) const {
    if (page == 0) return true;
    return parent != nullptr ? page == parent->ownPage : page == gumpPage;
}

void GGumpItem::AppendChild(GGumpItem* child) {
    child->parent = this;
    child->siblingIndex = childCount++;
    if (lastChild != nullptr) {
        lastChild->next = child;
    } else {
        firstChild = child;
    }
    lastChild = child;
}

GGumpItem* GGumpItem::HitTest(int px, int py) {
    auto self = [px, py](GGumpItem* item) -> GGumpItem* {
        if (item->IsHtml()) return item->HitTest(px, py);
        if (item->kind == kItemGroup) return nullptr;
        return item->Contains(px, py) ? item : nullptr;
    };
    if (firstChild == nullptr) return self(this);
    // The last active child that answers wins: the children are asked from the last, depth first, and
    // the first answer is the result. The walk keeps its own stack.
    struct Frame {
        GGumpItem* node;
        std::vector<GGumpItem*> children;
    };
    std::vector<Frame> stack;
    auto push = [&stack](GGumpItem* node) {
        Frame frame{node, {}};
        for (GGumpItem* child = node->firstChild; child != nullptr; child = child->next)
            if (child->page == 0 || child->page == node->ownPage) frame.children.push_back(child);
        stack.push_back(std::move(frame));
    };
    push(this);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (!frame.children.empty()) {
            GGumpItem* child = frame.children.back();
            frame.children.pop_back();
            if (child->firstChild == nullptr || child->IsHtml()) {
                if (GGumpItem* hit = self(child)) return hit;
            } else {
                push(child);
            }
            continue;
        }
        GGumpItem* node = frame.node;
        stack.pop_back();
        if (GGumpItem* hit = self(node)) return hit;
    }
    return nullptr;
}

void GGumpItem::Hover(int px, int py) {
    if (inputEnabled == 0) return;
    if (px == -1 && py == -1) {
        if (hoverX != -1 || hoverY != -1) {
            Leave();
            GetGumpBoundary().hideItemPropGump(1);
        }
    } else if (hoverX == -1 && hoverY == -1) {
        Enter();
        if (propertySerial != 0) GetGumpBoundary().showItemProps(propertySerial, false);
    }
    hoverX = px;
    hoverY = py;
}

int GGumpItem::Press(int, int, GenericGump& gump) {
    if (inputEnabled == 0) return 1;
    switch (kind) {
        case kItemButton:
        case kItemTileButton:
            state = 1;
            gump.pressedElement = this;
            gump.Redraw();
            break;
        case kItemCheckBox:
        case kItemRadio:
            gump.pressedElement = this;
            break;
        case kItemTextEntry:
            CommitFocusGump();
            SetFocusGump(&gump);
            state = 1;
            gump.focusedEntry = this;
            gump.Redraw();
            break;
        default:
            break;
    }
    return 1;
}

int GGumpItem::Release(int px, int py, GenericGump& gump) {
    if (inputEnabled == 0) return 1;
    gump.pressedElement = nullptr;
    const bool inside = Contains(px, py);
    switch (kind) {
        case kItemButton:
        case kItemTileButton:
            if (inside && (buttonFlags & kReplyButtonFlag) != 0) {
                gump.SendReply(id);
                // One gump stays open with its button held; every other closes once the pass returns.
                if (!(gump.gumpId == GenericGump::kStayOpenGumpId && id != 0)) gump.RequestDestroy();
                return 0;
            }
            if (inside && (buttonFlags & kPageButtonFlag) != 0) {
                if (parent != nullptr) {
                    parent->ownPage = value;
                } else {
                    gump.currentPage = value;
                }
            }
            state = 0;
            gump.Redraw();
            return 1;
        case kItemCheckBox:
            if (inside) {
                state = state != 0 ? 0 : 1;
                gump.Redraw();
            }
            return 1;
        case kItemRadio:
            if (inside) {
                if (state == 0) {
                    GGumpItem* sibling = parent != nullptr ? parent->firstChild : gump.elements;
                    for (; sibling != nullptr; sibling = sibling->next)
                        if (sibling->kind == kItemRadio) sibling->state = 0;
                    state = 1;
                }
                gump.Redraw();
            }
            return 1;
        default:
            return 1;
    }
}

void GGumpItem::Enter() {}
void GGumpItem::Leave() {}

void GGumpItem::OnKey(uint32_t code, GenericGump& gump) {
    if (inputEnabled == 0) return;
    switch (code) {
        case 8:
        case 0xE02E:
            if (!text.empty()) {
                text.pop_back();
                gump.Redraw();
            }
            return;
        case 9:
            if (nextEntry != nullptr) {
                GGumpItem* const to = nextEntry;
                CommitFocusGump();
                SetFocusGump(&gump);
                state = 0;
                to->state = 1;
                gump.focusedEntry = to;
                gump.Redraw();
            }
            return;
        case 13:
        case 27:
            CommitFocusGump();
            return;
        default:
            break;
    }
    if (code >= 0xE023 && code <= 0xE028) return;
    if (code > 0xFFFF) return;
    if (!HasUnicodeGlyph(static_cast<char16_t>(code))) return;
    if (text.size() >= static_cast<size_t>(kMaxEntryCharacters)) return;
    text.push_back(static_cast<char16_t>(code));
    gump.Redraw();
}

void GGumpItem::Draw(GenericGump& gump) {
    GumpSurface& surface = gump.Surface();
    const Draw555 keep555;
    const DrawTargetScope keepTarget;
    switch (kind) {
        case kItemGroup:
        case kItemHtml:
            return;
        case kItemText:
        case kItemTextEntry:
        case kItemCroppedText:
            DrawTextItem(*this, surface);
            return;
        case kItemCheckerTrans: {
            const int64_t right = std::min<int64_t>(RightEdge(), surface.width);
            const int64_t bottom = std::min<int64_t>(BottomEdge(), surface.height);
            for (int64_t yy = std::max<int64_t>(y, 0); yy < bottom; ++yy)
                for (int64_t xx = std::max<int64_t>(x, 0); xx < right; ++xx)
                    if (((xx - x) + (yy - y)) % 2 == 0) surface.At(static_cast<int>(xx), static_cast<int>(yy)) = 0;
            return;
        }
        default:
            break;
    }
    const Window window = VisibleWindow(*this, surface, 0);
    if (window.Empty()) return;
    std::vector<uint16_t>& pixels = Scratch(window);
    switch (kind) {
        case kItemPicture:
        case kItemButton:
        case kItemCheckBox:
        case kItemRadio:
        case kItemPartialHuePicture:
            DrawArtFace(*this, pixels, window);
            break;
        case kItemTileButton: {
            DrawArtFace(*this, pixels, window);
            bool aliased = false;
            const int32_t graphic = AliasTileGraphic(sourceYOrTile, &aliased);
            const int32_t aliasHue = aliased ? AliasTileHue(sourceYOrTile) : 0;
            const int32_t tileHueNow = aliasHue != 0 ? aliasHue : tileHue;
            const int32_t row = tileHueNow > 60000 ? 1 : tileHueNow - 1;
            DrawTileImage(graphic, row, tileHueNow != 0, TileIsPartialHue(graphic), pixels, window, tileX, tileY,
                          ClipRect{0, 0, std::max(width, 0), std::max(height, 0)});
            break;
        }
        case kItemTilePicture:
        case kItemHuedTilePicture: {
            bool aliased = false;
            const int32_t graphic = AliasTileGraphic(art1, &aliased);
            const int32_t aliasHue = aliased ? AliasTileHue(art1) : 0;
            const int32_t hueNow = aliasHue != 0 ? aliasHue : hue;
            const bool partial = kind == kItemHuedTilePicture && TileIsPartialHue(graphic);
            DrawTileImage(graphic, hueNow - 1, hueNow != 0, partial, pixels, window, 0, 0,
                          ClipRect{0, 0, std::max(width, 0), std::max(height, 0)});
            break;
        }
        case kItemFramedPanel: {
            // The frame of the whole rectangle, drawn only where the window shows it.
            GumpSurface panel(window.width, window.height);
            if (art1 == 2053 || art1 == 2054 || art1 == 30584) {
                DrawGumpArt(CopySpanTransparent, art1, -window.offsetX, -window.offsetY, panel.Pixels(), panel.width,
                            panel.height);
            } else {
                DrawResizePic(-window.offsetX, -window.offsetY, std::max(width, 0), std::max(height, 0), art1, panel,
                              true);
            }
            pixels.assign(panel.pixels.begin(), panel.pixels.end());
            break;
        }
        case kItemTiledPicture: {
            int aw = 0;
            int ah = 0;
            GetGumpArtSize(art1, &aw, &ah);
            if (aw <= 0 || ah <= 0) break;
            if (int64_t{aw} * ah <= int64_t{window.width} * window.height) {
                // A small art is decoded once and repeated pixel by pixel from the element's corner.
                std::vector<uint16_t> tile(static_cast<size_t>(aw) * static_cast<size_t>(ah), 0);
                DrawGumpArt(CopySpanTransparent, art1, 0, 0, tile.data(), aw, ah);
                for (int row = 0; row < window.height; ++row) {
                    const uint16_t* source = &tile[static_cast<size_t>((row + window.offsetY) % ah) * aw];
                    uint16_t* target = &pixels[static_cast<size_t>(row) * window.width];
                    for (int column = 0; column < window.width; ++column)
                        target[column] = source[(column + window.offsetX) % aw];
                }
                break;
            }
            // A large one: the few copies that reach the window.
            for (int64_t ty = (window.offsetY / ah) * int64_t{ah}; ty < window.offsetY + window.height; ty += ah)
                for (int64_t tx = (window.offsetX / aw) * int64_t{aw}; tx < window.offsetX + window.width; tx += aw)
                    DrawGumpArt(CopySpanTransparent, art1, static_cast<int>(tx - window.offsetX),
                                static_cast<int>(ty - window.offsetY), pixels.data(), window.width, window.height);
            break;
        }
        case kItemPartPicture:
            DrawGumpArtClipped(CopySpanTransparent, art1, GumpRect{0, 0, window.width, window.height},
                               -value - window.offsetX, -sourceYOrTile - window.offsetY, pixels.data(), window.width,
                               window.height);
            break;
        default:
            return;
    }
    CopyWindow(pixels, window, surface);
}

// ---- GGumpHTMLItem ----

namespace {
/// All HTML views of one gump together hold at most this many pixels; views beyond it get no surface.
constexpr int64_t kHtmlPixelBudget = int64_t{GenericGump::kMaxSurfaceSide} * GenericGump::kMaxSurfaceSide;
}  // namespace

GGumpHTMLItem::GGumpHTMLItem(GenericGump& gump, int32_t ix, int32_t iy, int32_t w, int32_t h,
                             const std::u16string& html, bool background, bool scrollbar, int32_t textColour)
    : GGumpItem(kItemHtml) {
    x = ix;
    y = iy;
    width = w;
    height = h;
    text = html;
    colour = textColour;
    if (colour == 0) colour = (!scrollbar || background) ? 1 : 0x7BDE;
    style = (background ? 0x2002u : 0x2082u) | (scrollbar ? 0u : 0x4u);
    if (text.empty()) return;
    auto* box = new HTMLBox(&gump, 0, style, 0, true);
    view = box;
    box->SetText(text.c_str(), colour);
    // The view's surface is the size it is given: sizes are held to the surface cap, and the views of one
    // gump share a budget, so that no layout can ask for gigabytes.
    int32_t vw = std::clamp(w, 0, GenericGump::kMaxSurfaceSide);
    int32_t vh = std::clamp(h, 0, GenericGump::kMaxSurfaceSide);
    if (int64_t{vw} * vh > kHtmlPixelBudget - gump.htmlPixels) vw = vh = 0;
    gump.htmlPixels += int64_t{vw} * vh;
    box->SetRect(x, y, vw, vh);
}

GGumpHTMLItem::~GGumpHTMLItem() {
    delete view.Get();
    view.Reset();
}

GGumpItem* GGumpHTMLItem::HitTest(int px, int py) {
    HTMLBox* box = view.Get();
    if (!Contains(px, py) || box == nullptr) return nullptr;
    return box->HitTest(px - x, py - y) ? this : nullptr;
}

void GGumpHTMLItem::SetViewVisible(bool shown) {
    if (HTMLBox* box = view.Get()) box->visible = shown ? 1 : 0;
}

// ---- VirtueGumpItem ----

int VirtueGumpItem::Press(int, int, GenericGump&) {
    const uint32_t now = g_timeSource();
    if (ElapsedTicks(now, lastClickTime) < kDoubleClickTimeMs) {
        PacketBuffer<16> packet;
        PacketBegin(packet, kReplyId);
        PacketWriteU32(packet, GetPlayerSerial(g_player));
        PacketWriteU32(packet, kVirtueGumpId);
        PacketWriteU32(packet, static_cast<uint32_t>(art1));
        SendPacket(packet);
        lastClickTime = 0;
    } else {
        lastClickTime = now;
    }
    return 0;
}

int VirtueGumpItem::Release(int, int, GenericGump&) { return 0; }

void VirtueGumpItem::Enter() {
    if (owner == nullptr) return;
    const std::u16string shown = VirtueLabelText(art1, hue);
    if (label == nullptr) {
        label = new GGumpItem(kItemText);
        owner->AppendTopLevel(label);
    }
    label->text = shown;
    int tw = 0;
    int th = 0;
    int top = 0;
    MeasureUnicodeText(shown.c_str(), &tw, &th, &top);
    PlaceVirtueLabel(*label, tw, th);
    label->labelStyle = 1;
    label->art1 = hue;
    Redraw(owner);
}

void VirtueGumpItem::Leave() {
    if (label == nullptr) return;
    label->text.clear();
    label->width = 0;
    label->height = 0;
    Redraw(owner);
}
