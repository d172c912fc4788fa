// Sources of PCM for the digital music manager's tracks: the abstract stream and the MP3 file stream.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/mpeg_audio_decoder.h"

class CMappedFile;

/// A source of 16-bit stereo PCM for one track. Opened on the main thread; read and rewound by the music
/// manager's service thread only after that.
class MusicStream {
public:
    virtual ~MusicStream() = default;
    virtual bool Open(const std::string& path) = 0;
    /// Fills `buffer` with up to `byteCount` bytes of interleaved stereo frames (a whole number of
    /// frames); the bytes produced, 0 at the end, negative on error.
    virtual int Read(uint8_t* buffer, uint32_t byteCount) = 0;
    virtual void Rewind() = 0;
    /// Frames per second, -1 before a successful `Open`.
    virtual int32_t SampleRate() const = 0;

    bool loop = false;
};

/// An MP3 file mapped into memory and decoded as it is read. A mono file is widened to two equal
/// channels, so that it plays at its own speed in the manager's stereo ring.
class Mp3Stream : public MusicStream {
public:
    Mp3Stream();
    ~Mp3Stream() override;

    /// Maps the file (client path); fails when it is empty or unreadable or its first frame is refused.
    bool Open(const std::string& path) override;
    int Read(uint8_t* buffer, uint32_t byteCount) override;
    void Rewind() override { decoder.Rewind(); }
    int32_t SampleRate() const override { return sampleRate; }

    /// The same over bytes the caller keeps alive (tests, fuzzing).
    bool OpenBytes(const uint8_t* bytes, uint32_t size);

    int32_t sampleRate = -1;
    int32_t channels = 0;
    std::unique_ptr<CMappedFile> file;
    const uint8_t* data = nullptr;
    MpegAudioDecoder decoder;
    uint32_t length = 0;  ///< bytes from the first frame to the end
    uint32_t skip = 0;    ///< bytes before the first frame
    /// What the last frame lacks when the file was cut short inside it (the piece stops there); 0 when whole.
    uint32_t missingBytes = 0;

private:
    std::vector<uint8_t> monoScratch_;
};
