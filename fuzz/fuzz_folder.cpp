// A temporary folder of the fuzz process's own, which becomes its working folder.
#include "fuzz_folder.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "net/handlers/packet_handlers.h"

namespace Fuzz {

namespace fs = std::filesystem;

namespace {

fs::path g_folder;
// The rewritten arguments; they live as long as the process, as the fuzzer keeps pointers to them.
std::vector<std::string> g_arguments;
std::vector<char*> g_argumentPointers;

// The fuzzer's options whose value is a path.
constexpr std::string_view kPathOptions[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                                             "-merge_control_file=", "-features_dir=", "-seed_inputs="};

std::string Absolute(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    // A prefix such as "crashes/" keeps its trailing separator.
    return ec ? path : absolute.string();
}

std::string WithAbsolutePath(const std::string& argument) {
    if (argument.empty()) return argument;
    if (argument[0] != '-') return Absolute(argument);
    for (std::string_view option : kPathOptions) {
        if (argument.compare(0, option.size(), option) == 0) {
            return std::string(option) + Absolute(argument.substr(option.size()));
        }
    }
    return argument;
}

}  // namespace

const fs::path& EnterOwnTemporaryFolder(int* argc, char*** argv, const char* name) {
    if (!g_folder.empty()) return g_folder;
    // Every target starts with the dispatch table as start-up leaves it.
    RegisterPacketHandlers();
    if (argc != nullptr && argv != nullptr && *argv != nullptr) {
        for (int i = 0; i < *argc; ++i) {
            g_arguments.push_back(i == 0 ? std::string((*argv)[i]) : WithAbsolutePath((*argv)[i]));
        }
        for (std::string& argument : g_arguments) g_argumentPointers.push_back(argument.data());
        g_argumentPointers.push_back(nullptr);
        *argv = g_argumentPointers.data();
    }

    std::error_code ec;
    const fs::path parent = fs::temp_directory_path(ec);
    std::random_device random;
    for (int attempt = 0; attempt < 100 && g_folder.empty(); ++attempt) {
        const fs::path candidate =
            (ec ? fs::path("/tmp") : parent) / (std::string(name) + "-" + std::to_string(random()));
        if (fs::create_directory(candidate, ec)) g_folder = candidate;
    }
    if (g_folder.empty()) {
        std::fprintf(stderr, "%s: no temporary folder\n", name);
        std::abort();
    }
    fs::current_path(g_folder);
    std::atexit([] {
        std::error_code ignored;
        fs::current_path(g_folder.parent_path(), ignored);
        fs::remove_all(g_folder, ignored);
    });
    return g_folder;
}

std::FILE* BytesAsFile(const uint8_t* data, size_t size) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return nullptr;
    if (size != 0 && std::fwrite(data, 1, size, file) != size) {
        std::fclose(file);
        return nullptr;
    }
    std::rewind(file);
    return file;
}

}  // namespace Fuzz
