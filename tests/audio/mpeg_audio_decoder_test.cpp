// The MPEG audio decoder against libmpg123 on lame encodings and on random layer I and II frames, its
// start-up skip, its hand-out in requests of any size, and damaged or refused input.
#include "audio/mpeg_audio_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "audio/mpeg_audio_internal.h"
#include "support/mpeg_test_streams.h"
#include "support/test_support.h"

namespace {

using TestSupport::MpegFrameShape;
using TestSupport::PcmStream;

// 2^-11 / sqrt(12) of full scale, in 16-bit steps.
const double kRmsLimit = 32768.0 * std::pow(2.0, -11) / std::sqrt(12.0);

std::vector<int16_t> ToSamples(const std::vector<uint8_t>& bytes) {
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
    }
    return samples;
}

// Decodes the whole stream in 4608-byte requests until the position passes the end, as the music manager does.
std::vector<int16_t> DecodeAll(const std::vector<uint8_t>& stream, int* rate = nullptr, int* channels = nullptr) {
    MpegAudioDecoder decoder;
    EXPECT_EQ(decoder.Init(stream.data(), stream.size()), 0);
    if (rate != nullptr) *rate = decoder.SampleRate();
    if (channels != nullptr) *channels = decoder.Channels();
    std::vector<uint8_t> bytes;
    uint8_t chunk[4608];
    while (decoder.BitPosition() / 8 <= stream.size()) {
        EXPECT_EQ(decoder.Decode(chunk, sizeof chunk), sizeof chunk);
        bytes.insert(bytes.end(), chunk, chunk + sizeof chunk);
    }
    return ToSamples(bytes);
}

// RMS of ours[n] - ref[n + skip] (interleaved samples; skip in samples per channel) over the common part,
// which must cover at least nine tenths of the reference.
double RmsAgainstReference(const std::vector<int16_t>& ours, const PcmStream& ref, int skip) {
    const size_t offset = static_cast<size_t>(skip * ref.channels);
    if (ref.samples.size() <= offset) return 1e9;
    const size_t count = std::min(ours.size(), ref.samples.size() - offset);
    EXPECT_GE(count, (ref.samples.size() - offset) * 9 / 10);
    double sum = 0.0;
    for (size_t n = 0; n < count; ++n) {
        const double d = double(ours[n]) - double(ref.samples[n + offset]);
        sum += d * d;
    }
    return std::sqrt(sum / static_cast<double>(std::max<size_t>(count, 1)));
}

// Where each frame of a stream starts, up to the first bytes that are not a frame header.
std::vector<size_t> FrameStarts(const std::vector<uint8_t>& stream) {
    std::vector<size_t> starts;
    MpegAudio::FrameHeader header;
    for (size_t at = 0; at + 4 <= stream.size() && MpegAudio::ParseHeader(MpegAudio::HeaderWord(&stream[at]), &header);
         at += header.frameBytes + 4) {
        starts.push_back(at);
    }
    return starts;
}

double Rms(const std::vector<int16_t>& samples) {
    double sum = 0.0;
    for (int16_t s : samples) sum += double(s) * s;
    return std::sqrt(sum / static_cast<double>(std::max<size_t>(samples.size(), 1)));
}

struct LameCase {
    const char* name;
    std::vector<std::string> arguments;
    bool bursts = false;
};

std::vector<uint8_t> Encode(const LameCase& c) {
    TestSupport::TempDir folder;
    const PcmStream signal = c.bursts ? TestSupport::NoiseBurstSignal(44100, 2, 1.0, 7)
                                      : TestSupport::TonesSignal(44100, 2, 1.0, 3);
    return TestSupport::EncodeWithLame(signal, c.arguments, folder.Path());
}

// One joint-stereo file and one mono file, encoded once for the tests that need any layer III stream.
const std::vector<uint8_t>& JointStereoFile() {
    static const std::vector<uint8_t> file = Encode({"joint", {"-m", "j", "-b", "128"}});
    return file;
}
const std::vector<uint8_t>& MonoFile() {
    static const std::vector<uint8_t> file = Encode({"mono", {"-m", "m", "-b", "64"}});
    return file;
}
const std::vector<uint8_t>& LsfStereoFile() {
    static const std::vector<uint8_t> file = Encode({"lsf", {"-m", "s", "-b", "64", "--resample", "22.05"}});
    return file;
}

class MpegLayer3AgainstReference : public testing::TestWithParam<LameCase> {};

TEST_P(MpegLayer3AgainstReference, MatchesLibmpg123AfterTheSkip) {
    const LameCase& c = GetParam();
    const std::vector<uint8_t> stream = Encode(c);
    ASSERT_FALSE(stream.empty()) << "lame failed";
    if (c.bursts) {
        EXPECT_GT(TestSupport::CountShortBlockGranules(stream), 8);
    }
    const PcmStream ref = TestSupport::DecodeWithLibmpg123(stream);
    ASSERT_GT(ref.rate, 0);
    int rate = 0, channels = 0;
    const std::vector<int16_t> ours = DecodeAll(stream, &rate, &channels);
    EXPECT_EQ(rate, ref.rate);
    EXPECT_EQ(channels, ref.channels);
    EXPECT_GT(Rms(ref.samples), 200.0);  // the comparison is of sound, not of silence
    EXPECT_LE(RmsAgainstReference(ours, ref, 1105), kRmsLimit);
}

INSTANTIATE_TEST_SUITE_P(
    LameFiles, MpegLayer3AgainstReference,
    testing::Values(LameCase{"mono", {"-m", "m", "-b", "128"}}, LameCase{"stereo", {"-m", "s", "-b", "128"}},
                    LameCase{"joint", {"-m", "j", "-b", "128"}},
                    LameCase{"resample32", {"--resample", "32", "-b", "96"}},
                    LameCase{"resample48", {"--resample", "48", "-b", "128"}},
                    LameCase{"resample16", {"--resample", "16", "-b", "32"}},
                    LameCase{"resample22", {"--resample", "22.05", "-b", "64"}},
                    LameCase{"resample24", {"--resample", "24", "-b", "48"}},
                    LameCase{"kbit8", {"-b", "8", "--resample", "16", "-m", "m"}},
                    LameCase{"kbit32", {"-b", "32", "--resample", "32"}},
                    LameCase{"kbit64", {"-b", "64", "--resample", "44.1"}},
                    LameCase{"kbit160", {"-b", "160"}}, LameCase{"kbit320", {"-b", "320"}},
                    LameCase{"noiseBursts", {"-b", "128"}, true}),
    [](const testing::TestParamInfo<LameCase>& info) { return std::string(info.param.name); });

// Lame writes no intensity stereo: its joint-stereo frames with the intensity bit set in every header make
// the right channel's scale factors intensity positions above its last non-zero line. Long blocks only:
// in short blocks lame's scale factors reach positions 8-15, which the standard leaves undefined (libmpg123
// extrapolates the ratio, infinite at 9; this decoder leaves such bands as plain stereo).
TEST(MpegAudioDecoder, IntensityStereoMatchesLibmpg123) {
    std::vector<uint8_t> stream = Encode({"joint", {"-m", "j", "-b", "96"}});
    int joint = 0;
    for (const size_t at : FrameStarts(stream)) {
        if ((stream[at + 3] >> 6) == 1) ++joint, stream[at + 3] |= 0x10;
    }
    EXPECT_GT(joint, 10);
    const PcmStream ref = TestSupport::DecodeWithLibmpg123(stream);
    ASSERT_GT(ref.rate, 0);
    EXPECT_GT(Rms(ref.samples), 200.0);
    EXPECT_LE(RmsAgainstReference(DecodeAll(stream), ref, 1105), kRmsLimit);
}

struct RandomFramesCase {
    const char* name;
    MpegFrameShape shape;
};

class MpegLayers1And2AgainstReference : public testing::TestWithParam<RandomFramesCase> {};

TEST_P(MpegLayers1And2AgainstReference, MatchesLibmpg123AfterTheSkip) {
    const MpegFrameShape& shape = GetParam().shape;
    const std::vector<uint8_t> stream = TestSupport::WriteRandomMpegFrames(shape, 24, 11);
    const PcmStream ref = TestSupport::DecodeWithLibmpg123(stream);
    ASSERT_GT(ref.rate, 0);
    int channels = 0;
    const std::vector<int16_t> ours = DecodeAll(stream, nullptr, &channels);
    EXPECT_EQ(channels, ref.channels);
    EXPECT_GT(Rms(ref.samples), 200.0);
    EXPECT_LE(RmsAgainstReference(ours, ref, shape.layer == 1 ? 545 : 481), kRmsLimit);
}

// Layer, MPEG-1, rate index, bit-rate index, mode, mode extension, check word, padding.
INSTANTIATE_TEST_SUITE_P(
    RandomFrames, MpegLayers1And2AgainstReference,
    testing::Values(RandomFramesCase{"layer1Stereo", {1, true, 0, 12, 0, 0, false, false}},
                    RandomFramesCase{"layer1JointBound4Crc", {1, true, 1, 10, 1, 0, true, false}},
                    RandomFramesCase{"layer1JointBound16Padded", {1, true, 0, 11, 1, 3, false, true}},
                    RandomFramesCase{"layer1Mono", {1, true, 2, 6, 3, 0, true, true}},
                    RandomFramesCase{"layer1Lsf", {1, false, 0, 10, 2, 0, false, false}},
                    RandomFramesCase{"layer2StereoTable30", {2, true, 0, 11, 0, 0, false, false}},
                    RandomFramesCase{"layer2StereoTable27Crc", {2, true, 1, 11, 0, 0, true, false}},
                    RandomFramesCase{"layer2JointBound8Padded", {2, true, 0, 10, 1, 1, false, true}},
                    RandomFramesCase{"layer2JointBound12", {2, true, 0, 12, 1, 2, true, true}},
                    RandomFramesCase{"layer2DualChannel", {2, true, 1, 10, 2, 0, false, false}},
                    RandomFramesCase{"layer2MonoTable8", {2, true, 0, 2, 3, 0, false, false}},
                    RandomFramesCase{"layer2MonoTable12Crc", {2, true, 2, 2, 3, 0, true, true}},
                    RandomFramesCase{"layer2Lsf", {2, false, 1, 10, 1, 1, true, false}}),
    [](const testing::TestParamInfo<RandomFramesCase>& info) { return std::string(info.param.name); });

TEST(MpegAudioDecoder, FrameBytesAfterTheHeader) {
    struct Case {
        const char* name;
        uint32_t word;
        uint32_t bytes;
        int samples;
    };
    const Case cases[] = {
        {"layer III 128 kbit/s 44100 Hz", 0xFFFB9000, 413, 1152},
        {"the same, padded", 0xFFFB9200, 414, 1152},
        {"layer III lower sampling frequency 64 kbit/s 22050 Hz", 0xFFF38000, 204, 576},
        {"layer II 192 kbit/s 48000 Hz", 0xFFFDA400, 572, 1152},
        {"layer I 384 kbit/s 32000 Hz, padded", 0xFFFFCA00, 576, 384},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MpegAudio::FrameHeader header;
        ASSERT_TRUE(MpegAudio::ParseHeader(c.word, &header));
        EXPECT_EQ(header.frameBytes, c.bytes);
        EXPECT_EQ(header.samplesPerFrame, c.samples);
    }
}

TEST(MpegAudioDecoder, RefusesAFirstHeaderItCannotDecode) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"no sync", {0xFF, 0xEB, 0x90, 0x00}},
        {"MPEG 2.5", {0xFF, 0xE3, 0x80, 0x00}},
        {"free format", {0xFF, 0xFB, 0x00, 0x00}},
        {"bit-rate index 15", {0xFF, 0xFB, 0xF0, 0x00}},
        {"sampling-frequency index 3", {0xFF, 0xFB, 0x9C, 0x00}},
        {"reserved layer", {0xFF, 0xF9, 0x90, 0x00}},
        {"three bytes", {0xFF, 0xFB, 0x90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MpegAudioDecoder decoder;
        EXPECT_EQ(decoder.Init(c.bytes.data(), c.bytes.size()), -1);
        EXPECT_EQ(decoder.Channels(), 0);
        std::vector<uint8_t> out(100, 0xAA);
        EXPECT_EQ(decoder.Decode(out.data(), out.size()), out.size());
        EXPECT_EQ(std::count(out.begin(), out.end(), 0), 100);
    }
}

// The first request skips the start-up delay; a rewind starts again at the first frame's first byte.
TEST(MpegAudioDecoder, SkipsTheStartUpDelayOnceOnly) {
    struct Case {
        const char* name;
        std::vector<uint8_t> stream;
        uint32_t frameBytes;
        size_t skip;
    };
    const Case cases[] = {
        {"layer III stereo", JointStereoFile(), 4608, 4420},
        {"layer III mono", MonoFile(), 2304, 2210},
        {"layer III lower sampling frequency, stereo", LsfStereoFile(), 2304, 4420},
        {"layer I stereo", TestSupport::WriteRandomMpegFrames({1, true, 0, 12, 0, 0, false, false}, 8, 5), 1536, 2180},
        {"layer II stereo", TestSupport::WriteRandomMpegFrames({2, true, 0, 11, 0, 0, false, false}, 8, 5), 4608, 1924},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.stream.empty());
        MpegAudioDecoder primed;
        ASSERT_EQ(primed.Init(c.stream.data(), c.stream.size()), 0);
        EXPECT_EQ(primed.FrameOutputBytes(), c.frameBytes);
        uint8_t one = 0;
        primed.Decode(&one, 1);
        primed.Rewind();
        std::vector<uint8_t> raw(c.skip + 3000);
        primed.Decode(raw.data(), raw.size());

        MpegAudioDecoder fresh;
        ASSERT_EQ(fresh.Init(c.stream.data(), c.stream.size()), 0);
        std::vector<uint8_t> skipped(3000);
        fresh.Decode(skipped.data(), skipped.size());
        EXPECT_TRUE(std::equal(skipped.begin(), skipped.end(), raw.begin() + static_cast<std::ptrdiff_t>(c.skip)));
        EXPECT_NE(std::count(skipped.begin(), skipped.end(), 0), 3000);
    }
}

TEST(MpegAudioDecoder, RequestsOfAnySizeEqualOneLargeRequest) {
    for (const std::vector<uint8_t>* stream : {&JointStereoFile(), &LsfStereoFile()}) {
        MpegAudioDecoder whole;
        ASSERT_EQ(whole.Init(stream->data(), stream->size()), 0);
        std::vector<uint8_t> expected(60000);
        whole.Decode(expected.data(), expected.size());

        MpegAudioDecoder pieces;
        ASSERT_EQ(pieces.Init(stream->data(), stream->size()), 0);
        std::mt19937 random(9);
        std::vector<uint8_t> got;
        while (got.size() < expected.size()) {
            std::vector<uint8_t> part(1 + random() % 5000);
            ASSERT_EQ(pieces.Decode(part.data(), part.size()), part.size());
            got.insert(got.end(), part.begin(), part.end());
        }
        got.resize(expected.size());
        EXPECT_EQ(got, expected);
    }
}

// The float adapter hands out one channel of the same stream, in full scale 1.0.
TEST(MpegAudioDecoder, FloatAdapterGivesOneChannelOfTheSameOutput) {
    const std::vector<uint8_t>& stream = JointStereoFile();
    MpegAudioDecoder bytes;
    ASSERT_EQ(bytes.Init(stream.data(), stream.size()), 0);
    std::vector<uint8_t> pcm(4 * 3000);
    bytes.Decode(pcm.data(), pcm.size());
    const std::vector<int16_t> samples = ToSamples(pcm);
    MpegAudioDecoder floats;
    ASSERT_EQ(floats.Init(stream.data(), stream.size()), 0);
    std::vector<float> right(3000);
    EXPECT_EQ(floats.DecodeChannelFloat(1, right.data(), right.size()), right.size());
    for (size_t i = 0; i < right.size(); ++i) ASSERT_EQ(right[i], float(samples[2 * i + 1]) / 32768.0f) << i;
}

// A damaged header gives one silent frame and the decoder finds the next; bytes after the last frame (a
// tag) are silent, and the position passes the end so the caller stops.
TEST(MpegAudioDecoder, ADamagedHeaderIsSilentAndTheNextIsFound) {
    const std::vector<uint8_t>& clean = JointStereoFile();
    ASSERT_GT(clean.size(), 20u * 418);
    std::vector<uint8_t> damaged = clean;
    const std::vector<size_t> starts = FrameStarts(clean);
    ASSERT_GT(starts.size(), 20u);
    damaged[starts[10] + 2] |= 0xF0;  // frame 10's bit-rate index: 15
    const std::string tag = "TAG" + std::string(125, 'x');
    damaged.insert(damaged.end(), tag.begin(), tag.end());

    const std::vector<int16_t> ours = DecodeAll(damaged);
    const std::vector<int16_t> reference = DecodeAll(clean);
    const size_t frameSamples = 2304;
    const size_t frame10 = 10 * frameSamples - 2210;  // where frame 10's samples are handed out
    ASSERT_GT(reference.size(), frame10 + 5 * frameSamples);
    EXPECT_TRUE(std::all_of(ours.begin() + static_cast<std::ptrdiff_t>(frame10),
                            ours.begin() + static_cast<std::ptrdiff_t>(frame10 + frameSamples),
                            [](int16_t s) { return s == 0; }));
    const size_t settled = frame10 + 4 * frameSamples;
    const size_t end = reference.size() - 2 * frameSamples;
    EXPECT_TRUE(std::equal(ours.begin() + static_cast<std::ptrdiff_t>(settled),
                           ours.begin() + static_cast<std::ptrdiff_t>(end),
                           reference.begin() + static_cast<std::ptrdiff_t>(settled)));
    EXPECT_LE(ours.size(), reference.size() + 2 * frameSamples);
}

// A file cut inside its last frame is told from one that ends at a frame's end or with bytes that are no
// frame; a header found only by seeking is no proof of a frame.
TEST(MpegAudioDecoder, BytesMissingAtEndAreThoseOfALastFrameCutShort) {
    const std::vector<uint8_t>& clean = JointStereoFile();
    const std::vector<size_t> starts = FrameStarts(clean);
    ASSERT_GT(starts.size(), 20u);
    const auto cut = [](std::vector<uint8_t> bytes, size_t count) {
        bytes.resize(bytes.size() - count);
        return bytes;
    };
    const auto withTail = [](std::vector<uint8_t> bytes, const std::string& tail) {
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    std::vector<uint8_t> damagedHeader = clean;
    damagedHeader[starts[10] + 2] |= 0xF0;  // frame 10's bit-rate index: 15
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t missing;
    } cases[] = {
        {"whole", clean, 0},
        {"cut 100 bytes into its last frame", cut(clean, 100), 100},
        {"cut at the end of a frame", std::vector<uint8_t>(clean.begin(), clean.begin() + starts.back()), 0},
        {"a tag after the last frame", withTail(clean, "TAG" + std::string(125, 'x')), 0},
        {"a header's bytes inside a tag", withTail(clean, "TAG\xFF\xFB\x90\x64" + std::string(40, 'x')), 0},
        {"a damaged header, then cut", cut(damagedHeader, 100), 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MpegAudioDecoder decoder;
        ASSERT_EQ(decoder.Init(c.bytes.data(), c.bytes.size()), 0);
        EXPECT_EQ(decoder.BytesMissingAtEnd(), c.missing);
    }
}

// Side information out of range in every granule of a mono stream: every granule is silent.
TEST(MpegAudioDecoder, GranulesWithSideInformationOutOfRangeAreSilent) {
    struct Field {
        int offset;  // bits from the granule's start
        int bits;
        uint32_t value;
    };
    struct Case {
        const char* name;
        std::vector<Field> fields;
        bool mainDataInFrame = false;  // main_data_begin 0: only the frame's own bytes are there to read
    };
    // A granule's fields: part2_3_length 12, big_values 9, global_gain 8, scalefac_compress 4, then the
    // window-switching flag at bit 33 and the block type or the first table after it.
    const Case cases[] = {
        {"more big values than lines", {{12, 9, 289}}},
        {"window switching with block type 0", {{33, 1, 1}, {34, 2, 0}}},
        {"table 4 in use", {{12, 9, 200}, {33, 1, 0}, {34, 5, 4}}},
        {"table 14 in use", {{12, 9, 200}, {33, 1, 0}, {34, 5, 14}}},
        {"main data longer than the frame", {{0, 12, 4095}}, true},
    };
    const std::vector<uint8_t>& clean = MonoFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> stream = clean;
        for (const size_t at : FrameStarts(clean)) {
            if (c.mainDataInFrame) stream[at + 4] = 0, stream[at + 5] &= 0x7F;
            for (int gr = 0; gr < 2; ++gr) {
                const size_t granule = 8 * (at + 4) + 18 + 59 * static_cast<size_t>(gr);
                for (const Field& f : c.fields) {
                    for (int b = 0; b < f.bits; ++b) {
                        const size_t bit = granule + static_cast<size_t>(f.offset + b);
                        const uint8_t mask = static_cast<uint8_t>(0x80 >> (bit % 8));
                        if ((f.value >> (f.bits - 1 - b)) & 1) {
                            stream[bit / 8] |= mask;
                        } else {
                            stream[bit / 8] &= static_cast<uint8_t>(~mask);
                        }
                    }
                }
            }
        }
        const std::vector<int16_t> ours = DecodeAll(stream);
        EXPECT_GT(ours.size(), 40000u);
        EXPECT_TRUE(std::all_of(ours.begin(), ours.end(), [](int16_t s) { return s == 0; }));
    }
    EXPECT_GT(Rms(DecodeAll(clean)), 200.0);
}

// The main data of a first frame cannot begin in a reservoir that is still empty.
TEST(MpegAudioDecoder, MainDataBeforeTheReservoirIsSilent) {
    std::vector<uint8_t> stream = MonoFile();
    stream[4] = 0x7F;  // main_data_begin of frame 0: 254 bytes back
    MpegAudioDecoder decoder;
    ASSERT_EQ(decoder.Init(stream.data(), stream.size()), 0);
    uint8_t one = 0;
    decoder.Decode(&one, 1);
    decoder.Rewind();
    // Rewound: frame 0 is decoded again; its output, the first 2304 bytes, is silent.
    std::vector<uint8_t> raw(2304);
    decoder.Decode(raw.data(), raw.size());
    EXPECT_EQ(std::count(raw.begin(), raw.end(), 0), 2304);
}

}  // namespace
