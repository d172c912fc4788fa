// The default links of overhead text labels.
#include "game_windows/bark_links.h"

#include "game_windows/map_gump.h"
#include "game_windows/pending_game_windows.h"
#include "gumps/gump_links.h"
#include "net/facet_table.h"
#include "net/target_cursor.h"

namespace {

// Keeps the one table of calls that labels make into the target cursor and the world view.
// `DefaultBarkLinks` fills those slots and leaves chat and journal null. `GetBarkLinks` hands out
// the table itself, so start-up code completes it in place.
bool FacetWarning() { return GetCurrentFacetFlag() != 0; }

void ResetPointer() {
    const GumpLinks& links = GetGumpLinks();
    if (links.setDefaultCursor != nullptr) links.setDefaultCursor(0);
}

BarkLinks DefaultBarkLinks() {
    BarkLinks links;
    links.targetCursorUp = IsTargetCursorActive;
    links.targetCursorAnswer = GetTargetCursorAnswer;
    links.targetCursorType = GetTargetCursorKind;
    links.endTargetCursor = EndTargetCursor;
    links.facetWarningFlag = FacetWarning;
    links.resetPointer = ResetPointer;
    links.doubleClickObject = DoubleClickWorldObject;
    links.showCriminalTargetWarning = ShowCriminalTargetWarning;
    links.worldViewPressPoint = GetWorldViewLastPressPoint;
    links.windowPressPoint = GetWindowLastPressPoint;
    return links;
}

// Program lifetime: the defaults, completed at start-up.
BarkLinks g_links = DefaultBarkLinks();

}  // namespace

BarkLinks& GetBarkLinks() { return g_links; }
// Replaces the whole table: chat and journal slots filled since start-up become null again and
// have to be filled anew.
void ResetBarkLinks() { g_links = DefaultBarkLinks(); }
