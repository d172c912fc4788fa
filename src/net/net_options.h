// Options of the server connection that the configuration file (kz.cfg) sets.
#pragma once

// Program lifetime, main thread only.

// The messenger switches and the debug messages of the server-stored settings packets.
extern bool EnableMessenger;
extern bool KZMessengerPing;
extern bool GlobalQueue;
/// The debug messages of the server-stored settings packets.
extern bool RuntimeDebugMsg;
/// The newer container art: some container gumps open with other, larger art.
extern bool NewerContainerArt;
