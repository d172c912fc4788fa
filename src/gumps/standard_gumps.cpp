// The standard gumps opened by number: the amount splitter here, the journal through the links, the
// others still pending.
#include "gumps/standard_gumps.h"

#include "assets/legacy/allocation.h"
#include "gumps/gump.h"
#include "gumps/gump_links.h"
#include "gumps/pending_gumps.h"
#include "render/cursor.h"
#include "world/item.h"

CGump* OpenGumpByArtId(CItem* object, int32_t artId, int32_t optionA, int32_t optionB, int32_t optionC) {
    if (artId == kJournalGumpArt) {
        const GumpLinks& links = GetGumpLinks();
        return links.openJournal != nullptr ? links.openJournal() : nullptr;
    }
    if (artId != kStackSplitterGumpArt) return OpenOtherStandardGump(object, artId, optionA, optionB, optionC);
    if (object == nullptr) return nullptr;
    // An item shows one splitter at a time: the open one comes to the front.
    if (CGump* open = object->attachedGump1; open != nullptr && IsValidObject(open) && open->IsStackGump()) {
        open->BringToFront(false);
        return open;
    }
    const GumpLinks& links = GetGumpLinks();
    if (links.openStackGump == nullptr) return nullptr;
    int px = 0;
    int py = 0;
    GetMousePosition(&px, &py);
    return links.openStackGump(object, px - kStackSplitterPointerOffsetX, py - kStackSplitterPointerOffsetY);
}
