// The headless world view lives in tests/support/ for every suite; world tests include it by this name.
#pragma once

#include "support/headless_world_view.h"
