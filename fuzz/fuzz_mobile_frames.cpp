// Fuzz target: the frames of mobiles and their seated composition. The first 16 bytes give a body, an
// action, a direction, a frame number, a hue word, a mirror flag, a seat's allowed-direction mask and a seat
// offset; the rest is split in two at a point the next two bytes give: a frame-set blob, searched for the
// frame of the action and number and read whole, and a frame's run data, composed into the seated buffer,
// resampled into a small target and picked back. The record layout and frame numbers of the body and action
// are computed as well.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "assets/legacy/animation_manager.h"
#include "assets/legacy/mobile_frames.h"
#include "render/frame_drawing.h"
#include "render/seat_composite.h"

namespace {

constexpr size_t kHeadBytes = 18;
constexpr int kTargetWidth = 160;
constexpr int kTargetHeight = 200;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeadBytes) return 0;
    const int32_t body = U16(data);
    const uint32_t action = U16(data + 2);
    const int32_t direction = data[4];
    const uint32_t number = U16(data + 5);
    const uint16_t hue = U16(data + 7);
    const bool mirror = (data[9] & 1) != 0;
    const uint32_t mask = data[10];
    const int32_t seatOffset = static_cast<int8_t>(data[11]);
    const int32_t anchorX = static_cast<int16_t>(U16(data + 12));
    const int32_t anchorY = static_cast<int16_t>(U16(data + 14));
    const uint8_t* rest = data + kHeadBytes;
    const size_t restSize = size - kHeadBytes;
    const size_t split = restSize == 0 ? 0 : U16(data + 16) % (restSize + 1);

    // The frame set.
    AnimFrameView view;
    if (ReadFrameSetFrame(rest, static_cast<uint32_t>(split), action, number, view)) {
        volatile uint32_t sink = 0;
        for (uint32_t i = 0; i < view.length; ++i) sink = sink + view.pixels[i];
    }

    // The record layout and frame numbers.
    (void)LegacyAnimRecordNumber(body, body, static_cast<int32_t>(action), direction);
    (void)GetLegacyFrameNumber(body, action, number);
    const int32_t facing = ChooseSeatFacing(mask, direction);

    // The seated composition of the runs, resampled and picked.
    static std::vector<uint16_t> target(kTargetWidth * kTargetHeight);
    static uint16_t palette[256];
    for (int i = 0; i < 256; ++i) palette[i] = static_cast<uint16_t>(i * 0x81);
    SetDrawTarget(target.data(), kTargetWidth);
    const ClipRect clip{0, 0, kTargetWidth, kTargetHeight};
    BeginSeatComposite(clip, mirror, anchorX, anchorY, facing);
    CompositeAnimFrame(hue, palette, RleFrame{rest + split, restSize - split});
    DrawSeatCompositePixels(seatOffset);
    for (int y = -4; y < kTargetHeight + 4; y += 7)
        for (int x = -4; x < kTargetWidth + 4; x += 5) (void)SeatCompositePixelAt(x, y, seatOffset);
    SetDrawTarget(nullptr, 0);
    return 0;
}
