// The press actions of command buttons and resize grips shared by windows of every kind.
#pragma once

class CGump;

/// Runs the window's `OnCommand` with its command id (the pressed button wrote its id there first).
/// Nothing for a null or gone window.
void OnCommandButton(CGump* window);

// The resize grips: each opens the resize frame over the window, sized like it, within its bounds, and
// attaches it at the top. The maximum is measured from the window's place to the screen's edge, and is
// never less than the minimum. Windows of every floor reach them through their boundary tables.
/// Height only, from 220 to the screen height less the window's y and 20.
void OnResizeColumn(CGump* window);
/// Height only, from 260 to the screen height less the window's y and 20.
void OnResizeMessageColumn(CGump* window);
/// Both ways, from 93 x 98 to the rest of the screen right of and below the window's corner.
void OnResizeFree(CGump* window);
