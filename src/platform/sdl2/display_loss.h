// The platform's own watch over the X display under SDL (internal to the SDL backend).
#pragma once

#include "platform/window.h"

namespace Platform::DisplayLoss {

/// Before SDL's video starts, when a display is named: the program's own handlers of X errors replace
/// Xlib's, which print and end the process from inside the failing call; SDL keeps them as the handlers it
/// hands errors on to. Nothing without Xlib. Once.
void InstallHandlers();
/// After the window exists: a broken connection to its display no longer ends the process from inside
/// Xlib; the failing call returns, and the program ends in order. Nothing on other drivers.
void WatchWindowDisplay(void* sdlWindow);
/// One round trip to the window's display, watched as above: a connection that broke since the program last
/// read from it is found here, before a call that would wait on it for ever. Blocks while the display is
/// alive and does not answer. Nothing on other drivers.
void CheckConnection(void* sdlWindow);
/// True once the connection to the display broke: nothing may be asked of SDL's video any more.
bool DisplayGone();
/// The loss not yet announced, once: the message pump queues it as a WindowLost message.
WindowLoss TakeUnannouncedLoss();

}  // namespace Platform::DisplayLoss
