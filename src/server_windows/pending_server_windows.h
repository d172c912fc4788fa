// The item, book and server-driven windows' headers that older includers name through this file.
#pragma once

#include <cstdint>

#include "server_windows/journal.h"
#include "server_windows/system_message.h"
