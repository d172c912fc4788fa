// Pending: calls into the server connection and protocol that are not built yet (empty bodies).
#pragma once

#include <cstdint>

/// The player's serial from the login packets; the main loop copies it into the player object.
extern uint32_t SavedPlayerSerial;

// Start-up and shut-down.
void InitClientState();
void FreeClientState();
void LoadBodyConvTable();
void LoadObsceneWordList();
void CreateNetInfo();            // CNetInfo: socket start-up, lives until shut-down
void DeleteNetInfo();
void CreateMessengerConnection();  // CGMSSock
void DeleteMessengerConnection();
void CreateClientSocket();
void CloseGameConnection();
void ShutdownClientSocket();

/// True while a game server connection is up (the connected flag of the game connection).
bool IsGameConnectionUp();
/// One network poll: a select with a 1 ms time-out over all sockets.
void PumpNetwork();

// World-tick steps.
void SpeechQueueTick();
void BuildPropertyListRequests();
void SendKeepAliveIfDue();

/// Stores the feature word read at start-up (the server feature mask).
void SetFeatureMask(uint32_t mask);
/// Sets the player's speech hue.
void SetPlayerSpeechHue(uint16_t hue);

/// Set by the window procedure when the main window is destroyed; the network pump stops its work.
extern bool QuittingFlag;
