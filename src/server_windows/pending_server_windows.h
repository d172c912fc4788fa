// Pending: calls into the item, book and server-driven windows that are not built yet (empty bodies).
#pragma once

void InitMessageState();
void ClearMessageMap();
void CloseJournalSaveFile();
