// The handlers of received packets: their registration into the net core's dispatch table.
#pragma once

/// Gives every packet id the client handles its handler (`SetPacketHandler`); ids not listed stay ignored.
/// Each id is listed once (checked when building). Start-up does this in the frame's wiring
/// (frame/boundary_wiring.cpp) before the first connection; test programs do it before their first test.
void RegisterPacketHandlers();
