// Fuzz target: the skill files. The first byte picks the reader: the skill records (skills.idx/skills.mul
// as the names table reads them, each record a length byte and its bytes), or the skill groups file. The
// tables must stay within their bounds, the name order must hold every row once, and a written groups
// file must read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "game_windows/skill_groups.h"
#include "world/skill_names.h"

namespace {

void CheckNames() {
    const SkillNameRows& table = SkillNameTable;
    if (table.count < 0 || table.count > kSkillRows) std::abort();
    bool seen[kSkillRows] = {};
    for (int32_t i = 0; i < table.count; ++i) {
        const uint8_t row = table.sortedIndex[i];
        if (row >= table.count || seen[row]) std::abort();
        seen[row] = true;
        if (i > 0 && std::strcmp(table.names[table.sortedIndex[i - 1]], table.names[row]) > 0) std::abort();
    }
    for (int32_t row = 0; row < kSkillRows; ++row)
        if (std::memchr(table.names[row], 0, sizeof(table.names[row])) == nullptr) std::abort();
}

void CheckGroups() {
    const SkillGroupRows& table = SkillGroupTable;
    if (table.groupCount < 1 || table.groupCount > kMaxSkillGroups) std::abort();
    for (int32_t row = 0; row < kSkillRows; ++row)
        if (table.skillGroup[row] < 0 || table.skillGroup[row] >= table.groupCount) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    if ((data[0] & 1) == 0) {
        // Records: a length byte, then that many bytes (cut at the end); a length of 0 is a missing record.
        std::vector<std::span<const uint8_t>> records;
        size_t pos = 0;
        while (pos < rest.size() && records.size() < static_cast<size_t>(kSkillRows)) {
            const size_t length = std::min<size_t>(rest[pos], rest.size() - pos - 1);
            records.push_back(rest.subspan(pos + 1, length));
            pos += 1 + length;
        }
        LoadSkillNamesFrom([&records](int32_t record) -> std::span<const uint8_t> {
            return static_cast<size_t>(record) < records.size() ? records[record] : std::span<const uint8_t>();
        });
        CheckNames();
        // The same bytes as a server's list.
        std::vector<ServerSkillName> entries;
        for (const auto& record : records)
            entries.push_back({record.empty() ? uint8_t{0} : record[0],
                               reinterpret_cast<const char*>(record.data()), static_cast<int32_t>(record.size())});
        StoreServerSkillNames(entries);
        CheckNames();
        return 0;
    }
    ParseSkillGroups(rest);
    CheckGroups();
    const std::vector<uint8_t> written = BuildSkillGroupsFile();
    const SkillGroupRows before = SkillGroupTable;
    if (!ParseSkillGroups(written)) std::abort();
    CheckGroups();
    if (std::memcmp(before.skillGroup, SkillGroupTable.skillGroup, sizeof(before.skillGroup)) != 0) std::abort();
    if (before.groupCount != SkillGroupTable.groupCount) std::abort();
    return 0;
}
