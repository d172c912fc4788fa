// The video half of a Zk movie player: decodes the four frame kinds into two work surfaces (the frame being
// made and the last one, which delta and motion frames read) and presents the newest frame onto the
// destination surface.
//
// Called by the movie player on its decode thread (one thread per player; nothing here is shared between
// players). Frame bodies come from the movie file, so every size, count, index, offset and distance in them
// is checked against the buffers it would touch: a body that does not fit is refused whole ("dropped"),
// the previous frame stays intact, and the following present and swap do nothing, so delta frames after a
// dropped one still read the last good picture.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "audio/zk_surfaces.h"

// The descriptor flags the video code reads (the full set is the player's).
constexpr uint32_t kZkFlagOffsetX = 0x1;
constexpr uint32_t kZkFlagOffsetY = 0x2;
constexpr uint32_t kZkFlagCentreX = 0x4;
constexpr uint32_t kZkFlagCentreY = 0x8;
constexpr uint32_t kZkFlagRowsTwice = 0x10;      ///< every frame row blitted to two successive rows
constexpr uint32_t kZkFlagRowsStretched = 0x20;  ///< every frame row stretched over two rows
constexpr uint32_t kZkFlagDoubleWidth = 0x40;    ///< work surfaces twice the frame's width
constexpr uint32_t kZkFlagTargetWidth = 0x80;
constexpr uint32_t kZkFlagTargetHeight = 0x100;
constexpr uint32_t kZkFlagCallerBuffers = 0x800;  ///< decode into the caller's two surfaces, never present
constexpr uint32_t kZkFlagKeepBrightness = 0x100000;

/// What the player hands the video code at creation.
struct ZkVideoSetup {
    uint32_t flags = 0;
    /// The surface frames are presented on (not with kZkFlagCallerBuffers); its format is the work
    /// surfaces' format. Owned by the caller and kept alive while the video state lives.
    ZkSurface* destination = nullptr;
    /// With kZkFlagCallerBuffers: the two surfaces to decode into (recreated at each frame size), and
    /// the pixel format to decode in.
    ZkSurface* callerBuffers[2] = {nullptr, nullptr};
    ZkPixelFormat callerFormat;
    ZkPlacement placement;  ///< offsets and target size; its flags are copied from `flags`
    int brightness = 100;   ///< percent; used only with kZkFlagKeepBrightness
};

/// The frame kinds as the container names them by tag.
enum class ZkFrameKind : int { Key = 1, Delta = 2, Blocks = 3, MotionBlocks = 4 };

/// The decoder state of one movie (opaque: frame buffers, palette, colour and quantisation tables),
/// owned through `ZkVideoPtr`.
struct ZkVideoState;
struct ZkVideoStateDeleter {
    void operator()(ZkVideoState* video) const;
};
using ZkVideoPtr = std::unique_ptr<ZkVideoState, ZkVideoStateDeleter>;

/// Sets up the video of a movie: reads the destination's format (or takes the caller's), makes the
/// colour tables at brightness 100 (or the setup's with kZkFlagKeepBrightness). Null when there is nowhere
/// to decode to: no destination (nor caller buffers), or a depth other than 8, 16 or 32 bits.
ZkVideoPtr ZkInitVideo(const ZkVideoSetup& setup);
/// Stores the brightness (percent, clamped to 0-1000) and rebuilds the colour tables; applies to palette
/// frames from the next key frame's palette on, and to the studio-range colour frames at once.
/// The client never calls it: its movies play at the brightness they open with.
void ZkSetBrightness(ZkVideoState& video, int percent);
/// Decodes one frame body of kind 1-4 into the current work surface. False when the frame was dropped:
/// an unknown kind, a delta frame before any key frame, a body that is short or that names data outside
/// its buffers, or colour frames on an 8-bit destination. A key frame of a new size recreates the work
/// surfaces (and the palette buffers).
bool ZkDecodeFrame(ZkVideoState& video, int kind, std::span<const uint8_t> body);
/// Blits the current work surface onto the destination (loading the frame palette first with 8 bits per
/// pixel). False, drawing nothing, with caller buffers, before any frame or after a dropped frame.
bool ZkPresentFrame(ZkVideoState& video);
/// Makes the current work surface the previous one; nothing after a dropped frame.
void ZkSwapWorkSurfaces(ZkVideoState& video);
/// Frees the work surfaces the video code made, the frame buffers and the tables.
void ZkReleaseVideo(ZkVideoPtr& video);

/// The work surface the last decoded frame went to (until the swap): the subtitle hooks draw into it.
/// Null before the first frame.
ZkSurface* ZkCurrentWorkSurface(ZkVideoState& video);
/// The size of the last frame decoded (0 × 0 before any), and the palette. Serves tests: the presenter
/// reads the video state itself.
int ZkFrameWidth(const ZkVideoState& video);
int ZkFrameHeight(const ZkVideoState& video);
/// The frame palette (after brightness), as loaded into an 8-bit destination at present.
const std::array<ZkPaletteEntry, 256>& ZkFramePalette(const ZkVideoState& video);
