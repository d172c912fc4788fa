// The wiring of carrying items: world seams and drag picture links filled with the windows' own calls.
#include "frame/item_links.h"

#include "frame/key_routing.h"
#include "game_windows/paperdoll_gump_stand_in.h"
#include "game_windows/pending_game_windows.h"
#include "gumps/standard_gumps.h"
#include "net/handlers/play_commands.h"
#include "server_windows/drag_gump.h"
#include "world/item.h"
#include "world/object_actions.h"

namespace {

// Thin adapters give calls from the key state, gump, target and text command code the signatures
// that the world's seams expect, and RegisterItemLinks installs them. The world's seams are
// gathered in a local set and handed over in one call, while the drag picture's links are written
// straight into the shared object that GetDragGumpLinks returns.
bool ShiftDown() { return IsKeyDown(VirtualKey::kShift); }

CGump* OpenAmountWindow(CItem& item) { return OpenGumpByArtId(&item, kStackSplitterGumpArt, 0, 0, 0); }

void RemoveFromTargets(CItem& item) { RemoveFromTargetLists(item.serial); }

void StartScrollTarget(int32_t kind, uint32_t serial) {
    // The kind arrives as a plain number and is cast unchanged, so it must already equal the
    // TextCommandTarget value meant.
    StartTargetRequest("scroll", static_cast<TextCommandTarget>(kind), true, serial);
}

}  // namespace

void RegisterItemLinks() {
    ObjectActionSeams seams;
    seams.isShiftDown = ShiftDown;
    seams.openAmountWindow = OpenAmountWindow;
    seams.createDragPicture = CreateDragGump;
    seams.removeFromTargetLists = RemoveFromTargets;
    seams.startScrollTarget = StartScrollTarget;
    SetObjectActionSeams(seams);
    DragGumpLinks& drag = GetDragGumpLinks();
    drag.paperdollLayerAt = PaperdollLayerAtPoint;
    drag.paperdollMobile = PaperdollMobileSerial;
    drag.highlightPaperdoll = HighlightPaperdollLayer;
}
