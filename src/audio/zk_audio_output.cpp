// The Zk player's audio output: the stream buffer on the client's audio device (or a simulated one), and
// the audio thread that writes queued pieces as room opens behind the play cursor.
#include <algorithm>
#include <cstring>

#include "audio/zk_player.h"
#include "audio/zk_player_internal.h"
#include "platform/audio_device.h"

namespace Zk {
namespace {

constexpr uint32_t kSmallestPiece = 8192;

// Free room from the write cursor forward to the play cursor, through the ring's end when needed.
uint32_t FreeRoom(ZkPlayer& player) {
    if (player.simulated) {
        // Nothing really plays: the simulated play position drains what was written at the movie's rate.
        const uint32_t now = player.clock->NowMs();
        const uint64_t elapsed = static_cast<uint32_t>(now - player.simulatedLastMs);
        player.simulatedLastMs = now;
        if (player.paused.load()) return player.ringSize - static_cast<uint32_t>(player.simulatedUnplayed);
        const uint64_t played =
            elapsed * static_cast<uint64_t>(player.streamRate) * kBytesPerOutputFrame / 1000;
        player.simulatedUnplayed -= std::min(player.simulatedUnplayed, played & ~uint64_t{3});
        return player.ringSize - static_cast<uint32_t>(player.simulatedUnplayed);
    }
    uint32_t play = 0;
    uint32_t write = 0;
    if (!player.device->GetCursors(player.stream, &play, &write)) return 0;
    return (play + player.ringSize - player.writeCursor) % player.ringSize;
}

// Copies bytes into the ring at the write cursor (both parts of a wrapped lock).
void WriteToStream(ZkPlayer& player, const uint8_t* bytes, uint32_t size) {
    Platform::AudioLockRegions regions;
    if (!player.device->Lock(player.stream, player.writeCursor, size, &regions)) return;
    if (bytes != nullptr) {
        std::memcpy(regions.first, bytes, regions.firstBytes);
        if (regions.second != nullptr)
            std::memcpy(regions.second, bytes + regions.firstBytes, regions.secondBytes);
    } else {
        std::memset(regions.first, 0, regions.firstBytes);
        if (regions.second != nullptr) std::memset(regions.second, 0, regions.secondBytes);
    }
    player.device->Unlock(player.stream);
}

// `ZkWriteAudio`: the piece at the read index, or silence over the whole room when the queue is empty.
void WriteAudio(ZkPlayer& player, uint32_t room) {
    if (player.audioCount.load() == 0) {
        if (!player.simulated)
            WriteToStream(player, nullptr, room);
        else
            player.simulatedUnplayed += room;
        player.writeCursor = (player.writeCursor + room) % player.ringSize;
        player.audioPosition.fetch_add(1);
        return;
    }
    AudioEntry& entry = player.audio[player.audioRead];
    const uint32_t size = static_cast<uint32_t>(entry.size);
    if (!player.simulated)
        WriteToStream(player, reinterpret_cast<const uint8_t*>(player.audioRing.data() + entry.offset / 2),
                      size);
    else
        player.simulatedUnplayed += size;
    player.writeCursor = (player.writeCursor + size) % player.ringSize;
    player.audioRead = (player.audioRead + 1) % kQueueEntries;
    player.audioPosition.store(static_cast<int32_t>(entry.chunkCounter));
    player.audioCount.fetch_sub(1);
    entry.used.store(false, std::memory_order_release);
}

// A piece the ring can never take is dropped so it cannot stall the stream.
void DropPiece(ZkPlayer& player) {
    AudioEntry& entry = player.audio[player.audioRead];
    player.audioRead = (player.audioRead + 1) % kQueueEntries;
    player.audioPosition.store(static_cast<int32_t>(entry.chunkCounter));
    player.audioCount.fetch_sub(1);
    entry.used.store(false, std::memory_order_release);
}

void AudioThreadMain(ZkPlayer* player) {
    while (player->audioRunning.exchange(1) != 0) {
        ZkAudioStep(*player);
        player->clock->SleepMs(kAudioTickMs);
    }
}

}  // namespace

uint32_t ZkMaxAudioPiece(const ZkPlayer& player) {
    return std::max(kSmallestPiece, (player.streamSize / 2) & ~3u);
}

void ZkInitAudioOutput(ZkPlayer& player) {
    ZkMovieDescriptor& descriptor = *player.descriptor;
    if (!(descriptor.flags & kFlagPlayAudio)) return;
    player.device = descriptor.audioDevice;
    if (player.device == nullptr) descriptor.callerSoundBuffer = nullptr;
    player.streamSize = kDefaultStreamBytes;
    if ((descriptor.flags & kFlagCallerSoundBuffer) && descriptor.callerSoundBuffer != nullptr) {
        const uint32_t size = player.device->GetSize(descriptor.callerSoundBuffer) & ~3u;
        if (size >= kBytesPerOutputFrame) player.streamSize = size;
    }
}

void ZkCreateStreamBuffer(ZkPlayer& player) {
    ZkMovieDescriptor& descriptor = *player.descriptor;
    player.writeCursor = 0;
    const uint32_t rate = static_cast<uint32_t>(player.format.sampleRate);
    player.streamRate = rate;
    if (player.device != nullptr && (descriptor.flags & kFlagPlayAudio)) {
        Platform::AudioBuffer* buffer = player.device->CreateBuffer(player.streamSize, 2, rate);
        if (buffer != nullptr && player.device->SetFrequency(buffer, rate)) {
            player.ringSize = player.device->GetSize(buffer);
            player.stream = buffer;
            player.device->SetPlayCursor(buffer, 0);
            player.device->Play(buffer, true);
            player.simulated = false;
            player.streamCreated.store(true);
            return;
        }
        player.device->ReleaseBuffer(buffer);
    }
    // No device, or a step failed: the output is simulated, so the pacing still runs at the movie's rate.
    player.stream = nullptr;
    player.simulated = true;
    player.ringSize = kDefaultStreamBytes;
    player.simulatedUnplayed = 0;
    player.simulatedLastMs = player.clock->NowMs();
    player.streamCreated.store(true);
}

void ZkReleaseStreamBuffer(ZkPlayer& player) {
    Platform::AudioBuffer* stream = player.stream.exchange(nullptr);
    if (stream != nullptr) player.device->ReleaseBuffer(stream);
    player.streamCreated = false;
}

void ZkReleaseAudioOutput(ZkPlayer& player) {
    ZkReleaseStreamBuffer(player);
    player.device = nullptr;  // the client's device is not ours to close
}

void ZkAudioStep(ZkPlayer& player) {
    if (player.streamCreated && player.ringSize > 0) {
        const uint32_t room = FreeRoom(player);
        const int32_t queued = player.audioCount.load();
        const uint32_t needed = queued > 0 ? static_cast<uint32_t>(player.audio[player.audioRead].size) : 0;
        if (queued > 0 && needed >= player.ringSize)
            DropPiece(player);
        else if (room >= needed && room > 0)
            WriteAudio(player, room);
    }
    ++player.audioTicks;
}

bool ZkStartAudioThread(ZkPlayer& player) {
    player.audioRunning.store(1);
    if (player.clock->RunsAudioInline()) {
        player.audioThreadStarted = true;
        return true;
    }
    try {
        player.audioThread = std::thread(AudioThreadMain, &player);
    } catch (const std::system_error&) {
        player.audioRunning.store(0);
        return false;
    }
    player.audioThreadStarted = true;
    return true;
}

int ZkStopAudioThread(ZkPlayer& player) {
    if (!player.audioThreadStarted) return 1;
    player.audioRunning.store(0);
    if (player.audioThread.joinable()) player.audioThread.join();
    player.audioThreadStarted = false;
    return 0;
}

void ZkSleep(ZkPlayer& player, uint32_t ms) {
    player.clock->SleepMs(ms);
    if (ms > 0 && player.clock->RunsAudioInline() && player.audioRunning.load() != 0) ZkAudioStep(player);
}

}  // namespace Zk
