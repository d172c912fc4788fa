// The support table and its reading from "suppinfo.txt".
#include "house/support_table.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "base/files/file_damage.h"
#include "base/files/file_manager.h"
#include "base/text_line.h"

namespace {

/// Lines are read up to this many characters; the rest of a longer line is dropped.
constexpr size_t kMaxLineLength = 255;
/// The first lines of the file are headers.
constexpr int kHeaderLines = 2;
/// The name, the graphic and the fourteen flag columns.
constexpr int kFieldCount = 16;

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool IsBlank(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return IsSpace(c); });
}

/// The connectors of a tile on one side, first and second.
struct SideConnectors {
    uint8_t first = 0;
    uint8_t second = 0;
};

/// The tile's connectors on the side towards (dx, dy); false for an offset that is not a side neighbour.
bool ConnectorsTowards(const SuppInfoRecord& r, int32_t dx, int32_t dy, SideConnectors& side) {
    if (dx == -1 && dy == 0) side = {r.connectMinusX1, r.connectMinusX2};
    else if (dx == 1 && dy == 0) side = {r.connectPlusX1, r.connectPlusX2};
    else if (dx == 0 && dy == -1) side = {r.connectMinusY1, r.connectMinusY2};
    else if (dx == 0 && dy == 1) side = {r.connectPlusY1, r.connectPlusY2};
    else return false;
    return true;
}

}  // namespace

bool ParseSuppInfoLine(const char* line, int32_t& graphic, SuppInfoRecord& record) {
    // The name is ignored, but it is bounded: a name longer than the buffer would otherwise leave its
    // tail to be read as the first number.
    char name[64];
    int nameEnd = 0;
    int v[15] = {};
    const int converted = std::sscanf(line, "%63s%n %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d", name, &nameEnd,
                                      &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10],
                                      &v[11], &v[12], &v[13], &v[14]);
    if (converted != kFieldCount) return false;
    if (line[nameEnd] != '\0' && !IsSpace(line[nameEnd])) return false;
    graphic = v[0];
    const auto flag = [&](int column) { return static_cast<uint8_t>(v[column - 1] != 0 ? 1 : 0); };
    record.unused = flag(2);
    record.standsAlone = flag(3);
    record.connectMinusY1 = flag(4);
    record.connectMinusY2 = flag(5);
    record.connectPlusX1 = flag(6);
    record.connectPlusX2 = flag(7);
    record.connectPlusY1 = flag(8);
    record.connectPlusY2 = flag(9);
    record.connectMinusX1 = flag(10);
    record.connectMinusX2 = flag(11);
    record.supportsAbove = flag(12);
    record.leansPlusX = flag(13);
    record.leansPlusY = flag(14);
    record.leansDiagonal = flag(15);
    return true;
}

bool CSuppInfoTable::Load() {
    Clear();
    std::FILE* file = FileManager::open(kSuppInfoFileName, "r");
    if (file == nullptr) return false;
    // The lines that parse are used; the log names the file once with its first bad line.
    FileDamage damage;
    std::string line;
    for (int number = 0; ReadTextLine(file, line, kMaxLineLength); ++number) {
        if (number < kHeaderLines) continue;
        int32_t graphic = 0;
        SuppInfoRecord record;
        if (ParseSuppInfoLine(line.c_str(), graphic, record)) {
            Insert(graphic, record);
        } else if (!IsBlank(line)) {
            damage.NoteLine(number + 1, "is not a name and 15 numbers");
        }
    }
    if (records_.empty() && !damage.Any()) damage.Note("it holds no records");
    // The table's first use reads the file and the designer reads it again as it starts: a damage already
    // named is not named again until the file reads otherwise.
    static RepeatedDamage repeated;
    const std::string report = damage.Any() ? damage.Text("lines are skipped") : std::string();
    if (repeated.IsNew(report.empty() ? report : OpenedPathOf(file, kSuppInfoFileName) + '\n' + report))
        LogDamagedFile("support table", file, kSuppInfoFileName, report);
    FileManager::close(file);
    return true;
}

bool CSuppInfoTable::Insert(int32_t graphic, const SuppInfoRecord& record) {
    return records_.emplace(graphic, record).second;
}

const SuppInfoRecord* CSuppInfoTable::Find(int32_t graphic) const {
    if (graphic == 0) return nullptr;
    const auto found = records_.find(graphic);
    return found == records_.end() ? nullptr : &found->second;
}

bool CSuppInfoTable::Connects(int32_t graphic, int32_t neighbour, int32_t dx, int32_t dy) const {
    const SuppInfoRecord* own = Find(graphic);
    const SuppInfoRecord* other = Find(neighbour);
    if (own == nullptr || other == nullptr) return false;
    SideConnectors ownSide;
    SideConnectors otherSide;
    if (!ConnectorsTowards(*own, dx, dy, ownSide) || !ConnectorsTowards(*other, -dx, -dy, otherSide)) return false;
    return (ownSide.first != 0 && otherSide.first != 0) || (ownSide.second != 0 && otherSide.second != 0);
}

bool CSuppInfoTable::HasFlag(int32_t graphic, uint8_t SuppInfoRecord::*flag) const {
    const SuppInfoRecord* record = Find(graphic);
    return record != nullptr && record->*flag != 0;
}

bool CSuppInfoTable::StandsAlone(int32_t graphic) const { return HasFlag(graphic, &SuppInfoRecord::standsAlone); }
bool CSuppInfoTable::LeansPlusX(int32_t graphic) const { return HasFlag(graphic, &SuppInfoRecord::leansPlusX); }
bool CSuppInfoTable::LeansPlusY(int32_t graphic) const { return HasFlag(graphic, &SuppInfoRecord::leansPlusY); }
bool CSuppInfoTable::LeansDiagonal(int32_t graphic) const {
    return HasFlag(graphic, &SuppInfoRecord::leansDiagonal);
}
bool CSuppInfoTable::SupportsAbove(int32_t graphic) const {
    return HasFlag(graphic, &SuppInfoRecord::supportsAbove);
}

CSuppInfoTable& GetSuppInfoTable() {
    static CSuppInfoTable table = [] {
        CSuppInfoTable loaded;
        loaded.Load();
        return loaded;
    }();
    return table;
}

bool LoadSuppInfo() { return GetSuppInfoTable().Load(); }
