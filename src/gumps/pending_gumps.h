// The gump framework's headers that older includers name through this file.
#pragma once

#include "gumps/context_help_gump.h"
#include "gumps/context_menu.h"
#include "gumps/desktop_layout.h"
#include "gumps/effect_queue.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/help_gump.h"
#include "gumps/object_use_queue.h"
#include "gumps/standard_gumps.h"
#include "render/gump_rect.h"
