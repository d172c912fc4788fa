// The skill groups table and its file: the places tried, the two layouts read and the one written.
#include "game_windows/skill_groups.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/files/file_manager.h"
#include "base/files/path_resolver.h"
#include "base/log.h"
#include "base/log_limit.h"
#include "net/client_state.h"
#include "net/login_flow.h"
#include "net/net_boundary.h"
#include "net/user_folders.h"
#include "platform/file_replace.h"

SkillGroupRows SkillGroupTable;

namespace {

/// A group file of 12 groups in the wider layout is 4 + 4 + 11 x 34 + 232 bytes; anything longer than
/// this is not one, and only this much is read.
constexpr size_t kMaxFileBytes = 4096;
constexpr int32_t kUtf16Marker = -1;

/// Little-endian reads that fail (and stay failed) past the end.
class GroupFileReader {
public:
    explicit GroupFileReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    int32_t I32() {
        if (!Has(4)) return 0;
        const uint8_t* p = bytes_.data() + pos_;
        pos_ += 4;
        return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                    static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
    }
    /// The next n bytes, or null.
    const uint8_t* Take(size_t n) {
        if (!Has(n)) return nullptr;
        const uint8_t* p = bytes_.data() + pos_;
        pos_ += n;
        return p;
    }
    bool Ok() const { return ok_; }

private:
    bool Has(size_t n) {
        if (ok_ && n <= bytes_.size() - pos_) return true;
        ok_ = false;
        return false;
    }
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    bool ok_ = true;
};

void SetGroupName(int32_t group, const char* text, size_t length) {
    char* slot = SkillGroupTable.groupNames[group];
    std::memset(slot, 0, kSkillGroupNameBytes);
    std::memcpy(slot, text, std::min<size_t>(length, kSkillGroupNameBytes - 1));
}

bool CharacterChosen() { return !g_loginChoices.shardName.empty() && !g_loginChoices.characterName.empty(); }

/// This character's groups file in its folder or, when that folder refuses it, in the desktop folder.
CharacterFile CharacterGroupsFile() {
    return CharacterFile(FileManager::getCurrentDir(), CurrentCharacterFolder(), kSkillGroupsFileName);
}

std::string NativePath(const std::string& clientPath) {
    return PathResolver::Resolve(std::string(FileManager::getCurrentDir()) + clientPath);
}

/// The places a read tries, in order; the client folder's file is always last.
std::vector<std::string> ReadPaths() {
    std::vector<std::string> paths;
    if (CharacterChosen()) {
        if (GetNetBoundary().usesServerFiles()) {
            paths.push_back(std::string("Desktop/common/") + kSkillGroupsFileName);
        } else {
            // The newer of the character's two copies.
            const CharacterFile file = CharacterGroupsFile();
            if (std::string path = file.ClientPath(file.ChooseRead()); !path.empty()) paths.push_back(std::move(path));
        }
    }
    paths.push_back(kSkillGroupsFileName);
    return paths;
}

bool ReadThroughFileManager(const std::string& path, std::vector<uint8_t>& bytes) {
    std::FILE* file = FileManager::open(path.c_str(), "rb");
    if (file == nullptr) return false;
    bytes.assign(kMaxFileBytes, 0);
    const size_t got = FileManager::read(bytes.data(), 1, bytes.size(), file);
    FileManager::close(file);
    bytes.resize(got);
    return true;
}

bool WriteWhole(const std::string& clientPath, const std::vector<uint8_t>& bytes) {
    return Platform::ReplaceFileContents(NativePath(clientPath), bytes.data(), bytes.size()) ==
           Platform::ReplaceResult::Written;
}

bool WriteInFolder(const std::string& folder, const std::vector<uint8_t>& bytes) {
    std::error_code error;
    std::filesystem::create_directories(NativePath(folder), error);
    return WriteWhole(folder + "/" + kSkillGroupsFileName, bytes);
}

}  // namespace

void SkillGroupRows::Reset() {
    groupCount = 1;
    std::memset(groupNames, 0, sizeof(groupNames));
    std::memcpy(groupNames[0], kDefaultSkillGroupName, std::strlen(kDefaultSkillGroupName));
    std::fill(std::begin(skillGroup), std::end(skillGroup), 0);
}

int32_t SkillGroupRows::GroupOf(int32_t row) const {
    if (row < 0 || row >= kSkillRows) return 0;
    const int32_t group = skillGroup[row];
    return group >= 0 && group < groupCount ? group : 0;
}

bool ParseSkillGroups(std::span<const uint8_t> bytes) {
    SkillGroupRows& table = SkillGroupTable;
    table.Reset();
    GroupFileReader in(bytes);
    int32_t count = in.I32();
    const bool wide = count == kUtf16Marker;
    if (wide) count = in.I32();
    const size_t nameBytes = wide ? 2 * kSkillGroupNameBytes : kSkillGroupNameBytes;
    // 1. The names as stored (a file of more groups than the table holds keeps only the first twelve).
    const int64_t storedNames = std::max<int64_t>(0, static_cast<int64_t>(count) - 1);
    const int32_t kept = static_cast<int32_t>(std::clamp<int64_t>(count, 1, kMaxSkillGroups));
    if (static_cast<uint64_t>(storedNames) * nameBytes > bytes.size()) {
        table.Reset();
        return false;
    }
    for (int64_t i = 0; i < storedNames; ++i) {
        const uint8_t* slot = in.Take(nameBytes);
        if (slot == nullptr || i + 1 >= kept) continue;
        char name[kSkillGroupNameBytes] = {};
        for (int32_t c = 0; c + 1 < kSkillGroupNameBytes; ++c) name[c] = static_cast<char>(slot[wide ? 2 * c : c]);
        SetGroupName(static_cast<int32_t>(i + 1), name, std::strlen(name));
    }
    // 2. The group of every skill row.
    int32_t groups[kSkillRows] = {};
    for (int32_t& group : groups) group = in.I32();
    if (!in.Ok()) {
        table.Reset();
        return false;
    }
    table.groupCount = kept;
    for (int32_t row = 0; row < kSkillRows; ++row)
        table.skillGroup[row] = groups[row] >= 0 && groups[row] < kept ? groups[row] : 0;
    return true;
}

std::vector<uint8_t> BuildSkillGroupsFile() {
    const SkillGroupRows& table = SkillGroupTable;
    std::vector<uint8_t> out;
    auto putI32 = [&out](int32_t value) {
        const auto bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(bits >> shift));
    };
    const int32_t count = std::clamp(table.groupCount, 1, kMaxSkillGroups);
    putI32(count);
    for (int32_t group = 1; group < count; ++group)
        out.insert(out.end(), table.groupNames[group], table.groupNames[group] + kSkillGroupNameBytes);
    for (int32_t row = 0; row < kSkillRows; ++row) putI32(table.GroupOf(row));
    return out;
}

void LoadSkillGroups() {
    SkillGroupTable.Reset();
    for (const std::string& path : ReadPaths()) {
        std::vector<uint8_t> bytes;
        if (!ReadThroughFileManager(path, bytes)) continue;
        // The server may send the file again and again (its settings slot 7): a few lines a second.
        static LogLineLimit damaged("damaged skill groups files");
        if (!ParseSkillGroups(bytes) && damaged.Allow())
            LogError("The skill groups file %s is damaged; the default groups stay\n", path.c_str());
        return;
    }
}

bool SaveSkillGroups() {
    const std::vector<uint8_t> bytes = BuildSkillGroupsFile();
    if (CharacterChosen()) {
        if (GetNetBoundary().usesServerFiles()) {
            if (WriteInFolder("Desktop/common", bytes)) return true;
        } else if (const std::string folder = CurrentCharacterFolder(); !folder.empty()) {
            // The character's folder when it exists, else its desktop folder, which is made; never the
            // client folder, where another character would read this one's groups.
            return CharacterGroupsFile().Write(bytes.data(), bytes.size()) != CharacterFile::Place::None;
        }
    }
    if (WriteWhole(kSkillGroupsFileName, bytes)) return true;
    LogError("Could not open file for writing: %s\n", kSkillGroupsFileName);
    return false;
}
