// The fuzz harness of overhead text: bytes drive labels over speakers and as system lines, moves, scrolls,
// clock steps, clicks and frames; shared by the fuzz target and the test that replays its kept inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Fuzz {

/// Runs the bytes as a script of label operations on a headless 800 x 600 screen with a 640 x 480 view and
/// checks after each: every stack's links are symmetric, a speaker's newest label has no newer one, and a
/// label lies inside its bounds unless it is larger than them. Answers the first broken rule (empty when
/// none). The screen, the gump system and the fonts are set up by the first call and stay for the next
/// (`EndOverheadText` takes them down); what an input made goes when it ends.
std::string RunOverheadText(const uint8_t* data, size_t size);
/// Takes down what the inputs shared and puts the switches and links back.
void EndOverheadText();

}  // namespace Fuzz
