// The receive path driven by arbitrary bytes: shared by the fuzz target and the test that replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Fuzz {

/// Input layout: byte 0 chooses the link (bit 0: game link, else login link; bit 1: a connection next to the
/// main one; bit 2: the rest is masked with the game link's pad first, as a server would send it), byte 1
/// the size of each read (0: everything at once), the rest are the received bytes. Aborts when framing
/// delivers a packet whose length breaks the framing rules.
void RunReceivePath(const uint8_t* data, size_t size);

}  // namespace Fuzz
