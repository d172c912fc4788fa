// The skill names table: loading from the skill data pair, server names, and the order by name.
#include "world/skill_names.h"

#include <algorithm>
#include <cstring>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"

SkillNameRows SkillNameTable;
int32_t LastUsedSkill = -1;

namespace {

void ClearRow(SkillNameRows& table, int32_t row) {
    table.flags[row] = 0;
    std::memset(table.names[row], 0, sizeof(table.names[row]));
}

/// Copies at most 79 characters, stopping at a NUL inside the bytes.
void SetRowName(SkillNameRows& table, int32_t row, const char* bytes, size_t length) {
    const size_t cut = std::min<size_t>(length, kSkillNameMax);
    const void* nul = cut > 0 ? std::memchr(bytes, 0, cut) : nullptr;
    const size_t used = nul != nullptr ? static_cast<size_t>(static_cast<const char*>(nul) - bytes) : cut;
    std::memset(table.names[row], 0, sizeof(table.names[row]));
    if (used > 0) std::memcpy(table.names[row], bytes, used);
}

/// Byte order (unsigned), so upper-case letters come before lower-case ones; a bubble sort keeps equal
/// names in their row order.
void RebuildSortedIndex(SkillNameRows& table) {
    std::memset(table.sortedIndex, 0, sizeof(table.sortedIndex));
    for (int32_t i = 0; i < table.count; ++i) table.sortedIndex[i] = static_cast<uint8_t>(i);
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int32_t i = 0; i + 1 < table.count; ++i) {
            const char* first = table.names[table.sortedIndex[i]];
            const char* second = table.names[table.sortedIndex[i + 1]];
            if (std::strcmp(first, second) > 0) {  // strcmp compares as unsigned char
                std::swap(table.sortedIndex[i], table.sortedIndex[i + 1]);
                swapped = true;
            }
        }
    }
}

}  // namespace

const char* SkillNameRows::Name(int32_t row) const {
    if (row < 0 || row >= count || row >= kSkillRows) return "";
    return names[row];
}

uint8_t SkillNameRows::Flags(int32_t row) const {
    if (row < 0 || row >= count || row >= kSkillRows) return 0;
    return flags[row];
}

void LoadSkillNamesFrom(const SkillRecordSource& source) {
    SkillNameRows& table = SkillNameTable;
    table.count = 0;
    for (int32_t record = 0; record < kSkillRows; ++record) {
        const std::span<const uint8_t> bytes = source(record);
        // A missing record (or one without even its flag byte) leaves the row for the next present one.
        ClearRow(table, table.count);
        if (bytes.empty()) continue;
        table.flags[table.count] = bytes[0];
        SetRowName(table, table.count, reinterpret_cast<const char*>(bytes.data()) + 1, bytes.size() - 1);
        ++table.count;
    }
    for (int32_t row = table.count; row < kSkillRows; ++row) ClearRow(table, row);
    RebuildSortedIndex(table);
}

void LoadSkillNames() {
    LoadSkillNamesFrom([](int32_t record) -> std::span<const uint8_t> {
        int32_t length = 0;
        uint32_t extra = 0;
        const uint8_t* bytes = ReadIndexedRecord(kSkillsIndexRow, kSkillsDataRow, record, &length, &extra);
        if (bytes == nullptr || length <= 0) return {};
        return {bytes, static_cast<size_t>(length)};
    });
}

void StoreServerSkillNames(std::span<const ServerSkillName> entries) {
    SkillNameRows& table = SkillNameTable;
    const size_t kept = std::min<size_t>(entries.size(), kSkillRows);
    table.count = static_cast<int32_t>(kept);
    for (size_t row = 0; row < kept; ++row) {
        const ServerSkillName& entry = entries[row];
        table.flags[row] = entry.flag;
        const size_t length = entry.name != nullptr && entry.length > 0 ? static_cast<size_t>(entry.length) : 0;
        SetRowName(table, static_cast<int32_t>(row), entry.name, length);
    }
    for (int32_t row = table.count; row < kSkillRows; ++row) ClearRow(table, row);
    // The rows changed under the old order: without a new one, rows would repeat or go missing.
    RebuildSortedIndex(table);
}
