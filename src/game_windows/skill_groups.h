// The skill groups: the player's named groups of the skills window and their file "skillgrp.mul".
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "world/skill_names.h"

inline constexpr int32_t kMaxSkillGroups = 12;
inline constexpr int32_t kSkillGroupNameBytes = 17;  ///< 16 characters and a NUL
inline constexpr const char* kSkillGroupsFileName = "skillgrp.mul";
inline constexpr const char* kDefaultSkillGroupName = "Miscellaneous";

/// One global table, replaced by each load and changed only by the skills window. Group 0 is
/// "Miscellaneous" after every load and cannot be deleted; its name is never stored. Main thread only.
struct SkillGroupRows {
    int32_t groupCount = 1;                                        ///< 1 to 12
    char groupNames[kMaxSkillGroups][kSkillGroupNameBytes] = {};   ///< NUL-terminated 8-bit names
    int32_t skillGroup[kSkillRows] = {};                           ///< group of each skill row

    /// One group named "Miscellaneous" holding every skill.
    void Reset();
    /// A group number in 0 .. groupCount - 1 (others read as 0).
    int32_t GroupOf(int32_t row) const;
};

extern SkillGroupRows SkillGroupTable;

/// `LoadSkillGroups`: the default table, then the file of the current character (or the client folder's
/// when no character is chosen). A file that cannot be read whole leaves the default.
void LoadSkillGroups();
/// `SaveSkillGroups`: writes the table in the 8-bit layout to the character's file (the client folder's
/// when no character is chosen). False when no place took the file.
bool SaveSkillGroups();

/// The file's bytes into the table. Both layouts are read: a count, or -1 and then the count, 17-byte
/// names (34-byte UTF-16 names after -1, each unit narrowed to its low byte), then 58 group numbers. The
/// count is kept within 1-12 and group numbers outside the groups become 0. False (and the default
/// table) when the bytes end early.
bool ParseSkillGroups(std::span<const uint8_t> bytes);
/// The table in the 8-bit layout: count, the names of groups 1 .. count - 1 (each its whole 17-byte slot),
/// then the 58 group numbers; little-endian.
std::vector<uint8_t> BuildSkillGroupsFile();
