// The gump base's links, coordinates and hit tests, and the search for the gump under a point.
#include "gumps/gump.h"

#include "gumps/mouse_input.h"

CGump* TopGumpList = nullptr;
CGump* ModalGump = nullptr;
CGump* PopupGump = nullptr;
bool PopupGumpHeld = false;
CGump* HoverGump = nullptr;
bool GumpDestroyingFlag = false;

CGump::CGump() = default;

CGump::~CGump() {
    // 1. No global pointer keeps the gump.
    if (HoverGump == this) HoverGump = nullptr;
    if (ModalGump == this) ModalGump = nullptr;
    if (PopupGump == this) PopupGump = nullptr;
    if (GetSecondCaptureGump() == this) SetSecondCaptureGump(nullptr);
    // 2. The children go with it.
    const bool wasDestroying = GumpDestroyingFlag;
    GumpDestroyingFlag = true;
    while (firstChild != nullptr) delete firstChild;  // each child unlinks itself
    GumpDestroyingFlag = wasDestroying;
    // 3. Out of its list.
    Unlink();
}

void CGump::Attach(CGump* newParent) {
    Unlink();
    parent = newParent;
    prev = nullptr;
    CGump*& head = newParent != nullptr ? newParent->firstChild : TopGumpList;
    next = head;
    if (head != nullptr) head->prev = this;
    head = this;
    if (newParent != nullptr && newParent->lastChild == nullptr) newParent->lastChild = this;
}

void CGump::Unlink() {
    CGump*& head = parent != nullptr ? parent->firstChild : TopGumpList;
    const bool linked = head == this || prev != nullptr;
    if (!linked) return;
    if (prev != nullptr) {
        prev->next = next;
    } else {
        head = next;
    }
    if (next != nullptr) next->prev = prev;
    if (parent != nullptr && parent->lastChild == this) parent->lastChild = prev;
    next = prev = nullptr;
    parent = nullptr;
}

void CGump::LocalToScreen(int& px, int& py) const {
    for (const CGump* g = this; g != nullptr; g = g->parent) {
        px += g->x;
        py += g->y;
    }
}

void CGump::ScreenToLocal(int& px, int& py) const {
    for (const CGump* g = this; g != nullptr; g = g->parent) {
        px -= g->x;
        py -= g->y;
    }
}

bool CGump::ContainsLocalPoint(int px, int py) {
    return px >= 0 && py >= 0 && px < width && py < height && HitTest(px, py);
}

CGump* CGump::ChildAt(int px, int py, const CGump* excluded) {
    for (CGump* child = firstChild; child != nullptr; child = child->next) {
        if (child == excluded || child->visible == 0) continue;
        const int cx = px - child->x;
        const int cy = py - child->y;
        if (child->ContainsLocalPoint(cx, cy)) return child->ChildAt(cx, cy, excluded);
    }
    return this;
}

bool CGump::HitTest(int, int) { return true; }
void CGump::OnLeftDown(int, int) {}
void CGump::OnLeftUp(int, int) {}
void CGump::OnRightDown(int, int) {}
void CGump::OnRightUp(int, int) {}
void CGump::OnWheel(int, int, int) {}
void CGump::OnMouseEnter(int, int) {}
void CGump::OnMouseLeave() {}
void CGump::OnMouseMove(int, int) {}
void CGump::OnHover() {}
void CGump::OnModalMiss() {}

CGump* DeepestGumpUnder(CGump* gump, int x, int y, const CGump* excluded) {
    int lx = x;
    int ly = y;
    gump->ScreenToLocal(lx, ly);
    if (gump->visible == 0 || !gump->ContainsLocalPoint(lx, ly)) return nullptr;
    return gump->ChildAt(lx, ly, excluded);
}

CGump* GumpAtPoint(int x, int y, const CGump* excluded, bool /*press*/) {
    if (ModalGump != nullptr && IsValidObject(ModalGump)) return DeepestGumpUnder(ModalGump, x, y, excluded);
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (gump == excluded || gump->visible == 0) continue;
        if (CGump* found = DeepestGumpUnder(gump, x, y, excluded)) return found;
    }
    return nullptr;
}

bool BelongsToPopup(const CGump* gump) {
    if (PopupGump == nullptr || !IsValidObject(PopupGump)) return false;
    for (const CGump* g = gump; g != nullptr; g = g->parent)
        if (g == PopupGump) return true;
    return false;
}

bool IsStrictlyInsidePopup(int x, int y) {
    if (PopupGump == nullptr || !IsValidObject(PopupGump)) return false;
    int left = 0;
    int top = 0;
    PopupGump->LocalToScreen(left, top);
    return x > left && y > top && x < left + PopupGump->width && y < top + PopupGump->height;
}

void ClosePopupGump() {
    if (PopupGump == nullptr) return;
    CGump* popup = PopupGump;
    PopupGump = nullptr;
    if (IsValidObject(popup)) delete popup;
}
