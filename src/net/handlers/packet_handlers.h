// The handlers of received packets: their registration into the net core's dispatch table.
#pragma once

/// Gives every packet id the client handles its handler (`SetPacketHandler`); ids not listed stay ignored.
/// Start-up does this before the first connection; test programs do it before their first test.
void RegisterPacketHandlers();
