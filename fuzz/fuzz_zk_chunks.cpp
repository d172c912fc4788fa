// Fuzz target: one Zk movie chunk body. The first byte picks what the rest is: a frame body of kind 1-4
// (decoded after a good 16 × 16 key frame, on a 555 destination, double width when bit 3 is set) or an
// audio body of coding 0, 7 or 10 (stereo when bit 3 is set). A body is refused or decodes to the size its
// header states (frames) or the coding's size formula (audio); the IMA step indices stay within 0-88.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/zk_audio_decoder.h"
#include "audio/zk_frame_decoder.h"
#include "fuzz_folder.h"
#include "support/zk_frame_encoder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "fuzz_zk_chunks");
    return 0;
}

namespace {

const std::vector<uint8_t>& KeyFrame() {
    static const std::vector<uint8_t> body = [] {
        ZkTest::IndexedImage image;
        image.width = 16;
        image.height = 16;
        for (int i = 0; i < 256; ++i) {
            image.pixels.push_back(static_cast<uint8_t>(i / 5));
            image.palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3), static_cast<uint8_t>(i * 7)};
        }
        return ZkTest::FrameEncoder().KeyFrame(image);
    }();
    return body;
}

int U16(const std::vector<uint8_t>& body, size_t at) { return body[at] | (body[at + 1] << 8); }

void Frame(int kind, bool doubled, const std::vector<uint8_t>& body) {
    ZkSurface destination;
    destination.Create(64, 48, ZkPixelFormat::Rgb555());
    ZkVideoSetup setup;
    setup.flags = doubled ? (kZkFlagDoubleWidth | kZkFlagRowsTwice) : kZkFlagCentreX;
    setup.destination = &destination;
    ZkVideoPtr video = ZkInitVideo(setup);
    if (!video || !ZkDecodeFrame(*video, 1, KeyFrame())) std::abort();
    ZkPresentFrame(*video);
    ZkSwapWorkSurfaces(*video);
    const bool ok = ZkDecodeFrame(*video, kind, body);
    const bool presented = ZkPresentFrame(*video);
    if (!ok) {
        if (presented) std::abort();  // a dropped frame is never shown
        return;
    }
    const int width = kind == 2 ? 16 : U16(body, 0);
    const int height = kind == 2 ? 16 : U16(body, 2);
    const ZkSurface* surface = ZkCurrentWorkSurface(*video);
    if (ZkFrameWidth(*video) != width || ZkFrameHeight(*video) != height || surface == nullptr ||
        surface->Width() != (doubled ? 2 * width : width) || surface->Height() != height) {
        std::abort();
    }
    ZkSwapWorkSurfaces(*video);
}

void Audio(int coding, bool stereo, const std::vector<uint8_t>& body) {
    Zk::AudioFormat format;
    format.channels = stereo ? 2 : 1;
    format.coding = coding;
    Zk::AudioDecoderState state;
    state.imaIndex[0] = 88;
    state.imaIndex[1] = 0;
    const auto size = Zk::DecodedAudioSize(format, body);
    std::vector<int16_t> out(body.size() * 8 + 64);
    const auto decoded = Zk::DecodeAudioBody(format, body, state, out);
    if (size.has_value() != decoded.has_value()) std::abort();
    if (!size) {
        if (body.size() <= Zk::kAudioWorkAreaBytes && coding == Zk::kCodingImaAdpcm) std::abort();
        return;
    }
    size_t expected = 0;
    if (coding == Zk::kCodingPcm) {
        expected = static_cast<size_t>(body[0] | (body[1] << 8) | (body[2] << 16) | (uint32_t{body[3]} << 24)) * 4;
    } else if (coding == Zk::kCodingFilterAdpcm) {
        expected = (body.size() - 12) / (stereo ? 30 : 15) * 112;
    } else {
        expected = body.size() * 4;
    }
    if (*size != expected || *decoded != expected) std::abort();
    for (int32_t index : state.imaIndex) {
        if (index < 0 || index > 88) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::vector<uint8_t> body(data + 1, data + size);
    const int pick = data[0] & 7;
    const bool variant = (data[0] & 8) != 0;
    if (pick < 4) Frame(pick + 1, variant, body);
    else if (pick == 4) Audio(Zk::kCodingPcm, variant, body);
    else if (pick == 5) Audio(Zk::kCodingFilterAdpcm, variant, body);
    else Audio(Zk::kCodingImaAdpcm, variant, body);
    return 0;
}
