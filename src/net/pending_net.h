// Pending: calls into the server connection and protocol that are not built yet (empty bodies).
#pragma once

#include <cstddef>
#include <cstdint>





class CObj;
// The target cursor's type, location test, answer and cancel are built (net/target_cursor.h).
#include "net/target_cursor.h"

// Numbers shown to the player.
