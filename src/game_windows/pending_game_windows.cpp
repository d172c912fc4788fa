// The world view and character windows' close of the target status gumps of a mobile.
#include "game_windows/pending_game_windows.h"

#include "world/mobile.h"

void CloseTargetStatusGumpsOf(CMobile&) {}
