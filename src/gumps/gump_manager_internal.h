// State the gump manager's files share: the frame pass in progress and the remembered tooltip.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/wide_string.h"
#include "render/gump_rect.h"

class CGump;

/// The background arts of an input field with and without the focus.
inline constexpr int32_t kFocusedFieldArt = 2444;
inline constexpr int32_t kUnfocusedFieldArt = 2443;

namespace GumpManagerInternal {

struct PassState {
    /// While a piece of the frame is drawn: the back-buffer pointer moved by the piece's ring offset.
    bool active = false;
    uint16_t* bits = nullptr;
    ptrdiff_t offset = 0;
    /// The gump under the pointer and its tooltip text in the last frame, and when either changed.
    CGump* lastTipGump = nullptr;
    CWideString lastTipText;
    uint32_t lastTipTime = 0;
    /// The last finished frame's rectangle, cut to the screen.
    GumpRect lastFrameRect;
    /// The pop-up help flag was set from the language in this run.
    bool popupHelpChecked = false;
};
extern PassState g_pass;

}  // namespace GumpManagerInternal

/// Clears every manager pointer that names the gump (hover, modal, popup, menu bar, tooltip, the last
/// tooltip gump); called by its destruction.
void ForgetGumpInManager(const CGump* gump);
/// Takes a top-level gump that failed the liveness test out of the list without touching it: it can only be
/// gone already, so it is neither read nor destroyed. `older` is the gump whose `prev` named it, null when it
/// was the tail. The newer neighbour is found from the head.
void UnlinkGoneTopLevelGump(const CGump* gone, CGump* older);
