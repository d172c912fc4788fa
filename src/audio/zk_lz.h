// The key-frame compression of Zk movies: a small header with the unpacked size, then commands that each
// copy a few literal bytes from the input and then a run from earlier in the output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

/// Unpacks `input` into `output` and returns the unpacked size the header states. Nothing (and the output
/// partly written) when the stream is damaged: the header or a command is cut short, the stated size is
/// above the output's capacity, a command would write past the stated size or copy from before the start
/// of the output, or the stream ends without its end command or before the stated size is reached. Regions of a copy may overlap (a copy from
/// d bytes back repeats the last d bytes); the bytes go one at a time.
std::optional<size_t> ZkDecompressLz(std::span<const uint8_t> input, std::span<uint8_t> output);
