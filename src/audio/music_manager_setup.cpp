// The program's digital music manager: made over the sound output with the configuration file, the
// server's feature flag, the program's clock and random numbers, and MP3 streams.
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/music_manager.h"
#include "base/files/file_damage.h"
#include "base/files/file_manager.h"
#include "base/files/path_resolver.h"
#include "base/log.h"
#include "base/thread_priority.h"
#include "base/time_source.h"
#include "net/client_state.h"
#include "net/feature_flags.h"
#include "platform/processor.h"

namespace {

// The feature bit under which the server allows digital music.
constexpr uint32_t kFeatureDigitalMusic = 0x8;
constexpr const char* kConfigPath = "MUSIC\\DIGITAL\\CONFIG.TXT";
// Only this much of the configuration is read (it lists file names, a few kilobytes at most).
constexpr size_t kConfigMaxBytes = 1u << 20;

// Program lifetime: from InitMidiMusic to ShutdownMusic.
std::unique_ptr<CMusicManager> g_musicManager;

// Music files found missing or damaged, each named once per manager, that is once per run (main thread:
// pieces open there).
std::set<std::string> g_reportedMusicFiles;

/// A missing configuration means an install without digital music; a damaged one is named, and the
/// tracks of its other lines play.
MusicFileTable ReadMusicConfig(const std::string& folder) {
    const std::string path = folder + kConfigPath;
    std::FILE* file = PathResolver::OpenFile(path, "rb");
    if (file == nullptr) return {};
    std::vector<char> text(kConfigMaxBytes);
    const size_t count = std::fread(text.data(), 1, text.size(), file);
    std::fclose(file);
    size_t damagedLine = 0;
    MusicFileTable files = ParseMusicConfig(std::string(text.data(), count), &damagedLine);
    if (damagedLine != 0) {
        LogWarning("\"%s\" is damaged: line %zu does not begin with a track number; its other lines were read.",
                   PathResolver::Resolve(path).c_str(), damagedLine);
    }
    return files;
}

std::unique_ptr<MusicStream> OpenMp3(const std::string& path) {
    auto stream = std::make_unique<Mp3Stream>();
    if (stream->Open(path)) {
        // A piece cut short still plays, up to its last whole frame.
        if (stream->missingBytes > 0 && g_reportedMusicFiles.insert(path).second) {
            LogDamagedFile("MP3 piece", PathResolver::Resolve(path),
                           "it is cut short inside its last frame (" + std::to_string(stream->missingBytes) +
                               " bytes are missing), so the piece stops early");
        }
        return stream;
    }
    if (g_reportedMusicFiles.insert(path).second) {
        const char* what = PathResolver::Exists(path) ? "is damaged or not an MP3 piece" : "is missing";
        LogWarning("\"%s\" %s; the music goes on without it.", PathResolver::Resolve(path).c_str(), what);
    }
    return nullptr;
}

}  // namespace

bool CreateMusicManager(Platform::AudioDevice* device) {
    g_musicManager.reset();
    g_reportedMusicFiles.clear();
    MusicManagerSetup setup;
    setup.device = device;
    setup.clock = [] { return g_timeSource(); };
    setup.digitalAllowed = [] { return IsFeatureEnabled(kFeatureDigitalMusic); };
    setup.randomBelow = [](int32_t n) { return RandomBelow(n); };
    setup.openStream = OpenMp3;
    setup.folder = FileManager::getCurrentDir();
    setup.files = ReadMusicConfig(setup.folder);
    // The service thread streams in small steps and must not starve behind the game: the highest step.
    setup.takeThreadPriority = [] { return TakeThreadPriority(Platform::kThreadPriorityHighest); };
    auto manager = std::make_unique<CMusicManager>(std::move(setup));
    if (!manager->IsUsable()) return false;
    if (manager->PriorityRefused())
        LogRefusedThreadPriority("music service", Platform::kThreadPriorityHighest);
    g_musicManager = std::move(manager);
    return true;
}

void DestroyMusicManager() { g_musicManager.reset(); }

CMusicManager* GetMusicManager() { return g_musicManager.get(); }
