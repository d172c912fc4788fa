// Pending: calls into the item, book and server-driven windows that are not built yet (empty bodies).
#pragma once

void ClearMessageMap();

#include <cstdint>

#include "server_windows/journal.h"
#include "server_windows/system_message.h"

/// Empties the system-message slots and the speech lookup.
void ClearSystemMessages();

// The world view's item property window, which server gump elements show and hide while hovered. It belongs
// to the world view windows, a floor this one may not include: this floor only declares the two calls, whose
// bodies are the window's own (game_windows/new_item_prop_gump.cpp).
/// `ShowItemProps`: shows the object's properties (hover mode after a delay, click mode at once).
void ShowItemProps(uint32_t serial, bool click);
/// `HideItemPropGump`: hides the properties unless they are always shown.
void HideItemPropGump(int32_t flag);
