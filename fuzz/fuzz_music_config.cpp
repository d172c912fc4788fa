// Fuzz target: any bytes as the digital music configuration file. Every entry it gives names a file under
// "MUSIC\DIGITAL\" (or is refused), and no track id is left without entries.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "audio/music_manager.h"
#include "fuzz_folder.h"

namespace {

constexpr const char* kFolder = "root\\";
constexpr const char* kUnder = "root\\MUSIC\\DIGITAL\\";

// Whether the part after the music folder climbs out of it or starts from a root or a drive.
bool LeavesTheFolder(const std::string& path) {
    std::string rest = path.substr(std::string(kUnder).size());
    std::replace(rest.begin(), rest.end(), '/', '\\');
    if (rest.empty() || rest[0] == '\\' || rest.find(':') != std::string::npos) return true;
    return ("\\" + rest + "\\").find("\\..\\") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-music-config");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const MusicFileTable files = ParseMusicConfig(std::string(reinterpret_cast<const char*>(data), size));
    for (const auto& [id, entries] : files) {
        if (entries.empty()) std::abort();
        for (const std::string& entry : entries) {
            if (entry.empty() || entry.find(' ') != std::string::npos) std::abort();
            std::string option;
            const std::string path = MusicEntryPath(kFolder, entry, &option);
            if (path.empty()) continue;
            if (path.rfind(kUnder, 0) != 0 || LeavesTheFolder(path)) std::abort();
            IsMp3Path(path);
        }
    }
    return 0;
}
