// The moving multi step packet 0xF6.
#pragma once

#include "net/packet_codec.h"

/// 0xF6: the multi's serial, speed, facing, movement direction, new position and the carried objects with
/// their new places, handed to the multi-move manager. A packet cut short, or whose count runs past its
/// end, is dropped whole.
void HandleMovingMultiPacket(PacketView packet);
