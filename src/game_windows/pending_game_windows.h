// The world view and character windows' headers that older includers name through this file.
#pragma once

#include <cstdint>
#include <string>

#include "game_windows/paperdoll_gump.h"
#include "game_windows/party_gump.h"
#include "game_windows/stack_gump.h"
#include "game_windows/status_bars.h"
#include "game_windows/target_markers.h"
#include "game_windows/target_system.h"
#include "game_windows/window_globals.h"
