// The frame fills the front end's table of calls and the gump framework's front-end slots.
#pragma once

/// Registers what the front end asks of the frame and of the floors beside it (main window, display,
/// configuration, shell, music and movies, what leaving the world clears), and the front end's answers to
/// the gump framework (the logout, the login box's release, system lines). Start-up runs it first; tests
/// that drive the real front end run it too.
void RegisterFrontEndHooks();
