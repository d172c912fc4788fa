// Pending: calls into the server connection and protocol that are not built yet (empty bodies).
#pragma once

#include <cstdint>

// Start-up and shut-down.
void CreateMessengerConnection();  // CGMSSock
void DeleteMessengerConnection();
/// `ResetSessionState`: forgets the state of the world session when it ends (quit and logout).
void ResetSessionState();

// World-tick steps.
void BuildPropertyListRequests();

// The messenger link.
/// One poll of the messenger link.
void PumpMessengerConnection();

// Traffic statistics: the byte and packet counts of each tracked socket.
class CTrackingSocket;
enum class TrafficDirection { Incoming, Outgoing };
void CountTrafficBytes(CTrackingSocket& socket, TrafficDirection direction, uint32_t bytes);
void CountTrafficPacket(CTrackingSocket& socket, TrafficDirection direction, uint8_t id, uint32_t length);

// The main window's calls: war mode and typed characters.
/// Sets war mode (1 on, 0 off, -1 toggle) and sends the war-mode request.
void SetWarMode(int mode);
/// The last war-mode request (1 on, 0 off), or -1 when none is known.
int GetLastWarModeRequest();
/// The common entry for typed characters (0-65535) and the special codes -1 to -8 (walking).
void HandleKeyCommand(int code);

// Combat state of the movement and combat packets.
/// The serial of the last combat notice (0x2F), 0 when none.
uint32_t GetCurrentOpponentSerial();

// The back-buffer clears and the property-list request queue.
/// Clears the back buffer and the world view's ring.
void ClearBackBuffer();
/// Clears the rows of the world view's wrapping buffer (the view's rows from the ring's start).
void ClearBackBufferRing();
/// Empties the property-list request queue.
void ResetPropertyListQueue();
