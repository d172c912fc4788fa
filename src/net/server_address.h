// Server addresses given by name: a host name with an optional port, resolved to its addresses in turn.
#pragma once

#include <cstdint>

/// A host name with an optional comma and decimal port: successive calls take the host's addresses in
/// turn, starting again at the first when the list is exhausted. An unknown name gives 0.0.0.0 and port
/// 0, and false. Main thread only.
bool ResolveServerAddress(const char* text, uint8_t address[4], uint16_t& port);
/// The next lookup starts again at a host's first address (the configuration's reset).
void ResetServerAddressRotation();
