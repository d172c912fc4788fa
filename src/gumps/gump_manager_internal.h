// State the gump manager's files share: the frame pass in progress and the remembered tooltip.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/wide_string.h"
#include "gumps/gump.h"
#include "render/gump_rect.h"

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

/// Counts the changes of the gumps' links (attached, taken out, raised), so that what was gathered by a walk
/// of a list can tell whether the list is still as it walked it.
extern uint64_t g_listChanges;

}  // namespace GumpManagerInternal

/// A gump reached through the links of a live gump (a child of a live window, the parent of a live gump) is
/// alive itself: destruction takes a gump out of its list, and a window destroys its children before it
/// goes. Its marker alone tells whether it may still be used, a look that takes no lock, where the registry's
/// look-up does.
inline bool IsLinkedGumpLive(const CGump& gump) { return gump.validMarker == kLiveObjectMarker; }
/// `CGump::LocalToScreen` of a gump known to be alive (one whose own operation is running): its ancestors
/// are reached through its links.
void LiveGumpToScreen(const CGump& gump, int& px, int& py);

/// While one lives, a moved window finds the overhead texts attached to it in one list, gathered by a single
/// walk of the top-level gumps at the first move, instead of walking the list itself: for a run of moves
/// such as placing every name plate in a tick. The list is gathered again when the gump lists changed
/// meanwhile. Batches nest; the outermost one's end drops the list. Main thread only.
class AttachedTextBatch {
public:
    AttachedTextBatch();
    ~AttachedTextBatch();
    AttachedTextBatch(const AttachedTextBatch&) = delete;
    AttachedTextBatch& operator=(const AttachedTextBatch&) = delete;
};

/// Saves the union of the pieces that the pass's save walk recorded (`SaveUnderRect` records them while a
/// piece of the frame is drawn) and puts it in the save list; called once the walk is done, before any gump
/// of that piece is drawn.
void SaveRecordedPieces();
/// Clears every manager pointer that names the gump (hover, modal, popup, menu bar, tooltip, the last
/// tooltip gump); called by its destruction.
void ForgetGumpInManager(const CGump* gump);
/// Takes a top-level gump that failed the liveness test out of the list without touching it: it can only be
/// gone already, so it is neither read nor destroyed. `older` is the gump whose `prev` named it, null when it
/// was the tail. The newer neighbour is found from the head.
void UnlinkGoneTopLevelGump(const CGump* gone, CGump* older);
