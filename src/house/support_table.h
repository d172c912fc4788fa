// The support table of the house designer: for each tile graphic, how it connects to its neighbours, what
// it leans on and what it carries, read from "suppinfo.txt". The design grid asks it while it decides which
// components of a design are carried; the placement rules ask it for a piece's lean mask.
#pragma once

#include <cstdint>
#include <cstddef>
#include <map>

/// The fourteen flags of one graphic, each 0 or 1, in the order of the file's columns 2 to 15.
struct SuppInfoRecord {
    uint8_t unused = 0;  ///< a column nothing reads
    uint8_t standsAlone = 0;
    uint8_t connectMinusY1 = 0;
    uint8_t connectMinusY2 = 0;
    uint8_t connectPlusX1 = 0;
    uint8_t connectPlusX2 = 0;
    uint8_t connectPlusY1 = 0;
    uint8_t connectPlusY2 = 0;
    uint8_t connectMinusX1 = 0;
    uint8_t connectMinusX2 = 0;
    uint8_t supportsAbove = 0;
    uint8_t leansPlusX = 0;
    uint8_t leansPlusY = 0;
    uint8_t leansDiagonal = 0;
};

/// The file the table is read from, through the file manager.
inline constexpr const char* kSuppInfoFileName = "suppinfo.txt";

/// Parses one line of the file: a single-word name of at most 63 characters, then 15 integers (the graphic
/// and the fourteen columns; a non-zero column sets its flag). False unless all sixteen fields convert.
bool ParseSuppInfoLine(const char* line, int32_t& graphic, SuppInfoRecord& record);

/// Graphic to record. A graphic that is 0 or not in the table has every flag clear, so with the file
/// missing every query answers false. Main thread only.
class CSuppInfoTable {
public:
    /// Empties the table and reads the file (`LoadSuppInfo`). The first two lines are headers; a line
    /// that does not parse is skipped (a file with such lines or with no records at all leaves one warning
    /// naming it); a graphic listed twice keeps its first record. False when the file cannot be opened
    /// (the table stays empty).
    bool Load();
    void Clear() { records_.clear(); }
    /// Enters a record unless the graphic already has one; true when it was entered.
    bool Insert(int32_t graphic, const SuppInfoRecord& record);
    /// The graphic's record, or null.
    const SuppInfoRecord* Find(int32_t graphic) const;
    size_t Size() const { return records_.size(); }

    /// Whether the tile connects to the neighbouring tile at (dx, dy), one of the four side neighbours: a
    /// connector of the tile on that side and the matching connector of the neighbour on the opposite side
    /// are both set. Any other offset connects nothing.
    bool Connects(int32_t graphic, int32_t neighbour, int32_t dx, int32_t dy) const;
    bool StandsAlone(int32_t graphic) const;
    bool LeansPlusX(int32_t graphic) const;
    bool LeansPlusY(int32_t graphic) const;
    bool LeansDiagonal(int32_t graphic) const;
    bool SupportsAbove(int32_t graphic) const;

private:
    bool HasFlag(int32_t graphic, uint8_t SuppInfoRecord::*flag) const;

    std::map<int32_t, SuppInfoRecord> records_;
};

/// The program's one support table: read from the file when first asked for, and again by every design
/// grid that is made (so an edited file takes effect at the next design). Freed at exit.
CSuppInfoTable& GetSuppInfoTable();
/// Empties the program's table and reads the file again; false when it cannot be opened.
bool LoadSuppInfo();
