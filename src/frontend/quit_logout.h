// Leaving the world: the quit that ends the program.
#pragma once

/// `QuitGame` (token): the quit that closing the window starts while connected (the logout answer runs it
/// again for a quit that waited for the server; the token, never null, is that quit's). It saves the
/// desktop layout, resets the session state, closes the world session's windows and ends the program
/// with exit code 0; the exit-time clean-ups run. Main thread only.
///
/// This is the quit of settings kept on this machine. With settings kept on the server the first call
/// will upload them and wait for the server's logout answer instead; that half comes with those settings.
void QuitGame(void* token);

/// The exit code of a quit.
inline constexpr int kQuitExitCode = 0;
