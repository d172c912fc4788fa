// The program's digital music manager: made over the sound output with the configuration file, the
// server's feature flag, the program's clock and random numbers, and MP3 streams.
#include <algorithm>
#include <cstdio>
#include <map>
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
// The configuration read for the manager, and the line that first names each piece's file (main thread).
std::string g_configPath;
std::map<std::string, size_t> g_namingLines;

/// A missing configuration means an install without digital music; a damaged one is named, and the
/// tracks of its other lines play.
MusicFileTable ReadMusicConfig(const std::string& folder) {
    g_namingLines.clear();
    const std::string path = folder + kConfigPath;
    g_configPath = PathResolver::Resolve(path);
    std::FILE* file = PathResolver::OpenFile(path, "rb");
    if (file == nullptr) return {};
    std::vector<char> text(kConfigMaxBytes);
    const size_t count = std::fread(text.data(), 1, text.size(), file);
    std::fclose(file);
    MusicConfigNotes notes;
    MusicFileTable files = ParseMusicConfig(std::string(text.data(), count), &notes);
    if (notes.damagedLine != 0) {
        LogWarning("\"%s\" is damaged: line %zu %s; its other lines were read.", g_configPath.c_str(),
                   notes.damagedLine, notes.damage.c_str());
    }
    for (const auto& [entry, line] : notes.entryLines) {
        const std::string piece = MusicEntryPath(folder, entry, nullptr);
        if (piece.empty()) continue;
        const auto [named, added] = g_namingLines.emplace(piece, line);
        if (!added) named->second = std::min(named->second, line);
    }
    return files;
}

/// Where a piece's file was named: " (named on line N of \"<configuration>\")", or nothing.
std::string NamedWhere(const std::string& path) {
    const auto found = g_namingLines.find(path);
    if (found == g_namingLines.end()) return {};
    return " (named on line " + std::to_string(found->second) + " of \"" + g_configPath + "\")";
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
    // A configuration cut inside a name names a file that is not there: the line that named it is said.
    if (g_reportedMusicFiles.insert(path).second) {
        const char* what = PathResolver::Exists(path) ? "is damaged or not an MP3 piece" : "is missing";
        LogWarning("\"%s\"%s %s; the music goes on without it.", PathResolver::Resolve(path).c_str(),
                   NamedWhere(path).c_str(), what);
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
