// The fuzz harness of the speech input line: bytes drive typed characters, pastes, key-downs, prompts,
// body, party and shard chat changes and world leave and entry; shared by the fuzz target and the test that
// replays its kept inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Fuzz {

/// Runs the bytes as a script against the line on a headless 800 x 600 screen with a 640 x 480 view and
/// checks after each step: the line holds at most 128 characters, the history at most 50 entries with its
/// cursor inside them, and every packet sent is well formed (its length, its terminators, a stanza that
/// parses). Answers the first broken rule (empty when none). The screen and the fonts are set up by the
/// first call and stay for the next (`EndInputLine` takes them down).
std::string RunInputLine(const uint8_t* data, size_t size);
/// Takes down what the inputs shared.
void EndInputLine();

}  // namespace Fuzz
