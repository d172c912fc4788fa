// The category tables: reading the seven files and the lookups the design state makes in them.
#include "house/category_table.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>

#include "base/files/file_damage.h"
#include "base/files/file_manager.h"
#include "base/log_limit.h"
#include "base/text_line.h"

namespace {

// Turns the lines of a category file into typed rows and answers which graphics those rows hold.
// The table's constructor opens the file and feeds each line after the header to AddLine, which
// asks MakeRow for an empty row of the category's class and keeps it only if Parse succeeds. The
// Parse methods differ just in the order of their column pointers and in how many must convert;
// ParseColumns does the reading. Unread columns stay 0, so the lookups treat graphic 0 as an empty
// cell.
constexpr size_t kMaxLineLength = 255;
constexpr int kHeaderLines = 2;

using Row = CCustomHouseInfoTable::CCustomHouseCategoryRowBase;

// A number outside the enum gives nullptr, which AddLine treats like a line that does not parse. A
// new category needs a case here, one in HouseCategoryFileName and a limit in DamageLineLimit.
std::unique_ptr<Row> MakeRow(HouseCategory category) {
    switch (category) {
        case HouseCategory::Walls:
            return std::make_unique<CCustomHouseInfoTable::CCustomHouseCategoryRowWalls>();
        case HouseCategory::Floors:
            return std::make_unique<CCustomHouseInfoTable::CCustomHouseCategoryRowFloors>();
        case HouseCategory::Doors:
            return std::make_unique<CCustomHouseInfoTable::CCustomHouseCategoryRowDoors>();
        case HouseCategory::Stairs:
            return std::make_unique<CCustomHouseInfoTable::CCustomHouseCategoryRowStairs>();
        case HouseCategory::Misc:
            return std::make_unique<CCustomHouseInfoTable::CCustomHouseCategoryRowMisc>();
        case HouseCategory::Teleporters:
            return std::make_unique<CCustomHouseInfoTable::CCustomHouseCategoryRowTeleporters>();
        case HouseCategory::Roofs:
            return std::make_unique<CCustomHouseInfoTable::CCustomHouseCategoryRowRoof>();
    }
    return nullptr;
}

/// The damage line of one category's file. The designer reads all seven as it starts, and a server may start
/// it again and again: each file has a limit of its own, so that one damaged file does not hold back
/// another's line.
LogLineLimit& DamageLineLimit(HouseCategory category) {
    // The order must follow the category numbers, since the index is the number minus one: Stairs
    // is 4 and takes entry 3.
    static LogLineLimit limits[] = {
        LogLineLimit("damaged walls.txt"), LogLineLimit("damaged floors.txt"),
        LogLineLimit("damaged doors.txt"), LogLineLimit("damaged stairs.txt"),
        LogLineLimit("damaged misc.txt"),  LogLineLimit("damaged teleprts.txt"),
        LogLineLimit("damaged roof.txt"),
    };
    // Category 0 would give -1, which becomes a huge size_t; the bound check below then picks
    // entry 0 instead of reading outside the array.
    const size_t index = static_cast<size_t>(static_cast<int32_t>(category) - 1);
    return limits[index < std::size(limits) ? index : 0];
}

/// Reads one integer at `text`, skipping leading whitespace; false when none converts or it does not fit.
bool ReadInt(const char*& text, int32_t& value) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not reset it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const long read = std::strtol(text, &end, 10);
    // `end == text` means no digits were found. The comparisons with the int32_t limits matter
    // where long has 64 bits, because strtol then accepts values that the cast would cut. On
    // failure neither `value` nor `text` changes.
    if (end == text || errno == ERANGE || read < std::numeric_limits<int32_t>::min() ||
        read > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    value = static_cast<int32_t>(read);
    text = end;
    return true;
}

bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t\v\f") == std::string::npos; }

}  // namespace

bool Row::ParseColumns(const char* line, std::span<int32_t* const> columns, size_t required) {
    size_t converted = 0;
    // Stops at the first column that fails, so a bad word in the middle of a line ends the row
    // there and later numbers are not moved into the wrong columns. Numbers beyond the last column
    // are ignored.
    for (int32_t* column : columns) {
        if (!ReadInt(line, *column)) break;
        ++converted;
    }
    return converted >= required;
}

bool CCustomHouseInfoTable::CCustomHouseCategoryRowWalls::Parse(const char* line) {
    int32_t* const columns[] = {&group,         &id,           &nameCliloc,     &graphics[0],    &graphics[1],
                                &graphics[2],   &graphics[3],  &graphics[4],    &graphics[5],    &graphics[6],
                                &graphics[7],   &altGraphics[0], &altGraphics[1], &altGraphics[2], &altGraphics[3],
                                &altGraphics[4], &altGraphics[5], &featureMask};
    // Three leading columns, eight graphics and six alternates make 17; the feature mask is the
    // 18th and may be missing.
    return ParseColumns(line, columns, 17);
}

bool Row::ParseIdSixteenGraphics(const char* line) {
    int32_t* const columns[] = {&id,           &graphics[0],  &graphics[1],  &graphics[2],  &graphics[3],
                                &graphics[4],  &graphics[5],  &graphics[6],  &graphics[7],  &graphics[8],
                                &graphics[9],  &graphics[10], &graphics[11], &graphics[12], &graphics[13],
                                &graphics[14], &graphics[15], &featureMask};
    return ParseColumns(line, columns, 17);
}

bool CCustomHouseInfoTable::CCustomHouseCategoryRowFloors::Parse(const char* line) {
    return ParseIdSixteenGraphics(line);
}

bool CCustomHouseInfoTable::CCustomHouseCategoryRowDoors::Parse(const char* line) {
    // The id and eight graphics are the nine required numbers. A line with just those passes and
    // leaves `featureMask` at 0; one with eight is rejected.
    int32_t* const columns[] = {&id,          &graphics[0], &graphics[1], &graphics[2], &graphics[3],
                                &graphics[4], &graphics[5], &graphics[6], &graphics[7], &featureMask};
    return ParseColumns(line, columns, 9);
}

bool CCustomHouseInfoTable::CCustomHouseCategoryRowStairs::Parse(const char* line) {
    // The file gives the block piece before the eight others, but it is stored at index 8, where
    // GetStairPieceKind looks for it.
    int32_t* const columns[] = {&id,          &graphics[8],    &graphics[0],    &graphics[1],    &graphics[2],
                                &graphics[3], &graphics[4],    &graphics[5],    &graphics[6],    &graphics[7],
                                &stairMultis[0], &stairMultis[1], &stairMultis[2], &stairMultis[3], &featureMask};
    return ParseColumns(line, columns, 14);
}

bool CCustomHouseInfoTable::CCustomHouseCategoryRowMisc::Parse(const char* line) {
    int32_t* const columns[] = {&group,       &id,          &nameCliloc,  &graphics[0], &graphics[1], &graphics[2],
                                &graphics[3], &graphics[4], &graphics[5], &graphics[6], &graphics[7], &featureMask};
    return ParseColumns(line, columns, 11);
}

bool CCustomHouseInfoTable::CCustomHouseCategoryRowTeleporters::Parse(const char* line) {
    return ParseIdSixteenGraphics(line);
}

bool CCustomHouseInfoTable::CCustomHouseCategoryRowRoof::Parse(const char* line) {
    int32_t* const columns[] = {&group,        &id,           &nameCliloc,   &graphics[0],  &graphics[1],
                                &graphics[2],  &graphics[3],  &graphics[4],  &graphics[5],  &graphics[6],
                                &graphics[7],  &graphics[8],  &graphics[9],  &graphics[10], &graphics[11],
                                &graphics[12], &graphics[13], &graphics[14], &graphics[15], &featureMask};
    return ParseColumns(line, columns, 18);
}

CCustomHouseInfoTable::CCustomHouseInfoTable(const char* fileName, HouseCategory category) : category_(category) {
    std::FILE* file = FileManager::open(fileName, "r");
    // A file that does not open leaves the table empty and logs nothing.
    if (file == nullptr) return;
    // The player sees only the rows that parse; the log names the file once with its first bad line.
    FileDamage damage;
    std::string line;
    for (int number = 0; ReadTextLine(file, line, kMaxLineLength); ++number) {
        // The order of the tests matters: header lines must not reach AddLine, which appends the
        // row as a side effect. IsBlank is asked only after a failed parse, so that blank lines
        // are not reported as damage.
        if (number < kHeaderLines || AddLine(line.c_str()) || IsBlank(line)) continue;
        damage.NoteLine(number + 1, "holds too few numbers for a row");
    }
    // Noted only when no bad line was, so a file whose lines all fail is reported by its first bad
    // line.
    if (rows_.empty() && !damage.Any()) damage.Note("it holds no rows");
    // Allow is asked only when there is damage, so reading an undamaged file does not touch the
    // limit. The log call is given the open file and so has to come before the close.
    if (damage.Any() && DamageLineLimit(category_).Allow())
        LogDamagedFile("house category table", file, fileName, damage.Text("lines are skipped"));
    FileManager::close(file);
}

bool CCustomHouseInfoTable::AddLine(const char* line) {
    std::unique_ptr<Row> row = MakeRow(category_);
    if (row == nullptr || !row->Parse(line)) return false;
    rows_.push_back(std::move(row));
    return true;
}

bool CCustomHouseInfoTable::HoldsGraphic(int32_t graphic, size_t count) const {
    // Unfilled cells hold 0, so without this test graphic 0 would match nearly any short row.
    if (graphic == 0) return false;
    for (const std::unique_ptr<Row>& row : rows_) {
        for (size_t i = 0; i < count && i < row->graphics.size(); ++i) {
            if (row->graphics[i] == graphic) return true;
        }
    }
    return false;
}

const char* HouseCategoryFileName(HouseCategory category) {
    switch (category) {
        case HouseCategory::Walls:
            return "walls.txt";
        case HouseCategory::Floors:
            return "floors.txt";
        case HouseCategory::Doors:
            return "doors.txt";
        case HouseCategory::Stairs:
            return "stairs.txt";
        case HouseCategory::Misc:
            return "misc.txt";
        case HouseCategory::Teleporters:
            return "teleprts.txt";
        case HouseCategory::Roofs:
            return "roof.txt";
    }
    return "";
}

bool IsFixture(const CCustomHouseInfoTable& doors, const CCustomHouseInfoTable& teleporters, int32_t graphic) {
    // The counts are the number of graphics each row class fills: `graphics` 0..7 for doors, 0..15
    // for teleporters.
    return doors.HoldsGraphic(graphic, 8) || teleporters.HoldsGraphic(graphic, 16);
}

bool IsStairGraphic(const CCustomHouseInfoTable& stairs, int32_t graphic) { return stairs.HoldsGraphic(graphic, 16); }

int32_t GetStairPieceKind(const CCustomHouseInfoTable& stairs, int32_t graphic) {
    if (graphic == 0) return -1;
    for (const std::unique_ptr<Row>& row : stairs.Rows()) {
        // The block piece is tested before the directions of the same row. A graphic found only in
        // `graphics` 4..7 matches neither test and gives -1, although IsStairGraphic accepts it.
        if (row->graphics[8] == graphic) return 0;
        for (int32_t direction = 0; direction < 4; ++direction) {
            if (row->graphics[direction] == graphic) return direction + 1;
        }
    }
    return -1;
}
