// The skill names table: names and flag bytes of the 58 skills and their order by name.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

/// A skill's number everywhere in the client (skill messages, groups, macro steps, lock states) is its
/// row in this table. One global, filled at start-up and at world entry from the skill data file and
/// overwritten by names the server sends; it lives for the whole run. Main thread only.
inline constexpr int32_t kSkillRows = 58;
inline constexpr int32_t kSkillNameMax = 79;  ///< characters a row holds before its NUL

/// Flag bit 0: the skill can be used actively (use button, skill icon, macro picker).
inline constexpr uint8_t kSkillFlagUsable = 0x01;
/// Flag bit 1: the skills window starts the row's state at 0 instead of -1.
inline constexpr uint8_t kSkillFlagStateFromZero = 0x02;

struct SkillNameRows {
    int32_t count = 0;                                 ///< rows in use, 0 to 58
    uint8_t flags[kSkillRows] = {};                    ///< per row; bits other than 0 and 1 are kept unread
    char names[kSkillRows][kSkillNameMax + 1] = {};    ///< NUL-terminated 8-bit names
    uint8_t sortedIndex[kSkillRows] = {};              ///< rows in name order; entries from `count` on are 0

    /// The row's name, or the empty text for a row outside 0 .. count - 1.
    const char* Name(int32_t row) const;
    /// The row's flag byte, 0 outside 0 .. count - 1.
    uint8_t Flags(int32_t row) const;
    /// True for a row in use whose flag bit 0 is set.
    bool IsUsable(int32_t row) const { return (Flags(row) & kSkillFlagUsable) != 0; }
};

extern SkillNameRows SkillNameTable;

/// `LastUsedSkill`: the row the skills window's use button or a skill icon last used (-1 none); the
/// macros' "last skill" reads it. World session, main thread.
extern int32_t LastUsedSkill;

/// One skill record's bytes (empty span: the record is missing).
using SkillRecordSource = std::function<std::span<const uint8_t>(int32_t record)>;

/// Rebuilds the table from records 0-57 of the skill data pair (skills.idx / skills.mul).
void LoadSkillNames();
/// The same from any record source: byte 0 is the flag, the rest the name (a NUL ends it early; a longer
/// name is cut to 79 characters). A missing or empty record leaves no row, so later skills pack down.
void LoadSkillNamesFrom(const SkillRecordSource& source);

/// One server-sent name (the skills message's name list).
struct ServerSkillName {
    uint8_t flag = 0;
    const char* name = nullptr;  ///< not NUL-terminated
    int32_t length = 0;
};
/// `StoreServerSkillNames`: the server's list replaces count, flags and names; entries past 58 are
/// dropped, names cut to 79 characters, and the name order is rebuilt so every row shows exactly once.
void StoreServerSkillNames(std::span<const ServerSkillName> entries);
