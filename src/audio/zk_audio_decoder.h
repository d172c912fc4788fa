// Zk movie audio: decoding one audio data chunk (16-bit PCM, the filter ADPCM, IMA ADPCM) into 16-bit stereo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace Zk {

/// Codings of an audio data chunk.
inline constexpr int32_t kCodingPcm = 0;
inline constexpr int32_t kCodingFilterAdpcm = 7;
inline constexpr int32_t kCodingImaAdpcm = 10;

/// The largest audio body the decoder takes; larger bodies are refused (skipped by the reader).
inline constexpr size_t kAudioWorkAreaBytes = 32768;
/// Decoded output: 16-bit signed stereo, left first.
inline constexpr size_t kBytesPerOutputFrame = 4;
/// The filter ADPCM: a mono unit is 1 header byte + 14 data bytes, a stereo unit 2 + 28; each gives 28
/// frames. Its chunk body starts with 12 bytes (an unused u32 and the four starting samples).
inline constexpr size_t kFilterBodyHeaderBytes = 12;
inline constexpr size_t kFilterMonoUnitBytes = 15;
inline constexpr size_t kFilterStereoUnitBytes = 30;
inline constexpr size_t kFilterFramesPerUnit = 28;

/// The movie's audio format, as the audio header chunk sets it.
struct AudioFormat {
    int32_t channels = 1;
    int32_t sampleRate = 22050;
    int32_t coding = kCodingPcm;
    int32_t sampleSize = 16;
};

/// Decoder state carried from chunk to chunk: the filter ADPCM's last two samples per channel (a chunk's
/// body replaces them) and the IMA ADPCM's sample and step index per channel (carried on). Index 0 is
/// the left (or only) channel.
struct AudioDecoderState {
    int16_t filterLast[2] = {0, 0};
    int16_t filterSecondLast[2] = {0, 0};
    int32_t imaSample[2] = {0, 0};
    int32_t imaIndex[2] = {0, 0};
};

/// The decoded size in bytes of a chunk body, or nullopt when the body is refused: a body over the work
/// area, a coding other than 0, 7 or 10, a channel count outside 1-2, a PCM body shorter than the frame
/// count it states, a filter ADPCM body shorter than its 12 header bytes.
/// Coding 0: n × 4; coding 7: whole units × 112; coding 10: body bytes × 4.
std::optional<size_t> DecodedAudioSize(const AudioFormat& format, std::span<const uint8_t> body);

/// Decodes a chunk body into `out` (2 samples a frame) and answers the bytes written, or nullopt when the
/// body is refused (as `DecodedAudioSize`) or `out` is too small for it. `state` is updated as the
/// coding says.
std::optional<size_t> DecodeAudioBody(const AudioFormat& format, std::span<const uint8_t> body,
                                      AudioDecoderState& state, std::span<int16_t> out);

/// Filter ADPCM units (no chunk header) for `channels` 1 or 2: whole units of `units` are decoded into
/// `out` (28 frames each), from and into `state`'s filter samples. A filter number above 3 gives a silent
/// unit for that channel and resets its two samples to 0. Answers the frames written.
size_t DecodeFilterAdpcm(std::span<const uint8_t> units, int32_t channels, AudioDecoderState& state,
                         std::span<int16_t> out);

/// IMA ADPCM: each byte gives one stereo frame, the high nibble the left code, the low the right.
/// Answers the frames written (at most out.size() / 2).
size_t DecodeImaAdpcm(std::span<const uint8_t> bytes, AudioDecoderState& state, std::span<int16_t> out);

/// One IMA ADPCM step: the channel's sample and step index after the 4-bit `code` (sample clamped to
/// -32768..32767, index to 0-88). The test encoder steps through the same function.
void ImaAdpcmStep(uint8_t code, int32_t& sample, int32_t& index);

/// One filter ADPCM sample from a 4-bit `code`, filter 0-3 and shift 0-15, given the channel's last and
/// second-to-last samples (clamped to -32768..32767).
int16_t FilterAdpcmSample(uint8_t code, int32_t filter, int32_t shift, int32_t last, int32_t secondLast);

}  // namespace Zk
