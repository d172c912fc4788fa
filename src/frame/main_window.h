// The main window: its creation, the machine-wide marker of its class, and the window procedure.
#pragma once

#include "platform/messages.h"
#include "platform/window.h"

/// The marker that stands for the main window's class while a client's window exists.
inline constexpr const char* kMainWindowClassName = "KzClientWindow";
inline constexpr const char* kMainWindowTitle = "Veloria Online";

/// The main window; null before CreateMainWindow and after it is destroyed.
extern Platform::Window* g_mainWindow;

/// True when a main window of this class exists on the machine (any client).
bool FindMainWindowClass();

/// Creates and shows the main window with the game area's size and presents a cleared frame.
bool CreateMainWindow(int showCommand);

/// Destroys the main window and releases its class marker.
void DestroyMainWindow();

/// The window procedure: every message the main loop dispatches comes here.
void MainWindowProc(const Platform::Message& message);
