// The parts of a server gump packet that need more than field reads: a zlib-compressed block with its
// declared size, and a packed list of UTF-16 text lines.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// The largest inflated size a compressed block may declare. A server gump's layout and lines come to a
/// few kilobytes; a larger claim is refused instead of being allocated.
inline constexpr uint32_t kMostInflatedGumpBlock = 1u << 20;

/// `InflateGumpBlock`: a block shorter than 4 bytes, or one whose 4-byte size is all it holds, is empty
/// (true, `out` empty). Otherwise its first 4 bytes are the big-endian size of the inflated data and the
/// rest is a zlib stream: `out` gets exactly the bytes the stream inflated to. False (and `out` empty)
/// when the declared size is above kMostInflatedGumpBlock, or the stream is damaged, cut short or
/// inflates to more than the declared size.
bool InflateGumpBlock(std::span<const uint8_t> block, std::vector<uint8_t>& out);

/// `ReadGumpTextLines`: `count` records of {u16 big-endian unit count k, k big-endian UTF-16 units} from
/// the front of the bytes, each line up to its first 0 unit. False (and `lines` empty) when the bytes hold
/// fewer records. Lines are added as they are read, so a count the bytes cannot back costs nothing.
bool ReadGumpTextLines(std::span<const uint8_t> bytes, uint32_t count, std::vector<std::u16string>& lines);
