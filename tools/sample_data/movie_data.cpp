// The sample install's intro movie.
#include "movie_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "glyph_pattern.h"
#include "support/zk_movie_writer.h"

namespace SampleData {
namespace {

// Draws the pictures and computes the sound in code, packs both into one movie and writes it to
// disk. BuildIntroMovie walks the frames in order, giving each one picture, from Landscape or
// Panorama, and one slice of Music. Those depend only on the frame number, while the writer and
// the two encoders are kept for the whole loop. WriteMovieData saves the finished bytes.
constexpr int kWidth = 320;
constexpr int kHeight = 160;
constexpr int kFrames = 240;
// Picture and sound both change here: 225 / 15 puts it 15 seconds in, with 15 frames left to pan.
constexpr int kFirstMotionFrame = 225;
constexpr int kRate = 22050;
constexpr int kAudioFramesPerFrame = kRate / 15;  // 1470
constexpr int kQuality = 75;

// Palette: 0-63 a sky ramp, 64-127 a ground ramp, 200 the sun, 255 white text.
constexpr uint8_t kSun = 200;
constexpr uint8_t kText = 255;
constexpr int kHorizon = 110;

// sunX may lie outside the picture: every pixel is tested against the circle, so the edge clips
// the sun. From frame 157, where sunX is 334, none of it shows.
ZkTest::IndexedImage Landscape(int sunX) {
    ZkTest::IndexedImage image = ZkTest::FlatImage(kWidth, kHeight, 0);
    for (int i = 0; i < 64; ++i) {
        image.palette[i] = ZkPaletteEntry{static_cast<uint8_t>(40 + i), static_cast<uint8_t>(80 + i * 2),
                                          static_cast<uint8_t>(160 + i)};
        image.palette[64 + i] = ZkPaletteEntry{static_cast<uint8_t>(30 + i), static_cast<uint8_t>(90 + i),
                                               static_cast<uint8_t>(30)};
    }
    image.palette[kSun] = ZkPaletteEntry{255, 220, 80};
    image.palette[kText] = ZkPaletteEntry{255, 255, 255};
    // Sky rows take indices 0 to 62 (109 * 63 / 110 is 62) and ground rows 64 to 113, clear of the
    // sun and text entries.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.pixels[y * kWidth + x] = y < kHorizon ? static_cast<uint8_t>(y * 63 / kHorizon)
                                                        : static_cast<uint8_t>(64 + (y - kHorizon));
    // The sun crosses the sky.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if ((x - sunX) * (x - sunX) + (y - 40) * (y - 40) < 14 * 14) image.pixels[y * kWidth + x] = kSun;
    // The label, in the 5 x 7 pattern at three times its size.
    const char* label = "SAMPLE INTRO";
    const int scale = 3;
    int penX = 70;
    // A character advances 18 pixels, five columns and a blank one times three, so the twelve end
    // at x = 282. Nothing clips here: a longer label must still fit in 320.
    for (const char* c = label; *c != 0; ++c, penX += 6 * scale) {
        // The table is indexed from the space character, code 32, and bit 0 of a column is its top
        // row.
        const uint8_t* columns = kGlyphPattern5x7[*c - 32];
        for (int col = 0; col < 5; ++col)
            for (int row = 0; row < 7; ++row)
                if (columns[col] & (1 << row))
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            image.pixels[(125 + row * scale + dy) * kWidth + penX + col * scale + dx] = kText;
    }
    return image;
}

// A scene wider than the frame, seen through a window that pans right.
ZkTest::RgbImage Panorama(int offset) {
    ZkTest::RgbImage image;
    image.width = kWidth;
    image.height = kHeight;
    image.rgb.resize(static_cast<size_t>(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Colours and shapes follow the scene position, so a larger offset slides the whole
            // view left.
            const int wx = x + offset;
            // Stays between 60 and 130, so the sky colours below fit a byte.
            const double hill = 95 + 25 * std::sin(wx / 37.0) + 10 * std::sin(wx / 11.0);
            uint8_t* p = &image.rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
            if (y < hill) {
                p[0] = static_cast<uint8_t>(60 + y / 2);
                p[1] = static_cast<uint8_t>(110 + y / 2);
                p[2] = static_cast<uint8_t>(200);
            } else {
                // Trees are 16 wide and repeat every 80: wx 0 to 15, then 80 to 95.
                const bool tree = (wx / 16) % 5 == 0 && y < hill + 20;
                p[0] = static_cast<uint8_t>(tree ? 20 : 50 + (wx % 32));
                p[1] = static_cast<uint8_t>(tree ? 80 : 120 + y / 4);
                p[2] = static_cast<uint8_t>(tree ? 20 : 40);
            }
        }
    }
    return image;
}

// A soft two-note chime that changes with the scene.
std::vector<int16_t> Music(int frame) {
    const double base = frame < kFirstMotionFrame ? 220.0 : 261.63;
    std::vector<int16_t> out(static_cast<size_t>(kAudioFramesPerFrame) * 2);
    for (int i = 0; i < kAudioFramesPerFrame; ++i) {
        // Time runs from the movie's start, not the frame's, so the waves continue across frame
        // borders without a click.
        const double t = static_cast<double>(frame * kAudioFramesPerFrame + i) / kRate;
        // The two notes peak at 5000 together, well inside 16 bits.
        const double v = 3000 * std::sin(2 * std::numbers::pi * base * t) +
                         2000 * std::sin(2 * std::numbers::pi * base * 1.5 * t);
        out[2 * i] = static_cast<int16_t>(std::lround(v));
        out[2 * i + 1] = static_cast<int16_t>(std::lround(v * 0.8));
    }
    return out;
}

}  // namespace

std::vector<uint8_t> BuildIntroMovie() {
    ZkTest::MovieWriter writer;
    const Zk::AudioFormat format{2, kRate, Zk::kCodingImaAdpcm, 16};
    writer.AudioHeader(format);
    ZkTest::FrameEncoder frames;
    ZkTest::AudioEncoder audio(format);
    for (int f = 0; f < kFrames; ++f) {
        if (f == 0) {
            writer.Video(1, frames.KeyFrame(Landscape(20)));
        } else if (f < kFirstMotionFrame) {
            writer.Video(2, frames.DeltaFrame(Landscape(20 + f * 2)));
        } else {
            writer.Video(4, frames.MotionBlocksFrame(Panorama((f - kFirstMotionFrame) * 2), kQuality));
        }
        const std::vector<int16_t> samples = Music(f);
        writer.AudioData(audio.Body(samples));
    }
    writer.AudioEnd();
    return writer.Bytes();
}

bool WriteMovieData(const std::filesystem::path& folder) {
    std::error_code ec;
    // The error is not read here; a folder that could not be made shows up as a failed fopen.
    std::filesystem::create_directories(folder / "music", ec);
    const std::vector<uint8_t> bytes = BuildIntroMovie();
    std::FILE* file = std::fopen((folder / "music" / "intro.bik").string().c_str(), "wb");
    if (file == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write, and a failed final
    // flush also counts as failure.
    return std::fclose(file) == 0 && ok;
}

}  // namespace SampleData
