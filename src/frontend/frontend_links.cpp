// The front end's table of calls into the frame and the window floors beside it.
#include "frontend/frontend_links.h"

namespace {

// Program lifetime: filled at start-up.
FrontEndLinks g_frontEndLinks;

}  // namespace

FrontEndLinks& GetFrontEndLinks() { return g_frontEndLinks; }

void ResetFrontEndLinks() { g_frontEndLinks = FrontEndLinks(); }
