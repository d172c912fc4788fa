// Pending: calls into the item, book and server-driven windows that are not built yet (empty bodies).
#pragma once

void InitMessageState();
void ClearMessageMap();
void CloseJournalSaveFile();

#include <cstdint>
/// A line of system text (a CBarkGump without speaker); 0 when the font is not loaded.
int ShowSystemMessage(uint16_t hue, uint16_t font, const char* text);
