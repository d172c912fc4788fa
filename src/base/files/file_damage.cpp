// One log line per damaged file: the first fault and how many there were.
#include "base/files/file_damage.h"

#include <filesystem>
#include <system_error>

#include "base/files/file_manager.h"
#include "base/files/path_resolver.h"
#include "base/log.h"

void FileDamage::NoteLine(int line, const std::string& what) { Note("line " + std::to_string(line) + " " + what); }

void FileDamage::Note(const std::string& what) {
    if (count_++ == 0) first_ = what;
}

std::string FileDamage::Text(const char* unit) const {
    if (count_ <= 1) return first_;
    return first_ + "; " + std::to_string(count_) + " " + unit + " in all";
}

bool RepeatedDamage::IsNew(const std::string& damage) {
    const bool fresh = !damage.empty() && damage != last_;
    last_ = damage;
    return fresh;
}

void LogDamagedFile(const char* kind, const std::string& path, const std::string& problem) {
    // Every damaged file is named by its full path, the one the player finds it at: a file asked for by a
    // name relative to the working folder is named as it was found there.
    const bool relative = !path.empty() && std::filesystem::path(path).is_relative();
    const std::string shown = relative ? FullPathOf(path) : path;
    LogWarning("The %s %s is damaged: %s\n", kind, shown.c_str(), problem.c_str());
}

void LogDamagedFile(const char* kind, std::FILE* stream, const char* name, const std::string& problem) {
    LogDamagedFile(kind, OpenedPathOf(stream, name), problem);
}

std::string FullPathOf(const std::string& path) {
    const std::string found = PathResolver::Resolve(path);
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(found, error);
    return error ? found : full.lexically_normal().string();
}

std::string OpenedPathOf(std::FILE* stream, const char* name) {
    const char* opened = FileManager::getPathOfStream(stream);
    return opened != nullptr ? opened : name;
}
