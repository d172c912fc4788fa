// The one path layer: client file names with "\" and any letter case, resolved on a case-sensitive system.
#include "base/files/path_resolver.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

/// A folder's entries by their lower-case names, each answering the smallest name of its case-variants,
/// with the folder's modification time when it was listed: adding, removing or renaming an entry changes
/// that time, and the listing is made again.
struct FolderListing {
    fs::file_time_type modified;
    fs::file_time_type listedAt;
    std::unordered_map<std::string, std::string> byLowerName;
};

// A file system stamps changes with a coarse clock (a few milliseconds, or seconds on some), so a change
// made just after a listing may leave the folder's time as it was. A listing is trusted only when the
// folder had not changed for this long before it was made; a folder that changed later is listed again.
constexpr auto kSettledFor = std::chrono::seconds(2);

bool IsCurrent(const FolderListing& listing, fs::file_time_type modified) {
    return listing.modified == modified && listing.modified + kSettledFor < listing.listedAt;
}

std::string LowerAsciiString(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = LowerAscii(c);
    return lower;
}

// The listings made so far, by absolute folder path. The asset threads resolve names too, hence the lock.
// A client reads from a handful of folders; the bound only keeps a run that wanders from growing without end.
constexpr size_t kMaxListings = 256;
std::mutex g_listingsLock;
std::unordered_map<std::string, FolderListing> g_listings;
uint64_t g_listingsMade = 0;

/// Lists the folder and keeps the listing; false when it cannot be read.
bool ListFolder(const fs::path& base, fs::file_time_type modified, FolderListing& listing) {
    std::error_code ec;
    fs::directory_iterator it(base, ec);
    if (ec) return false;
    listing.modified = modified;
    listing.listedAt = fs::file_time_type::clock::now();
    listing.byLowerName.clear();
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        std::string name = it->path().filename().string();
        std::string& best = listing.byLowerName[LowerAsciiString(name)];
        if (best.empty() || name < best) best = std::move(name);
    }
    ++g_listingsMade;
    return true;
}

/// The name under which `folder` holds `component`: the component itself when it exists as written,
/// else the smallest entry name equal to it without case. Empty when the folder holds no such entry.
/// The folder is listed once and then again only when it changed.
std::string FindEntry(const std::string& folder, std::string_view component) {
    std::error_code ec;
    const fs::path base = folder.empty() ? fs::path(".") : fs::path(folder);
    const fs::path exact = base / fs::path(std::string(component));
    if (fs::symlink_status(exact, ec).type() != fs::file_type::not_found && !ec) return std::string(component);

    const fs::file_time_type modified = fs::last_write_time(base, ec);
    if (ec) return std::string();
    // The key is the path as given, made absolute: ".." is not folded, since a link may stand before it.
    std::string key = fs::absolute(base, ec).string();
    if (ec) return std::string();
    const std::lock_guard<std::mutex> hold(g_listingsLock);
    auto found = g_listings.find(key);
    if (found == g_listings.end() || !IsCurrent(found->second, modified)) {
        if (found == g_listings.end() && g_listings.size() >= kMaxListings) g_listings.clear();
        FolderListing listing;
        if (!ListFolder(base, modified, listing)) return std::string();
        found = g_listings.insert_or_assign(std::move(key), std::move(listing)).first;
    }
    const auto entry = found->second.byLowerName.find(LowerAsciiString(component));
    return entry == found->second.byLowerName.end() ? std::string() : entry->second;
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

uint64_t FolderListingsMade() {
    const std::lock_guard<std::mutex> hold(g_listingsLock);
    return g_listingsMade;
}

bool Exists(std::string_view clientPath) {
    const std::string native = Resolve(clientPath);
    if (native.empty()) return false;
    std::error_code ec;
    return fs::exists(fs::path(native), ec);
}

std::string ShownPath(std::string_view clientPath) {
    std::string shown(clientPath);
    std::replace(shown.begin(), shown.end(), '\\', '/');
    return shown;
}

}  // namespace PathResolver
