// Writes Zk movies for tests, fuzz seeds, benchmarks and the sample install.
#include "support/zk_movie_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>

namespace ZkTest {
namespace {

// Builds a movie as one growing byte vector of tagged chunks with little-endian sizes, and encodes
// the audio bodies that go into them. AudioEncoder::Body picks a coder by format; both ADPCM
// coders find their codes by running the decoder's step function and keep the predictor state it
// leaves in state_, so bodies must be encoded in playing order. The caller hands encoded bodies to
// MovieWriter, which appends chunks in call order and does not check their sequence. FlatImage and
// Tone make input, and SnrDb measures how close decoded sound comes to it.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Going through the unsigned type keeps the bit pattern and stops sign bits from entering the
// shift: -2 becomes 0xFFFE and is written as FE FF.
void PutI16(std::vector<uint8_t>& out, int16_t v) {
    const uint16_t u = static_cast<uint16_t>(v);
    out.push_back(static_cast<uint8_t>(u & 0xFF));
    out.push_back(static_cast<uint8_t>(u >> 8));
}

// The product is taken in 64 bits because two 16-bit samples can differ by 65535, whose square
// does not fit in 32 bits.
int64_t Squared(int32_t a, int32_t b) { return static_cast<int64_t>(a - b) * (a - b); }

// One channel's run of 28 samples in the filter ADPCM: the best filter and shift, tried in closed loop.
struct FilterChoice {
    int32_t filter = 0;
    int32_t shift = 0;
    // One code (0-15) per byte; FilterBody packs them in pairs.
    uint8_t codes[Zk::kFilterFramesPerUnit] = {};
    // The last two decoded samples, not source samples, so the next unit predicts from the values
    // the player will hold.
    int16_t last = 0;
    int16_t secondLast = 0;
};

// Tries all 52 pairs of filter and shift from the same starting history and keeps the one with the
// smallest summed squared error. Within a pair the codes are picked greedily, sample by sample. A
// tie keeps the earlier pair, so the lower filter wins, then the lower shift.
FilterChoice ChooseFilter(const int32_t* samples, int16_t last, int16_t secondLast) {
    FilterChoice best;
    int64_t bestError = INT64_MAX;
    for (int32_t filter = 0; filter < 4; ++filter) {
        for (int32_t shift = 0; shift <= 12; ++shift) {
            FilterChoice trial;
            trial.filter = filter;
            trial.shift = shift;
            int32_t l = last;
            int32_t sl = secondLast;
            int64_t error = 0;
            // The error never shrinks, so a trial that reaches the best total cannot win. Its
            // codes may then be incomplete, and the comparison after the loop drops it.
            for (size_t i = 0; i < Zk::kFilterFramesPerUnit && error < bestError; ++i) {
                int64_t codeError = INT64_MAX;
                int16_t chosen = 0;
                for (uint8_t code = 0; code < 16; ++code) {
                    const int16_t y = Zk::FilterAdpcmSample(code, filter, shift, l, sl);
                    const int64_t e = Squared(y, samples[i]);
                    if (e < codeError) {
                        codeError = e;
                        chosen = y;
                        trial.codes[i] = code;
                    }
                }
                error += codeError;
                // The older sample must take its value before the newer one is overwritten, or
                // both would hold the same sample.
                sl = l;
                l = chosen;
            }
            if (error < bestError) {
                bestError = error;
                trial.last = static_cast<int16_t>(l);
                trial.secondLast = static_cast<int16_t>(sl);
                best = trial;
            }
        }
    }
    return best;
}

// Tries the 16 codes on copies of the state, then runs the winner on the caller's own variables,
// which so advance exactly as the decoder's will. On a tie the lowest code stays.
uint8_t BestImaCode(int32_t sample, int32_t& predicted, int32_t& index) {
    uint8_t bestCode = 0;
    int64_t bestError = INT64_MAX;
    for (uint8_t code = 0; code < 16; ++code) {
        int32_t p = predicted;
        int32_t i = index;
        Zk::ImaAdpcmStep(code, p, i);
        const int64_t e = Squared(p, sample);
        if (e < bestError) {
            bestError = e;
            bestCode = code;
        }
    }
    Zk::ImaAdpcmStep(bestCode, predicted, index);
    return bestCode;
}

}  // namespace

std::vector<uint8_t> AudioEncoder::Body(std::span<const int16_t> samples) {
    switch (format_.coding) {
        case Zk::kCodingFilterAdpcm:
            return FilterBody(samples);
        case Zk::kCodingImaAdpcm:
            return ImaBody(samples);
        default:
            return PcmBody(samples);
    }
}

std::vector<uint8_t> AudioEncoder::PcmBody(std::span<const int16_t> samples) const {
    std::vector<uint8_t> body;
    // The prefix counts frames, not samples: 6 stereo samples give 3. The channel count must not
    // be zero.
    PutU32(body, static_cast<uint32_t>(samples.size() / static_cast<size_t>(format_.channels)));
    for (int16_t s : samples)
        PutI16(body, s);
    return body;
}

std::vector<uint8_t> AudioEncoder::FilterBody(std::span<const int16_t> samples) {
    const bool stereo = format_.channels == 2;
    const size_t channels = stereo ? 2 : 1;
    const size_t frames = samples.size() / channels;
    std::vector<uint8_t> body;
    PutU32(body, 0);
    // The history is written before any unit is coded, because the first unit is predicted from
    // it. Both channels' pairs are written for mono too, so the prefix has one length.
    PutI16(body, state_.filterLast[0]);
    PutI16(body, state_.filterSecondLast[0]);
    PutI16(body, state_.filterLast[1]);
    PutI16(body, state_.filterSecondLast[1]);
    for (size_t start = 0; start < frames; start += Zk::kFilterFramesPerUnit) {
        FilterChoice choice[2];
        for (size_t ch = 0; ch < channels; ++ch) {
            // The zeros are the padding: 30 frames make a second unit of 2 real samples and 26
            // zeros. The padding is coded like sound and so also shapes the history that the next
            // body starts from.
            int32_t run[Zk::kFilterFramesPerUnit] = {};
            for (size_t i = 0; i < Zk::kFilterFramesPerUnit && start + i < frames; ++i)
                run[i] = samples[(start + i) * channels + ch];
            choice[ch] = ChooseFilter(run, state_.filterLast[ch], state_.filterSecondLast[ch]);
            state_.filterLast[ch] = choice[ch].last;
            state_.filterSecondLast[ch] = choice[ch].secondLast;
        }
        if (stereo) {
            // Filter (0-3) and shift (0-12) each fit in 4 bits. Stereo takes 2 header bytes and
            // one byte per frame, the first channel in the high half.
            body.push_back(static_cast<uint8_t>(choice[0].filter << 4 | choice[1].filter));
            body.push_back(static_cast<uint8_t>(choice[0].shift << 4 | choice[1].shift));
            for (size_t i = 0; i < Zk::kFilterFramesPerUnit; ++i)
                body.push_back(static_cast<uint8_t>(choice[0].codes[i] << 4 | choice[1].codes[i]));
        } else {
            // Mono shares one header byte and packs two successive samples per byte, the earlier
            // one high. Reading codes[i + 1] relies on an even unit length.
            body.push_back(static_cast<uint8_t>(choice[0].filter << 4 | choice[0].shift));
            for (size_t i = 0; i < Zk::kFilterFramesPerUnit; i += 2)
                body.push_back(static_cast<uint8_t>(choice[0].codes[i] << 4 | choice[0].codes[i + 1]));
        }
    }
    return body;
}

std::vector<uint8_t> AudioEncoder::ImaBody(std::span<const int16_t> samples) {
    const size_t channels = format_.channels == 2 ? 2 : 1;
    std::vector<uint8_t> body;
    body.reserve(samples.size() / channels);
    // A trailing half frame in stereo input is left out.
    for (size_t i = 0; i + channels <= samples.size(); i += channels) {
        const int32_t left = samples[i];
        // In mono this index equals i, so both halves of the byte code the same sample.
        const int32_t right = samples[i + channels - 1];
        const uint8_t high = BestImaCode(left, state_.imaSample[0], state_.imaIndex[0]);
        const uint8_t low = BestImaCode(right, state_.imaSample[1], state_.imaIndex[1]);
        body.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return body;
}

// The tag needs four readable characters; a terminator is not written. An empty body gives size 8.
// The body must not be a view of this writer's own bytes, since the earlier inserts may reallocate
// them.
void MovieWriter::Chunk(const char* tag, std::span<const uint8_t> body) {
    bytes_.insert(bytes_.end(), tag, tag + 4);
    PutU32(bytes_, static_cast<uint32_t>(body.size() + 8));
    bytes_.insert(bytes_.end(), body.begin(), body.end());
}

void MovieWriter::AudioHeader(const Zk::AudioFormat& format, int rateBytes) {
    std::vector<uint8_t> body = {'P', 'T', 0, 0};
    // An entry before the marker, which the reader passes over.
    body.insert(body.end(), {0x06, 0x01, 0x65});
    body.push_back(0xFD);
    body.insert(body.end(), {0x82, 0x01, static_cast<uint8_t>(format.channels)});
    body.insert(body.end(), {0x83, 0x01, static_cast<uint8_t>(format.coding)});
    body.push_back(0x84);
    body.push_back(static_cast<uint8_t>(rateBytes));
    // Highest byte first: 22050 (0x5622) in 3 bytes is 00 56 22. Too small a byte count drops the
    // high part of the rate.
    for (int i = rateBytes - 1; i >= 0; --i)
        body.push_back(static_cast<uint8_t>(format.sampleRate >> (8 * i)));
    body.insert(body.end(), {0x8A, 0x00});
    Chunk("SCHl", body);
}

void MovieWriter::AudioData(std::span<const uint8_t> body) { Chunk("SCDl", body); }

void MovieWriter::Video(int kind, std::span<const uint8_t> body) {
    static constexpr const char* kTags[] = {"kNLH", "fNLH", "MZKf", "ZK2f"};
    // A kind outside the range takes the nearest tag: 0 is written as kNLH, 9 as ZK2f.
    Chunk(kTags[std::clamp(kind, 1, 4) - 1], body);
}

void MovieWriter::AudioEnd() { Chunk("SCEl", {}); }

bool MovieWriter::WriteFile(const std::filesystem::path& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
    // A failed open leaves the stream in a failed state and the write does nothing, so one test
    // covers both.
    return static_cast<bool>(out);
}

IndexedImage FlatImage(int width, int height, uint8_t index) {
    IndexedImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), index);
    // Entry i is grey level i, so a pixel's index is also its brightness.
    for (int i = 0; i < 256; ++i)
        image.palette[i] =
            ZkPaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)};
    return image;
}

// The start frame only shifts the time, so a tone made in pieces joins without a jump: 100 frames
// from 0 and 100 from 100 equal 200 from 0. Keep the amplitude within 32767, as the cast to 16
// bits does not clamp.
std::vector<int16_t> Tone(int frames, int channels, int rate, double hertz, double amplitude,
                          int startFrame) {
    std::vector<int16_t> out;
    out.reserve(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(startFrame + i) / rate;
        const auto v =
            static_cast<int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * hertz * t)));
        for (int c = 0; c < channels; ++c)
            out.push_back(v);
    }
    return out;
}

double SnrDb(std::span<const int16_t> original, std::span<const int16_t> decoded) {
    double signal = 0;
    double noise = 0;
    const size_t n = std::min(original.size(), decoded.size());
    for (size_t i = 0; i < n; ++i) {
        signal += static_cast<double>(original[i]) * original[i];
        const double d = static_cast<double>(original[i]) - decoded[i];
        noise += d * d;
    }
    // Avoids dividing by zero; equal inputs and empty ones both end here. Otherwise noise at a
    // thousandth of the signal's power gives 30 dB.
    if (noise == 0) return 99.0;
    return 10.0 * std::log10(signal / noise);
}

}  // namespace ZkTest
