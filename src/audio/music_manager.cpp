// The digital music manager: its tracks, their rings and fades, the configuration's entries and the
// service thread.
#include "audio/music_manager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/audio_device.h"

namespace {

constexpr uint32_t kFrameBytes = 4;
// The buffer is made at this rate and then set to the stream's own.
constexpr uint32_t kCreationRate = 44100;
// A fade runs for 1000 steps of 2 ms.
constexpr uint32_t kFadeSteps = 1000;
constexpr int32_t kFadeOutPerStep = 10;
constexpr const char* kDigitalFolder = "MUSIC\\DIGITAL\\";
constexpr size_t kConfigLineChars = 511;

bool EqualsNoCase(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// A configured name may name a sub-folder, never a place outside the music folder.
bool StaysInFolder(const std::string& name) {
    if (name.empty() || name[0] == '\\' || name[0] == '/' || name.find(':') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

int32_t MusicBaseLevel(int32_t volume) { return ((volume * 2500) >> 8) - 2500; }

// ---- Entries and the configuration ----

std::string MusicEntryPath(const std::string& folder, const std::string& entry, std::string* option) {
    const size_t comma = entry.find(',');
    const std::string name = entry.substr(0, comma);
    if (option != nullptr) *option = comma == std::string::npos ? std::string() : entry.substr(comma + 1);
    if (!StaysInFolder(name)) return {};
    std::string path = folder + kDigitalFolder + name;
    const size_t tail = path.size() >= 4 ? path.size() - 4 : 0;
    if (path.find('.', tail) == std::string::npos) path += ".mp3";
    return path;
}

bool IsMp3Path(const std::string& path) {
    const size_t dot = path.rfind('.');
    return dot != std::string::npos && EqualsNoCase(path.substr(dot + 1), "mp3");
}

MusicFileTable ParseMusicConfig(const std::string& text, MusicConfigNotes* notes) {
    MusicFileTable files;
    MusicConfigNotes unwanted;
    MusicConfigNotes& noted = notes != nullptr ? *notes : unwanted;
    noted = MusicConfigNotes{};
    auto noteDamage = [&noted](size_t line, const char* what) {
        if (noted.damagedLine != 0) return;
        noted.damagedLine = line;
        noted.damage = what;
    };
    size_t pos = 0;
    size_t lineNumber = 1;
    while (pos < text.size()) {
        // A line of up to 511 characters; a longer one goes on as the next line, as a line buffer would.
        size_t end = text.find('\n', pos);
        const size_t stop = end == std::string::npos ? text.size() : end + 1;
        const size_t take = std::min(stop - pos, kConfigLineChars);
        std::string line = text.substr(pos, take);
        pos += take;
        const size_t number = lineNumber;
        if (!line.empty() && line.back() == '\n') ++lineNumber;
        // Trailing bytes of 32 or less taken as signed (spaces, controls, 0x80-0xFF) are cut off.
        while (!line.empty() && static_cast<signed char>(line.back()) <= 32) line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> tokens;
        size_t at = 0;
        while (at <= line.size()) {
            size_t space = line.find(' ', at);
            if (space == std::string::npos) space = line.size();
            if (space > at) tokens.push_back(line.substr(at, space - at));
            at = space + 1;
        }
        if (tokens.empty()) continue;
        // A line that does not begin with a track number (a damaged file) gives no track its entries.
        char* numberEnd = nullptr;
        const int32_t id = static_cast<int32_t>(std::strtol(tokens[0].c_str(), &numberEnd, 10));
        if (numberEnd == tokens[0].c_str() || line.find('\0') != std::string::npos) {
            noteDamage(number, "does not begin with a track number");
            continue;
        }
        // A track number alone is what is left of a line cut short after it.
        if (tokens.size() == 1) {
            noteDamage(number, "names no file after its track number");
            continue;
        }
        auto& entries = files[id];
        entries.insert(entries.end(), tokens.begin() + 1, tokens.end());
        for (size_t i = 1; i < tokens.size(); ++i) noted.entryLines.emplace(tokens[i], number);
    }
    return files;
}

// ---- Tracks ----

MusicTrack::MusicTrack(Platform::AudioDevice* audioDevice, uint32_t sampleRate) : device(audioDevice) {
    buffer = device->CreateBuffer(kMusicRingBytes, 2, sampleRate);
    if (buffer != nullptr) device->Play(buffer, true);
}

MusicTrack::~MusicTrack() {
    if (buffer != nullptr) {
        device->Stop(buffer);
        device->ReleaseBuffer(buffer);
    }
}

void MusicTrack::FillTestTone() {
    if (buffer == nullptr) return;
    Platform::AudioLockRegions regions;
    if (!device->Lock(buffer, 0, kMusicRingBytes, &regions)) return;
    double phase = 0.0;
    auto fill = [&phase](uint8_t* out, uint32_t bytes) {
        for (uint32_t i = 0; i + kFrameBytes <= bytes; i += kFrameBytes) {
            const auto sample = static_cast<int16_t>(std::sin(phase) * 32767.0);
            std::memcpy(out + i, &sample, 2);
            std::memcpy(out + i + 2, &sample, 2);
            phase += 0.1;
        }
    };
    fill(regions.first, regions.firstBytes);
    if (regions.second != nullptr) fill(regions.second, regions.secondBytes);
    device->Unlock(buffer);
}

void MusicTrack::Restart() {
    if (stream != nullptr) stream->Rewind();
    ended_ = false;
    bytesUntilEnd_ = 0;
    writePosition = -1;
    if (buffer == nullptr) return;
    Platform::AudioLockRegions regions;
    if (!device->Lock(buffer, 0, kMusicRingBytes, &regions)) return;
    std::memset(regions.first, 0, regions.firstBytes);
    if (regions.second != nullptr) std::memset(regions.second, 0, regions.secondBytes);
    device->Unlock(buffer);
}

uint32_t MusicTrack::FillFromStream(uint8_t* out, uint32_t bytes, bool* failed) {
    uint32_t done = 0;
    bool rewoundEmpty = false;
    while (done < bytes) {
        const int got = stream->Read(out + done, bytes - done);
        if (got > 0) {
            done += std::min(static_cast<uint32_t>(got), bytes - done);
            rewoundEmpty = false;
            continue;
        }
        // A looping stream starts again; one that gives nothing even from its start has ended.
        if (got == 0 && stream->loop && !rewoundEmpty) {
            stream->Rewind();
            rewoundEmpty = true;
            continue;
        }
        *failed = got < 0;
        break;
    }
    return done;
}

bool MusicTrack::Refill(uint32_t now) {
    // 1.-3. How far the mixer has read since the last refill.
    if (stream == nullptr || buffer == nullptr) return false;
    uint32_t play = 0;
    uint32_t write = 0;
    if (!device->GetCursors(buffer, &play, &write)) return false;
    if (writePosition < 0) writePosition = write;
    const auto from = static_cast<uint32_t>(writePosition);
    const uint32_t n = (play + kMusicRingBytes - from) % kMusicRingBytes;
    if (n == 0) return false;
    // A stream that ended plays out what is still in the ring; the track goes when the mixer passes
    // its last sample.
    if (ended_) {
        if (n >= bytesUntilEnd_) return true;
        bytesUntilEnd_ -= n;
    }
    // 4. Decode into scratch without the device's lock (the mixer waits on it), silence after the end.
    scratch_.assign(n, 0);
    if (!ended_) {
        bool failed = false;
        const uint32_t got = FillFromStream(scratch_.data(), n, &failed);
        // A stream that fails is removed at once; only one that ends has its tail played out.
        if (failed) return true;
        if (got < n) {
            ended_ = true;
            bytesUntilEnd_ = kMusicRingBytes - n + got;
        }
    }
    // 5. Copied under the lock.
    Platform::AudioLockRegions regions;
    if (device->Lock(buffer, from, n, &regions)) {
        std::memcpy(regions.first, scratch_.data(), regions.firstBytes);
        if (regions.second != nullptr) std::memcpy(regions.second, scratch_.data() + regions.firstBytes, regions.secondBytes);
        device->Unlock(buffer);
    }
    writePosition = play;
    // 6.-7. The fade.
    const int32_t base = baseLevel.load();
    int32_t level = base;
    const int32_t s = state.load();
    if (s == kFadingOut) {
        const uint32_t e = (now - fadeStart.load()) / 2;
        if (e > kFadeSteps) return true;
        level = base - kFadeOutPerStep * static_cast<int32_t>(e);
    } else if (s == kFadingIn) {
        uint32_t start = fadeStart.load();
        if (start == kFadeNotBegun) {
            // Only this thread begins a fade-in; a stop on the main thread may have turned it meanwhile.
            if (fadeStart.compare_exchange_strong(start, now)) start = now;
        }
        const uint32_t e = (now - start) / 2;
        if (e > kFadeSteps) {
            int32_t expected = kFadingIn;
            state.compare_exchange_strong(expected, kSteady);
        } else {
            level = base + static_cast<int32_t>(e) - static_cast<int32_t>(kFadeSteps);
        }
    }
    device->SetAttenuation(buffer, std::max(level, Platform::kAttenuationMin));
    return false;
}

// ---- The manager ----

CMusicManager::CMusicManager(MusicManagerSetup setup) : setup_(std::move(setup)) {
    usable_ = true;
    if (!setup_.startThread) return;
    running_ = true;
    try {
        thread_ = std::thread([this] { ThreadLoop(); });
    } catch (const std::system_error&) {
        running_ = false;
        usable_ = false;
        return;
    }
    // As a thread made suspended with its priority and then resumed: the manager is ready once the
    // thread has its priority (or was refused it).
    std::unique_lock<std::mutex> wait(wakeLock_);
    wake_.wait(wait, [this] { return priorityTried_; });
}

CMusicManager::~CMusicManager() {
    {
        std::lock_guard<std::mutex> guard(wakeLock_);
        running_ = false;
    }
    wake_.notify_all();
    // Always joined: a thread left running would walk a freed manager.
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::recursive_mutex> guard(lock_);
    current_ = nullptr;
    tracks_.clear();
}

void CMusicManager::ThreadLoop() {
    const bool took = setup_.takeThreadPriority ? setup_.takeThreadPriority() : true;
    std::unique_lock<std::mutex> wait(wakeLock_);
    priorityRefused_ = !took;
    priorityTried_ = true;
    wake_.notify_all();
    while (running_) {
        wait.unlock();
        ServiceTracks();
        wait.lock();
        wake_.wait_for(wait, std::chrono::milliseconds(kMusicServiceMs), [this] { return !running_; });
    }
}

MusicTrack* CMusicManager::PlayTrack(int32_t trackId) {
    if (!usable_) return nullptr;
    const auto found = setup_.files.find(trackId);
    if (found == setup_.files.end() || found->second.empty()) return nullptr;
    const auto count = static_cast<int32_t>(found->second.size());
    int32_t pick = setup_.randomBelow ? setup_.randomBelow(count) : 0;
    if (pick < 0 || pick >= count) pick = 0;
    const bool alwaysAllowed = trackId == 8 || trackId == 78;
    {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        for (auto& track : tracks_) {
            if (track->trackId != trackId) continue;
            if (!alwaysAllowed && !(setup_.digitalAllowed && setup_.digitalAllowed())) return nullptr;
            return RestartTrack(track.get());
        }
    }
    MusicTrack* track = CreateTrack(found->second[static_cast<size_t>(pick)], alwaysAllowed);
    if (track != nullptr) track->trackId = trackId;
    return track;
}

MusicTrack* CMusicManager::RestartTrack(MusicTrack* track) {
    track->Restart();
    track->baseLevel = MusicBaseLevel(volume_.load());
    track->fadeStart = MusicTrack::kFadeNotBegun;
    track->state = MusicTrack::kFadingIn;
    setup_.device->SetAttenuation(track->buffer, Platform::kAttenuationMin);
    if (current_ != nullptr && current_ != track) {
        current_->fadeStart = setup_.clock();
        current_->state = MusicTrack::kFadingOut;
    }
    current_ = track;
    return track;
}

void CMusicManager::MakeRoomForTrack() {
    while (tracks_.size() >= kMostMusicTracks) {
        auto oldest = std::find_if(tracks_.begin(), tracks_.end(),
                                   [this](const auto& track) { return track.get() != current_; });
        if (oldest == tracks_.end()) return;
        tracks_.erase(oldest);
    }
}

MusicTrack* CMusicManager::CreateTrack(const std::string& entry, bool alwaysAllowed) {
    // 1. Digital music needs the server's leave, except for the tracks always allowed.
    if (!usable_ || setup_.device == nullptr) return nullptr;
    if (!alwaysAllowed && !(setup_.digitalAllowed && setup_.digitalAllowed())) return nullptr;
    // A piece that is still playing or fading starts again in its own track rather than in a new one.
    {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        for (auto& live : tracks_) {
            if (live->entry == entry) return RestartTrack(live.get());
        }
    }
    // 2.-3. The ring, silent and playing; the track fades in from its first refill.
    auto track = std::make_unique<MusicTrack>(setup_.device, kCreationRate);
    if (track->buffer == nullptr) return nullptr;
    track->baseLevel = MusicBaseLevel(volume_.load());
    track->state = MusicTrack::kFadingIn;
    track->fadeStart = MusicTrack::kFadeNotBegun;
    // 4. The file.
    if (!OpenTrack(*track, entry)) return nullptr;
    track->entry = entry;
    // 5.-6. The track before fades out while this one fades in; the oldest fading ones make room.
    std::lock_guard<std::recursive_mutex> guard(lock_);
    MakeRoomForTrack();
    if (current_ != nullptr) {
        current_->fadeStart = setup_.clock();
        current_->state = MusicTrack::kFadingOut;
    }
    current_ = track.get();
    tracks_.push_back(std::move(track));
    return current_;
}

bool CMusicManager::OpenTrack(MusicTrack& track, const std::string& entry) {
    std::string option;
    const std::string path = MusicEntryPath(setup_.folder, entry, &option);
    if (path.empty() || !IsMp3Path(path) || !setup_.openStream) return false;
    std::unique_ptr<MusicStream> stream = setup_.openStream(path);
    if (stream == nullptr || stream->SampleRate() <= 0) return false;
    if (!setup_.device->SetFrequency(track.buffer, static_cast<uint32_t>(stream->SampleRate()))) return false;
    setup_.device->SetAttenuation(track.buffer, track.state == MusicTrack::kFadingIn ? Platform::kAttenuationMin
                                                                                      : track.baseLevel.load());
    // The option is compared as written: "LOOP" does not loop.
    stream->loop = option == "loop" || option == "lop";
    track.stream = std::move(stream);
    return true;
}

void CMusicManager::StopAll() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    const uint32_t now = setup_.clock();
    for (auto& track : tracks_) {
        track->fadeStart = now;
        track->state = MusicTrack::kFadingOut;
    }
    current_ = nullptr;
}

bool CMusicManager::IsPlaying() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return std::any_of(tracks_.begin(), tracks_.end(),
                       [](const auto& track) { return track->state != MusicTrack::kFadingOut; });
}

void CMusicManager::SetVolume(int32_t volume) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    for (auto& track : tracks_) {
        if (track->buffer != nullptr && track->state == MusicTrack::kSteady) track->baseLevel = MusicBaseLevel(volume);
    }
    volume_ = volume;
}

void CMusicManager::RemoveTrack(MusicTrack* track) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (current_ == track) current_ = nullptr;
    std::erase_if(tracks_, [track](const auto& owned) { return owned.get() == track; });
}

void CMusicManager::ServiceTracks() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    const uint32_t now = setup_.clock();
    // A removal starts the walk again from the first track; tracks already refilled find nothing to do.
    size_t i = 0;
    while (i < tracks_.size()) {
        MusicTrack* track = tracks_[i].get();
        if (track->Refill(now)) {
            RemoveTrack(track);
            i = 0;
            continue;
        }
        ++i;
    }
}

size_t CMusicManager::TrackCount() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return tracks_.size();
}

MusicTrack* CMusicManager::Current() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return current_;
}
