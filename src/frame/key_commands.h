// The common entry for typed characters and the walk codes, which the window procedure and pasting use.
#pragma once

/// `HandleKeyCommand` (code): Tab to the focused gump (dropped without one); Escape clears the speech
/// line while it is being edited, else cancels a text command waiting for its target (an options window
/// waiting for it goes back), else goes to the focused gump, else clears the target markers, and then puts
/// the house design tool back; -1 to -8 walk one step in the directions 7, 0, 1, 6, 2, 5,
/// 4 and 3; any other code goes to the focused gump, or to the speech line without one. Main thread only.
void HandleKeyCommand(int code);
