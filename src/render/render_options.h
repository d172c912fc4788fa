// Options of the renderer that the configuration file (kz.cfg) sets.
#pragma once

#include <cstdint>

// Program lifetime, main thread only.
extern bool UseCircleTrans;
extern int32_t CircleTransRadius;
extern bool ColoredLighting;
extern bool ShadedFonts;
extern bool DarkNights;
/// The 25 ms cursor timer (on) or cursor updates in the frame only (off).
extern bool MouseThread;
/// The war set's tint for the software pointer: a 555 colour, 0 none. The world view's combat highlight
/// reads it too.
extern int32_t CombatHueColor;
/// The frame-rate prefix on the typed line: while it is on, every drawn frame has the speech input line
/// render its text again.
extern bool FrameCounter;
