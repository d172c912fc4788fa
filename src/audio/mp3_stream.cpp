// The MP3 stream: a mapped file handed to the MPEG audio decoder, with mono widened to stereo.
#include <cstring>

#include "audio/music_stream.h"
#include "base/files/mapped_file.h"

Mp3Stream::Mp3Stream() = default;
Mp3Stream::~Mp3Stream() = default;

bool Mp3Stream::Open(const std::string& path) {
    file = std::make_unique<CMappedFile>(path.c_str());
    const uint8_t* bytes = file->Open(false);
    if (bytes == nullptr || file->GetSize() <= 0) return false;
    return OpenBytes(bytes, static_cast<uint32_t>(file->GetSize()));
}

bool Mp3Stream::OpenBytes(const uint8_t* bytes, uint32_t size) {
    if (bytes == nullptr || size == 0) return false;
    // Whatever comes before the first 0xFF (a tag, say) is skipped.
    const void* first = std::memchr(bytes, 0xFF, size);
    skip = first != nullptr ? static_cast<uint32_t>(static_cast<const uint8_t*>(first) - bytes) : size;
    length = size - skip;
    data = bytes + skip;
    if (decoder.Init(data, length) != 0) return false;
    sampleRate = decoder.SampleRate();
    channels = decoder.Channels();
    missingBytes = decoder.BytesMissingAtEnd();
    return sampleRate > 0 && (channels == 1 || channels == 2);
}

int Mp3Stream::Read(uint8_t* buffer, uint32_t byteCount) {
    if (buffer == nullptr || sampleRate <= 0) return 0;
    if (decoder.BitPosition() / 8 > length) return 0;
    byteCount &= ~3u;
    if (channels == 2) return static_cast<int>(decoder.Decode(buffer, byteCount));
    // Mono: half as many bytes decoded, each sample then written to both sides.
    monoScratch_.resize(byteCount / 2);
    decoder.Decode(monoScratch_.data(), monoScratch_.size());
    for (size_t i = 0; i + 1 < monoScratch_.size(); i += 2) {
        std::memcpy(buffer + i * 2, &monoScratch_[i], 2);
        std::memcpy(buffer + i * 2 + 2, &monoScratch_[i], 2);
    }
    return static_cast<int>(byteCount);
}
