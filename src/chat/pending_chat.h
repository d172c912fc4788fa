// Pending: calls into chat, mail and help that are not built yet (empty bodies).
#pragma once

void InitContextHelp();
void FreeContextHelp();
void CreateInputWindow();   // CInputWindow: the speech input line, stored globally and focused
void DeleteInputWindow();
void PumpTranslationClient();
