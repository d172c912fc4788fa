// MPEG audio streams for the decoder's tests and benchmarks (see the header).
#include "support/mpeg_test_streams.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace TestSupport {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Rounds to the nearest integer, then limits to the 16-bit range, so 40000.0 becomes 32767 instead
// of wrapping to a negative sample.
int16_t Clip(double value) { return static_cast<int16_t>(std::clamp(std::lround(value), -32768L, 32767L)); }

void WriteWav(const PcmStream& pcm, const std::filesystem::path& path) {
    std::string bytes;
    auto u32 = [&bytes](uint32_t v) { for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(v >> (8 * i))); };
    auto u16 = [&bytes](uint32_t v) { for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<char>(v >> (8 * i))); };
    const auto dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    const auto channels = static_cast<uint32_t>(pcm.channels);
    const auto rate = static_cast<uint32_t>(pcm.rate);
    bytes += "RIFF";
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the fmt chunk and 8 of the
    // data chunk's header make 36, plus the samples.
    u32(36 + dataBytes);
    bytes += "WAVEfmt ";
    // The fmt chunk: its size, 1 for PCM, channels, rate, bytes per second, bytes per frame, bits
    // per sample. Stereo at 44100 gives 176400 bytes per second and 4 bytes per frame.
    u32(16), u16(1), u16(channels), u32(rate), u32(rate * channels * 2), u16(channels * 2), u16(16);
    bytes += "data";
    u32(dataBytes);
    for (int16_t s : pcm.samples) u16(static_cast<uint16_t>(s));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before lame opens it.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Big-endian bit writer for the random frames.
class BitWriter {
public:
    // Appends the low `bits` bits of the value, highest first. A zero byte is added whenever a
    // byte boundary is reached, so Put(5, 3) on an empty writer leaves the single byte 0xA0.
    void Put(uint32_t value, int bits) {
        for (int b = bits - 1; b >= 0; --b) {
            if (used % 8 == 0) bytes.push_back(0);
            if ((value >> b) & 1) bytes.back() = static_cast<uint8_t>(bytes.back() | (0x80 >> (used % 8)));
            ++used;
        }
    }
    // Counted in bits, not bytes; the frame writer uses it to mark where the checked part of a
    // frame begins and ends.
    size_t used = 0;
    std::vector<uint8_t> bytes;
};

// Runs over the bits fromBit up to but not including toBit, highest bit of each byte first. The
// start value is a parameter so that two separate ranges can be chained into one check word.
uint16_t Crc16(const std::vector<uint8_t>& bytes, size_t fromBit, size_t toBit, uint16_t crc) {
    for (size_t bit = fromBit; bit < toBit; ++bit) {
        const int in = (bytes[bit / 8] >> (7 - bit % 8)) & 1;
        const int top = (crc >> 15) & 1;
        crc = static_cast<uint16_t>(crc << 1);
        if (top ^ in) crc ^= 0x8005;
    }
    return crc;
}

// Layer II allocation rows as the writer knows them: bits of the allocation field and the step counts its
// values 1, 2, ... select.
struct Row {
    int bits;
    // Allocation value v selects levels[v - 1]; value 0 means that the subband carries no samples.
    std::vector<uint32_t> levels;
};
// Each row fills its field: 4 bits go with 15 step counts, 3 bits with 7 and 2 bits with 3. An
// allocation up to levels.size() therefore fits its field.
const Row kA{4, {3, 7, 15, 31, 63, 127, 255, 511, 1023, 2047, 4095, 8191, 16383, 32767, 65535}};
const Row kB{4, {3, 5, 7, 9, 15, 31, 63, 127, 255, 511, 1023, 2047, 4095, 8191, 65535}};
const Row kC{3, {3, 5, 7, 9, 15, 31, 65535}};
const Row kD{2, {3, 5, 65535}};
const Row kE{4, {3, 5, 9, 15, 31, 63, 127, 255, 511, 1023, 2047, 4095, 8191, 16383, 32767}};
const Row kF{3, {3, 5, 9, 15, 31, 63, 127}};
const Row kG{4, {3, 5, 7, 9, 15, 31, 63, 127, 255, 511, 1023, 2047, 4095, 8191, 16383}};
const Row kH{3, {3, 5, 9, 15, 31, 63, 127}};
const Row kI{2, {3, 5, 9}};

// Returns one row per coded subband, so the length of the result is also the number of subbands in
// the frame. MPEG-1 stereo at 128 kbps and 44100 Hz has 64 kbps a channel and gets 27 rows; at 96
// kbps it has 48 a channel and gets 8, or 12 at 32000 Hz.
std::vector<const Row*> RowsFor(const MpegFrameShape& shape, int kbps, int rate, int channels) {
    std::vector<const Row*> rows;
    if (!shape.mpeg1) {
        for (int sb = 0; sb < 30; ++sb) rows.push_back(sb < 4 ? &kG : sb < 11 ? &kH : &kI);
        return rows;
    }
    const int perChannel = kbps / channels;
    if (perChannel <= 48) {
        const int limit = rate == 32000 ? 12 : 8;
        for (int sb = 0; sb < limit; ++sb) rows.push_back(sb < 2 ? &kE : &kF);
        return rows;
    }
    const int limit = (perChannel <= 80 || rate == 48000) ? 27 : 30;
    for (int sb = 0; sb < limit; ++sb) rows.push_back(sb < 3 ? &kA : sb < 11 ? &kB : sb < 23 ? &kC : &kD);
    return rows;
}

// For 3, 5 and 9 steps, three samples share one code and the result is the width for all three:
// 27, 125 and 729 combinations need 5, 7 and 10 bits. For other step counts it is the width of one
// sample, such as 3 bits for 7 steps and 16 for 65535.
int Bits(uint32_t levels, bool* grouped) {
    *grouped = levels == 3 || levels == 5 || levels == 9;
    if (levels == 3) return 5;
    if (levels == 5) return 7;
    if (levels == 9) return 10;
    int bits = 0;
    while ((1u << bits) - 1 < levels) ++bits;
    return bits;
}

}  // namespace

// Takes one or two channels, since the phase table has two rows. The three tones add up to at most
// 14000, which leaves the noise ample room below the 16-bit limit.
PcmStream TonesSignal(int rate, int channels, double seconds, uint32_t seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 300.0);
    PcmStream pcm{rate, channels, {}};
    const auto frames = static_cast<size_t>(seconds * rate);
    double phase[2][3] = {};
    for (size_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / rate;
        for (int ch = 0; ch < channels; ++ch) {
            const double glide = 1.0 + 0.3 * std::sin(2 * kPi * 0.7 * t + ch);
            const double frequencies[3] = {220.0 * glide * (ch + 1), 1250.0 + 400.0 * ch, 3700.0 * glide};
            double value = 0.0;
            for (int k = 0; k < 3; ++k) {
                // The phase is accumulated step by step because the frequency glides; computing it
                // as frequency times time would make it jump as the frequency changes.
                phase[ch][k] += 2 * kPi * frequencies[k] / rate;
                value += std::sin(phase[ch][k]) * (k == 0 ? 7000.0 : 3500.0);
            }
            value *= 0.6 + 0.4 * std::sin(2 * kPi * 1.3 * t + 2 * ch);
            pcm.samples.push_back(Clip(value + noise(random)));
        }
    }
    return pcm;
}

PcmStream NoiseBurstSignal(int rate, int channels, double seconds, uint32_t seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 1.0);
    PcmStream pcm{rate, channels, {}};
    const auto frames = static_cast<size_t>(seconds * rate);
    for (size_t n = 0; n < frames; ++n) {
        const double t = std::fmod(static_cast<double>(n) / rate, 0.25);
        // Every quarter of a second starts with 30 ms at a spread of 9000, then drops to 60, a
        // jump of 150 times. At 9000 rare peaks pass the 16-bit limit and Clip flattens them.
        const double level = t < 0.03 ? 9000.0 : 60.0;
        for (int ch = 0; ch < channels; ++ch) pcm.samples.push_back(Clip(noise(random) * level));
    }
    return pcm;
}

std::vector<uint8_t> EncodeWithLame(const PcmStream& signal, const std::vector<std::string>& arguments,
                                    const std::filesystem::path& folder) {
    // The file names are fixed, so a later call in the same folder overwrites them and calls
    // running at the same time need folders of their own.
    const std::filesystem::path wav = folder / "signal.wav";
    const std::filesystem::path mp3 = folder / "signal.mp3";
    WriteWav(signal, wav);
    // With -t lame leaves out its info frame, so the stream begins with a frame of audio.
    std::vector<std::string> args = {"lame", "-t", "--quiet"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    args.push_back(wav.string());
    args.push_back(mp3.string());
    // An argument vector, never a shell line: the folder's name cannot change what runs.
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, which must not grow or change from here until
    // the process has been started.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "lame", nullptr, nullptr, argv.data(), environ) != 0) return {};
    int status = 0;
    // Waiting comes before reading, as the output is complete only once lame has ended. A signal
    // or a non-zero exit status gives an empty result, even if a partial file was written.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    std::ifstream in(mp3, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

PcmStream DecodeWithLibmpg123(const std::vector<uint8_t>& stream) {
    PcmStream pcm;
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    if (handle == nullptr) return pcm;
    mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Clears the accepted formats, then allows signed 16-bit at each rate the library lists, mono
    // or stereo. The sample loop below depends on this, as it takes two bytes for each sample.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i) mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    mpg123_open_feed(handle);
    // The whole stream is fed at once, so a later request for more data means that the end has
    // been reached.
    mpg123_feed(handle, stream.data(), stream.size());
    std::vector<unsigned char> buffer(16384);
    for (;;) {
        size_t done = 0;
        const int result = mpg123_read(handle, buffer.data(), buffer.size(), &done);
        // Samples are stored before the result is looked at, because a read can deliver bytes
        // together with a result that ends the loop.
        for (size_t i = 0; i + 1 < done; i += 2) {
            pcm.samples.push_back(static_cast<int16_t>(static_cast<uint16_t>(buffer[i] | (buffer[i + 1] << 8))));
        }
        // Reported before the first samples, and again if the format changes; the last format
        // reported is the one returned. An end of data and an error both leave the loop, keeping
        // what was decoded so far.
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(handle, &rate, &channels, &encoding);
            pcm.rate = static_cast<int>(rate);
            pcm.channels = channels;
        } else if (result != MPG123_OK) {
            break;
        }
    }
    mpg123_delete(handle);
    return pcm;
}

int CountShortBlockGranules(const std::vector<uint8_t>& stream) {
    static const int kRates[2][3] = {{22050, 24000, 16000}, {44100, 48000, 32000}};
    static const int kKbps[2][15] = {{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
                                     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}};
    int count = 0;
    size_t at = 0;
    // Frames must follow one another from byte 0. The 40 bytes cover the header (4), a check word
    // (2) and the largest side information (32), so the bit reads below stay inside the stream.
    while (at + 40 <= stream.size()) {
        const uint8_t* f = stream.data() + at;
        if (f[0] != 0xFF || (f[1] & 0xE6) != 0xE2) break;  // sync, layer III
        const int mpeg1 = (f[1] >> 3) & 1;
        const int kbps = kKbps[mpeg1][f[2] >> 4];
        const int rate = kRates[mpeg1][(f[2] >> 2) & 3];
        const int channels = (f[3] >> 6) == 3 ? 1 : 2;
        // The division drops the remainder and the padding bit adds a byte: MPEG-1 at 128 kbps and
        // 44100 Hz gives 417 bytes, or 418 with padding.
        const size_t length = static_cast<size_t>((mpeg1 ? 144000 : 72000) * kbps / rate + ((f[2] >> 1) & 1));
        // A protection bit of 0 means that a 2-byte check word lies between the header and the
        // side information.
        size_t bit = 8 * (at + 4 + ((f[1] & 1) ? 0 : 2));
        auto read = [&stream, &bit](int n) {
            uint32_t v = 0;
            for (int i = 0; i < n; ++i, ++bit) v = (v << 1) | ((stream[bit / 8] >> (7 - bit % 8)) & 1u);
            return v;
        };
        read(mpeg1 ? 9 : 8);
        read(mpeg1 ? (channels == 1 ? 5 : 3) : channels);
        if (mpeg1) read(4 * channels);
        for (int gr = 0; gr < (mpeg1 ? 2 : 1); ++gr) {
            for (int ch = 0; ch < channels; ++ch) {
                read(12 + 9 + 8 + (mpeg1 ? 4 : 9));
                // Both branches read 22 bits after this flag (2 + 1 + 10 + 9, or 15 + 7), which
                // keeps the next granule's fields in step. Block type 2 is the short one, and
                // mixed blocks count too.
                if (read(1) != 0) {
                    if (read(2) == 2) ++count;
                    read(1 + 10 + 9);
                } else {
                    read(15 + 7);
                }
                read(mpeg1 ? 3 : 2);
            }
        }
        at += length;
    }
    return count;
}

// The two indexes go straight into the tables, so bitRateIndex must lie in 0-14 and rateIndex in
// 0-2. The same shape and seed give the same bytes, because every choice is drawn from one
// generator in a fixed order.
std::vector<uint8_t> WriteRandomMpegFrames(const MpegFrameShape& shape, int frames, uint32_t seed) {
    static const int kRates[2][3] = {{22050, 24000, 16000}, {44100, 48000, 32000}};
    static const int kKbps[2][2][15] = {
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384}}};
    std::mt19937 random(seed);
    auto below = [&random](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    const int m1 = shape.mpeg1 ? 1 : 0;
    const int kbps = kKbps[m1][shape.layer - 1][shape.bitRateIndex];
    const int rate = kRates[m1][shape.rateIndex];
    const int channels = shape.mode == 3 ? 1 : 2;
    const size_t frameBytes = shape.layer == 1 ? static_cast<size_t>((12000 * kbps / rate + shape.padding) * 4)
                                              : static_cast<size_t>(144000 * kbps / rate + shape.padding);
    const std::vector<const Row*> rows =
        shape.layer == 2 ? RowsFor(shape, kbps, rate, channels) : std::vector<const Row*>(32, nullptr);
    const int limit = static_cast<int>(rows.size());
    // From this subband on, two channels share one allocation and one set of samples. Joint stereo
    // with extension 1 puts it at 8; in the other modes it equals the limit and nothing is shared.
    const int bound = channels == 1 ? limit : shape.mode == 1 ? std::min(4 * (shape.modeExtension + 1), limit) : limit;
    std::vector<uint8_t> out;
    for (int f = 0; f < frames; ++f) {
        // 1. Choose allocations, dropping the highest subbands until the frame's bits suffice.
        int alloc[2][32] = {};
        int scfsi[2][32] = {};
        for (int sb = 0; sb < limit; ++sb) {
            for (int ch = 0; ch < channels; ++ch) {
                const uint32_t most = shape.layer == 1 ? 14u : static_cast<uint32_t>(rows[sb]->levels.size());
                alloc[ch][sb] = below(3) == 0 ? 0 : static_cast<int>(1 + below(std::min(most, 9u)));
                // Both channels must agree where the allocation is shared, as the field is written
                // once. Scale factors and their selection stay separate for each channel.
                if (ch == 1 && sb >= bound) alloc[1][sb] = alloc[0][sb];
                scfsi[ch][sb] = static_cast<int>(below(4));
            }
        }
        // Adds up what the steps below will write, so a change to the frame layout has to be made
        // in both places. A layer II channel with 3 steps and selection 0 costs 2 + 18 + 60 = 80
        // bits in a subband of its own.
        auto bitsNeeded = [&]() {
            size_t bits = 32 + (shape.crc ? 16 : 0);
            for (int sb = 0; sb < limit; ++sb) {
                const int fieldBits = shape.layer == 1 ? 4 : rows[sb]->bits;
                bits += static_cast<size_t>(fieldBits * (sb < bound ? channels : 1));
                for (int ch = 0; ch < channels; ++ch) {
                    if (alloc[ch][sb] == 0) continue;
                    const bool shared = ch == 1 && sb >= bound;
                    if (shape.layer == 1) {
                        bits += 6 + (shared ? 0 : 12u * static_cast<size_t>(alloc[ch][sb] + 1));
                        continue;
                    }
                    bool grouped = false;
                    const int b = Bits(rows[sb]->levels[static_cast<size_t>(alloc[ch][sb] - 1)], &grouped);
                    bits += 2 + 6 * (scfsi[ch][sb] == 0 ? 3 : scfsi[ch][sb] == 2 ? 1 : 2);
                    if (!shared) bits += static_cast<size_t>(grouped ? 12 * b : 36 * b);
                }
            }
            return bits;
        };
        // Clears both channels together so that shared allocations stay equal, and counts again
        // after each subband. The allocation field of a cleared subband is still written, as 0.
        for (int sb = limit - 1; sb >= 0 && bitsNeeded() > 8 * frameBytes; --sb) alloc[0][sb] = alloc[1][sb] = 0;
        // 2. Write the header, the check word's place, the allocations and the scale-factor selection.
        BitWriter w;
        w.Put(0xFFF, 12), w.Put(static_cast<uint32_t>(m1), 1), w.Put(static_cast<uint32_t>(4 - shape.layer), 2);
        // The protection bit is inverted: 0 announces a check word.
        w.Put(shape.crc ? 0 : 1, 1), w.Put(static_cast<uint32_t>(shape.bitRateIndex), 4);
        w.Put(static_cast<uint32_t>(shape.rateIndex), 2), w.Put(shape.padding ? 1 : 0, 1), w.Put(0, 1);
        w.Put(static_cast<uint32_t>(shape.mode), 2), w.Put(static_cast<uint32_t>(shape.modeExtension), 2), w.Put(0, 4);
        if (shape.crc) w.Put(0, 16);
        const size_t sideStart = w.used;
        for (int sb = 0; sb < limit; ++sb) {
            for (int ch = 0; ch < (sb < bound ? channels : 1); ++ch) {
                w.Put(static_cast<uint32_t>(alloc[ch][sb]), shape.layer == 1 ? 4 : rows[sb]->bits);
            }
        }
        if (shape.layer == 2) {
            for (int sb = 0; sb < limit; ++sb) {
                for (int ch = 0; ch < channels; ++ch) {
                    if (alloc[ch][sb] != 0) w.Put(static_cast<uint32_t>(scfsi[ch][sb]), 2);
                }
            }
        }
        if (shape.crc) {
            // The check word covers the last 16 header bits, then the allocations and, in layer
            // II, the selections; it skips its own place. It has to be computed here, before scale
            // factors enter the writer.
            const uint16_t crc = Crc16(w.bytes, sideStart, w.used, Crc16(w.bytes, 16, 32, 0xFFFF));
            w.bytes[4] = static_cast<uint8_t>(crc >> 8);
            w.bytes[5] = static_cast<uint8_t>(crc & 0xFF);
        }
        // 3. Scale factors (quiet enough that the sum of the subbands rarely clips) and sample codes.
        for (int sb = 0; sb < limit; ++sb) {
            for (int ch = 0; ch < channels; ++ch) {
                if (alloc[ch][sb] == 0) continue;
                const int count = shape.layer == 1 ? 1 : (scfsi[ch][sb] == 0 ? 3 : scfsi[ch][sb] == 2 ? 1 : 2);
                // Gives 8 to 62; a higher index is quieter, and 63 is left out because the format
                // has no such scale factor.
                for (int i = 0; i < count; ++i) w.Put(8 + below(55), 6);
            }
        }
        const int groups = shape.layer == 1 ? 12 : 12;
        for (int g = 0; g < groups; ++g) {
            for (int sb = 0; sb < limit; ++sb) {
                for (int ch = 0; ch < (sb < bound ? channels : 1); ++ch) {
                    if (alloc[ch][sb] == 0) continue;
                    if (shape.layer == 1) {
                        const int bits = alloc[ch][sb] + 1;
                        // The code of all ones is not allowed, so 4 bits give 0 to 14.
                        w.Put(below((1u << bits) - 1), bits);
                        continue;
                    }
                    bool grouped = false;
                    const uint32_t levels = rows[sb]->levels[static_cast<size_t>(alloc[ch][sb] - 1)];
                    const int bits = Bits(levels, &grouped);
                    if (grouped) {
                        // One code stands for three samples: 5 steps give 0 to 124 in 7 bits.
                        w.Put(below(levels * levels * levels), bits);
                    } else {
                        for (int i = 0; i < 3; ++i) w.Put(below(levels), bits);
                    }
                }
            }
        }
        // Zero bytes fill the rest of the frame, so the next header starts exactly where the frame
        // length says.
        w.bytes.resize(frameBytes, 0);
        out.insert(out.end(), w.bytes.begin(), w.bytes.end());
    }
    return out;
}

}  // namespace TestSupport
