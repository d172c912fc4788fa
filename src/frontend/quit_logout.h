// Leaving the world: the logout back to the main menu and the quit that ends the program.
#pragma once

/// `QuitGame` (token): the quit that closing the window starts while connected (the logout answer runs it
/// again for a quit that waited for the server; the token, never null, is that quit's). It saves the
/// desktop layout, resets the session state, closes the world session's windows and ends the program
/// with exit code 0; the exit-time clean-ups run. Main thread only.
///
/// With the settings kept on the server and the world's connection open, the first call saves the
/// desktop, sends the changed settings files, asks the server to log out, keeps the token and shows
/// "saving" until the server's logout answer calls again, which then ends the program. In that mode the
/// account name is forgotten.
void QuitGame(void* token);

/// `LogoutToMainMenu`: every connection told that the client leaves and closed, the login's and the
/// world's state reset, the world session's windows closed (a box whose button runs the logout among
/// them), the messenger link made anew, and a fresh main menu built in front-end mode at 640 x 480. Main
/// thread only; it may run inside a window's button action, whose window it destroys.
///
/// As for the quit, with the settings kept on the server the upload and the wait for the server's answer
/// come first, and the account name is forgotten.
void LogoutToMainMenu();

/// `ResetSessionState`: the world session's state goes as the session ends (quit and logout), as it goes
/// at a login confirmation: the world's objects are released and the view, facet, map caches, walk state
/// and update range reset, and the server's music requests forgotten. The player object stays (it lives as
/// long as the program), out of the world.
void ResetSessionState();

class CGump;
/// `OnLogoutConfirmed`: the yes of the logout question; runs `LogoutToMainMenu`.
void OnLogoutConfirmed(CGump* box);

/// The exit code of a quit.
inline constexpr int kQuitExitCode = 0;
