// The general-information packet (0xBF): the server's notices, each selected by a sub-command.
#pragma once

#include <cstdint>

#include "net/packet_codec.h"
#include "net/wire_constants.h"

/// 0xBF: u16 sub-command, then its fields, read with the bounded reader; sub-commands outside 1-43 and the
/// ignored numbers are read no further, and a body cut short changes nothing.
void HandleGeneralInformation(PacketView packet);

/// `ComposeMessengerMail`: with flags A, C and D all 0 the mail is sent at once as messenger command 7;
/// otherwise the compose window opens with these values for the player to send. A null sender id takes
/// the messenger account number (the player's serial).
void ComposeMessengerMail(int32_t flagA, const char16_t* recipientId, const char16_t* recipientName,
                          bool useAccountName, int32_t flagC, const char16_t* subject, int32_t flagD,
                          const char16_t* body, const char16_t* further, const char16_t* senderId);
/// The fixed domain of the messenger mail addresses.
inline constexpr const char* kMessengerMailDomain = Wire::kMessengerMailDomain;
