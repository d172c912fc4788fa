// Pending: calls into chat, mail and help that are not built yet (empty bodies).
#pragma once

#include <cstdint>
#include <string>

/// `OpenMailGump`: opens the messenger's mail list window.
void OpenMailGump();
/// The open mail windows redraw their unread-mail marks (the mail tables changed).
void RefreshMailWindows();

