// The program's digital music manager: made over the sound output with the configuration file, the
// server's feature flag, the program's clock and random numbers, and MP3 streams.
#include <memory>
#include <string>
#include <vector>

#include "audio/music_manager.h"
#include "base/files/file_manager.h"
#include "base/time_source.h"
#include "net/client_state.h"
#include "net/feature_flags.h"

namespace {

// The feature bit under which the server allows digital music.
constexpr uint32_t kFeatureDigitalMusic = 0x8;
constexpr const char* kConfigPath = "MUSIC\\DIGITAL\\CONFIG.TXT";
// A configuration larger than this is not read (it lists file names, a few kilobytes at most).
constexpr size_t kConfigMaxBytes = 1u << 20;

// Program lifetime: from InitMidiMusic to ShutdownMusic.
std::unique_ptr<CMusicManager> g_musicManager;

MusicFileTable ReadMusicConfig(const std::string& folder) {
    std::vector<char> text(kConfigMaxBytes);
    void* buffer = text.data();
    const int32_t count = FileManager::loadFile((folder + kConfigPath).c_str(), &buffer, text.size());
    if (count <= 0) return {};
    return ParseMusicConfig(std::string(text.data(), static_cast<size_t>(count)));
}

}  // namespace

bool CreateMusicManager(Platform::AudioDevice* device) {
    g_musicManager.reset();
    MusicManagerSetup setup;
    setup.device = device;
    setup.clock = [] { return g_timeSource(); };
    setup.digitalAllowed = [] { return IsFeatureEnabled(kFeatureDigitalMusic); };
    setup.randomBelow = [](int32_t n) { return RandomBelow(n); };
    setup.openStream = [](const std::string& path) -> std::unique_ptr<MusicStream> {
        auto stream = std::make_unique<Mp3Stream>();
        if (!stream->Open(path)) return nullptr;
        return stream;
    };
    setup.folder = FileManager::getCurrentDir();
    setup.files = ReadMusicConfig(setup.folder);
    auto manager = std::make_unique<CMusicManager>(std::move(setup));
    if (!manager->IsUsable()) return false;
    g_musicManager = std::move(manager);
    return true;
}

void DestroyMusicManager() { g_musicManager.reset(); }

CMusicManager* GetMusicManager() { return g_musicManager.get(); }
