// The Zk audio decoder: exact values of both ADPCM codings, decoded sizes, refused bodies, and round trips
// through the test encoder.
#include "audio/zk_audio_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/zk_movie_writer.h"

namespace {

using Zk::AudioDecoderState;
using Zk::AudioFormat;

// Tests overwrite bytes 4 and 5 to set the left channel's last sample, low byte first. They also
// lengthen the body to 12 + 15 bytes, one whole mono unit: a byte for filter and shift, then 14
// bytes holding 28 four-bit codes.
std::vector<uint8_t> FilterBody(std::initializer_list<uint8_t> units) {
    // An unused word, then all four starting samples 0; the units appended one by one (g++ 12 warns falsely
    // about a range insert after the short fill).
    std::vector<uint8_t> body(12, 0);
    for (const uint8_t unit : units) body.push_back(unit);
    return body;
}

// The unit's first byte holds the filter in its high half and the shift in its low half, and the
// high half of a code byte comes first. Code 7 at shift 0 is 7 × 4096 = 28672. Code 0 then leaves
// the bare prediction of filter 1, 28672 × 240 / 256 = 26880.
TEST(ZkAudioDecoder, FilterAdpcmGivesTheUnitsExactValues) {
    // A mono unit with filter 1 and shift 0: code 7 then 0 from silence.
    std::vector<uint8_t> body = FilterBody({0x10, 0x70});
    body.resize(12 + 15, 0);
    AudioDecoderState state;
    std::vector<int16_t> out(28 * 2);
    const auto size =
        Zk::DecodeAudioBody(AudioFormat{1, 22050, Zk::kCodingFilterAdpcm, 16}, body, state, out);
    ASSERT_TRUE(size.has_value());
    // The size is in bytes and counts stereo output even for mono input: 28 samples × 2 channels ×
    // 2 bytes = 112.
    EXPECT_EQ(*size, 112u);
    EXPECT_EQ(out[0], 28672);
    EXPECT_EQ(out[1], 28672) << "a mono sample goes to both channels";
    EXPECT_EQ(out[2], 26880);
    EXPECT_EQ(out[3], 26880);
}

TEST(ZkAudioDecoder, FilterZeroWithZeroCodesIsSilentAtEveryShift) {
    for (uint8_t shift = 0; shift < 16; ++shift) {
        SCOPED_TRACE(static_cast<int>(shift));
        std::vector<uint8_t> body = FilterBody({shift});
        body.resize(12 + 15, 0);
        body[4] = 0x34;  // a starting sample that filter 0 ignores
        AudioDecoderState state;
        // Filled with 1 so that the zeros must come from the decoder; a unit that was skipped
        // would leave the ones behind.
        std::vector<int16_t> out(56, 1);
        ASSERT_TRUE(Zk::DecodeAudioBody(AudioFormat{1, 22050, Zk::kCodingFilterAdpcm, 16}, body, state, out));
        for (int16_t s : out)
            ASSERT_EQ(s, 0);
    }
}

// The first prediction is 32000 × 240 / 256 = 30000, and code 7 adds 28672. If the unclamped 58672
// were kept as history, the next sample would be predicted as 55005 and clamped to 32767, so the
// expected 30719 tells the two apart.
TEST(ZkAudioDecoder, AClampedSampleFeedsTheNextPrediction) {
    // Filter 1 from a last sample of 32000: code 7 overshoots to 58672 and is clamped; the next sample
    // (code 0) is predicted from the clamped 32767: (240 x 32767 + 128) >> 8.
    std::vector<uint8_t> body = FilterBody({0x10, 0x70});
    body.resize(12 + 15, 0);
    body[4] = 0x00;
    body[5] = 0x7D;  // 32000
    AudioDecoderState state;
    std::vector<int16_t> out(56);
    ASSERT_TRUE(Zk::DecodeAudioBody(AudioFormat{1, 22050, Zk::kCodingFilterAdpcm, 16}, body, state, out));
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[2], 30719);
}

TEST(ZkAudioDecoder, AnUndefinedFilterGivesASilentUnit) {
    std::vector<uint8_t> body = FilterBody({0x40, 0x77, 0x77});
    // The resize fills just the added bytes, so all 14 code bytes are 0x77. With nonzero codes and
    // a last sample of 4096, silence can come neither from the codes nor from the history.
    body.resize(12 + 15, 0x77);
    body[4] = 0x00;
    body[5] = 0x10;  // left last sample 4096
    AudioDecoderState state;
    std::vector<int16_t> out(56, 1);
    ASSERT_TRUE(Zk::DecodeAudioBody(AudioFormat{1, 22050, Zk::kCodingFilterAdpcm, 16}, body, state, out));
    for (int16_t s : out)
        EXPECT_EQ(s, 0);
}

TEST(ZkAudioDecoder, ImaStepsAndKeepsItsIndexInRange) {
    AudioDecoderState state;
    std::vector<int16_t> out(4);
    const uint8_t bytes[] = {0x77, 0x77};
    // One byte holds a code for each channel. From index 0 the step is 7, and code 7 adds 0 + 7 +
    // 3 + 1 = 11 while the index rises by 8.
    ASSERT_EQ(Zk::DecodeImaAdpcm(std::span<const uint8_t>(bytes, 1), state, out), 1u);
    EXPECT_EQ(out[0], 11);
    EXPECT_EQ(out[1], 11);
    EXPECT_EQ(state.imaIndex[0], 8);
    // The state carries over: at index 8 the step is 16, so code 7 adds 2 + 16 + 8 + 4 = 30, and
    // 11 + 30 = 41.
    ASSERT_EQ(Zk::DecodeImaAdpcm(std::span<const uint8_t>(bytes + 1, 1), state, out), 1u);
    EXPECT_EQ(out[0], 41);
    EXPECT_EQ(out[1], 41);
    EXPECT_EQ(state.imaIndex[0], 16);
    // Long runs of the largest and the smallest codes.
    for (uint8_t code : {uint8_t{0x77}, uint8_t{0xFF}, uint8_t{0x00}, uint8_t{0x88}}) {
        // The order of the codes matters, because the state is not reset between runs. 0x77 and
        // 0xFF push the index up by 8 a time against 88; then 200 codes of 0x00 lower it by 1
        // each, enough to reach 0 from the top, and 0x88 presses on against 0.
        const std::vector<uint8_t> run(200, code);
        std::vector<int16_t> many(400);
        Zk::DecodeImaAdpcm(run, state, many);
        EXPECT_GE(state.imaIndex[0], 0);
        EXPECT_LE(state.imaIndex[0], 88);
        EXPECT_GE(state.imaIndex[1], 0);
        EXPECT_LE(state.imaIndex[1], 88);
    }
}

TEST(ZkAudioDecoder, DecodedSizesAndRefusedBodies) {
    struct Case {
        const char* name;
        AudioFormat format;
        std::vector<uint8_t> body;
        // The decoded size in bytes, or nullopt for a refused body. The cases follow from 4 output
        // bytes per frame: 100 bytes of coding 10 make 100 frames, so 400 bytes. In the stereo
        // case of coding 7, the 29 bytes after the first 30-byte unit are an incomplete unit and
        // add nothing.
        std::optional<size_t> size;
    };
    std::vector<uint8_t> pcm10(4 + 20, 0);
    // Coding 0 begins with a 4-byte frame count, low byte first. Ten mono frames need the 20 bytes
    // that follow; ten stereo frames would need 40, so the same body is refused as stereo.
    pcm10[0] = 10;
    std::vector<uint8_t> pcmShort = pcm10;
    pcmShort.pop_back();
    const std::vector<Case> cases = {
        {"coding 7 mono, 12 + 15 bytes", {1, 22050, 7, 16}, std::vector<uint8_t>(27), 112},
        {"coding 7 stereo, 12 + 30 + 29 bytes", {2, 22050, 7, 16}, std::vector<uint8_t>(71), 112},
        {"coding 7 shorter than its header", {1, 22050, 7, 16}, std::vector<uint8_t>(11), std::nullopt},
        {"coding 10, 100 bytes", {2, 22050, 10, 16}, std::vector<uint8_t>(100), 400},
        {"coding 0 mono, n 10", {1, 22050, 0, 16}, pcm10, 40},
        {"coding 0 mono, one byte short of n 10", {1, 22050, 0, 16}, pcmShort, std::nullopt},
        {"coding 0 stereo, n 10 in 20 bytes", {2, 22050, 0, 16}, pcm10, std::nullopt},
        {"coding 3 has no size", {1, 22050, 3, 16}, std::vector<uint8_t>(40), std::nullopt},
        {"three channels", {3, 22050, 10, 16}, std::vector<uint8_t>(40), std::nullopt},
        {"a body over the work area", {2, 22050, 10, 16}, std::vector<uint8_t>(32769), std::nullopt},
        {"a body filling the work area", {2, 22050, 10, 16}, std::vector<uint8_t>(32768), 131072},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Zk::DecodedAudioSize(c.format, c.body), c.size);
        AudioDecoderState state;
        // Exactly as large as the expected output, and empty for a refused body, so the decoder
        // gets no spare room. The size query and the decoder must give the same answer.
        std::vector<int16_t> out(c.size.value_or(0) / 2);
        EXPECT_EQ(Zk::DecodeAudioBody(c.format, c.body, state, out), c.size);
    }
}

TEST(ZkAudioDecoder, PcmRoundTripsExactlyInMonoAndStereo) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const AudioFormat format{channels, 22050, Zk::kCodingPcm, 16};
        std::vector<int16_t> samples = ZkTest::Tone(300, channels, 22050, 440, 20000);
        // The two extremes of the range go in frame 0 for stereo and in frames 0 and 1 for mono,
        // to show that neither end is clipped or changes sign.
        samples[0] = -32768;
        samples[1] = 32767;
        ZkTest::AudioEncoder encoder(format);
        const std::vector<uint8_t> body = encoder.Body(samples);
        AudioDecoderState state;
        std::vector<int16_t> out(600);
        ASSERT_EQ(Zk::DecodeAudioBody(format, body, state, out), std::optional<size_t>(1200));
        for (size_t frame = 0; frame < 300; ++frame) {
            const int16_t left = samples[frame * channels];
            // For mono, channels - 1 is 0, so right is the same sample as left; for stereo it is
            // the next one.
            const int16_t right = samples[frame * channels + channels - 1];
            ASSERT_EQ(out[2 * frame], left) << frame;
            ASSERT_EQ(out[2 * frame + 1], right) << frame;
        }
    }
}

TEST(ZkAudioDecoder, AdpcmCodingsOfAToneKeepTwentyDecibels) {
    struct Case {
        const char* name;
        AudioFormat format;
    };
    const Case cases[] = {
        {"filter ADPCM mono", {1, 22050, Zk::kCodingFilterAdpcm, 16}},
        {"filter ADPCM stereo", {2, 22050, Zk::kCodingFilterAdpcm, 16}},
        {"IMA ADPCM stereo", {2, 22050, Zk::kCodingImaAdpcm, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int channels = c.format.channels;
        // Encoder and decoder state live outside the chunk loop. Resetting either one for the
        // second chunk would break the match between their predictions.
        ZkTest::AudioEncoder encoder(c.format);
        AudioDecoderState state;
        // Two chunks in a row: the state carries from one to the next.
        std::vector<int16_t> original;
        std::vector<int16_t> decoded;
        for (int chunk = 0; chunk < 2; ++chunk) {
            // 28 × 50 = 1400 frames fill whole units of 28, so the filter coding has no partly
            // filled unit at a chunk's end. The last argument moves the second tone on by 1400.
            const std::vector<int16_t> tone =
                ZkTest::Tone(28 * 50, channels, 22050, 440, 12000, chunk * 28 * 50);
            const std::vector<uint8_t> body = encoder.Body(tone);
            std::vector<int16_t> out(28 * 50 * 2);
            ASSERT_EQ(Zk::DecodeAudioBody(c.format, body, state, out), std::optional<size_t>(28 * 50 * 4));
            for (size_t frame = 0; frame < 28 * 50; ++frame) {
                // Compares the left channel alone; the output is stereo in each case, hence the
                // fixed stride of 2 there.
                original.push_back(tone[frame * channels]);
                decoded.push_back(out[2 * frame]);
            }
        }
        // 20 dB means that the error has at most a hundredth of the tone's power.
        EXPECT_GE(ZkTest::SnrDb(original, decoded), 20.0);
    }
}

}  // namespace
