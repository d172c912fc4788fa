// Pending: calls into the server connection and protocol that are not built yet (empty bodies).
#pragma once

#include <cstddef>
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


// The property-list request queue.
/// Empties the property-list request queue.
void ResetPropertyListQueue();

// Numbers shown to the player.
/// `FormatNumberGrouped`: a number in the locale's grouped form, cut to the buffer.
void FormatNumberGrouped(int32_t number, char* out, size_t outSize);
