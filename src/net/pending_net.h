// Pending: calls into the server connection and protocol that are not built yet (empty bodies).
#pragma once

#include <cstddef>
#include <cstdint>





class CObj;
// The target cursor's type, location test, answer and cancel are built (net/target_cursor.h).
#include "net/target_cursor.h"

// Numbers shown to the player.

// The GM command line's connection commands.
/// `OpenServerConnection`: opens a second server connection to the address text.
void OpenServerConnection(const char* address);
/// `CloseOtherConnection`: closes the second server connection.
void CloseOtherConnection();
/// `SwitchConnection`: swaps the main and the second server connection.
void SwitchConnection();
