// Writes Zk movies for tests, fuzz seeds, benchmarks and the sample install: tagged chunks, the audio
// header, audio bodies in PCM and both ADPCM codings, and video chunks made by the frame encoder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "audio/zk_audio_decoder.h"
#include "support/zk_frame_encoder.h"

namespace ZkTest {

/// Audio bodies of one movie. The ADPCM encoders choose each code by running the player's own decoder
/// step, so what they write decodes to the closest the coding can reach; their state carries over from
/// body to body as the decoder's does.
class AudioEncoder {
public:
    explicit AudioEncoder(Zk::AudioFormat format) : format_(format) {}
    /// A body of `samples` (interleaved when stereo; a whole number of frames) in the format's coding.
    /// Coding 10 takes stereo frames whatever the channel count; the filter ADPCM pads the last unit
    /// with silence.
    std::vector<uint8_t> Body(std::span<const int16_t> samples);

private:
    std::vector<uint8_t> PcmBody(std::span<const int16_t> samples) const;
    std::vector<uint8_t> FilterBody(std::span<const int16_t> samples);
    std::vector<uint8_t> ImaBody(std::span<const int16_t> samples);

    Zk::AudioFormat format_;
    Zk::AudioDecoderState state_;
};

/// A movie in memory, chunk by chunk.
class MovieWriter {
public:
    /// Any chunk: the 4 tag bytes as given, the size (header included), the body.
    void Chunk(const char* tag, std::span<const uint8_t> body);
    /// "SCHl": the four skipped bytes, an entry before the 0xFD marker, then channels, coding and rate
    /// (in `rateBytes` big-endian bytes) up to 0x8A.
    void AudioHeader(const Zk::AudioFormat& format, int rateBytes = 3);
    /// An audio data chunk ("SCDl") of already encoded bytes.
    void AudioData(std::span<const uint8_t> body);
    /// A video chunk of kind 1-4 (tags "kNLH", "fNLH", "MZKf", "ZK2f").
    void Video(int kind, std::span<const uint8_t> body);
    /// "SCEl".
    void AudioEnd();

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    bool WriteFile(const std::filesystem::path& path) const;

private:
    std::vector<uint8_t> bytes_;
};

/// A palette image of a single colour index with a grey ramp palette, for short test movies.
IndexedImage FlatImage(int width, int height, uint8_t index);

/// `frames` samples of a sine tone per channel (interleaved for stereo) at `rate` Hz.
std::vector<int16_t> Tone(int frames, int channels, int rate, double hertz, double amplitude,
                          int startFrame = 0);

/// Signal-to-noise ratio in dB of `decoded` against `original` (same length).
double SnrDb(std::span<const int16_t> original, std::span<const int16_t> decoded);

}  // namespace ZkTest
