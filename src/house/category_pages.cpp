// The pages the design window shows from the category tables, and the search for the row of a graphic.
#include <algorithm>
#include <vector>

#include "house/category_table.h"
#include "house/custom_house_state.h"

namespace {

using Row = CCustomHouseInfoTable::CCustomHouseCategoryRowBase;
using WallRow = CCustomHouseInfoTable::CCustomHouseCategoryRowWalls;
using MiscRow = CCustomHouseInfoTable::CCustomHouseCategoryRowMisc;
using RoofRow = CCustomHouseInfoTable::CCustomHouseCategoryRowRoof;
using StairsRow = CCustomHouseInfoTable::CCustomHouseCategoryRowStairs;

/// The columns are plain numbers from a file, but a cell's graphic indexes the art and tile data: anything
/// outside 1..65535 is an empty cell.
int32_t CellGraphic(int32_t value) { return value >= 1 && value <= 0xFFFF ? value : 0; }

/// The graphics a page shows of a row of each category (8 for walls, doors and misc; 16 for the others).
size_t ShownGraphics(HouseCategory category) {
    switch (category) {
        case HouseCategory::Walls:
        case HouseCategory::Doors:
        case HouseCategory::Misc:
            return 8;
        default:
            return 16;
    }
}

// The group and name columns of the grouped rows, which share no base beyond the plain row.
int32_t GroupOf(const Row& row, HouseCategory category) {
    switch (category) {
        case HouseCategory::Walls:
            return static_cast<const WallRow&>(row).group;
        case HouseCategory::Misc:
            return static_cast<const MiscRow&>(row).group;
        case HouseCategory::Roofs:
            return static_cast<const RoofRow&>(row).group;
        default:
            return 0;
    }
}

int32_t NameOf(const Row& row, HouseCategory category) {
    switch (category) {
        case HouseCategory::Walls:
            return static_cast<const WallRow&>(row).nameCliloc;
        case HouseCategory::Misc:
            return static_cast<const MiscRow&>(row).nameCliloc;
        case HouseCategory::Roofs:
            return static_cast<const RoofRow&>(row).nameCliloc;
        default:
            return 0;
    }
}

/// The rows that name a group, in file order: the entries of the overview.
std::vector<const Row*> NamedRows(const CCustomHouseInfoTable* table) {
    std::vector<const Row*> named;
    if (table == nullptr) return named;
    for (const auto& row : table->Rows()) {
        if (NameOf(*row, table->Category()) != 0) named.push_back(row.get());
    }
    return named;
}

int32_t OverviewPageCount(const CCustomHouseInfoTable* table) {
    const auto named = static_cast<int32_t>(NamedRows(table).size());
    return (named + kHouseGroupsPerOverviewPage - 1) / kHouseGroupsPerOverviewPage;
}

/// With a group, that group's rows; with -1, the overview pages.
int32_t CountGroupRows(const CCustomHouseInfoTable* table, int32_t group) {
    if (group == -1) return OverviewPageCount(table);
    if (table == nullptr) return 0;
    return static_cast<int32_t>(std::count_if(table->Rows().begin(), table->Rows().end(), [&](const auto& row) {
        return GroupOf(*row, table->Category()) == group;
    }));
}

/// Overview page `pageIndex` (out of range: page 0): each named group's fifth graphic, its name as tooltip.
HouseCategoryPage OverviewPage(const CCustomHouseInfoTable* table, int32_t pageIndex) {
    HouseCategoryPage page;
    const std::vector<const Row*> named = NamedRows(table);
    const int32_t pages = OverviewPageCount(table);
    if (pageIndex < 0 || pageIndex >= pages) pageIndex = 0;
    const size_t first = static_cast<size_t>(pageIndex) * kHouseGroupsPerOverviewPage;
    for (size_t cell = 0; cell < HouseCategoryPage::kCells && first + cell < named.size(); ++cell) {
        const Row& row = *named[first + cell];
        page.graphics[cell] = CellGraphic(row.graphics[4]);
        page.tooltips[cell] = NameOf(row, table->Category());
    }
    return page;
}

const Row* FindGroupRow(const CCustomHouseInfoTable* table, int32_t group, int32_t rowId) {
    if (table == nullptr) return nullptr;
    for (const auto& row : table->Rows()) {
        if (row->id == rowId && GroupOf(*row, table->Category()) == group) return row.get();
    }
    return nullptr;
}

const Row* FindRow(const CCustomHouseInfoTable* table, int32_t rowId) {
    if (table == nullptr) return nullptr;
    for (const auto& row : table->Rows()) {
        if (row->id == rowId) return row.get();
    }
    return nullptr;
}

/// The first `count` graphics of a row and its feature bits.
HouseCategoryPage RowPage(const Row* row, size_t count) {
    HouseCategoryPage page;
    if (row == nullptr) return page;
    for (size_t i = 0; i < count; ++i) page.graphics[i] = CellGraphic(row->graphics[i]);
    page.featureMask = row->featureMask;
    return page;
}

// The roof cells' tooltip numbers. Groups share patterns: 0..5 and 14..17 the base one, 6 and 7 another,
// 8..13 a third; 18 and 19 order their first row apart. Rows past the second carry none.
constexpr int32_t kRoofTextBase = 1070640;

int32_t RoofTooltip(int32_t group, int32_t rowId, int32_t cell) {
    const auto range = [cell](int32_t from, int32_t to, int32_t firstNumber) {
        return cell >= from && cell <= to ? firstNumber + (cell - from) : 0;
    };
    if (rowId == 0) {
        if ((group >= 0 && group <= 5) || (group >= 14 && group <= 17)) return range(0, 14, kRoofTextBase);
        if (group == 6 || group == 7) return cell <= 10 ? range(0, 10, 1070640) : range(11, 15, 1070652);
        if (group >= 8 && group <= 13) {
            if (cell <= 5) return range(0, 5, 1070660);
            if (cell <= 7) return range(6, 7, 1070680);
            return range(8, 15, 1070666);
        }
        if (group == 18 || group == 19) return cell <= 7 ? range(0, 7, 1070682) : range(8, 15, 1070640);
        return 0;
    }
    if (rowId == 1) {
        if (group == 6 || group == 7) return range(0, 2, 1070657);
        if (group >= 8 && group <= 13) return cell <= 4 ? range(2, 4, 1070674) : range(10, 12, 1070677);
        if (group >= 14 && group <= 19) return range(0, 1, 1070655);
    }
    return 0;
}

const CCustomHouseInfoTable* PlainTable(const CCustomHouseState& state, int32_t category) {
    switch (static_cast<HouseCategory>(category)) {
        case HouseCategory::Floors:
            return state.floorsTable.get();
        case HouseCategory::Doors:
            return state.doorsTable.get();
        case HouseCategory::Stairs:
            return state.stairsTable.get();
        case HouseCategory::Teleporters:
            return state.teleportersTable.get();
        default:
            return nullptr;
    }
}

}  // namespace

int32_t CCustomHouseState::CountWallRows(int32_t group) const { return CountGroupRows(wallsTable.get(), group); }
int32_t CCustomHouseState::CountMiscRows(int32_t group) const { return CountGroupRows(miscTable.get(), group); }
int32_t CCustomHouseState::CountRoofRows(int32_t group) const { return CountGroupRows(roofTable.get(), group); }

HouseCategoryPage CCustomHouseState::GetWallsPage(int32_t group, int32_t rowId, bool alternates) const {
    if (group == -1) return OverviewPage(wallsTable.get(), rowId);
    const Row* found = FindGroupRow(wallsTable.get(), group, rowId);
    HouseCategoryPage page = RowPage(found, 8);
    if (found == nullptr || !alternates) return page;
    // A style's alternates replace some of its pieces: with a first alternate, six cells take theirs; without,
    // only cells 1 and 5 may.
    const auto& alt = static_cast<const WallRow*>(found)->altGraphics;
    const auto take = [&page](size_t cell, int32_t value) {
        if (CellGraphic(value) != 0) page.graphics[cell] = CellGraphic(value);
    };
    if (alt[0] == 0) {
        take(1, alt[1]);
        take(5, alt[2]);
    } else {
        page.graphics[0] = CellGraphic(alt[0]);
        take(1, alt[1]);
        take(2, alt[4]);
        take(4, alt[2]);
        take(5, alt[3]);
        take(6, alt[5]);
    }
    return page;
}

HouseCategoryPage CCustomHouseState::GetMiscPage(int32_t group, int32_t rowId) const {
    if (group == -1) return OverviewPage(miscTable.get(), rowId);
    return RowPage(FindGroupRow(miscTable.get(), group, rowId), 8);
}

HouseCategoryPage CCustomHouseState::GetRoofPage(int32_t group, int32_t rowId) const {
    if (group == -1) return OverviewPage(roofTable.get(), rowId);
    const Row* found = FindGroupRow(roofTable.get(), group, rowId);
    HouseCategoryPage page = RowPage(found, 16);
    if (found == nullptr) return page;
    for (size_t cell = 0; cell < HouseCategoryPage::kCells; ++cell) {
        page.tooltips[cell] = RoofTooltip(group, rowId, static_cast<int32_t>(cell));
    }
    return page;
}

HouseCategoryPage CCustomHouseState::GetPlainPage(int32_t rowId, int32_t category) const {
    const CCustomHouseInfoTable* table = PlainTable(*this, category);
    if (table == nullptr) return {};
    return RowPage(FindRow(table, rowId), ShownGraphics(table->Category()));
}

int32_t CCustomHouseState::GetRowCount(int32_t category) const {
    const CCustomHouseInfoTable* table = PlainTable(*this, category);
    return table == nullptr ? 0 : static_cast<int32_t>(table->Rows().size());
}

HouseCategoryPage CCustomHouseState::GetStairsPage(int32_t rowId, int32_t mode) const {
    HouseCategoryPage page;
    const Row* found = FindRow(stairsTable.get(), rowId);
    if (found == nullptr || (mode != 0 && mode != 1)) return page;
    const auto& row = static_cast<const StairsRow&>(*found);
    page.featureMask = row.featureMask;
    // The top row holds the four whole staircases (cells 4..7), each only where the row names its multi;
    // the bottom row the single pieces: graphics 4..7, the block piece, and graphics 0 again.
    for (size_t i = 0; i < row.stairMultis.size(); ++i) {
        const int32_t multi = CellGraphic(row.stairMultis[i]);
        if (mode == 1) {
            page.graphics[4 + i] = multi;
        } else if (multi != 0) {
            page.graphics[4 + i] = CellGraphic(row.graphics[i]);
        }
    }
    if (mode == 0) {
        for (size_t i = 0; i < 5; ++i) page.graphics[10 + i] = CellGraphic(row.graphics[4 + i]);
        page.graphics[15] = CellGraphic(row.graphics[0]);
    }
    return page;
}

int32_t CCustomHouseState::GetStairMultiAt(int32_t cell, int32_t rowId) const {
    if (cell < 0 || cell >= static_cast<int32_t>(HouseCategoryPage::kCells)) return 0;
    return GetStairsPage(rowId, 1).graphics[static_cast<size_t>(cell)];
}

bool CCustomHouseState::FindCategoryOf(int32_t graphic, HouseCategoryMatch& match) const {
    if (CellGraphic(graphic) == 0) return false;
    const CCustomHouseInfoTable* const tables[] = {wallsTable.get(), floorsTable.get(),  doorsTable.get(),
                                                   stairsTable.get(), miscTable.get(), teleportersTable.get(),
                                                   roofTable.get()};
    for (const CCustomHouseInfoTable* table : tables) {
        if (table == nullptr) continue;
        const HouseCategory category = table->Category();
        const size_t shown = ShownGraphics(category);
        for (const auto& row : table->Rows()) {
            const auto first = row->graphics.begin();
            bool alternate = false;
            bool found = std::find(first, first + static_cast<std::ptrdiff_t>(shown), graphic) !=
                         first + static_cast<std::ptrdiff_t>(shown);
            if (!found && category == HouseCategory::Walls) {
                const auto& alt = static_cast<const WallRow&>(*row).altGraphics;
                alternate = found = std::find(alt.begin(), alt.end(), graphic) != alt.end();
            }
            if (!found) continue;
            match.category = static_cast<int32_t>(category);
            match.group = GroupOf(*row, category);
            match.rowId = row->id;
            match.alternate = alternate;
            return true;
        }
    }
    return false;
}
