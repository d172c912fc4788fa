// The pointers to the open world view and character windows that their classes keep, cleared together
// when the gump system starts.
#pragma once

/// `ClearWindowGlobals`: forgets the system line stack, the menu bar's context help button, the skills
/// windows and the party windows. The windows themselves are not touched: at start-up none is open.
void ClearWindowGlobals();
