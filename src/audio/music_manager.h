// The digital music manager: MP3 tracks streamed into rings of the audio device by a service thread of
// its own, a new track fading in while the one before fades out. The music control calls it first for
// every track and falls back to MIDI when it has no file for the track.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/music_stream.h"

namespace Platform {
class AudioDevice;
class AudioBuffer;
}  // namespace Platform

/// What the music control asks of digital music; the manager answers it, tests put a fake in its place.
class DigitalMusic {
public:
    virtual ~DigitalMusic() = default;
    /// True when a digital track for the id started (it fades in).
    virtual bool StartTrack(int32_t trackId) = 0;
    virtual void StopAll() = 0;
    virtual bool IsPlaying() = 0;
    virtual void SetVolume(int32_t volume) = 0;
};

/// Configured file entries per track id, in file order; an entry is a name and an optional ",option".
using MusicFileTable = std::map<int32_t, std::vector<std::string>>;

/// The ring of every track: stereo 16-bit at the stream's rate.
inline constexpr uint32_t kMusicRingBytes = 0x20000;
/// The most tracks alive at once (playing, fading in or fading out): a further one cuts the oldest fading
/// track short, so that a server that keeps changing the music cannot pile up rings and decoders.
inline constexpr size_t kMostMusicTracks = 3;
/// The service thread's pause between passes.
inline constexpr uint32_t kMusicServiceMs = 15;

/// The attenuation of a track at full fade level for a volume 0-255: (volume × 2500 >> 8) − 2500.
int32_t MusicBaseLevel(int32_t volume);

/// One playing or fading MP3. Its state, fade start and level are written by the main thread while the
/// service thread reads them, so they are atomics; the rest belongs to the service thread once the track
/// is in the manager's set.
class MusicTrack {
public:
    enum State : int32_t { kSteady = 0, kFadingIn = 1, kFadingOut = 2 };
    static constexpr uint32_t kFadeNotBegun = 0xFFFFFFFFu;

    MusicTrack(Platform::AudioDevice* device, uint32_t sampleRate);
    ~MusicTrack();
    MusicTrack(const MusicTrack&) = delete;
    MusicTrack& operator=(const MusicTrack&) = delete;

    /// Refills the ring up to the play cursor and moves the fade. True when the track is done: its
    /// fade-out ended or the mixer has played its last sample; the manager then removes it.
    bool Refill(uint32_t now);
    /// Fills the whole ring with a full-level test tone. The client never calls it: it is offered for
    /// diagnosis.
    void FillTestTone();
    /// Starts the piece again from its beginning as a new track would: a silent ring refilled from the
    /// stream's start as the mixer moves on. Under the manager's lock.
    void Restart();

    Platform::AudioDevice* device = nullptr;
    Platform::AudioBuffer* buffer = nullptr;
    std::unique_ptr<MusicStream> stream;
    std::atomic<int32_t> state{kFadingIn};
    std::atomic<uint32_t> fadeStart{kFadeNotBegun};
    std::atomic<int32_t> baseLevel{-2500};
    int64_t writePosition = -1;
    /// The configured entry it plays and the track id it was started for (-1: started by entry).
    std::string entry;
    int32_t trackId = -1;

private:
    uint32_t FillFromStream(uint8_t* out, uint32_t bytes, bool* failed);

    std::vector<uint8_t> scratch_;
    bool ended_ = false;          // the stream has ended and the rest of the ring is silence
    uint32_t bytesUntilEnd_ = 0;  // how far the mixer still has to read to pass the last sample
};

/// What a manager is built with; `CreateMusicManager` fills it from the program, tests with fakes.
struct MusicManagerSetup {
    Platform::AudioDevice* device = nullptr;
    /// The millisecond clock (called from both threads).
    std::function<uint32_t()> clock;
    /// Whether the server allows digital music (tracks 8 and 78 play without it).
    std::function<bool()> digitalAllowed;
    /// A number 0..n-1 for the choice among a track's entries.
    std::function<int32_t(int32_t)> randomBelow;
    /// Opens a stream on a full path; null when it cannot be opened.
    std::function<std::unique_ptr<MusicStream>(const std::string& path)> openStream;
    /// The folder that "MUSIC\DIGITAL\" lies in, ending with a separator.
    std::string folder;
    MusicFileTable files;
    /// False: no service thread; the caller runs `ServiceTracks` itself (tests on a manual device).
    bool startThread = true;
    /// Run first on the service thread: gives it its priority; false when the system refused it. Empty:
    /// the thread keeps the priority it was started with.
    std::function<bool()> takeThreadPriority;
};

class CMusicManager : public DigitalMusic {
public:
    explicit CMusicManager(MusicManagerSetup setup);
    ~CMusicManager() override;
    CMusicManager(const CMusicManager&) = delete;
    CMusicManager& operator=(const CMusicManager&) = delete;

    /// False when the service thread could not be started: every operation then acts as with no files.
    bool IsUsable() const { return usable_; }
    /// True when the service thread asked for its priority and the system refused it (known once the
    /// constructor has returned; the thread runs on either way).
    bool PriorityRefused() const { return priorityRefused_; }

    /// One of the track's entries at random, started; null when it has none or the entry fails. A track
    /// of this id that is still alive (playing or fading) starts again from its beginning instead.
    MusicTrack* PlayTrack(int32_t trackId);
    /// Builds a track for the entry, or starts the live track of the same entry again from its beginning.
    MusicTrack* CreateTrack(const std::string& entry, bool alwaysAllowed);
    bool StartTrack(int32_t trackId) override { return PlayTrack(trackId) != nullptr; }
    void StopAll() override;
    bool IsPlaying() override;
    void SetVolume(int32_t volume) override;
    void RemoveTrack(MusicTrack* track);
    /// One pass of the service thread over every track.
    void ServiceTracks();

    /// Live tracks. Serves tests: the manager walks its set itself.
    size_t TrackCount();
    MusicTrack* Current();

private:
    bool OpenTrack(MusicTrack& track, const std::string& entry);
    /// Under lock_: the live track takes the place of the current one, fading in from its beginning.
    MusicTrack* RestartTrack(MusicTrack* track);
    /// Under lock_: the oldest fading tracks go until there is room for one more.
    void MakeRoomForTrack();
    void ThreadLoop();

    MusicManagerSetup setup_;
    bool usable_ = false;
    std::recursive_mutex lock_;
    std::vector<std::unique_ptr<MusicTrack>> tracks_;
    MusicTrack* current_ = nullptr;
    std::atomic<int32_t> volume_{0};
    std::mutex wakeLock_;
    std::condition_variable wake_;
    bool running_ = false;
    bool priorityTried_ = false;    // under wakeLock_: the thread has asked for its priority
    bool priorityRefused_ = false;  // written under wakeLock_ before the constructor returns, then fixed
    std::thread thread_;
};

/// The path of a configured entry's file under "MUSIC\DIGITAL\" in `folder`, ".mp3" appended when no "."
/// occurs among its last four characters; the option after a "," in `option`. Empty for a name that would
/// leave the folder (a ".." part, a leading separator, a drive).
std::string MusicEntryPath(const std::string& folder, const std::string& entry, std::string* option);
/// True when the text after the path's last "." is "mp3" in any case.
bool IsMp3Path(const std::string& path);
/// What reading the configuration noticed besides the entries: its first damaged line, and where each
/// entry is named, so that a missing piece can send the player to the line that named it.
struct MusicConfigNotes {
    size_t damagedLine = 0;  ///< 0: none
    std::string damage;      ///< what is wrong with that line: "does not begin with a track number", ...
    std::map<std::string, size_t> entryLines;  ///< each entry and the first line that names it
};
/// The entries of the configuration text "MUSIC\DIGITAL\CONFIG.TXT". A line that does not begin with a
/// track number, holds a 0 byte, or names no file after its number gives no entries, and the first such
/// line goes to `notes` when given.
MusicFileTable ParseMusicConfig(const std::string& text, MusicConfigNotes* notes = nullptr);

/// The program's manager over the device (null: no digital music): reads the configuration under the
/// current folder and starts the thread. False when it could not be made. Main thread.
bool CreateMusicManager(Platform::AudioDevice* device);
void DestroyMusicManager();
/// The manager, null when none exists.
CMusicManager* GetMusicManager();
