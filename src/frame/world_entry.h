// The end of world entry, when the server says the world is complete (packet 0x55).
#pragma once

/// `FinishWorldEntry`: settles the client into the world once the server has sent it: the text style, the
/// configuration read again, sound and music, the macros, full screen or a window, the desktop, the chat
/// name sent, the circle of transparency centred, the view redrawn and the first windows of the world.
void FinishWorldEntry();
