// 8-bit speech: a line of 8-bit text said at once, or held back by the spam limiter.
#pragma once

#include <cstdint>

/// Sends 8-bit text as a speech line: each byte widened as it is (0x80-0xFF become U+0080-U+00FF).
/// At most `length` bytes are taken, stopping at a 0 byte; callers pass the text's byte length.
void SayNarrowText(const char* text, int32_t length, int32_t mode);
/// As `SayNarrowText` while the speech budget is below the limit, adding the text's byte length to
/// the budget; otherwise tells the player the line was queued and queues it unchanged for the world
/// tick's speech queue step.
void SayNarrowTextThrottled(const char* text, int32_t length, int32_t mode);
