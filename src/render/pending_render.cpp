// Pending: empty bodies for the renderer.
#include "render/pending_render.h"

#include "base/pending_calls.h"

void ClearViewBackdrop() {}

bool IsRecordingAnimationRequests() { return false; }
void RecordAnimationRequest(const AnimationRequest&) {}
bool IsFlatLandOn() { return false; }

void DrawLandTile(int32_t graphic, int32_t x, int32_t y, const ClipRect&) {
    ReportPendingCall("DrawLandTile", {graphic, x, y});
}
void DrawLandTileRemapped(int32_t graphic, int32_t x, int32_t y, const ClipRect&) {
    ReportPendingCall("DrawLandTileRemapped", {graphic, x, y});
}
void DrawTexturedTriangle(const uint8_t*, int32_t textureLength, const TriangleVertex vertices[3], const ClipRect&,
                          bool greyed) {
    ReportPendingCall("DrawTexturedTriangle",
                      {vertices[0].x, vertices[0].y, vertices[0].corner, vertices[0].light, vertices[1].x,
                       vertices[1].y, vertices[1].corner, vertices[1].light, vertices[2].x, vertices[2].y,
                       vertices[2].corner, vertices[2].light, greyed ? 1 : 0, textureLength});
}
void DrawArtThroughTransparencyCircle(SpanFunction, const ArtImage& art, const ClipRect&, int32_t x, int32_t y) {
    ReportPendingCall("DrawArtThroughTransparencyCircle", {x, y, art.Width(), art.Height()});
}
