// The server gump window: construction, drawing into its one surface, pointer and key input, hover and
// tooltips, its reply, and what the framework asks of it.
#include "server_windows/generic_gump.h"

#include <algorithm>
#include <vector>

#include "assets/legacy/localisation.h"
#include "base/log.h"
#include "base/log_limit.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/gump_positions.h"
#include "net/packet_codec.h"
#include "render/text/surface.h"

namespace {

/// The packet id of the reply, and the most bytes a packet's length field can say.
constexpr uint8_t kReplyId = 0xB1;
constexpr uint64_t kMaxPacketBytes = 65535;

/// The pixels the open server gumps hold against the budget, and how many of them are open.
int64_t g_budgetedPixels = 0;
int32_t g_budgetedGumps = 0;

/// The last pointer position handled by any server gump's hover.
int32_t g_lastHoverX = -1000000;
int32_t g_lastHoverY = -1000000;

/// The next element in tree order before children (the element, then its children, then its next sibling),
/// within the gump; null at the end. `descend` says whether the children are visited.
GGumpItem* NextPreOrder(GGumpItem* item, bool descend) {
    if (descend && item->firstChild != nullptr) return item->firstChild;
    while (item != nullptr) {
        if (item->next != nullptr) return item->next;
        item = item->parent;
    }
    return nullptr;
}

/// The first element in tree order after children (children first, then the element).
GGumpItem* DeepestFirst(GGumpItem* item) {
    while (item != nullptr && item->firstChild != nullptr) item = item->firstChild;
    return item;
}
GGumpItem* NextPostOrder(GGumpItem* item) {
    if (item->next != nullptr) return DeepestFirst(item->next);
    return item->parent;
}

/// Calls `visit` on every element of the tree, children before their element, every page.
template <typename Visit>
void ForEachPostOrder(GGumpItem* elements, Visit visit) {
    for (GGumpItem* item = DeepestFirst(elements); item != nullptr; item = NextPostOrder(item)) visit(*item);
}

GenericGump* AsServerGump(CGump* gump) {
    return gump != nullptr && IsValidObject(gump) && gump->IsGenericGump() ? static_cast<GenericGump*>(gump)
                                                                          : nullptr;
}

}  // namespace

// ---- Construction ----

GenericGump::GenericGump() : CGump(0, 0, 0, nullptr, 1, 1, 1) {
    kindName = "generic gump";
    MakeSurface(0, 1, 1);
    stride = 1;
}

GenericGump::GenericGump(int32_t gx, int32_t gy, const char* layout, const char16_t* const* lines, int32_t lineCount,
                         uint32_t gumpSerial, uint32_t id)
    : CGump(gx, gy, 0, nullptr, 1, 1, 1),
      initialX(gx),
      initialY(gy),
      movable(1),
      disposable(1),
      closable(1),
      serial(gumpSerial),
      gumpId(id) {
    Create(layout, lines, lineCount);
}

GenericGump::~GenericGump() {
    g_budgetedPixels -= budgetedPixels_;
    if (inBudget_) --g_budgetedGumps;
    if (FocusGump == this) FocusGump = nullptr;
    GGumpItem* item = elements;
    elements = nullptr;
    while (item != nullptr) {
        GGumpItem* const next = item->next;
        delete item;
        item = next;
    }
}

void GenericGump::AppendTopLevel(GGumpItem* item) {
    item->parent = nullptr;
    item->next = nullptr;
    item->depth = 1;
    item->jump = nullptr;
    item->siblingIndex = topLevelCount_++;
    if (lastTopLevel_ != nullptr) {
        lastTopLevel_->next = item;
    } else {
        elements = item;
    }
    lastTopLevel_ = item;
}

GumpSurface& GenericGump::Surface() {
    if (surfaces.empty()) surfaces.resize(1);
    if (!surfaces[0].surface) surfaces[0].surface = std::make_unique<GumpSurface>(1, 1);
    return *surfaces[0].surface;
}

int64_t GenericGump::PixelsAtMost() const {
    int64_t right = 1;
    int64_t bottom = 1;
    for (GGumpItem* item = elements; item != nullptr; item = NextPreOrder(item, true)) {
        right = std::max(right, item->RightEdge());
        bottom = std::max(bottom, item->BottomEdge());
    }
    return std::min<int64_t>(right, kMaxSurfaceSide) * std::min<int64_t>(bottom, kMaxSurfaceSide) + htmlPixels;
}

// ---- Drawing ----

void GenericGump::Redraw() {
    // 1. The size: as far as the drawn elements reach from the corner (at least 1 x 1, at most the cap).
    //    Sizing once from the bounds gives the pixels of a surface grown element by element.
    int64_t needW = 1;
    int64_t needH = 1;
    for (GGumpItem* item = elements; item != nullptr;) {
        const bool shown = item->parent != nullptr ? item->IsActive(currentPage) && item->parent->shownMark != 0
                                                   : item->IsActive(currentPage);
        item->shownMark = shown ? 1 : 0;
        if (shown) {
            needW = std::max(needW, item->RightEdge());
            needH = std::max(needH, item->BottomEdge());
        }
        item = NextPreOrder(item, shown);
    }
    const int w = static_cast<int>(std::min<int64_t>(needW, kMaxSurfaceSide));
    const int h = static_cast<int>(std::min<int64_t>(needH, kMaxSurfaceSide));
    GumpSurface& surface = Surface();
    surface.Resize(w, h, 0);
    width = stride = w;
    height = h;
    // 2. The shown elements in tree order; HTML views show while their element is shown.
    for (GGumpItem* item = elements; item != nullptr;) {
        const bool shown = item->parent != nullptr ? item->IsActive(currentPage) && item->parent->shownMark != 0
                                                   : item->IsActive(currentPage);
        item->shownMark = shown ? 1 : 0;
        if (item->IsHtml()) static_cast<GGumpHTMLItem*>(item)->SetViewVisible(shown);
        if (shown) item->Draw(*this);
        // Hidden subtrees still pass by, so that their HTML views are hidden.
        item = NextPreOrder(item, true);
    }
}

// ---- Hit tests and input ----

CGump* GenericGump::ChildAt(int px, int py, const CGump* excluded) {
    int screenX = px;
    int screenY = py;
    LocalToScreen(this, screenX, screenY);
    for (CGump* child = firstChild; child != nullptr; child = child->next) {
        if (!IsValidObject(child)) break;
        if (child->visible == 0 || child == excluded) continue;
        int cx = screenX;
        int cy = screenY;
        ScreenToLocal(child, cx, cy);
        if (child->HitTest(cx, cy)) return child->ChildAt(cx, cy, excluded);
    }
    return HitTest(px, py) ? this : nullptr;
}

bool GenericGump::HitTest(int px, int py) {
    for (GGumpItem* item = elements; item != nullptr; item = item->next)
        if (item->IsActive(currentPage) && item->HitTest(px, py) != nullptr) return true;
    return false;
}

void GenericGump::OnLeftDown(int px, int py) {
    BringToFront(false);
    mouseDown = 1;
    pressX = px;
    pressY = py;
    for (GGumpItem* item = elements; item != nullptr; item = item->next) {
        if (!item->IsActive(currentPage)) continue;
        GGumpItem* hit = item->HitTest(px, py);
        if (hit != nullptr && hit->Press(px, py, *this) == 0) break;
    }
}

void GenericGump::OnLeftUp(int px, int py) {
    mouseDown = 0;
    for (GGumpItem* item = elements; item != nullptr; item = item->next) {
        if (!item->IsActive(currentPage)) continue;
        GGumpItem* hit = item->HitTest(pressX, pressY);
        if (hit != nullptr && hit->Release(px, py, *this) == 0) break;
    }
    SetMouseCaptureGump(nullptr);
    // A reply button asked for the end: only now, with no element of the pass still running.
    if (destroyRequested_) delete this;
}

void GenericGump::OnRightUp(int, int) {
    SetMouseCaptureGump(nullptr);
    if (closable == 0) return;
    SendReply(0);
    delete this;
}

void GenericGump::OnMouseMove(int px, int py) {
    if (movable == 0 || mouseDown == 0 || pressedElement != nullptr) return;
    MoveClamped(this, px - pressX, py - pressY, true, nullptr, true);
    RememberGumpPosition(gumpId, x, y);
}

void GenericGump::OnMouseOver(int px, int py) {
    if (px == g_lastHoverX && py == g_lastHoverY) return;
    g_lastHoverX = px;
    g_lastHoverY = py;
    for (GGumpItem* item = elements; item != nullptr; item = item->next) item->hoverMark = 0;
    for (GGumpItem* item = elements; item != nullptr; item = item->next) {
        if (!item->IsActive(currentPage)) continue;
        if (GGumpItem* hit = item->HitTest(px, py)) {
            hit->Hover(px, py);
            if (hit->inputEnabled != 0) hit->hoverMark = 1;
        }
    }
    for (GGumpItem* item = elements; item != nullptr; item = item->next)
        if (item->hoverMark == 0) item->Hover(-1, -1);
}

void GenericGump::OnKey(uint32_t code) {
    if (focusedEntry != nullptr) focusedEntry->OnKey(code, *this);
}

CWideString GenericGump::GetTooltipText(int px, int py) {
    for (GGumpItem* item = elements; item != nullptr; item = item->next) {
        if (!item->IsActive(currentPage)) continue;
        GGumpItem* hit = item->HitTest(px, py);
        if (hit == nullptr || hit->tooltipNumber == kNoTooltipNumber) continue;
        if (!hit->tooltipText.empty()) return CWideString(hit->tooltipText.c_str());
        CWideString text;
        CliLocLookup(text, static_cast<uint32_t>(hit->tooltipNumber));
        return text;
    }
    return CGump::GetTooltipText(px, py);
}

void GenericGump::CommitFocus() {
    if (focusedEntry != nullptr && focusedEntry->kind == kItemTextEntry) {
        focusedEntry->state = 0;
        focusedEntry = nullptr;
        Redraw();
    }
    focusedEntry = nullptr;
}

// ---- The reply ----

uint64_t GumpReplySize(const GenericGump& gump) {
    uint64_t size = 3 + 12 + 4 + 4;
    ForEachPostOrder(gump.elements, [&size](const GGumpItem& item) {
        if ((item.kind == kItemCheckBox || item.kind == kItemRadio) && item.state != 0) size += 4;
        if (item.kind == kItemTextEntry)
            size += 4 + 2 * std::min<uint64_t>(item.text.size(), static_cast<uint64_t>(kMaxEntryCharacters));
    });
    return size;
}

bool BuildGumpReply(const GenericGump& gump, int32_t buttonId, OutPacket& packet) {
    if (GumpReplySize(gump) > kMaxPacketBytes) {
        // A server can have replies go out as often as it likes (its death screen answers every open server
        // gump): a few lines a second.
        static LogLineLimit tooLong("server gump replies too long to send");
        if (tooLong.Allow())
            LogError("a server gump reply of %llu bytes is longer than a packet; not sent",
                     static_cast<unsigned long long>(GumpReplySize(gump)));
        return false;
    }
    PacketBegin(packet, kReplyId);
    PacketWriteU32(packet, gump.serial);
    PacketWriteU32(packet, gump.gumpId);
    PacketWriteU32(packet, static_cast<uint32_t>(buttonId));
    uint32_t switches = 0;
    uint32_t entries = 0;
    ForEachPostOrder(gump.elements, [&](const GGumpItem& item) {
        if ((item.kind == kItemCheckBox || item.kind == kItemRadio) && item.state != 0) ++switches;
        if (item.kind == kItemTextEntry) ++entries;
    });
    PacketWriteU32(packet, switches);
    ForEachPostOrder(gump.elements, [&](const GGumpItem& item) {
        if ((item.kind == kItemCheckBox || item.kind == kItemRadio) && item.state != 0)
            PacketWriteU32(packet, static_cast<uint32_t>(item.id));
    });
    PacketWriteU32(packet, entries);
    ForEachPostOrder(gump.elements, [&](const GGumpItem& item) {
        if (item.kind != kItemTextEntry) return;
        const size_t n = std::min(item.text.size(), static_cast<size_t>(kMaxEntryCharacters));
        PacketWriteU16(packet, static_cast<uint16_t>(item.id));
        PacketWriteU16(packet, static_cast<uint16_t>(n));
        for (size_t i = 0; i < n; ++i) PacketWriteU16(packet, static_cast<uint16_t>(item.text[i]));
    });
    return !packet.Overflowed();
}

void GenericGump::SendReply(int32_t buttonId) {
    if (serial == 0 || GetMainPacketTarget() == nullptr) return;
    std::vector<uint8_t> storage(kMaxPacketBytes);
    OutPacket packet(storage.data(), static_cast<uint32_t>(storage.size()));
    if (BuildGumpReply(*this, buttonId, packet)) SendPacket(packet);
}

// ---- Entries for the packet side and the framework ----

CGump* OpenGenericGump(int32_t x, int32_t y, const std::string& layout, const std::vector<std::u16string>& lines,
                       uint32_t serial, uint32_t gumpId) {
    std::vector<const char16_t*> pointers;
    pointers.reserve(lines.size());
    for (const std::u16string& line : lines) pointers.push_back(line.c_str());
    auto* gump = new GenericGump(x, y, layout.c_str(), pointers.data(), static_cast<int32_t>(pointers.size()), serial,
                                 gumpId);
    // The budget over all open server gumps, in pixels and in windows: the newcomer is refused, so that no
    // open window is closed behind the player's back.
    const int64_t pixels = gump->PixelsAtMost();
    if (pixels > GenericGump::kPixelBudget - g_budgetedPixels) {
        static LogLineLimit overBudget("server gumps refused for their pixels");
        if (overBudget.Allow())
            LogError("a server gump (id %u) of %lld pixels would take the open server gumps past %lld pixels; "
                     "not opened",
                     gumpId, static_cast<long long>(pixels), static_cast<long long>(GenericGump::kPixelBudget));
        delete gump;
        return nullptr;
    }
    if (g_budgetedGumps >= GenericGump::kMostOpen) {
        static LogLineLimit overCount("server gumps refused for their number");
        if (overCount.Allow())
            LogError("a server gump (id %u) would be open server gump number %d; not opened", gumpId,
                     GenericGump::kMostOpen + 1);
        delete gump;
        return nullptr;
    }
    gump->budgetedPixels_ = pixels;
    gump->inBudget_ = true;
    g_budgetedPixels += pixels;
    ++g_budgetedGumps;
    return gump;
}

bool GenericGumpMayClose(CGump* gump) {
    GenericGump* server = AsServerGump(gump);
    if (server == nullptr) return true;
    const bool dragging = server->movable != 0 && server->mouseDown != 0 && server->pressedElement == nullptr;
    return !dragging;
}

void ResetServerGumpHoverPosition() {
    g_lastHoverX = -1000000;
    g_lastHoverY = -1000000;
}

uint32_t ServerGumpIdOf(CGump* gump) {
    GenericGump* server = AsServerGump(gump);
    return server != nullptr ? server->gumpId : 0;
}

bool IsServerGumpClosable(CGump* gump) {
    GenericGump* server = AsServerGump(gump);
    return server != nullptr && server->closable != 0;
}

void SendServerGumpReply(CGump* gump, int32_t button) {
    if (GenericGump* server = AsServerGump(gump)) server->SendReply(button);
}

void CommitServerGumpFocus(CGump* gump) {
    if (GenericGump* server = AsServerGump(gump)) server->CommitFocus();
}
