// Options of the renderer that the configuration file (kz.cfg) sets, with their defaults.
#include "render/render_options.h"

bool UseCircleTrans = false;
int32_t CircleTransRadius = 64;
bool ColoredLighting = true;
bool ShadedFonts = false;
bool DarkNights = false;
bool MouseThread = true;
int32_t CombatHueColor = 0;
bool FrameCounter = false;
