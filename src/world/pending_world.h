// Where the world model's operations live, for the files that still look for them here.
#pragma once

#include "base/wide_string.h"
#include "world/fwd.h"

#include "world/design_cache.h"
#include "world/drag_record.h"
#include "world/multi.h"
#include "world/multi_move.h"
#include "world/object_actions.h"
#include "world/object_names.h"
#include "world/overhead_text.h"
#include "world/placement_preview.h"
#include "world/speech_filters.h"
#include "world/spell_tables.h"
#include "world/weapon_abilities.h"
#include "world/world_objects.h"
#include "world/world_view.h"
