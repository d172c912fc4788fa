// The MIDI sequencer: one piece at a time, rendered by a software synthesiser into a ring of our audio
// device, or a null player that renders nothing (tests).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Platform {

class AudioDevice;

/// The sequencer's stereo volume as one word: the left level in the low 16 bits, the right in the high.
/// 0xFFFF is full level.
inline constexpr uint32_t kMidiVolumeFull = 0xFFFFFFFFu;

/// The ring attenuation (hundredths of a decibel) for one 16-bit volume half v:
/// trunc(2000 × log10(v / 65535)), and -10000 (silence) at 0 or below that.
int32_t MidiVolumeAttenuation(uint32_t half);

/// One piece at a time: `Open` loads a file, `Play` starts it, `Close` ends it. The owner gets one
/// notification (`onNotify`) when a playing piece has played its last sample, and one when it is closed
/// while still playing. Main thread only: the notification is called from `Service` or `Close`.
class MidiPlayer {
public:
    using NotifyFn = std::function<void()>;

    virtual ~MidiPlayer() = default;

    /// Loads a standard MIDI file; false when it cannot be read, is not a MIDI file or no sound font
    /// was found. Whatever was open is closed first.
    virtual bool Open(const std::string& path) = 0;
    /// Starts the open piece from its beginning; false when none is open.
    virtual bool Play() = 0;
    /// Ends the open piece (a playing one notifies) and silences what is left of it in the ring.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    /// True from `Play` until the piece's last sample has been played or it is closed.
    virtual bool IsPlaying() const = 0;
    /// The volume as `kMidiVolumeFull` describes it.
    virtual uint32_t GetVolume() const = 0;
    virtual void SetVolume(uint32_t leftRight) = 0;
    /// Renders as much of the piece as the ring has room for and notes its end: call it as often as the
    /// sound channels are refilled.
    virtual void Service() = 0;

    void SetNotify(NotifyFn notify) { onNotify_ = std::move(notify); }

    /// Why the last `Open` or `Play` failed, naming the file that was wrong ("... is damaged or not a
    /// MIDI file", "the sound font ... could not be loaded"); empty after a success. The owner logs it.
    const std::string& Failure() const { return failure_; }
    /// What is wrong with a piece that opened all the same ("track 2 of 3 is cut short ..."), without the
    /// file's name; empty for a whole piece. The owner logs it with the name.
    const std::string& Damage() const { return damage_; }

protected:
    void Notify() {
        if (onNotify_) onNotify_();
    }
    void SetFailure(std::string failure) { failure_ = std::move(failure); }
    void SetDamage(std::string damage) { damage_ = std::move(damage); }

private:
    NotifyFn onNotify_;
    std::string failure_;
    std::string damage_;
};

/// Walks the chunks of a standard MIDI file's bytes (which begin with "MThd"): empty when the header's count
/// of tracks is there whole (bytes after them are not read), else how the file was cut short.
std::string MidiFileCutShort(const uint8_t* bytes, size_t size);

/// A player over the software synthesiser with the sound font at `soundFontPath`, rendering into a
/// looping stereo ring of `device` at the output rate. Null when the device or the synthesiser cannot
/// be set up; with an unreadable sound font the player exists and refuses every file.
std::unique_ptr<MidiPlayer> CreateSynthMidiPlayer(AudioDevice* device, const std::string& soundFontPath);

/// The sound font the system installs for General MIDI, or empty when none is installed.
std::string FindSystemSoundFont();

/// A player that opens any path it is given, plays nothing, and ends a piece only when told
/// (`NullMidiPlayer::Finish`). Tests use it to drive the music control.
class NullMidiPlayer : public MidiPlayer {
public:
    bool Open(const std::string& path) override;
    bool Play() override;
    void Close() override;
    bool IsOpen() const override { return open_; }
    bool IsPlaying() const override { return playing_; }
    uint32_t GetVolume() const override { return volume_; }
    void SetVolume(uint32_t leftRight) override { volume_ = leftRight; }
    void Service() override {}

    /// The piece has played its last sample: it stops and notifies.
    void Finish();
    /// Makes `Open` fail (a missing device, say), with "\"path\" could not be opened" as the failure.
    void SetFailOpen(bool fail) { failOpen_ = fail; }
    const std::string& OpenPath() const { return path_; }
    int OpenCount() const { return opens_; }

private:
    bool open_ = false;
    bool playing_ = false;
    bool failOpen_ = false;
    uint32_t volume_ = kMidiVolumeFull;
    std::string path_;
    int opens_ = 0;
};

}  // namespace Platform
