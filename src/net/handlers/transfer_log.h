// The character transfer log 0xDB: the server's list of the items moved in a transfer, appended as a
// readable record to "translog.txt" in the working folder. The client shows nothing of it.
#pragma once

#include <ctime>
#include <string>

#include "net/packet_codec.h"

inline constexpr const char* kTransferLogFileName = "translog.txt";
/// The marker a transfer log carries; any other makes the packet ignored.
inline constexpr uint32_t kTransferLogMarker = 187;
/// Argument characters kept of one entry.
inline constexpr size_t kMostTransferArgumentUnits = 511;

/// The session's names that head a record.
struct TransferLogNames {
    std::string account;
    std::string server;
    std::string character;
};

/// The time as the C library's asctime writes it ("Thu Jan  5 09:07:03 2006\n"), English whatever the
/// locale.
std::string AscTimeText(const std::tm& when);

/// The record of one packet as text (UTF-8), or empty when the marker is not 187. The items stop at the
/// stated total length or at the packet's end, whichever comes first: the lengths are the server's, and
/// only bytes that arrived are read.
std::string BuildTransferLogText(PacketView packet, const TransferLogNames& names, const std::tm& localTime);

/// `WriteTransferLog`: the handler of 0xDB. Appends the record to "translog.txt" with the local time of
/// the wall clock; when the file cannot be opened the record is lost and nothing is shown.
void WriteTransferLog(PacketView packet);
/// The dispatch table's name for `WriteTransferLog`.
void HandleTransferLogPacket(PacketView packet);
/// The same with the file named (tests).
void WriteTransferLogTo(PacketView packet, const char* path);
