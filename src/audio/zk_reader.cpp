// The Zk chunk reader: tags, the audio header, the two rings and queues, the pre-read and each pass's fill.
#include <algorithm>
#include <cstring>
#include <string>

#include "audio/zk_player.h"
#include "audio/zk_player_internal.h"
#include "base/files/path_resolver.h"

namespace Zk {
namespace {

constexpr size_t kHeaderBytes = 8;
constexpr uint32_t kFileBufferBytes = 0x4000;
// An audio header body is small; a larger one is skipped and leaves the format as it was reset.
constexpr size_t kAudioHeaderLimit = 4096;

enum class ChunkKind { AudioHeader, FixedAudioHeader, AudioCount, AudioData, AudioEnd, Video, Unknown };

struct TagRow {
    char tag[5];
    ChunkKind kind;
    int32_t videoKind;
};

// The tags as their four bytes stand in the file; several are accepted in both byte orders.
constexpr TagRow kTags[] = {
    {"SCHl", ChunkKind::AudioHeader, 0}, {"lHCS", ChunkKind::AudioHeader, 0},
    {"1SNh", ChunkKind::AudioHeader, 0}, {"SQXD", ChunkKind::FixedAudioHeader, 0},
    {"SCCl", ChunkKind::AudioCount, 0},  {"lCCS", ChunkKind::AudioCount, 0},
    {"SCLl", ChunkKind::AudioCount, 0},  {"lLCS", ChunkKind::AudioCount, 0},
    {"SCDl", ChunkKind::AudioData, 0},   {"1SNd", ChunkKind::AudioData, 0},
    {"SNDC", ChunkKind::AudioData, 0},   {"CDNS", ChunkKind::AudioData, 0},
    {"SCEl", ChunkKind::AudioEnd, 0},    {"1SNe", ChunkKind::AudioEnd, 0},
    {"SEND", ChunkKind::AudioEnd, 0},    {"HLNk", ChunkKind::Video, 1},
    {"kNLH", ChunkKind::Video, 1},       {"HLNf", ChunkKind::Video, 2},
    {"fNLH", ChunkKind::Video, 2},       {"pPLH", ChunkKind::Video, 3},
    {"MZKf", ChunkKind::Video, 3},       {"pMPH", ChunkKind::Video, 4},
    {"ZK2f", ChunkKind::Video, 4},
};

const TagRow* FindTag(const uint8_t* tag) {
    for (const TagRow& row : kTags)
        if (std::memcmp(row.tag, tag, 4) == 0) return &row;
    return nullptr;
}

// The little-endian size after a chunk's tag, header included.
uint32_t ChunkSize(const uint8_t* header) {
    return static_cast<uint32_t>(header[4]) | (static_cast<uint32_t>(header[5]) << 8) |
           (static_cast<uint32_t>(header[6]) << 16) | (static_cast<uint32_t>(header[7]) << 24);
}

// Skips a body by its size; a stream that cannot move on has ended.
bool SkipBody(ZkPlayer& player, uint32_t bodySize) {
    return std::fseek(player.file, static_cast<long>(bodySize), SEEK_CUR) == 0;
}

// Puts the header back so the chunk is read again at the next fill.
int32_t WaitForRoom(ZkPlayer& player) {
    std::fseek(player.file, -static_cast<long>(kHeaderBytes), SEEK_CUR);
    return kReadWait;
}

bool ReadBody(ZkPlayer& player, uint8_t* into, uint32_t bodySize) {
    return std::fread(into, 1, bodySize, player.file) == bodySize;
}

int32_t EndOfStream(ZkPlayer& player) {
    player.endOfFile = true;
    return kReadEnd;
}

// Entries of u8 tag, u8 length and that many big-endian value bytes; 1-3 bytes are sign-extended.
void ParseAudioHeader(ZkPlayer& player, const uint8_t* body, size_t size) {
    AudioFormat format;  // 1 channel, 22050 Hz, coding 0, sample size 16
    size_t pos = 4;
    bool inFormat = false;
    while (pos < size) {
        const uint8_t tag = body[pos++];
        if (!inFormat) {
            if (tag == 0xFD) {
                inFormat = true;
                continue;
            }
        } else if (tag == 0x8A) {
            break;
        }
        if (pos >= size) break;
        const uint8_t length = body[pos++];
        if (length > size - pos) break;
        uint32_t raw = 0;
        for (uint8_t i = 0; i < length; ++i)
            raw = (raw << 8) | body[pos + i];
        pos += length;
        int32_t value = static_cast<int32_t>(raw);
        if (length >= 1 && length <= 3) {
            const uint32_t signBit = 1u << (8 * length - 1);
            value = static_cast<int32_t>((raw ^ signBit) - signBit);
        }
        if (!inFormat) continue;
        switch (tag) {
            case 0x82:
                format.channels = value;
                break;
            case 0x83:
                format.coding = value;
                break;
            case 0x84:
                format.sampleRate = value;
                break;
            case 0x81:
                format.sampleSize = value;
                break;
            default:
                break;
        }
    }
    player.format = format;
}

// An audio format the output cannot play turns the audio off for the rest of the movie.
void CheckAudioFormat(ZkPlayer& player) {
    const AudioFormat& f = player.format;
    const bool playable =
        (f.channels == 1 || f.channels == 2) && f.sampleRate >= 1 && f.sampleRate <= kMaxRate;
    if (!playable) player.descriptor->audioOn = false;
}

bool Overlaps(size_t a, size_t aSize, size_t b, size_t bSize) { return a < b + bSize && b < a + aSize; }

// Where a piece of `size` goes in a ring of `capacity`: at the write position, or at the start when it
// would reach the end. npos when it would cover a piece not yet consumed.
template <typename Entry, typename IsUsed>
size_t PlacePiece(size_t writePos, size_t size, size_t capacity, const Entry (&entries)[kQueueEntries],
                  IsUsed isUsed) {
    size_t at = writePos;
    if (size > capacity - at) at = 0;
    for (const Entry& entry : entries)
        if (isUsed(entry) && Overlaps(at, size, entry.offset, entry.size)) return SIZE_MAX;
    return at;
}

int32_t ReadVideoChunk(ZkPlayer& player, uint32_t bodySize, int32_t kind) {
    if (bodySize > kVideoRingBytes || bodySize == 0)
        return SkipBody(player, bodySize) ? kReadError : EndOfStream(player);
    if (player.videoCount.load() >= kQueueEntries) return WaitForRoom(player);
    const size_t at = PlacePiece(player.videoWritePos, bodySize, kVideoRingBytes, player.video,
                                 [](const VideoEntry& e) { return e.used; });
    if (at == SIZE_MAX) return WaitForRoom(player);
    if (!ReadBody(player, player.videoRing.data() + at, bodySize)) return EndOfStream(player);
    VideoEntry& entry = player.video[player.videoWrite];
    entry.offset = at;
    entry.size = bodySize;
    entry.chunkCounter = player.chunkCounter.load();
    entry.kind = kind;
    entry.used = true;
    player.videoWritePos = at + bodySize;
    player.videoWrite = (player.videoWrite + 1) % kQueueEntries;
    player.videoCount.fetch_add(1);
    player.chunkCounter.fetch_add(1);
    return kReadVideo;
}

// Queues decoded samples as one piece or, when larger than the stream ring can take at once, in parts.
// Each entry is written whole before the count that publishes it rises.
void QueueAudio(ZkPlayer& player, size_t at, size_t bytes) {
    const size_t part = ZkMaxAudioPiece(player);
    const uint32_t counter = player.chunkCounter.load();
    for (size_t done = 0; done < bytes; done += part) {
        AudioEntry& entry = player.audio[player.audioWrite];
        entry.offset = at + done;
        entry.size = std::min(part, bytes - done);
        entry.chunkCounter = counter;
        entry.audioChunkCounter = player.audioChunkCounter;
        entry.used.store(true, std::memory_order_release);
        player.audioWrite = (player.audioWrite + 1) % kQueueEntries;
        player.audioCount.fetch_add(1);
    }
    player.audioWritePos = at + bytes;
    ++player.audioChunkCounter;
}

// `ZkDecodeAudioChunk`: the body is decoded at once into the audio ring and queued.
int32_t ReadAudioChunk(ZkPlayer& player, uint32_t bodySize) {
    if (bodySize > kAudioWorkAreaBytes) return SkipBody(player, bodySize) ? kReadError : EndOfStream(player);
    player.body.resize(bodySize);
    const long bodyStart = std::ftell(player.file);
    if (!ReadBody(player, player.body.data(), bodySize)) return EndOfStream(player);
    const std::span<const uint8_t> body(player.body.data(), bodySize);
    const std::optional<size_t> decoded = DecodedAudioSize(player.format, body);
    if (!decoded) return kReadError;  // a coding without a defined size, or a short body: skipped
    const size_t bytes = *decoded;
    const size_t part = ZkMaxAudioPiece(player);
    const int32_t parts = static_cast<int32_t>(bytes == 0 ? 1 : (bytes + part - 1) / part);
    const size_t at = PlacePiece(player.audioWritePos, bytes, kAudioRingBytes, player.audio,
                                 [](const AudioEntry& e) { return e.used.load(std::memory_order_acquire); });
    if (at == SIZE_MAX || player.audioCount.load() + parts > kQueueEntries) {
        std::fseek(player.file, bodyStart, SEEK_SET);
        return WaitForRoom(player);
    }
    std::span<int16_t> out(player.audioRing.data() + at / 2, bytes / 2);
    if (!DecodeAudioBody(player.format, body, player.decoderState, out)) return kReadError;
    if (player.lastResult == kReadAudio) player.descriptor->audioLed = true;
    if (bytes > 0) QueueAudio(player, at, bytes);
    if (player.descriptor->audioLed) player.chunkCounter.fetch_add(1);
    return kReadAudio;
}

int32_t ReadAudioHeaderChunk(ZkPlayer& player, uint32_t bodySize) {
    if (bodySize > kAudioHeaderLimit)
        return SkipBody(player, bodySize) ? kReadAudioHeader : EndOfStream(player);
    player.body.resize(bodySize);
    if (!ReadBody(player, player.body.data(), bodySize)) return EndOfStream(player);
    ParseAudioHeader(player, player.body.data(), bodySize);
    CheckAudioFormat(player);
    return kReadAudioHeader;
}

int32_t ReadChunkOnce(ZkPlayer& player) {
    uint8_t header[kHeaderBytes];
    const size_t got = std::fread(header, 1, kHeaderBytes, player.file);
    // The end of the file, a short header or a size below the header's own ends the stream.
    if (got < kHeaderBytes) return EndOfStream(player);
    const uint32_t size = ChunkSize(header);
    if (size < kHeaderBytes) return EndOfStream(player);
    const uint32_t bodySize = size - static_cast<uint32_t>(kHeaderBytes);
    const TagRow* row = FindTag(header);
    const ChunkKind kind = row != nullptr ? row->kind : ChunkKind::Unknown;
    switch (kind) {
        case ChunkKind::AudioHeader:
            return ReadAudioHeaderChunk(player, bodySize);
        case ChunkKind::FixedAudioHeader:
            player.format = AudioFormat{2, 22050, kCodingImaAdpcm, 16};
            return SkipBody(player, bodySize) ? kReadAudioHeader : EndOfStream(player);
        case ChunkKind::AudioCount:
            return SkipBody(player, bodySize) ? kReadAudioCount : EndOfStream(player);
        case ChunkKind::AudioData:
            if (player.descriptor->audioOn) return ReadAudioChunk(player, bodySize);
            break;
        case ChunkKind::AudioEnd:
            return kReadEnd;
        case ChunkKind::Video:
            return ReadVideoChunk(player, bodySize, row->videoKind);
        case ChunkKind::Unknown:
            break;
    }
    // Unrecognised: skipped by its size, so the next read starts at the next chunk.
    return SkipBody(player, bodySize) ? kReadError : EndOfStream(player);
}

void PreRead(ZkPlayer& player) {
    int32_t result = kReadAudioCount;
    while (result != kReadEnd && result != kReadWait) {
        if (player.descriptor->audioOn) {
            if (player.audioCount.load() >= kPreReadAudioEntries) break;
            result = ZkReadChunk(*player.descriptor);
            if (result != kReadEnd && result != kReadWait) result = ZkReadChunk(*player.descriptor);
        } else {
            if (player.videoCount.load() >= kPreReadVideoEntries) break;
            result = ZkReadChunk(*player.descriptor);
        }
    }
}

}  // namespace

int32_t ZkReadChunk(ZkMovieDescriptor& descriptor) {
    ZkPlayer& player = *descriptor.player;
    if (player.endOfFile) return kReadEnd;
    const int32_t result = ReadChunkOnce(player);
    if (result == kReadVideo) player.videoSetUp = true;
    if (result != kReadWait) {
        player.previousResult = player.lastResult;
        player.lastResult = result;
    }
    return result;
}

void ZkFillQueues(ZkMovieDescriptor& descriptor) {
    ZkPlayer& player = *descriptor.player;
    if (player.lastResult == kReadEnd || player.videoCount.load() >= kFillLimitEntries ||
        player.audioCount.load() >= kFillLimitEntries)
        return;
    const int32_t first = ZkReadChunk(descriptor);
    if (first == kReadVideo && descriptor.audioOn) {
        // Two video chunks in a row: the file does not interleave its audio, which is given up.
        if (ZkReadChunk(descriptor) == kReadVideo) descriptor.audioOn = false;
    } else if (first == kReadAudio) {
        if (!(descriptor.audioLed && player.audioCount.load() >= kFillLimitEntries)) ZkReadChunk(descriptor);
    }
}

int32_t ZkCountVideoFrames(const char* path, std::string* cutShort) {
    std::FILE* file = path != nullptr ? PathResolver::OpenFile(path, "rb") : nullptr;
    if (file == nullptr) return -1;
    // The file's length, to tell a chunk that runs past its end (a file cut short).
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    int32_t frames = 0;
    int32_t chunks = 0;
    bool first = true;
    uint8_t header[kHeaderBytes];
    size_t got = 0;
    while ((got = std::fread(header, 1, kHeaderBytes, file)) == kHeaderBytes) {
        const TagRow* row = FindTag(header);
        if (first && row == nullptr) {
            frames = -1;
            break;
        }
        first = false;
        ++chunks;
        const uint32_t size = ChunkSize(header);
        if (size < kHeaderBytes) break;
        if (row != nullptr && row->kind == ChunkKind::Video) ++frames;
        const long bodyStart = std::ftell(file);
        const long there = length >= bodyStart ? length - bodyStart : 0;
        if (cutShort != nullptr && length >= 0 && size - kHeaderBytes > static_cast<unsigned long>(there)) {
            *cutShort = "chunk " + std::to_string(chunks) + " is cut short (" + std::to_string(there) +
                        " of its " + std::to_string(size - kHeaderBytes) + " bytes are there)";
            break;
        }
        if (std::fseek(file, static_cast<long>(size - kHeaderBytes), SEEK_CUR) != 0) break;
    }
    if (cutShort != nullptr && !first && got > 0 && got < kHeaderBytes)
        *cutShort = "the file ends inside the head of chunk " + std::to_string(chunks + 1);
    if (first) frames = -1;
    std::fclose(file);
    return frames;
}

int32_t ZkOpenReader(ZkPlayer& player, const char* path) {
    ZkMovieDescriptor& descriptor = *player.descriptor;
    // 1. The file, with a buffer of its own.
    if (descriptor.flags & kFlagCallerFile) {
        player.file = descriptor.file;
        player.ownsFile = false;
    } else {
        player.file = path != nullptr ? PathResolver::OpenFile(path, "rb") : nullptr;
        player.ownsFile = true;
    }
    if (player.file == nullptr) return 1;
    if (player.ownsFile && std::setvbuf(player.file, nullptr, _IOFBF, kFileBufferBytes) != 0) return 1;
    // 2. Audio is on when the file starts with an audio header.
    uint8_t first[4] = {0, 0, 0, 0};
    const long start = std::ftell(player.file);
    const size_t got = std::fread(first, 1, 4, player.file);
    std::fseek(player.file, start, SEEK_SET);
    player.afterFirstTag = start + 4;
    descriptor.audioOn =
        got == 4 && (std::memcmp(first, "SQXD", 4) == 0 || std::memcmp(first, "SCHl", 4) == 0 ||
                     std::memcmp(first, "1SNh", 4) == 0);
    // 3. The rings and queues.
    try {
        player.videoRing.assign(kVideoRingBytes, 0);
        player.audioRing.assign(kAudioRingBytes / 2, 0);
        player.body.reserve(kAudioWorkAreaBytes);
    } catch (const std::bad_alloc&) {
        return 2;
    }
    player.lastResult = kReadAudioCount;
    // 4. The pre-read, 5. the audio-led flag.
    PreRead(player);
    descriptor.audioLed = !player.videoSetUp;
    return 0;
}

void ZkCloseReader(ZkPlayer& player) {
    if (player.file != nullptr && player.ownsFile) std::fclose(player.file);
    player.file = nullptr;
}

void ZkFreeVideoEntry(ZkPlayer& player) {
    VideoEntry& entry = player.video[player.videoRead];
    entry.used = false;
    player.videoRead = (player.videoRead + 1) % kQueueEntries;
    player.videoCount.fetch_sub(1);
}

}  // namespace Zk
