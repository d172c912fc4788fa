// The stand-in for the menu bar.
#include "gumps/stand_in_gumps.h"

CGumpMenuBarStandIn::CGumpMenuBarStandIn() { kindName = "menu bar"; }
