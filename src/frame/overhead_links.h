// Connects overhead text labels with the floors around them: the gump framework's passes, the world's
// objects and movement, system lines, speech, the journal and chat.
#pragma once

/// Fills every link, hook and seam slot that overhead text and the typed line use (start-up; tests that
/// need the whole wiring call it after setting up the gump system).
void RegisterOverheadTextLinks();
