// The MPEG audio decoder: frames of MPEG-1 or MPEG-2 (lower sampling frequencies) audio, layers I, II and
// III, held in memory, turned into 16-bit PCM for the digital music manager.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct MpegDecoderState;

/// Binds to a run of frames in the caller's memory and hands out signed 16-bit little-endian PCM,
/// interleaved when there are two channels, in requests of any size. Every read stays inside the bytes
/// given to `Init`; a damaged header yields one frame of silence and the decoder seeks the next valid
/// header, and a granule whose side information is out of range is silent. The first `Decode` after
/// `Init` skips the codec's start-up delay; `Rewind` does not repeat that skip. One thread at a time; the
/// data must stay valid and unchanged while the decoder is bound to it.
class MpegAudioDecoder {
public:
    MpegAudioDecoder();
    ~MpegAudioDecoder();
    MpegAudioDecoder(const MpegAudioDecoder&) = delete;
    MpegAudioDecoder& operator=(const MpegAudioDecoder&) = delete;

    /// Binds the decoder to `length` bytes at `data`, the first byte being a frame header. Returns 0, or
    /// -1 (and stays unbound, every `Decode` then giving silence) when that first header is refused:
    /// no sync, free format, a reserved bit rate, sampling frequency or layer, or MPEG 2.5.
    int Init(const uint8_t* data, size_t length);
    /// Writes exactly `byteCount` bytes of PCM into `out`, decoding only the frames needed; past the end of
    /// the data the frames decode as silence. Returns `byteCount`.
    size_t Decode(uint8_t* out, size_t byteCount);
    /// Returns to the first frame; the start-up skip is not repeated.
    void Rewind();

    /// Walks the frame headers as decoding does and returns how many bytes the last frame lacks when the data
    /// ends inside it (a file cut short), 0 when the data ends at a frame's end or after bytes that are no
    /// frame (a tag). A header found only by seeking past damage is not trusted to be a frame. 0 when
    /// unbound.
    uint32_t BytesMissingAtEnd() const;
    /// Bits consumed from the start of the data: the caller stops once this, in bytes, passes the length.
    uint64_t BitPosition() const;
    /// The first frame's sampling frequency in Hz (0 when unbound).
    int SampleRate() const;
    /// 1 or 2 (0 when unbound).
    int Channels() const;
    /// Output bytes of one decoded frame: channels x 768 (layer I), x 2304 (layers II and III),
    /// x 1152 (layer III at the lower sampling frequencies); 0 when unbound. Serves tests: the stream asks
    /// for bytes, not frames.
    uint32_t FrameOutputBytes() const;

    /// Pulls `sampleCount` samples of one channel (0 left or mono, 1 right) as floats in [-1, 1), from the
    /// same output stream as `Decode` (the other channel's samples are dropped). Returns `sampleCount`.
    /// The client never calls it: music streams take 16-bit samples.
    size_t DecodeChannelFloat(int channel, float* out, size_t sampleCount);

private:
    std::unique_ptr<MpegDecoderState> state;
};
