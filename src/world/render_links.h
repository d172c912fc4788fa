// The world's links to the renderer's lighting, seasons and alias tables: what they read of world objects.
#pragma once

#include "render/lighting.h"
#include "world/fwd.h"

/// What the lighting rules read of a light source and the object that holds it.
LightSourceView MakeLightSourceView(const CObj& source);

/// Registers the light sources, cells and ghost test with lighting, and fills the world's seams of the
/// light dirty rectangles, the season, the player position the seasons read and the circle of
/// transparency's object test. Start-up, after the lights are loaded.
void ConnectLighting();
/// Fills the world's seams of the alias tables: art, body, corpse, texture and action aliases, each drawn
/// with seed 0. Start-up, after the alias tables are loaded.
void ConnectAliasTables();
