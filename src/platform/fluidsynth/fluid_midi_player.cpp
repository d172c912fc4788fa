// The MIDI sequencer over the software synthesiser: the piece is timed by the samples rendered, which go
// into a looping stereo ring of the audio device, refilled as far as the mixer has read it.
#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/midi_player.h"

namespace Platform {

namespace {

// About 0.74 s of stereo output: the latency of a start and a stop, and the slack for a late refill.
constexpr uint32_t kRingBytes = 0x10000;
constexpr uint32_t kFrameBytes = 4;
// The end of a piece is looked for after every slice: its last sample lands within a slice of the truth.
constexpr uint32_t kSliceFrames = 64;
// Voices still sounding this long after the last event (a held note with no release) are cut.
constexpr uint32_t kTailLimitFrames = Platform::kAudioOutputRate * 3;
// A MIDI file larger than this is refused rather than read whole.
constexpr std::uintmax_t kMaxMidiFileBytes = 8u << 20;

void SilenceSynthLogs() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
    });
}

bool ReadMidiFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size < 14 || size > kMaxMidiFileBytes) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bytes.size() >= 14 && std::memcmp(bytes.data(), "MThd", 4) == 0;
}

uint32_t BigEndian32(const uint8_t* at) {
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | uint32_t{at[3]};
}

class FluidMidiPlayer final : public MidiPlayer {
public:
    FluidMidiPlayer(AudioDevice* device, fluid_settings_t* settings, fluid_synth_t* synth, std::string fontPath)
        : device_(device), settings_(settings), synth_(synth), fontPath_(std::move(fontPath)) {
        ring_ = device_->CreateBuffer(kRingBytes, 2, kAudioOutputRate);
        if (ring_ != nullptr) device_->Play(ring_, true);
        SetVolume(volume_);
    }

    ~FluidMidiPlayer() override {
        DropSequencer();
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
        device_->ReleaseBuffer(ring_);
    }

    bool Open(const std::string& path) override {
        Close();
        SetFailure({});
        if (!LoadFont()) {
            std::error_code ec;
            if (fontPath_.empty()) {
                SetFailure("no sound font was found: MIDI music stays silent");
            } else {
                const char* what = std::filesystem::exists(fontPath_, ec) ? "is damaged or not a sound font" : "is missing";
                SetFailure("the sound font \"" + fontPath_ + "\" " + what + ": MIDI music stays silent");
            }
            return false;
        }
        if (ring_ == nullptr) return false;
        if (!ReadMidiFile(path, file_)) {
            std::error_code ec;
            SetFailure("\"" + path + (std::filesystem::exists(path, ec) ? "\" is damaged or not a MIDI file"
                                                                        : "\" is missing"));
            return false;
        }
        // The synthesiser refuses a piece with a chunk cut short and plays nothing of it; it still opens,
        // so that its end comes at once and the music goes on to the next piece.
        const std::string cut = MidiFileCutShort(file_.data(), file_.size());
        SetDamage(cut.empty() ? cut : cut + ", so it plays nothing");
        path_ = path;
        open_ = true;
        return true;
    }

    bool Play() override {
        if (!open_) return false;
        DropSequencer();
        sequencer_ = new_fluid_player(synth_);
        if (sequencer_ == nullptr || fluid_player_add_mem(sequencer_, file_.data(), file_.size()) != FLUID_OK ||
            fluid_player_play(sequencer_) != FLUID_OK) {
            DropSequencer();
            SetFailure("\"" + path_ + "\" is damaged: its tracks could not be read");
            return false;
        }
        playing_ = true;
        rendering_ = true;
        tailFrames_ = 0;
        endArmed_ = false;
        return true;
    }

    void Close() override {
        const bool wasPlaying = playing_;
        SetDamage({});
        DropSequencer();
        ClearRing();
        open_ = false;
        playing_ = false;
        rendering_ = false;
        endArmed_ = false;
        file_.clear();
        if (wasPlaying) Notify();
    }

    bool IsOpen() const override { return open_; }
    bool IsPlaying() const override { return playing_; }
    uint32_t GetVolume() const override { return volume_; }

    void SetVolume(uint32_t leftRight) override {
        volume_ = leftRight;
        const uint32_t loudest = std::max(leftRight & 0xFFFFu, leftRight >> 16);
        if (ring_ != nullptr) device_->SetAttenuation(ring_, MidiVolumeAttenuation(loudest));
    }

    void Service() override {
        if (ring_ == nullptr) return;
        uint32_t play = 0;
        uint32_t write = 0;
        if (!device_->GetCursors(ring_, &play, &write)) return;
        if (writePosition_ < 0) writePosition_ = static_cast<int64_t>(write);
        const uint32_t from = static_cast<uint32_t>(writePosition_);
        const uint32_t n = (play + kRingBytes - from) % kRingBytes;
        if (n == 0) return;
        // 1. What the mixer read since the last refill: the end of the piece may have gone by.
        if (endArmed_) {
            if (n >= bytesUntilEnd_) {
                endArmed_ = false;
                playing_ = false;
                Notify();
            } else {
                bytesUntilEnd_ -= n;
            }
        }
        // 2. Render into scratch without the device's lock, then copy under it.
        scratch_.assign(n / 2, 0);
        const uint32_t pieceBytes = Render(n / kFrameBytes);
        if (pieceEndedNow_) {
            // The piece's last sample sits pieceBytes into what is written now; the mixer reaches it
            // after the rest of the ring that it has not yet read.
            pieceEndedNow_ = false;
            endArmed_ = true;
            bytesUntilEnd_ = kRingBytes - n + pieceBytes;
        }
        AudioLockRegions regions;
        if (!device_->Lock(ring_, from, n, &regions)) return;
        const auto* source = reinterpret_cast<const uint8_t*>(scratch_.data());
        std::memcpy(regions.first, source, regions.firstBytes);
        if (regions.second != nullptr) std::memcpy(regions.second, source + regions.firstBytes, regions.secondBytes);
        device_->Unlock(ring_);
        writePosition_ = play;
    }

private:
    // The sound font is read at the first open: a client that never plays MIDI never reads it.
    bool LoadFont() {
        if (!fontTried_) {
            fontTried_ = true;
            std::error_code ec;
            fontLoaded_ = !fontPath_.empty() && std::filesystem::is_regular_file(fontPath_, ec) &&
                          fluid_synth_sfload(synth_, fontPath_.c_str(), 1) != FLUID_FAILED;
        }
        return fontLoaded_;
    }

    // Renders up to `frames` frames of the piece into scratch (the rest stays silent) and returns the
    // bytes that belong to the piece.
    uint32_t Render(uint32_t frames) {
        uint32_t done = 0;
        while (rendering_ && done < frames) {
            const uint32_t slice = std::min(kSliceFrames, frames - done);
            // Rendered as floats and rounded here: the synthesiser's own 16-bit output adds dither, which
            // would keep the silence after a piece from being silent.
            float* mixed = slice_;
            fluid_synth_write_float(synth_, static_cast<int>(slice), mixed, 0, 2, mixed, 1, 2);
            int16_t* out = scratch_.data() + static_cast<size_t>(done) * 2;
            for (uint32_t i = 0; i < slice * 2; ++i) {
                const float scaled = std::clamp(mixed[i] * 32767.0f, -32768.0f, 32767.0f);
                out[i] = static_cast<int16_t>(std::lround(scaled));
            }
            done += slice;
            if (fluid_player_get_status(sequencer_) != FLUID_PLAYER_DONE) continue;
            tailFrames_ += slice;
            if (fluid_synth_get_active_voice_count(synth_) == 0 || tailFrames_ >= kTailLimitFrames) {
                rendering_ = false;
                pieceEndedNow_ = true;
            }
        }
        return rendering_ ? frames * kFrameBytes : done * kFrameBytes;
    }

    void DropSequencer() {
        if (sequencer_ != nullptr) {
            fluid_player_stop(sequencer_);
            delete_fluid_player(sequencer_);
            sequencer_ = nullptr;
        }
        fluid_synth_system_reset(synth_);
    }

    void ClearRing() {
        if (ring_ == nullptr) return;
        AudioLockRegions regions;
        if (!device_->Lock(ring_, 0, kRingBytes, &regions)) return;
        std::memset(regions.first, 0, regions.firstBytes);
        if (regions.second != nullptr) std::memset(regions.second, 0, regions.secondBytes);
        device_->Unlock(ring_);
    }

    AudioDevice* device_;
    fluid_settings_t* settings_;
    fluid_synth_t* synth_;
    fluid_player_t* sequencer_ = nullptr;
    std::string fontPath_;
    std::string path_;  // the open piece's file
    bool fontTried_ = false;
    bool fontLoaded_ = false;
    AudioBuffer* ring_ = nullptr;
    std::vector<uint8_t> file_;
    std::vector<int16_t> scratch_;
    float slice_[kSliceFrames * 2] = {};
    int64_t writePosition_ = -1;
    bool open_ = false;
    bool playing_ = false;
    bool rendering_ = false;
    bool pieceEndedNow_ = false;
    bool endArmed_ = false;
    uint32_t bytesUntilEnd_ = 0;
    uint32_t tailFrames_ = 0;
    uint32_t volume_ = kMidiVolumeFull;
};

}  // namespace

std::string MidiFileCutShort(const uint8_t* bytes, size_t size) {
    if (bytes == nullptr || size < 14) return "the file ends inside its header";
    const uint32_t tracks = (uint32_t{bytes[10]} << 8) | bytes[11];
    // The header chunk, then the chunks one after another, each with its tag and big-endian length, until
    // the header's count of tracks is there (what follows them is not read).
    size_t at = 0;
    uint32_t found = 0;
    while (found < tracks) {
        if (at == size) break;
        if (size - at < 8)
            return "the file ends inside the head of a chunk after track " + std::to_string(found);
        const uint32_t length = BigEndian32(bytes + at + 4);
        const bool track = std::memcmp(bytes + at, "MTrk", 4) == 0;
        if (length > size - at - 8) {
            const std::string there = std::to_string(size - at - 8) + " of its " + std::to_string(length);
            if (!track) return "the file ends inside a chunk (" + there + " bytes are there)";
            return "track " + std::to_string(found + 1) + " of " + std::to_string(tracks) +
                   " is cut short (" + there + " bytes are there)";
        }
        if (track) ++found;
        at += 8 + static_cast<size_t>(length);
    }
    if (found < tracks)
        return "it holds " + std::to_string(found) + " of its " + std::to_string(tracks) + " tracks";
    return {};
}

int32_t MidiVolumeAttenuation(uint32_t half) {
    if (half == 0) return kAttenuationMin;
    const double level = 2000.0 * std::log10(static_cast<double>(std::min(half, 0xFFFFu)) / 65535.0);
    return std::max(static_cast<int32_t>(level), kAttenuationMin);
}

std::string FindSystemSoundFont() {
    static const char* const kCandidates[] = {
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/soundfonts/default.sf2",
    };
    std::error_code ec;
    for (const char* path : kCandidates) {
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

std::unique_ptr<MidiPlayer> CreateSynthMidiPlayer(AudioDevice* device, const std::string& soundFontPath) {
    if (device == nullptr) return nullptr;
    SilenceSynthLogs();
    fluid_settings_t* settings = new_fluid_settings();
    if (settings == nullptr) return nullptr;
    fluid_settings_setnum(settings, "synth.sample-rate", static_cast<double>(kAudioOutputRate));
    // The sequencer's clock is the samples rendered, so the music keeps time with what the mixer plays.
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setnum(settings, "synth.gain", 0.5);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (synth == nullptr) {
        delete_fluid_settings(settings);
        return nullptr;
    }
    return std::make_unique<FluidMidiPlayer>(device, settings, synth, soundFontPath);
}

}  // namespace Platform
