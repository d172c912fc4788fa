// The gump framework's table of calls into the floors above it.
#include "gumps/gump_links.h"

namespace {
// Program lifetime: filled at start-up.
GumpLinks g_gumpLinks;
}  // namespace

GumpLinks& GetGumpLinks() { return g_gumpLinks; }

void ResetGumpLinks() { g_gumpLinks = GumpLinks{}; }
