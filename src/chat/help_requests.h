// The help request that the menu bar's and the paperdoll's help buttons send (0x9B).
#pragma once

/// `SendHelpRequest`: packet 0x9B with value 0 and an empty text (dropped without a game connection).
void SendHelpRequest();
