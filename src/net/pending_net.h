// Pending: calls into the server connection and protocol that are not built yet (empty bodies).
#pragma once

#include <cstdint>

// Built: the client state, its lists and files, the spam limiter, the body conversion table and the
// server feature flags. Included here so that the callers of the placeholders they replaced compile.
#include "net/body_conversion.h"
#include "net/client_state.h"
#include "net/feature_flags.h"
#include "net/spam_limiter.h"
#include "net/word_lists.h"
// Built: the login flow (game-server connect, server switch, the waiting window, the keep-alive).
#include "net/login_flow.h"

// Start-up and shut-down.
void CreateMessengerConnection();  // CGMSSock
void DeleteMessengerConnection();

// World-tick steps.
void BuildPropertyListRequests();

/// Set by the window procedure when the main window is destroyed; the network pump stops its work.
extern bool QuittingFlag;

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

// The messenger switches and the debug messages of the server-stored settings packets.
extern bool EnableMessenger;
extern bool KZMessengerPing;
extern bool GlobalQueue;
/// The debug messages of the server-stored settings packets.
extern bool RuntimeDebugMsg;

