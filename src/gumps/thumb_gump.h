// CThumbGump: the draggable thumb of a scroll track, which reports its position to its parent.
#pragma once

#include <cstdint>

#include "gumps/gump.h"

// A child gump whose art is `artId` and whose size is the art's. It moves along one axis between its
// minimum and maximum (in parent coordinates) and tells the parent `OnThumbMoved` while dragged and
// `OnThumbReleased` when let go, with the offset from the minimum and the span (max - min). Main thread only.
class CThumbGump : public CGump {
public:
    /// The fixed axis keeps the given coordinate; the moving one runs from it to `trackEnd` less the thumb's
    /// height (vertical) or width.
    CThumbGump(int32_t tx, int32_t ty, bool isVertical, int32_t trackEnd, CGump* parentGump, int32_t art);
    ~CThumbGump() override;

    /// Places the thumb at value / range of its travel (at the minimum for a range of 0), held to it.
    void SetPosition(int32_t value, int32_t range);
    /// Places the thumb from the scroll state of the text list that is its parent.
    void SyncToList();

    void Draw(const GumpRect& clip) override;
    /// The whole rectangle.
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightDown(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseLeave() override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override {}
    bool IsThumb() const override { return true; }

    int32_t vertical = 0;
    int32_t hovered = 0;
    int32_t minX = 0;
    int32_t maxX = 0;
    int32_t minY = 0;
    int32_t maxY = 0;
    uint16_t hoverArt = 0;
    int32_t dragging = 0;
    int32_t grabX = 0;
    int32_t grabY = 0;

private:
    /// The offset from the minimum and the span on the moving axis.
    int32_t Offset() const;
    int32_t Span() const;
};
