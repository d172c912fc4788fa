// The one path layer: client file names with "\" and any letter case, resolved on a case-sensitive system.
#include "base/files/path_resolver.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

/// The name under which `folder` holds `component`: the component itself when it exists as written,
/// else the smallest entry name equal to it without case. Empty when the folder holds no such entry.
std::string FindEntry(const std::string& folder, std::string_view component) {
    std::error_code ec;
    const fs::path base = folder.empty() ? fs::path(".") : fs::path(folder);
    const fs::path exact = base / fs::path(std::string(component));
    if (fs::symlink_status(exact, ec).type() != fs::file_type::not_found && !ec) return std::string(component);

    std::string best;
    fs::directory_iterator it(base, ec);
    if (ec) return best;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        std::string name = it->path().filename().string();
        if (EqualsNoCase(name, component) && (best.empty() || name < best)) best = std::move(name);
    }
    return best;
}

}  // namespace

namespace PathResolver {

std::string Resolve(std::string_view clientPath) {
    std::string path(clientPath);
    std::replace(path.begin(), path.end(), '\\', '/');

    std::string out;
    out.reserve(path.size());
    bool lookUp = true;  // cleared at the first component that matches nothing
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string::npos) end = path.size();
        const std::string_view component(path.data() + pos, end - pos);
        if (lookUp && !component.empty() && component != "." && component != "..") {
            std::string match = FindEntry(out, component);
            if (match.empty()) {
                lookUp = false;
                out += component;
            } else {
                out += match;
            }
        } else {
            out += component;
        }
        if (end < path.size()) out += '/';
        pos = end + 1;
    }
    return out;
}

std::FILE* OpenFile(std::string_view clientPath, const char* mode) {
    if (mode == nullptr) return nullptr;
    const std::string native = Resolve(clientPath);
    if (native.empty()) return nullptr;
    return std::fopen(native.c_str(), mode);
}

bool Exists(std::string_view clientPath) {
    const std::string native = Resolve(clientPath);
    if (native.empty()) return false;
    std::error_code ec;
    return fs::exists(fs::path(native), ec);
}

}  // namespace PathResolver
