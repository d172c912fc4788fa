// Pending: calls into chat, mail and help that are not built yet (empty bodies).
#pragma once

#include <cstdint>
#include <string>


// ---- The messenger connection, which the messenger's work builds ----
/// Whether the messenger connection is connected (the GM chat window opens only then); false until then.
bool IsMessengerConnected();

