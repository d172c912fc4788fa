// The front end's headers that older includers name through this file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/character_selection.h"
#include "frontend/login_windows.h"
#include "frontend/shard_selection.h"
#include "gumps/gump.h"
