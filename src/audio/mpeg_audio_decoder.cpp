// The MPEG audio decoder's frame walk: binding to the data, header checks, resynchronisation after damage,
// the start-up skip and the hand-out of decoded frames in requests of any size.
#include "audio/mpeg_audio_decoder.h"

#include <algorithm>
#include <cstring>

#include "audio/mpeg_audio_internal.h"

namespace MpegAudio {
namespace {

// Kilobits per second by bit-rate index (1-14): MPEG-1 layers I, II, III, then the lower sampling
// frequencies' layer I and layers II/III.
constexpr int kBitRates[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
constexpr int kSampleRates[2][3] = {{22050, 24000, 16000}, {44100, 48000, 32000}};

}  // namespace

uint32_t HeaderWord(const uint8_t* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
}

bool ParseHeader(uint32_t word, FrameHeader* header) {
    if ((word >> 20) != 0xFFF) return false;  // also refuses MPEG 2.5, whose twelfth bit is clear
    FrameHeader h;
    h.mpeg1 = ((word >> 19) & 1) != 0;
    const uint32_t layerBits = (word >> 17) & 3;
    if (layerBits == 0) return false;
    h.layer = 4 - static_cast<int>(layerBits);
    h.crc = ((word >> 16) & 1) == 0;
    h.bitRateIndex = static_cast<int>((word >> 12) & 15);
    h.rateIndex = static_cast<int>((word >> 10) & 3);
    if (h.bitRateIndex == 0 || h.bitRateIndex == 15 || h.rateIndex == 3) return false;
    h.padding = static_cast<int>((word >> 9) & 1);
    h.mode = static_cast<int>((word >> 6) & 3);
    h.modeExtension = static_cast<int>((word >> 4) & 3);
    h.channels = h.mode == 3 ? 1 : 2;
    const int table = h.mpeg1 ? h.layer - 1 : (h.layer == 1 ? 3 : 4);
    h.kbps = kBitRates[table][h.bitRateIndex];
    h.sampleRate = kSampleRates[h.mpeg1 ? 1 : 0][h.rateIndex];
    if (h.layer == 1) {
        h.frameBytes = static_cast<uint32_t>((12000 * h.kbps / h.sampleRate + h.padding) * 4 - 4);
        h.samplesPerFrame = 384;
    } else {
        int bytes = 144000 * h.kbps / h.sampleRate;
        if (h.layer == 3 && !h.mpeg1) bytes /= 2;
        h.frameBytes = static_cast<uint32_t>(bytes + h.padding - 4);
        h.samplesPerFrame = (h.layer == 3 && !h.mpeg1) ? 576 : 1152;
    }
    *header = h;
    return true;
}

}  // namespace MpegAudio

using MpegAudio::FrameHeader;

struct MpegDecoderState {
    const uint8_t* data = nullptr;
    size_t length = 0;
    FrameHeader first;
    int channels = 0;
    uint32_t frameOutputBytes = 0;
    uint32_t lastFrameBytes = 0;  ///< after the header, of the last frame taken: the stride past the end
    uint64_t bitPosition = 0;
    uint64_t nextHeaderBit = 0;
    uint32_t outputUsed = 0;
    bool primed = false;
    std::array<uint8_t, MpegAudio::kMaxChannels * MpegAudio::kMaxFrameSamples * 2> output{};
    MpegAudio::FramePcm pcm{};
    MpegAudio::FloatSynthesis floatSynthesis;
    MpegAudio::Layer3State layer3;

    /// A later header is taken only when it parses and keeps the first frame's version, layer and rate.
    bool Matches(size_t at, FrameHeader* header) const {
        if (at > length || length - at < 4) return false;
        if (!MpegAudio::ParseHeader(MpegAudio::HeaderWord(data + at), header)) return false;
        return header->mpeg1 == first.mpeg1 && header->layer == first.layer &&
               header->sampleRate == first.sampleRate;
    }

    void DecodeFrame();
    void StoreOutput(int frameChannels);
};

// One frame into the output buffer. A frame that is damaged, cut short by the end of the data or lies beyond
// it is silent; after a damaged header the next valid one is sought byte by byte.
void MpegDecoderState::DecodeFrame() {
    const uint64_t headerBit = nextHeaderBit;
    const size_t at = static_cast<size_t>(headerBit >> 3);
    bitPosition = headerBit + 32;
    std::fill(output.begin(), output.end(), uint8_t{0});
    if (at >= length || length - at < 4) {
        // Past the end: the position keeps moving a frame at a time so that the caller's end test is met.
        nextHeaderBit = bitPosition + 8ull * lastFrameBytes;
        return;
    }
    FrameHeader header;
    if (!Matches(at, &header)) {
        size_t next = at + 1;
        while (next < length && !Matches(next, &header)) ++next;
        nextHeaderBit = 8ull * std::min(next, length);
        layer3.reservoirFill = 0;  // the main data before the gap is not the stream's
        return;
    }
    lastFrameBytes = header.frameBytes;
    nextHeaderBit = bitPosition + 8ull * header.frameBytes;
    if (length - at - 4 < header.frameBytes) {
        bitPosition = 8ull * length;
        return;
    }
    MpegAudio::BitReader in(data, bitPosition, nextHeaderBit);
    if (header.crc) in.Skip(16);
    for (auto& channel : pcm) channel.fill(0);
    switch (header.layer) {
    case 1: MpegAudio::DecodeLayer1(in, header, floatSynthesis, pcm); break;
    case 2: MpegAudio::DecodeLayer2(in, header, floatSynthesis, pcm); break;
    default: MpegAudio::DecodeLayer3(in, header, layer3, pcm); break;
    }
    bitPosition = nextHeaderBit;
    StoreOutput(header.channels);
}

// Interleaves the frame's samples into the output geometry fixed by the first frame: a mono frame in a
// stereo stream plays on both sides, a stereo frame in a mono stream gives its left channel.
void MpegDecoderState::StoreOutput(int frameChannels) {
    if (frameChannels == 1 && channels == 2) pcm[1] = pcm[0];
    const uint32_t samples = frameOutputBytes / (2u * static_cast<uint32_t>(channels));
    uint8_t* out = output.data();
    for (uint32_t i = 0; i < samples; ++i) {
        for (int c = 0; c < channels; ++c) {
            const auto value = static_cast<uint16_t>(pcm[static_cast<size_t>(c)][i]);
            *out++ = static_cast<uint8_t>(value & 0xFF);
            *out++ = static_cast<uint8_t>(value >> 8);
        }
    }
}

MpegAudioDecoder::MpegAudioDecoder() : state(std::make_unique<MpegDecoderState>()) {
    MpegAudio::PrepareSynthesisTables();
    MpegAudio::PrepareLayer12Tables();
    MpegAudio::PrepareLayer3Tables();
}

MpegAudioDecoder::~MpegAudioDecoder() = default;

int MpegAudioDecoder::Init(const uint8_t* data, size_t length) {
    *state = MpegDecoderState{};
    if (data == nullptr || length < 4) return -1;
    FrameHeader first;
    if (!MpegAudio::ParseHeader(MpegAudio::HeaderWord(data), &first)) return -1;
    state->data = data;
    state->length = length;
    state->first = first;
    state->channels = first.channels;
    state->lastFrameBytes = first.frameBytes;
    state->frameOutputBytes = static_cast<uint32_t>(first.samplesPerFrame * first.channels * 2);
    state->floatSynthesis.Reset();
    state->layer3.Reset();
    Rewind();
    return 0;
}

void MpegAudioDecoder::Rewind() {
    state->bitPosition = 0;
    state->nextHeaderBit = 0;
    state->outputUsed = state->frameOutputBytes;
    // Main data from before the first frame does not exist: the reservoir starts empty again.
    state->layer3.reservoirFill = 0;
}

size_t MpegAudioDecoder::Decode(uint8_t* out, size_t byteCount) {
    MpegDecoderState& s = *state;
    if (s.data == nullptr) {
        std::memset(out, 0, byteCount);
        return byteCount;
    }
    size_t written = 0;
    while (written < byteCount) {
        if (s.outputUsed >= s.frameOutputBytes) {
            s.DecodeFrame();
            s.outputUsed = 0;
            if (!s.primed) {
                // The encoder's and the filterbanks' delay: 545, 481 or 1105 samples per channel.
                s.primed = true;
                const uint32_t perChannel = s.first.layer == 1 ? 1090 : (s.first.layer == 2 ? 962 : 2210);
                uint32_t skip = perChannel * static_cast<uint32_t>(s.channels);
                while (skip > s.frameOutputBytes) {
                    s.DecodeFrame();
                    skip -= s.frameOutputBytes;
                }
                s.outputUsed = skip;
            }
        }
        const size_t take = std::min<size_t>(s.frameOutputBytes - s.outputUsed, byteCount - written);
        std::memcpy(out + written, s.output.data() + s.outputUsed, take);
        written += take;
        s.outputUsed += static_cast<uint32_t>(take);
    }
    return written;
}

uint32_t MpegAudioDecoder::BytesMissingAtEnd() const {
    const MpegDecoderState& s = *state;
    if (s.data == nullptr) return 0;
    size_t at = 0;
    bool chained = true;  // reached from the frame before, not by seeking
    FrameHeader header;
    while (at < s.length && s.length - at >= 4) {
        if (!s.Matches(at, &header)) {
            ++at;
            chained = false;
            continue;
        }
        const size_t frameEnd = at + 4 + header.frameBytes;
        if (frameEnd > s.length) return chained ? static_cast<uint32_t>(frameEnd - s.length) : 0;
        at = frameEnd;
        chained = true;
    }
    return 0;
}

uint64_t MpegAudioDecoder::BitPosition() const { return state->bitPosition; }
int MpegAudioDecoder::SampleRate() const { return state->first.sampleRate; }
int MpegAudioDecoder::Channels() const { return state->channels; }
uint32_t MpegAudioDecoder::FrameOutputBytes() const { return state->frameOutputBytes; }

size_t MpegAudioDecoder::DecodeChannelFloat(int channel, float* out, size_t sampleCount) {
    const int channels = std::max(state->channels, 1);
    const int pick = std::clamp(channel, 0, channels - 1);
    uint8_t buffer[4608];
    const size_t perCall = sizeof buffer / (2u * static_cast<size_t>(channels));
    size_t done = 0;
    while (done < sampleCount) {
        const size_t samples = std::min(perCall, sampleCount - done);
        Decode(buffer, samples * 2u * static_cast<size_t>(channels));
        for (size_t i = 0; i < samples; ++i) {
            const size_t at = (i * static_cast<size_t>(channels) + static_cast<size_t>(pick)) * 2;
            const auto value = static_cast<int16_t>(static_cast<uint16_t>(buffer[at] | (buffer[at + 1] << 8)));
            out[done + i] = static_cast<float>(value) / 32768.0f;
        }
        done += samples;
    }
    return sampleCount;
}
